// TPersistent: the base of the reader's objects that can be copied onto each
// other with Assign, and that the member lists hold and free.
#pragma once
#include <string>

#include "platform/services/Exceptions.h"

namespace qz {

class TPersistent {
public:
    virtual ~TPersistent() = default;

    // Copies source onto this object; Exception "Cannot assign ..." when
    // neither class knows how.
    virtual void Assign(const TPersistent& source) { source.AssignTo(*this); }

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;

    virtual void AssignTo(TPersistent& /*destination*/) const {
        throw Exception("Cannot assign a " + ClassName() + " to another object");
    }
    virtual std::string ClassName() const { return "TPersistent"; }
};

}  // namespace qz
