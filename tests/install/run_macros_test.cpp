// The path macros and their expansion in the definition at the start of the run.
#include <gtest/gtest.h>

#include "InstallTestSupport.h"
#include "install/Progress.h"
#include "install/RunMacros.h"

namespace qz {
namespace {

TEST(RunMacros, InstallDirInAnyLetterCaseEverywhere) {
    SetupDefinition d = test::BuiltDefinition("en");
    EXPECT_EQ(ExpandInstallDir(d, "%InstallDir%\\a;%INSTALLDIR%\\b;%installdir%"), "D:\\QZ4\\a;D:\\QZ4\\b;D:\\QZ4");
    EXPECT_EQ(ExpandInstallDir(d, "no macro %INSTALL%"), "no macro %INSTALL%");
    // A destination that holds the macro itself is inserted once, not again and again.
    d.InstallDir = "D:\\%INSTALLDIR%";
    EXPECT_EQ(ExpandInstallDir(d, "%INSTALLDIR%\\x"), "D:\\%INSTALLDIR%\\x");
}

TEST(RunMacros, StartDirGetsABackslashOnlyAsABareDrive) {
    SetupDefinition d = test::BuiltDefinition("en");
    EXPECT_EQ(ExpandStartDir(d, "-p%StartDir%\\x"), "-pE:\\setup\\x");
    d.StartDir = "X:";
    EXPECT_EQ(ExpandStartDir(d, "%STARTDIR%x"), "X:\\x");
}

TEST(RunMacros, RunStartExpandsTheDefinitionInPlace) {
    SetupDefinition d = test::BuiltDefinition("ru");
    d.FileExtCount = 1;
    d.FileExtList[0] = TFileExt{"qzt", "%INSTALLDIR%\\bin", "%INSTALLDIR%.exe", "%INSTALLDIR%", 2};
    ExpandRunMacros(d);
    EXPECT_EQ(d.FinishProgram, "D:\\QZ4\\qz4setup.exe");
    EXPECT_EQ(d.FinishDir, "D:\\QZ4");
    EXPECT_EQ(d.FinishParams, "-lru");
    EXPECT_EQ(d.DirList[0], "D:\\QZ4\\LIB");
    EXPECT_EQ(d.LinkList[0].Arguments, "\"D:\\QZ4\\UNINST\\qzforomp1_0.log\"");
    EXPECT_EQ(d.LinkList[0].Folder, "D:\\QZ4\\UNINST");
    EXPECT_EQ(d.LinkList[0].Name, "QZforOpenMPUninstall");
    EXPECT_EQ(d.FileExtList[0].Dir, "D:\\QZ4\\bin");
    EXPECT_EQ(d.FileExtList[0].ExeName, "%INSTALLDIR%.exe");  // only Dir is expanded
}

TEST(RunMacros, BlankParamsLeaveTheDefinedFinishParams) {
    SetupDefinition d = test::BuiltDefinition("en");
    d.Params = std::string(" \t ");
    d.FinishParams = "/dir=%InstallDir%";
    ExpandRunMacros(d);
    EXPECT_EQ(d.FinishParams, "/dir=D:\\QZ4");
    d.Params = "  -s %STARTDIR%\r\n";
    ExpandRunMacros(d);
    EXPECT_EQ(d.FinishParams, "-s E:\\setup");
}

TEST(ProgressArithmetic, RangeAndPositions) {
    SetupDefinition d = test::BuiltDefinition("en");
    EXPECT_EQ(ProgressMax(d), 110);
    d.ArchiveCount = 3;
    EXPECT_EQ(ProgressMax(d), 310);
    EXPECT_EQ(VolumePosition(1, 0), 0);
    EXPECT_EQ(VolumePosition(1, 100), 100);
    EXPECT_EQ(VolumePosition(2, 37), 137);
    EXPECT_EQ(VolumePosition(3, 100), 300);
}

}  // namespace
}  // namespace qz
