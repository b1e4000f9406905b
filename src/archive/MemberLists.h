// The reader's member lists: TObjectList (a growable array of objects, at most
// 65520), TSortedObjectList (kept ordered, with a duplicates policy) and
// TSortedZip (member records ordered by a TZipSortMode).
#pragma once
#include <cstdint>
#include <vector>

#include "archive/Persistent.h"
#include "archive/ZipRecords.h"

namespace qz {

class TObjectList : public TPersistent {
public:
    static constexpr int32_t kMaxCapacity = 65520;

    // Lists of members take as many as positions in an archive allow.
    static constexpr int32_t kMemberListCapacity = 1 << 28;

    explicit TObjectList(bool ownsObjects = true, int32_t maxCapacity = kMaxCapacity)
        : ownsObjects_(ownsObjects), maxCapacity_(maxCapacity) {}
    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t Capacity() const { return capacity_; }
    bool OwnsObjects() const { return ownsObjects_; }
    // The item at index; EListError "List index out of bounds (%d)" outside.
    TPersistent* Items(int32_t index) const;
    // Appends; EListError when the list is full.
    virtual int32_t Add(TPersistent* item);
    // Replaces the item at index (freeing the old one when owned).
    virtual void Put(int32_t index, TPersistent* item);
    // Empties the list, freeing the items when it owns them.
    void Clear();

protected:
    void Insert(int32_t index, TPersistent* item);

private:
    void Grow();
    void CheckIndex(int32_t index) const;

    std::vector<TPersistent*> items_;
    int32_t capacity_ = 0;
    bool ownsObjects_;
    int32_t maxCapacity_;
};

enum class TDuplicatesPolicy { dupIgnore, dupAccept, dupError };

class TSortedObjectList : public TObjectList {
public:
    TSortedObjectList(TDuplicatesPolicy policy, bool ownsObjects = true, int32_t maxCapacity = kMaxCapacity)
        : TObjectList(ownsObjects, maxCapacity), policy_(policy) {}

    // Sorted insertion under the duplicates policy: gives the index, or -1 when
    // an equal item made it ignore the new one; EListError "Duplicate Object
    // index" under dupError (the list is then unchanged).
    int32_t Add(TPersistent* item) override;
    // EListError "Cannot <Put> an Object in a sorted list!".
    void Put(int32_t index, TPersistent* item) override;
    // Binary search for an item with a key equal to key's; under dupAccept the
    // index found is that of the first equal item, or where key would go.
    bool Find(const TPersistent* key, int32_t& index) const;
    TDuplicatesPolicy DuplicatesPolicy() const { return policy_; }

protected:
    // Negative when item sorts before key, 0 when their keys are equal.
    virtual int Compare(const TPersistent* item, const TPersistent* key) const = 0;

private:
    TDuplicatesPolicy policy_;
};

enum class TZipSortMode {
    ByName, ByFileName, ByDirectoryName, ByDate, ByCompressedSize, ByUnCompressedSize, ByRate, ByNone
};

// The TZipSortMode names as the programs show them, and back.
const char* SortModeName(TZipSortMode mode);
bool SortModeFromName(const std::string& name, TZipSortMode& mode);

class TSortedZip : public TSortedObjectList {
public:
    TSortedZip(TZipSortMode sortKind, TDuplicatesPolicy policy, bool ownsObjects)
        : TSortedObjectList(policy, ownsObjects, kMemberListCapacity), SortKind(sortKind) {}

    TZipHeaderInfo* Item(int32_t index) const { return static_cast<TZipHeaderInfo*>(Items(index)); }

    TZipSortMode SortKind;

protected:
    int Compare(const TPersistent* item, const TPersistent* key) const override;
};

// Rate of a member for ByRate: round(compressed × 100 / uncompressed), halves
// to even, at most 100; 0 when the uncompressed size is 0 or less.
int32_t CompressionRate(int32_t compressedSize, int32_t uncompressedSize);

}  // namespace qz
