#include "install/SetupJournal.h"

namespace qz {
namespace {

class TNoJournal : public TSetupJournal {
public:
    void Note(const std::string&) override {}
};

void AppendHex(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += '<';
    out += digits[c >> 4];
    out += digits[c & 0x0F];
    out += '>';
}

}  // namespace

TSetupJournal& NoJournal() {
    static TNoJournal journal;
    return journal;
}

std::string EscapeUnsafe(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '<') AppendHex(out, c);
        else out += ch;
    }
    return out;
}

std::string OneLine(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            out += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += " / ";
    }
    return out;
}

}  // namespace qz
