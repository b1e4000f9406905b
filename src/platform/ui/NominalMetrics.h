// Text and frame sizes without a screen: fixed metrics that make layouts
// deterministic. The native backend always measures with them; the Win32
// backend in a run that shows no window, which never starts the window system.
#pragma once
#include <string>

#include "platform/ui/Backend.h"

namespace qz::nominal {

// A fixed average character width of half the font height (bold: a little
// wider) and a line height of 1.25 font heights.
backend::TextSize MeasureText(const TFont& font, const std::string& text, int wrapWidth);

// A dialog frame adds 3 pixels on each side and a 19-pixel caption; a
// sizeable frame 4 pixels and the caption; no frame nothing.
backend::TextSize FrameExtra(const TForm& form);

// A 1024 x 768 screen without a taskbar.
TRect WorkArea();

}  // namespace qz::nominal
