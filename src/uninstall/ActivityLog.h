// The record of what the uninstaller did (/LOG="file"): UTF-8 with a
// byte-order mark, one line per step with the time of day, CR LF after each.
// It never holds anything secret: the uninstaller knows no password.
#pragma once
#include <memory>
#include <string>

namespace qz {

class TFileStream;

class TActivityLog {
public:
    // path empty: a log that writes nothing. Raises qz::Exception (the file's
    // name and the reason) when the file cannot be created.
    explicit TActivityLog(const std::string& path);
    ~TActivityLog();
    TActivityLog(const TActivityLog&) = delete;
    TActivityLog& operator=(const TActivityLog&) = delete;

    // Adds one line (ANSI text, converted to UTF-8); a failing write is ignored.
    void Write(const std::string& ansiLine);

private:
    std::unique_ptr<TFileStream> file_;
};

}  // namespace qz
