// TIniFile::ReadString over GetPrivateProfileStringA.
#include <windows.h>

#include "platform/services/IniFile.h"

namespace qz {

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    char buffer[kMaxValueLength + 1] = {};
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                                  sizeof buffer, fileName_.c_str());
    return std::string(buffer, length);
}

}  // namespace qz
