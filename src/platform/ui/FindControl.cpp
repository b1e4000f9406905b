#include "platform/ui/FindControl.h"

#include <cstdlib>

#include "platform/ui/TextHelpers.h"

namespace qz {

TControl* FindScriptControl(const TWinContainer& container, const std::string& scriptName, unsigned kinds) {
    for (const auto& control : container.Controls()) {
        if (!control->Visible()) continue;
        if ((kinds & KindBit(control->Kind())) &&
            NamesControl(scriptName, control->Caption(), control->Name()))
            return control.get();
        if (control->Kind() == TControlKind::Panel) {
            if (TControl* found = FindScriptControl(static_cast<const TWinContainer&>(*control), scriptName, kinds))
                return found;
        }
    }
    return nullptr;
}

std::string ListControls(const TWinContainer& container, unsigned kinds) {
    std::string list;
    for (const auto& control : container.Controls()) {
        if (!control->Visible()) continue;
        std::string item;
        if (kinds & KindBit(control->Kind())) {
            const std::string caption = AnsiToUtf8(StripAccessKey(control->Caption()));
            item = "\"" + (caption.empty() || control->Kind() == TControlKind::Edit ? control->Name() : caption) +
                   "\"";
        } else if (control->Kind() == TControlKind::Panel) {
            item = ListControls(static_cast<const TWinContainer&>(*control), kinds);
        }
        if (item.empty()) continue;
        if (!list.empty()) list += ", ";
        list += item;
    }
    return list;
}

int FindListItem(const TCheckListBox& list, const std::string& scriptItem) {
    if (scriptItem.size() > 1 && scriptItem[0] == '#') {
        const int index = std::atoi(scriptItem.c_str() + 1) - 1;
        return index >= 0 && index < list.Count() ? index : -1;
    }
    for (int i = 0; i < list.Count(); ++i)
        if (NamesControl(scriptItem, list.ItemAt(i).text, "")) return i;
    return -1;
}

}  // namespace qz
