#include "install/RunMacros.h"

#include "install/TextCase.h"
#include "setup/SetupDefinition.h"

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

std::string ExpandInstallDir(const std::string& text) {
    return ReplaceMacro(text, "%INSTALLDIR%", Definition().InstallDir);
}

std::string ExpandStartDir(const std::string& text) {
    std::string startDir = Definition().StartDir;
    if (startDir.size() == 2) startDir += '\\';
    return ReplaceMacro(text, "%STARTDIR%", startDir);
}

std::string TrimSpaceAndControls(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

void ExpandRunMacros(SetupDefinition& definition) {
    definition.FinishProgram = ExpandInstallDir(definition.FinishProgram);
    definition.FinishDir = ExpandInstallDir(definition.FinishDir);
    definition.Params = TrimSpaceAndControls(ExpandStartDir(ExpandInstallDir(definition.Params)));
    definition.FinishParams =
        definition.Params.empty() ? ExpandInstallDir(definition.FinishParams) : definition.Params;
    for (int i = 0; i < definition.DirCount; ++i)
        definition.DirList[i] = ExpandInstallDir(definition.DirList[i]);
    for (int i = 0; i < definition.LinkCount; ++i) {
        TLink& link = definition.LinkList[i];
        link.Target = ExpandInstallDir(link.Target);
        link.Arguments = ExpandInstallDir(link.Arguments);
        link.WorkDir = ExpandInstallDir(link.WorkDir);
        link.Folder = ExpandInstallDir(link.Folder);
    }
    for (int i = 0; i < definition.FileExtCount; ++i)
        definition.FileExtList[i].Dir = ExpandInstallDir(definition.FileExtList[i].Dir);
}

}  // namespace qz
