// The exception classes of the platform layer. Every error the layer or the
// archive reader raises derives from qz::Exception, which carries the message
// the user sees.
#pragma once
#include <exception>
#include <string>

namespace qz {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

#define QZ_DECLARE_EXCEPTION(Name, Base)      \
    class Name : public Base {                \
    public:                                   \
        using Base::Base;                     \
    }

QZ_DECLARE_EXCEPTION(EListError, Exception);
QZ_DECLARE_EXCEPTION(EStreamError, Exception);
QZ_DECLARE_EXCEPTION(EFOpenError, EStreamError);    // "Cannot open file \"%s\". %s"
QZ_DECLARE_EXCEPTION(EFCreateError, EStreamError);  // "Cannot create file \"%s\". %s"
QZ_DECLARE_EXCEPTION(EOutOfResources, Exception);
QZ_DECLARE_EXCEPTION(ERegistryException, Exception);

}  // namespace qz
