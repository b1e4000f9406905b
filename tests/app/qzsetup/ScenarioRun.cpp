#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "platform/services/MachineInfo.h"

namespace qz::test {
namespace {

std::filesystem::path SetupProgram() {
    std::string path = QZ_SETUP_PROGRAM;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // a host path under Wine
#endif
    return std::filesystem::path(path);
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

std::vector<ShownLine> ParseTranscript(const std::string& text) {
    std::vector<ShownLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t')) fields.push_back(field);
        fields.resize(5);
        lines.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return lines;
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::string ScenarioRun::ProgramName() {
#ifdef _WIN32
    return "inst.exe";
#else
    return "inst";
#endif
}

bool ScenarioRun::CanUseLocale(const std::string& locale) {
#ifdef _WIN32
    const std::string system = SystemLanguageEnglishName();
    const std::string wanted = locale.rfind("ru", 0) == 0      ? "Russian"
                               : locale.rfind("zh_CN", 0) == 0 ? "Chinese (Simplified)"
                                                               : "English";
    return system == wanted;
#else
    (void)locale;
    return true;
#endif
}

std::string ScenarioRun::Name() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

ScenarioRun::ScenarioRun() {
    base_ = std::filesystem::temp_directory_path() / ("qzsetup-scenario-" + Name());
    std::filesystem::remove_all(base_);
    programDir_ = base_ / "setup";
    currentDir_ = base_ / "work";
    machineRoot_ = base_ / "machine";
    // The machine has its drive C:, on which the platform lays out its folders.
    for (const auto& dir : {programDir_, currentDir_, machineRoot_ / "drive_c"}) std::filesystem::create_directories(dir);
    std::filesystem::copy_file(SetupProgram(), programDir_ / ProgramName());
}

ScenarioRun::~ScenarioRun() {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
}

ScenarioResult ScenarioRun::Run(const ScenarioSetup& setup) {
    for (const auto& [name, bytes] : setup.files) WriteFile(programDir_ / name, bytes);
    for (const auto& [name, bytes] : setup.currentDirFiles) WriteFile(currentDir_ / name, bytes);
    WriteFile(base_ / "answers.txt", setup.answers);
    std::filesystem::remove(base_ / "transcript.txt");

    SetVariable("QZ_ANSWERS", (base_ / "answers.txt").string());
    SetVariable("QZ_TRANSCRIPT", (base_ / "transcript.txt").string());
    SetVariable("QZ_MACHINE_ROOT", machineRoot_.string());
    SetVariable("LC_ALL", setup.locale);
#ifdef _WIN32
    // Real windows are photographed into the build tree (BMP; the test run
    // turns them into PNG files afterwards).
    const std::string shots = std::string(QZ_TEST_BINARY_DIR) + "\\screenshots\\" + Name();
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    SetVariable("QZ_SCREENSHOTS", shots);
#endif

#ifdef _WIN32
    // cmd's cd changes the drive only with /d: the test program may run on
    // another drive (Z:, the host's root, under Wine) than its temporary folder.
    std::string command = "cd /d " + Quoted(currentDir_) + " && " + Quoted(programDir_ / ProgramName());
#else
    std::string command = "cd " + Quoted(currentDir_) + " && " + Quoted(programDir_ / ProgramName());
#endif
    for (const std::string& argument : setup.arguments) command += " " + argument;
    command += " 2>" + Quoted(base_ / "stderr.txt");
#ifdef _WIN32
    command = "\"" + command + "\"";  // cmd /c takes the whole line in quotes
#endif
    const int status = std::system(command.c_str());

    ScenarioResult result;
#ifdef _WIN32
    result.exitCode = status;
#else
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    result.shown = ParseTranscript(ReadFile(base_ / "transcript.txt"));
    result.errors = ReadFile(base_ / "stderr.txt");
    return result;
}

std::string Describe(const std::vector<ShownLine>& shown) {
    std::string text;
    for (const ShownLine& line : shown)
        text += line.kind + " | " + line.caption + " | " + line.text + " | " + line.buttons + " | " + line.answer + "\n";
    return text;
}

}  // namespace qz::test
