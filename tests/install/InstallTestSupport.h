// Helpers of the installation tests: a definition built in one language as the
// program builds it, with machine folders of a test machine.
#pragma once
#include <cstdlib>
#include <string>

#include "TestText.h"
#include "setup/TextFormat.h"

namespace qz::test {

// A fresh definition in language ("en" or "ru") with the product's texts,
// constants and lists, InstallDir D:\QZ4 and the system folder C:\WINDOWS\system32.
inline SetupDefinition BuiltDefinition(const std::string& language) {
    const TInterfaceLanguage interfaceLanguage = LanguageOf(language);
    SetupDefinition d;
    d.SystemDir = "C:\\WINDOWS\\system32";
    d.ProgramsDir = "C:\\Users\\u\\Start Menu\\Programs";
    d.DesktopDir = "C:\\Users\\u\\Desktop";
    d.StartDir = "E:\\setup";
    d.ArchiveName = "qzsetup.dat";
    d.ArchiveCount = 1;
    d.Params = "-l" + language;
    StoreMessageTexts(d, interfaceLanguage);
    StoreProductConstants(d, interfaceLanguage);
    d.InstallTitle = FormatText(d.FmtInstallTitle, {d.ProductName});
    d.InstallDir = "D:\\QZ4";
    return d;
}

// The Russian machine's code pages (866/1251) for the native backend; the
// Windows build keeps the code pages of its system.
inline void UseRussianCodePages() {
#ifndef _WIN32
    setenv("QZ_CODEPAGES", "866,1251", 1);
#endif
}

}  // namespace qz::test
