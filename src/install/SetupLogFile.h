// TSetupLogFile: the setup log of the /LOG switch. A UTF-8 text file with a
// byte-order mark, one line per note, each beginning with the local date and
// time; unsafe characters are escaped. Every note is written through at once,
// so the log tells how far a run came even when the program is stopped.
#pragma once
#include <memory>
#include <string>

#include "install/SetupJournal.h"

namespace qz {

class TStream;

class TSetupLogFile : public TSetupJournal {
public:
    // Creates (or empties) the file; raises the file system's error when it cannot.
    explicit TSetupLogFile(const std::string& path);
    ~TSetupLogFile() override;

    void Note(const std::string& text) override;

private:
    std::unique_ptr<TStream> file_;
};

// The local date and time as "YYYY-MM-DD hh:mm:ss".
std::string LogTimeStamp();

}  // namespace qz
