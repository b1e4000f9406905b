#include "setup/SetupPaths.h"

#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Registry.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"
#include "platform/services/AsciiText.h"

namespace qz {
namespace {

size_t NameStart(const std::string& path) {
    const size_t delimiter = path.find_last_of("\\:");
    return delimiter == std::string::npos ? 0 : delimiter + 1;
}

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

std::string StartDirOf(const std::string& programPath) {
    std::string dir = programPath.substr(0, NameStart(programPath));
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    return dir;
}

std::string FileNameOf(const std::string& path) { return path.substr(NameStart(path)); }

std::string ArchiveNameOf(const std::string& programPath) {
    return ChangeExtension(FileNameOf(programPath), ".dat");
}

std::string ConfigFileOf(const std::string& programPath) { return ChangeExtension(programPath, ".ini"); }

std::string ArchiveVolumePath(const SetupDefinition& definition, int n) {
    return definition.StartDir + "\\" + definition.ArchiveName + VolumeSuffix(n);
}

std::string RegistryProgramFilesDir() {
    static const char* const key = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    try {
        if (!RegistryKeyExists(RegistryRoot::LocalMachine, key)) return {};
        return ReadRegistryString(RegistryRoot::LocalMachine, key, "ProgramFilesDir").value_or("");
    } catch (const Exception&) {
        return {};  // the registry is optional input: the drive scans decide
    }
}

std::string FindProgramFilesDir(const std::string& registryValue) {
    if (!registryValue.empty()) return registryValue;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":";
        for (const char* name : {"\\Program Files (x86)", "\\Program Files"})
            if (DirectoryIsThere(drive + name)) return drive + name;
    }
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":";
        if (DirectoryIsThere(drive + "\\")) return drive;
    }
    return {};
}

std::string FormatDosDate(int32_t dosDateTime, const std::string& dateFormat) {
    const auto date = static_cast<uint32_t>(dosDateTime) >> 16;
    const int day = static_cast<int>(date & 0x1F);
    const int month = static_cast<int>((date >> 5) & 0x0F);
    const int year = 1980 + static_cast<int>(date >> 9);
    std::string text;
    for (size_t i = 0; i < dateFormat.size();) {
        auto takes = [&](const char* token) {
            const std::string t(token);
            if (dateFormat.compare(i, t.size(), t) != 0) return false;
            i += t.size();
            return true;
        };
        if (takes("yyyy")) text += std::to_string(year);
        else if (takes("yy")) text += TwoDigits(year % 100);
        else if (takes("dd")) text += TwoDigits(day);
        else if (takes("d")) text += std::to_string(day);
        else if (takes("mm")) text += TwoDigits(month);
        else if (takes("m")) text += std::to_string(month);
        else text += dateFormat[i++];
    }
    return text;
}

std::string VersionLabelText(const SetupDefinition& definition) {
    try {
        const int32_t stamp = FileDosDateTime(ArchiveVolumePath(definition, 1));
        if (stamp == -1) return {};
        return FormatText(definition.FmtVersion, {definition.Version, FormatDosDate(stamp, definition.DateFormat)});
    } catch (const Exception&) {
        return {};
    }
}

}  // namespace qz
