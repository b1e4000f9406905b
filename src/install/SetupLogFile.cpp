#include "install/SetupLogFile.h"

#include <cstdio>
#include <ctime>

#include "platform/services/CodePage.h"
#include "platform/services/FileStream.h"

namespace qz {

TSetupLogFile::TSetupLogFile(const std::string& path) : file_(std::make_unique<TFileStream>(path, fmCreate)) {
    static const char bom[] = "\xEF\xBB\xBF";
    file_->Write(bom, 3);
}

TSetupLogFile::~TSetupLogFile() = default;

void TSetupLogFile::Note(const std::string& text) {
    const std::string line = LogTimeStamp() + "  " + AnsiToUtf8(EscapeUnsafe(text)) + "\r\n";
    file_->Write(line.data(), static_cast<int32_t>(line.size()));
}

std::string LogTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* t = std::localtime(&now)) local = *t;
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace qz
