#include "install/RunMacros.h"

#include "platform/services/AsciiText.h"
#include "setup/SetupDefinition.h"
#include "platform/services/AsciiText.h"

namespace qz {

std::string ReplaceMacro(const std::string& text, const std::string& macro, const std::string& value) {
    if (macro.empty()) return text;
    const std::string upperText = UpperAscii(text);
    const std::string upperMacro = UpperAscii(macro);
    std::string result;
    size_t from = 0;
    for (size_t at = upperText.find(upperMacro); at != std::string::npos;
         at = upperText.find(upperMacro, from)) {
        result.append(text, from, at - from);
        result += value;
        from = at + macro.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string ExpandInstallDir(const SetupDefinition& definition, const std::string& text) {
    return ReplaceMacro(text, "%INSTALLDIR%", definition.InstallDir);
}

std::string ExpandStartDir(const SetupDefinition& definition, const std::string& text) {
    std::string startDir = definition.StartDir;
    if (startDir.size() == 2) startDir += '\\';
    return ReplaceMacro(text, "%STARTDIR%", startDir);
}

void ExpandRunMacros(SetupDefinition& definition) {
    definition.FinishProgram = ExpandInstallDir(definition, definition.FinishProgram);
    definition.FinishDir = ExpandInstallDir(definition, definition.FinishDir);
    definition.Params = TrimSpaceAndControls(ExpandStartDir(definition, ExpandInstallDir(definition, definition.Params)));
    definition.FinishParams =
        definition.Params.empty() ? ExpandInstallDir(definition, definition.FinishParams) : definition.Params;
    for (int i = 0; i < definition.DirCount; ++i)
        definition.DirList[i] = ExpandInstallDir(definition, definition.DirList[i]);
    for (int i = 0; i < definition.LinkCount; ++i) {
        TLink& link = definition.LinkList[i];
        link.Target = ExpandInstallDir(definition, link.Target);
        link.Arguments = ExpandInstallDir(definition, link.Arguments);
        link.WorkDir = ExpandInstallDir(definition, link.WorkDir);
        link.Folder = ExpandInstallDir(definition, link.Folder);
    }
    for (int i = 0; i < definition.FileExtCount; ++i)
        definition.FileExtList[i].Dir = ExpandInstallDir(definition, definition.FileExtList[i].Dir);
}

}  // namespace qz
