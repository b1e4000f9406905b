// The text viewer: shows the About (readme) or License text file beside the
// setup program, its hard-wrapped paragraphs joined into wrapped lines.
#pragma once
#include <string>

#include "platform/ui/Forms.h"

namespace qz {

struct SetupDefinition;

enum TextKind : int { tkAbout = 1, tkLicense = 2 };

class TInstF2 : public TForm {
public:
    // definition: the program's (texts, file names, the start directory).
    explicit TInstF2(const SetupDefinition& definition);

    TMemo& Memo1;
    TPanel& Panel1;
    TButton& Button1;  // OK

    // Loads the file of that kind and shows the viewer modally; nothing when
    // the file is missing or the kind is unknown. A file that cannot be read
    // raises the platform's error (EFOpenError) and the viewer is not shown.
    void ShowText(int kind);

    // Replaces the viewer's text by the joined paragraphs of the file.
    void LoadFile(const std::string& path);

private:
    void FormShow();
    void FormKeyDown(uint16_t& key, unsigned shift);

    const SetupDefinition& definition_;
};

}  // namespace qz
