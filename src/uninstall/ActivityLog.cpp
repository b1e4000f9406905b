#include "uninstall/ActivityLog.h"

#include <ctime>

#include "platform/services/CodePage.h"
#include "platform/services/FileStream.h"

namespace qz {

TActivityLog::TActivityLog(const std::string& path) {
    if (path.empty()) return;
    file_ = std::make_unique<TFileStream>(path, fmCreate);
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    file_->Write(kByteOrderMark, 3);
}

TActivityLog::~TActivityLog() = default;

void TActivityLog::Write(const std::string& ansiLine) {
    if (!file_) return;
    const std::time_t now = std::time(nullptr);
    char stamp[16] = "";
    if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%H:%M:%S ", local);
    const std::string line = stamp + AnsiToUtf8(ansiLine) + "\r\n";
    try {
        file_->Write(line.data(), static_cast<int32_t>(line.size()));
    } catch (const std::exception&) {
        // The record is a help, not part of the uninstallation.
    }
}

}  // namespace qz
