#include "install/PlacementGroup.h"

#include <utility>

#include "install/ChangeJournal.h"
#include "install/PlacementRules.h"
#include "platform/services/CodePage.h"

namespace qz {

namespace {

// The staging copy's name as Windows compares it: letter case and the kind
// of separator ignored.
std::string MemberKey(std::string memberName) {
    for (char& c : memberName)
        if (c == '/') c = '\\';
    return AnsiUpperCase(memberName);
}

}  // namespace

void TPlacementGroup::Add(const TPlacement& placement, const std::string& memberName) {
    const std::string member = MemberKey(memberName);
    const std::string dest = AnsiUpperCase(DestinationOf(placement.definition, memberName));
    if (members_.count(member) != 0 || destinations_.count(dest) != 0) Drain(placement);
    pending_.push_back(PlanPlacement(placement, dirs_, memberName));
    members_.insert(member);
    destinations_.insert(dest);
    if (pending_.size() >= kMaxFiles) Drain(placement);
}

bool TPlacementGroup::Holds(const std::string& memberName) const {
    return members_.count(MemberKey(memberName)) != 0;
}

void TPlacementGroup::Drain(const TPlacement& placement) {
    if (pending_.empty()) return;
    const std::vector<TPlannedFile> group = std::move(pending_);
    pending_.clear();
    members_.clear();
    destinations_.clear();
    try {
        placement.changes.WriteAnnounced();
    } catch (const EChangeJournal&) {
        dirs_ = TDestinationDirs();  // the planned directories are not made
        throw;
    }
    for (const TPlannedFile& plan : group) {
        CarryOut(placement, dirs_, plan);
        placement.changes.ChangeMade();
    }
}

}  // namespace qz
