#include "gui/TextViewer.h"

#include <vector>

#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"
#include "gui/ParagraphJoin.h"

namespace qz {
namespace {

std::string ReadWholeFile(const std::string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    const int32_t got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    bytes.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return bytes;
}

}  // namespace

TInstF2::TInstF2(const SetupDefinition& definition)
    : TForm("InstF2"),
      Memo1(Add<TMemo>("Memo1")),
      Panel1(Add<TPanel>("Panel1", 0, 404, 680, 47)),
      Button1(Panel1.Add<TButton>("Button1", 596, 12, 76, 25)),
      definition_(definition) {
    SetClientSize(680, 451);
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetBorderIcons(biSystemMenu | biMaximize);
    SetMinimumSize(244, 244);
    SetPosition(TPosition::poScreenCenter);
    SetFont(TFont{.name = "MS Sans Serif", .height = 11, .cyrillic = true});
    SetKeyPreview(true);
    Panel1.SetAlign(TAlign::alBottom);
    Panel1.SetBevelWidth(0);
    Memo1.SetAlign(TAlign::alClient);
    Button1.SetCaption("OK");
    Button1.SetDefault(true);
    Button1.SetModalResult(mrOk);
    Button1.SetAnchors(akTop | akRight);
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
}

void TInstF2::FormShow() {
    Memo1.SetFocus();
    Memo1.ScrollToStart();
}

void TInstF2::FormKeyDown(uint16_t& key, unsigned) {
    if (key == vkEscape) {
        key = 0;
        Close();
    }
}

void TInstF2::LoadFile(const std::string& path) {
    const std::vector<std::string> lines = JoinParagraphs(SplitTextLines(ReadWholeFile(path)));
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\r\n") + lines[i];
    Memo1.SetCaption(text);
}

void TInstF2::ShowText(int kind) {
    const SetupDefinition& d = definition_;
    std::string file;
    if (kind == tkAbout) {
        SetCaption(FormatText(d.FmtReadmeCaption, {d.ProductNounGen}));
        file = d.ReadmeFile;
    } else if (kind == tkLicense) {
        SetCaption(d.LicenseCaption);
        file = d.LicenseFile;
    } else {
        return;
    }
    const std::string path = d.StartDir + "\\" + file;
    if (!FileIsThere(path)) return;
    Memo1.Clear();
    LoadFile(path);
    ShowModal();
}

}  // namespace qz
