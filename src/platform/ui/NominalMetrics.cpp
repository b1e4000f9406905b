/*
 * Estimates text and frame sizes by integer arithmetic alone, so the same input gives the same
 * layout everywhere. Nothing here keeps state or asks the system.
 */
#include "platform/ui/NominalMetrics.h"

#include <algorithm>

namespace qz::nominal {

backend::TextSize MeasureText(const TFont& font, const std::string& text, int wrapWidth) {
    // Both roundings go up: height 13 gives width 7 (bold 8) and line height 13 + 4 = 17.
    const int charWidth = (font.height + 1) / 2 + (font.bold ? 1 : 0);
    const int lineHeight = font.height + (font.height + 3) / 4;
    const int perLine = wrapWidth > 0 ? std::max(1, wrapWidth / std::max(1, charWidth)) : 1 << 30;
    int lines = 0, widest = 0;
    size_t start = 0;
    // The <= gives empty text, or text ending in CR LF, a final blank line. At width 7 and
    // wrapWidth 100, perLine is 14, so 30 characters take 3 lines.
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const int length = static_cast<int>(end - start);
        lines += length == 0 ? 1 : (length + perLine - 1) / perLine;
        widest = std::max(widest, std::min(length, perLine));
        start = end + 2;
    }
    return backend::TextSize{widest * charWidth, lines * lineHeight};
}

backend::TextSize FrameExtra(const TForm& form) {
    switch (form.BorderStyle()) {
        case TFormBorderStyle::bsDialog: return backend::TextSize{6, 25};
        case TFormBorderStyle::bsSizeable: return backend::TextSize{8, 27};
        case TFormBorderStyle::bsNone: break;
    }
    return backend::TextSize{0, 0};
}

TRect WorkArea() { return TRect{0, 0, 1024, 768}; }

}  // namespace qz::nominal
