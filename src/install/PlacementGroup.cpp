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

// Whether the member's placement rules can be followed before it is
// extracted: not for a system file (its date decides), a kept file or one
// in an excluded directory.
bool WritesInPlace(const TPlacement& placement, const std::string& memberName) {
    return !IsExcludedDir(placement.excludedDirs, DirectoryPart(memberName)) && !IsSystemMember(memberName) &&
           !IsKeptFile(placement.definition, memberName);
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
    WriteRecords(placement);
    for (const TPlannedFile& plan : group) {
        CarryOut(placement, dirs_, plan);
        placement.changes.ChangeMade();
    }
}

void TPlacementGroup::WriteRecords(const TPlacement& placement) {
    try {
        placement.changes.WriteAnnounced();
    } catch (const EChangeJournal&) {
        dirs_ = TDestinationDirs();  // the planned directories are not made
        window_.clear();
        throw;
    }
}

void TPlacementGroup::PlanInPlace(const TPlacement& placement, int firstIndex,
                                  const std::vector<std::string>& memberNames) {
    // The last window's files are all closed before any file is moved.
    if (createdAhead_) createdAhead_->Stop();
    Drain(placement);
    window_.clear();
    windowStart_ = firstIndex;
    std::unordered_set<std::string> members;
    std::unordered_set<std::string> destinations;
    size_t planned = 0;
    for (const std::string& name : memberNames) {
        if (planned >= kMaxFiles) break;
        TInPlaceFile entry;
        if (!name.empty()) {
            if (!members.insert(MemberKey(name)).second) break;
            if (!destinations.insert(AnsiUpperCase(DestinationOf(placement.definition, name))).second) break;
            if (WritesInPlace(placement, name)) {
                entry.plan = PlanPlacement(placement, dirs_, name);
                entry.inPlace = true;
                ++planned;
            }
        }
        window_.push_back(std::move(entry));
    }
    WriteRecords(placement);
    CreateNewFilesAhead(placement);
}

// The window's files of new names are readied at once (their folders made)
// and created on the helper thread; those replacing a file wait for their
// turn, as a question about a file in use may come.
void TPlacementGroup::CreateNewFilesAhead(const TPlacement& placement) {
    std::vector<std::string> paths;
    for (TInPlaceFile& entry : window_) {
        if (!entry.inPlace || entry.plan.existed) continue;
        entry.prepared = PrepareInPlace(placement, dirs_, entry.plan, entry.aside);
        entry.refused = !entry.prepared;
        if (entry.prepared) paths.push_back(entry.plan.dest);
    }
    if (!createdAhead_) createdAhead_ = std::make_unique<TFilesCreatedAhead>();
    createdAhead_->Start(std::move(paths));
}

bool TPlacementGroup::InWindow(int index) const {
    return index >= windowStart_ && static_cast<size_t>(index - windowStart_) < window_.size();
}

TPlacementGroup::TInPlaceFile* TPlacementGroup::WindowEntry(int index) {
    return InWindow(index) ? &window_[static_cast<size_t>(index - windowStart_)] : nullptr;
}

std::string TPlacementGroup::ReadyInPlace(const TPlacement& placement, int index) {
    TInPlaceFile* entry = WindowEntry(index);
    if (entry == nullptr || !entry->inPlace || entry->refused) return {};
    if (!entry->prepared) {
        // A question about a file in use comes after those of the files before it.
        if (entry->plan.existed) Drain(placement);
        entry->prepared = PrepareInPlace(placement, dirs_, entry->plan, entry->aside);
        entry->refused = !entry->prepared;
        if (entry->refused) return {};
    }
    return entry->plan.dest;
}

bool TPlacementGroup::FinishInPlace(const TPlacement& placement, int index, const std::string& path) {
    TInPlaceFile* entry = WindowEntry(index);
    if (entry == nullptr || !entry->inPlace) return false;
    CompleteInPlace(placement, entry->plan, entry->prepared && path == entry->plan.dest, entry->aside);
    placement.changes.ChangeMade();
    return true;
}

std::unique_ptr<TFileStream> TPlacementGroup::TakeCreated(const std::string& path) {
    return createdAhead_ ? createdAhead_->Take(path) : nullptr;
}

void TPlacementGroup::CloseWritten(std::unique_ptr<TFileStream> file) {
    if (createdAhead_) createdAhead_->Close(std::move(file));
}

void TPlacementGroup::ClearWindow() {
    if (createdAhead_) createdAhead_->Stop();
    window_.clear();
}

}  // namespace qz
