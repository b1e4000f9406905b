// The one description of the product that the setup program installs: product
// constants, machine folders, configuration values, fixed-capacity lists with
// their counts, and the message catalogue resolved to the interface language.
// Texts are 8-bit ANSI (Windows-1251 for Russian). The program owns one and
// hands it by reference to every part that reads or completes it.
#pragma once
#include <string>

#include "setup/FixedList.h"

namespace qz {

struct TInterfaceLanguage;

// One shortcut to create.
struct TLink {
    std::string Target;     // program the shortcut starts
    std::string Arguments;  // its command line
    std::string WorkDir;    // its working directory
    std::string Folder;     // directory in which the shortcut file is made
    std::string Name;       // file name of the shortcut, without ".lnk"
};

// One file association to register.
struct TFileExt {
    std::string Ext;          // extension without the dot; also the file class name
    std::string Dir;          // directory of the program that opens such files
    std::string ExeName;      // file name of that program
    std::string Description;  // description of the file class
    int IconIndex = 0;        // index of the icon inside the program file
};

struct SetupDefinition {
    // Machine and run values.
    std::string StartDir;
    std::string ProgramFilesDir;
    std::string SystemDir;
    std::string ProgramsDir;
    std::string DesktopDir;
    std::string InstallDir;
    std::string ConfigInstallDir;
    std::string ArchiveName;
    int ArchiveCount = 0;

    // Configuration values.
    bool AutoRun = false;
    bool SelectDialog = true;
    bool FinalMessage = true;
    bool StartMenu = true;
    bool Desktop = true;
    bool Run = true;
    std::string Params;
    TFixedList<std::string, 51> ExcludeDir;
    int ExcludeDirCount = 0;

    // Product constants.
    std::string ProductName;
    std::string ProductNoun;
    std::string ProductNounGen;
    std::string Version;
    std::string ProgramGroup;
    std::string LogName;
    std::string FinishProgram;
    std::string FinishParams;
    std::string FinishDir;
    std::string FinishNote;
    std::string ArchivePassword;  // handed only to the extraction component
    std::string SetupCopyName;
    std::string OldVersionDir;
    std::string InstallTitle;
    bool EnvAllowNone = false;
    int EnvExtraHeight = 0;

    // Lists.
    TFixedList<std::string, 101> RequiredFiles;
    int RequiredFileCount = 0;
    TFixedList<std::string, 101> KeepFiles;
    int KeepFileCount = 0;
    TFixedList<std::string, 101> DirList;
    int DirCount = 0;
    TFixedList<std::string, 51> ExtraLogEntries;
    int ExtraLogCount = 0;
    TFixedList<TLink, 51> LinkList;
    int LinkCount = 0;
    TFixedList<TFileExt, 51> FileExtList;
    int FileExtCount = 0;
    TFixedList<std::string, 51> EnvNames;
    TFixedList<std::string, 51> EnvCodes;
    int EnvCount = 0;
    TFixedList<std::string, 4> UninstallTexts;

    // Message catalogue: main window and start-up.
    std::string AppTitle;
    std::string WindowCaption;
    std::string TitleText;
    std::string SubtitleText;
    std::string CopyrightText;
    std::string DestinationPrompt;
    std::string FmtVersion;
    std::string DateFormat;
    std::string FmtAboutButton;
    std::string CaptionLicense;
    std::string CaptionBrowse;
    std::string CaptionInstall;
    std::string CaptionExit;
    std::string FmtArchiveMissing;
    std::string FmtConfirmExit;
    // Text viewer.
    std::string FmtReadmeCaption;
    std::string ReadmeFile;
    std::string LicenseCaption;
    std::string LicenseFile;
    // Install launch.
    std::string FmtInstallTitle;
    std::string StageReading;
    std::string OldVersionMessage;
    std::string BaseMissingMessage;
    std::string MsgOldComponents;
    std::string FmtCannotCreateDir;
    std::string FmtReadOnlyDir;
    // Environment window.
    std::string EnvCaption;
    std::string EnvPrompt;
    std::string CaptionCancel;
    // Installation run.
    std::string StageCopying;
    std::string StageShortcuts;
    std::string FmtDataCopyError;
    std::string FmtUpdateRetry;
    // The recovery of an interrupted run: the destination; with what is left.
    std::string FmtRecovered;
    std::string FmtRecoveryIncomplete;
    std::string FmtGroupError;
    std::string FmtNotUpdated;
    std::string FmtNotCreated;
    std::string FmtLinksNotCreated;
    std::string FmtInstalledOk;
    std::string FmtShortcutsPlaced;
    std::string FmtInstalled;
    std::string FmtProblems;
};

// Empty for the first data archive volume, the decimal n for the others.
std::string VolumeSuffix(int n);

// Resolves and stores the message texts of the catalogue in the language.
void StoreMessageTexts(SetupDefinition& definition, const TInterfaceLanguage& language);
// Stores the product constants and lists, pairs resolved in the language.
// SystemDir, ProgramsDir must be known (LinkList).
void StoreProductConstants(SetupDefinition& definition, const TInterfaceLanguage& language);

}  // namespace qz
