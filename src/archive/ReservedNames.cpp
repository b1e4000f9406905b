#include "archive/ReservedNames.h"

#include "platform/services/AsciiText.h"

namespace qz {

bool IsReservedOnWindows(const std::string& component) {
    if (component.empty() || component.find_first_not_of('.') == std::string::npos) return false;
    if (component.back() == '.' || component.back() == ' ') return true;
    std::string base = UpperAscii(component.substr(0, component.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace qz
