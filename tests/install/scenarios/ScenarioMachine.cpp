#include "ScenarioMachine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestText.h"
#include "install/InstallationRun.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"
#include "platform/services/native/PathMapping.h"
#include "setup/Language.h"
#include "setup/TextFormat.h"

namespace qz::test {

namespace {

const char* const kBaseProductFiles[] = {
    "results.dat", "QZ4Demo.exe", "QZ4Load.exe", "QZ4Res.exe", "readme_en.txt", "LIB\\QZ4_.txt",
    "LIB\\QZ4__.txt", "demo.dat", "QZ4Ext20.exe", "QZ4Ext22.exe", "LIB\\xQZ4ZMinmax_ru.dll",
    "CPPCODE1\\c_cpp_properties.json",
};

// The base product's finishing program: records its folder and arguments.
// The record is written beside its final name and renamed into it, so that
// it is never seen half written.
const char kFinishingProgram[] =
    "#!/bin/sh\nprintf '%s|%s' \"$PWD\" \"$*\" > \"$0.started.part\" && mv \"$0.started.part\" \"$0.started\"\n";

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    return fields;
}

// The ANSI bytes of a transcript field, whichever of the code pages 1251 and
// 1252 the transcript used: Latin-1 characters are their own bytes, the others
// (Cyrillic) their Windows-1251 bytes.
std::string AnsiOfTranscript(const std::string& utf8) {
    std::string ansi;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        ansi += cp < 0x100 ? std::string(1, static_cast<char>(cp)) : Ansi(utf8.substr(i, length));
        i += length;
    }
    return ansi;
}

}  // namespace

ScenarioMachine::ScenarioMachine(const std::string& language, const std::string& archive)
    : transcript_("QZ_TRANSCRIPT", (folder_.HostRoot() + "/transcript.txt").c_str()),
      codePages_("QZ_CODEPAGES", language == "ru" ? "866,1251" : "437,1252") {
    for (const char* name : kBaseProductFiles) Write(Install(name), std::string("base ") + name + "\n");
    Write(Install("QZ4Setup.exe"), kFinishingProgram);
    std::filesystem::permissions(HostPath(Install("QZ4Setup.exe")), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    Write(System("cleanrun.exe"), "the uninstaller\n");
    EnsureDirectory(ProgramsDir());
    EnsureDirectory(DesktopDir());
    UseArchive(archive);
    BuildDefinition(language);
}

std::string ScenarioMachine::SystemDir() const { return SystemDirectory(); }
std::string ScenarioMachine::ProgramsDir() const { return SpecialFolderPath(SpecialFolder::Programs); }
std::string ScenarioMachine::DesktopDir() const { return SpecialFolderPath(SpecialFolder::DesktopDirectory); }

void ScenarioMachine::BuildDefinition(const std::string& language) {
    const TInterfaceLanguage interfaceLanguage = LanguageOf(language);
    d = SetupDefinition{};
    d.SystemDir = SystemDir();
    d.ProgramsDir = ProgramsDir();
    d.DesktopDir = DesktopDir();
    d.StartDir = SetupDir();
    d.ArchiveName = "qzsetup.dat";
    d.ArchiveCount = 1;
    d.Params = "-l" + language;
    StoreMessageTexts(d, interfaceLanguage);
    StoreProductConstants(d, interfaceLanguage);
    d.InstallTitle = FormatText(d.FmtInstallTitle, {d.ProductName});
    d.InstallDir = InstallDir();
}

void ScenarioMachine::UseArchive(const std::string& archive) {
    EnsureDirectory(SetupDir());
    std::filesystem::copy_file(std::string(QZ_SCENARIO_ARCHIVES) + "/" + archive,
                               HostPath(SetupDir()) + "/qzsetup.dat",
                               std::filesystem::copy_options::overwrite_existing);
}

TRunOutcome ScenarioMachine::RunInstallation(TInstallationClient& client) {
    return RunInstallation(client, NoJournal());
}

TRunOutcome ScenarioMachine::RunInstallation(TInstallationClient& client, TSetupJournal& journal) {
    TInstallationRun run(d, {}, client);
    run.SetJournal(journal);
    return run.Execute();
}

std::vector<ScenarioMachine::Dialog> ScenarioMachine::Dialogs() const {
    std::vector<Dialog> dialogs;
    std::ifstream transcript(folder_.HostRoot() + "/transcript.txt", std::ios::binary);
    for (std::string line; std::getline(transcript, line);) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() >= 5 && fields[0] == "dialog")
            dialogs.push_back({AnsiOfTranscript(fields[2]), AnsiOfTranscript(fields[4])});
    }
    return dialogs;
}

std::string ScenarioMachine::FinishingProgramStart() const {
    // The program runs on its own; give it time to write its record. A run
    // that must not start it is given the same time to show that it did not.
    const int attempts = 400;  // of 25 ms: 10 s
    for (int attempt = 0; attempt < attempts && !FileIsThere(Install("QZ4Setup.exe.started")); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return FileIsThere(Install("QZ4Setup.exe.started")) ? Read(Install("QZ4Setup.exe.started")) : std::string();
}

std::string ScenarioMachine::Read(const std::string& path) {
    return FileIsThere(path) ? ReadWholeFile(path) : "<none>";
}

void ScenarioMachine::Write(const std::string& path, const std::string& content, int32_t dosDate) {
    EnsureDirectory(path.substr(0, path.rfind('\\')));
    TFileStream file(path, fmCreate);
    file.Write(content.data(), static_cast<int32_t>(content.size()));
    if (dosDate != 0) file.SetDosDateTime(dosDate);
}

std::vector<std::string> ScenarioMachine::FilesBelow(const std::string& dir) {
    std::vector<std::string> files;
    const std::filesystem::path root = HostPath(dir);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string relative = std::filesystem::relative(it->path(), root).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ScenarioMachine::HostPath(const std::string& path) { return native::HostPathOf(path); }

}  // namespace qz::test
