/*
 * Keeps pointers to objects in a growable array, optionally owning them, and builds sorted
 * insertion on top. Add in the sorted list asks Find for a position, Find asks the virtual
 * Compare, and the duplicates policy decides what happens on a match before Insert places the
 * pointer. TSortedZip supplies a Compare that switches on SortKind, so that field has to stay the
 * same while the list holds items, or the binary search runs over an order that no longer applies.
 */
#include "archive/MemberLists.h"

#include <cmath>
#include <string>

#include "archive/LfnFileStream.h"

namespace qz {

TObjectList::~TObjectList() { Clear(); }

void TObjectList::CheckIndex(int32_t index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TPersistent* TObjectList::Items(int32_t index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
}

// Capacity runs 4, 8, 16, then in steps of 16; both limits in the header are multiples of 16, so
// they can be reached exactly. The throw comes before anything changes.
void TObjectList::Grow() {
    const int32_t next = capacity_ < 4 ? 4 : capacity_ < 8 ? 8 : capacity_ < 16 ? 16 : capacity_ + 16;
    if (next > maxCapacity_)
        throw EListError("List capacity out of bounds (" + std::to_string(next) + ")");
    capacity_ = next;
}

void TObjectList::Insert(int32_t index, TPersistent* item) {
    if (Count() == capacity_) Grow();
    items_.insert(items_.begin() + index, item);
}

int32_t TObjectList::Add(TPersistent* item) {
    Insert(Count(), item);
    return Count() - 1;
}

void TObjectList::Put(int32_t index, TPersistent* item) {
    CheckIndex(index);
    TPersistent*& slot = items_[static_cast<size_t>(index)];
    // Putting the same pointer back must not free it, since the slot would then hold a deleted
    // object.
    if (ownsObjects_ && slot != item) delete slot;
    slot = item;
}

void TObjectList::Clear() {
    std::vector<TPersistent*> items;
    // The list is already empty when the items' destructors run, so none of them can reach a
    // deleted neighbour through it.
    items.swap(items_);
    capacity_ = 0;
    if (ownsObjects_)
        for (TPersistent* item : items) delete item;
}

bool TSortedObjectList::Find(const TPersistent* key, int32_t& index) const {
    int32_t low = 0;
    int32_t high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int c = Compare(Items(middle), key);
        if (c < 0) {
            low = middle + 1;
        } else {
            // After a match the search goes on to the left under dupAccept: with 20, 20, 20, 30
            // and key 20, middle is 1, then 0, and index ends at 0.
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (policy_ != TDuplicatesPolicy::dupAccept) low = middle;  // stop here
            }
        }
    }
    index = low;
    return found;
}

int32_t TSortedObjectList::Add(TPersistent* item) {
    int32_t index = 0;
    if (Find(item, index)) {
        if (policy_ == TDuplicatesPolicy::dupIgnore) return -1;
        if (policy_ == TDuplicatesPolicy::dupError) throw EListError("Duplicate Object index");
    }
    // An accepted duplicate goes in front of its equals, at the index of the first one.
    Insert(index, item);
    return index;
}

void TSortedObjectList::Put(int32_t, TPersistent*) {
    throw EListError("Cannot <Put> an Object in a sorted list!");
}

namespace {

// Indexed by the enum's value, so the order has to follow TZipSortMode.
const char* const kSortModeNames[] = {"ByName", "ByFileName", "ByDirectoryName", "ByDate",
                                      "ByCompressedSize", "ByUnCompressedSize", "ByRate", "ByNone"};

// Byte comparison with the ASCII letters a to z folded to upper case; a
// prefix sorts first.
int CompareFolded(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Folding upward puts '_' (95) after the letters: "a_" sorts after "ab", as B is 66.
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

double DateValue(uint32_t dosDateTime) {
    double value = 0;
    // An invalid date counts as 0 and so sorts after the valid ones, which start at 29221 for
    // 1980.
    return TryDosDateTimeToDateTime(dosDateTime, value) ? value : 0.0;
}

// Orders where equal keys never compare equal: a key sorts after the equal
// items already present, so ties keep the order of addition.
template <typename T>
int DescendingKeepingOrder(T itemValue, T keyValue) {
    // The result is never 0, so in the modes that use this Find reports no match and the
    // duplicates policy has no effect.
    return keyValue > itemValue ? 1 : -1;
}

int Ascending(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

const char* SortModeName(TZipSortMode mode) { return kSortModeNames[static_cast<int>(mode)]; }

bool SortModeFromName(const std::string& name, TZipSortMode& mode) {
    for (int i = 0; i < 8; ++i) {
        if (CompareFolded(name, kSortModeNames[i]) == 0) {
            mode = static_cast<TZipSortMode>(i);
            return true;
        }
    }
    return false;
}

int32_t CompressionRate(int32_t compressedSize, int32_t uncompressedSize) {
    if (uncompressedSize <= 0) return 0;
    // Computed in double because compressedSize × 100 would overflow int32_t above 21474836. A
    // member packed from 8 bytes to 1 has 12.5 and gives 12.
    const double rate = std::nearbyint(static_cast<double>(compressedSize) * 100.0 / uncompressedSize);
    return rate > 100.0 ? 100 : static_cast<int32_t>(rate);
}

int TSortedZip::Compare(const TPersistent* itemObject, const TPersistent* keyObject) const {
    const auto* item = static_cast<const TZipHeaderInfo*>(itemObject);
    const auto* key = static_cast<const TZipHeaderInfo*>(keyObject);
    switch (SortKind) {
        case TZipSortMode::ByName: return CompareFolded(item->FullName(), key->FullName());
        case TZipSortMode::ByFileName: return CompareFolded(item->FileName(), key->FileName());
        case TZipSortMode::ByDirectoryName: return CompareFolded(item->Directory(), key->Directory());
        case TZipSortMode::ByDate:
            return DescendingKeepingOrder(DateValue(item->DateTime), DateValue(key->DateTime));
        case TZipSortMode::ByCompressedSize:
            return DescendingKeepingOrder(item->CompressedSize, key->CompressedSize);
        case TZipSortMode::ByUnCompressedSize:
            return DescendingKeepingOrder(item->UncompressedSize, key->UncompressedSize);
        case TZipSortMode::ByRate:
            // Highest rate first; equal rates compare equal.
            return Ascending(CompressionRate(key->CompressedSize, key->UncompressedSize),
                             CompressionRate(item->CompressedSize, item->UncompressedSize));
        case TZipSortMode::ByNone:
            break;
    }
    // Offsets count within their own disk, so the disk number decides first.
    const int byDisk = Ascending(item->DiskNumberStart, key->DiskNumberStart);
    if (byDisk != 0) return byDisk;
    return Ascending(static_cast<int32_t>(item->LocalHeaderOffset), static_cast<int32_t>(key->LocalHeaderOffset));
}

}  // namespace qz
