// The member lists: growth and the 65520 limit, duplicates policies, and the
// eight sort orders with their tie rules.
#include <gtest/gtest.h>

#include <memory>

#include "archive/MemberLists.h"

namespace qz {
namespace {

// A member record with the fields the orders look at.
std::unique_ptr<TZipHeaderInfo> Record(const std::string& name, uint32_t offset, int32_t compressed = 10,
                                       int32_t uncompressed = 10, uint32_t dosDate = 0x3A6E0000) {
    // The offset doubles as the record's identity: the tests use it as the key of the ByNone order
    // and to tell ties apart. The caller gets ownership and hands it to an owning list with
    // release().
    auto r = std::make_unique<TZipHeaderInfo>();
    r->SetName(name);
    r->LocalHeaderOffset = offset;
    r->CompressedSize = compressed;
    r->UncompressedSize = uncompressed;
    r->DateTime = dosDate;
    return r;
}

std::vector<std::string> Names(const TSortedZip& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.Item(i)->FullName());
    return names;
}

TEST(ObjectList, GrowsByFourEightSixteenThenSixteenAndRefusesItem65521) {
    // The list must not own its items here, because the same stack object is added 65520 times and
    // must not be deleted by the list.
    TObjectList list(false);
    TZipHeaderInfo item;
    std::vector<int32_t> capacities;
    for (int i = 0; i < TObjectList::kMaxCapacity; ++i) {
        list.Add(&item);
        // A capacity is noted only when it changes, so the vector holds the growth steps: 4, 8,
        // 16, 32, 48 and so on.
        if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
    }
    // This has to stop the test on failure, since the next check forms begin() + 5.
    ASSERT_GE(capacities.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(capacities.begin(), capacities.begin() + 5), (std::vector<int32_t>{4, 8, 16, 32, 48}));
    EXPECT_EQ(list.Count(), 65520);
    EXPECT_THROW(list.Add(&item), EListError);
    EXPECT_EQ(list.Count(), 65520);
    // With 65520 items the last index is 65519, so this is the first index past the end.
    EXPECT_THROW(list.Items(65520), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
}

TEST(ObjectList, AnOwningListFreesItsItems) {
    auto alive = std::make_shared<int>(0);
    struct Tracked : TPersistent {
        // Each object holds one reference to the shared counter, so use_count is 1 plus the number
        // of objects still alive: 3 with two in the list, 1 again once the list has deleted them.
        std::shared_ptr<int> token;
        explicit Tracked(std::shared_ptr<int> t) : token(std::move(t)) {}
    };
    {
        TObjectList owning(true);
        owning.Add(new Tracked(alive));
        owning.Add(new Tracked(alive));
        EXPECT_EQ(alive.use_count(), 3);
    }
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(SortedList, DuplicatesPoliciesAndNoPut) {
    TSortedZip failing(TZipSortMode::ByNone, TDuplicatesPolicy::dupError, true);
    failing.Add(Record("a", 100).release());
    // Same offset as "a" but another name: under ByNone the offset alone makes it a duplicate. The
    // unique_ptr keeps ownership throughout, as both lists refuse the record; a list that kept it
    // would delete it a second time.
    auto dup = Record("b", 100);
    try {
        failing.Add(dup.get());
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Duplicate Object index");
    }
    EXPECT_EQ(failing.Count(), 1);
    try {
        // Put would place an item at a position of the caller's choice and could break the order,
        // so a sorted list refuses it whatever the item.
        failing.Put(0, dup.get());
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Cannot <Put> an Object in a sorted list!");
    }

    TSortedZip ignoring(TZipSortMode::ByNone, TDuplicatesPolicy::dupIgnore, true);
    ignoring.Add(Record("a", 100).release());
    EXPECT_EQ(ignoring.Add(dup.get()), -1);
    EXPECT_EQ(ignoring.Count(), 1);

    int32_t index = -1;
    // Find looks for an equal key, not the same pointer: dup was never added, yet it finds "a" at
    // index 0.
    EXPECT_TRUE(failing.Find(dup.get(), index));
    EXPECT_EQ(index, 0);
}

struct SortCase {
    TZipSortMode mode;
    std::vector<std::string> expected;
};

TEST(SortedZip, EachOrderWithItsTieRule) {
    // Directory order (by offset): the records below in this order.
    auto build = [](TZipSortMode mode) {
        // dupAccept is needed so that records with equal keys stay in the list and their tie order
        // can be seen.
        auto list = std::make_unique<TSortedZip>(mode, TDuplicatesPolicy::dupAccept, true);
        list->Add(Record("b.txt", 0, 50, 100, 0x3A6E0000).release());       // rate 50
        list->Add(Record("A.txt", 100, 20, 100, 0x3A700000).release());     // rate 20, newest
        list->Add(Record("a.txt", 200, 50, 100, 0x3A6E0000).release());     // rate 50, same date as b
        // 20 of 40 bytes is the same rate as 50 of 100, so three records tie at 50 although their
        // sizes differ.
        list->Add(Record("dir\\z.txt", 300, 20, 40, 0x3A600000).release());  // rate 50, oldest
        list->Add(Record("cc\\b.txt", 400, 7, 0, 0x3A6E0000).release());      // rate 0
        return list;
    };
    // Dates, sizes and rates run from high to low. Ties in the date and size orders put the lower
    // offset first: b.txt (0) precedes a.txt (200) by compressed size. Ties by file name and by
    // rate go the other way, so the rate of 50 lists offsets 300, 200, 0.
    const SortCase cases[] = {
        {TZipSortMode::ByName, {"a.txt", "A.txt", "b.txt", "cc\\b.txt", "dir\\z.txt"}},
        {TZipSortMode::ByFileName, {"a.txt", "A.txt", "cc\\b.txt", "b.txt", "dir\\z.txt"}},
        {TZipSortMode::ByDirectoryName, {"a.txt", "A.txt", "b.txt", "cc\\b.txt", "dir\\z.txt"}},
        {TZipSortMode::ByDate, {"A.txt", "b.txt", "a.txt", "cc\\b.txt", "dir\\z.txt"}},
        {TZipSortMode::ByCompressedSize, {"b.txt", "a.txt", "A.txt", "dir\\z.txt", "cc\\b.txt"}},
        {TZipSortMode::ByUnCompressedSize, {"b.txt", "A.txt", "a.txt", "dir\\z.txt", "cc\\b.txt"}},
        {TZipSortMode::ByRate, {"dir\\z.txt", "a.txt", "b.txt", "A.txt", "cc\\b.txt"}},
        {TZipSortMode::ByNone, {"b.txt", "A.txt", "a.txt", "dir\\z.txt", "cc\\b.txt"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(SortModeName(c.mode));
        // The temporary list lives until the end of this statement, and Names returns copies of
        // the strings, so nothing refers to freed records.
        EXPECT_EQ(Names(*build(c.mode)), c.expected);
    }
}

TEST(SortedZip, TextOrderFoldsOnlyAsciiAndPutsPrefixesFirst) {
    TSortedZip list(TZipSortMode::ByName, TDuplicatesPolicy::dupAccept, true);
    list.Add(Record("\xC0.txt", 0).release());  // a Latin-1 / Cyrillic capital: compares by code
    list.Add(Record("ab", 1).release());
    list.Add(Record("a", 2).release());
    list.Add(Record("\xE0.txt", 3).release());
    list.Add(Record("B", 4).release());
    // "B" sorts as "b" and so follows "ab"; by plain code it would come before "a". The bytes 0xC0
    // and 0xE0 must compare as unsigned values, since as negative chars they would sort ahead of
    // the letters.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "ab", "B", "\xC0.txt", "\xE0.txt"}));
}

TEST(SortedZip, RateRoundsHalvesToEvenAndCapsAt100) {
    // Both cases are needed: rounding halves up would give 13 here, and cutting off the fraction
    // would give 37 in the next.
    EXPECT_EQ(CompressionRate(1, 8), 12);      // 12.5 -> 12
    EXPECT_EQ(CompressionRate(3, 8), 38);      // 37.5 -> 38
    EXPECT_EQ(CompressionRate(300, 100), 100);
    EXPECT_EQ(CompressionRate(5, 0), 0);
    EXPECT_EQ(CompressionRate(5, -1), 0);
}

TEST(SortedZip, SortModeNamesRoundTrip) {
    for (int i = 0; i < 8; ++i) {
        const auto mode = static_cast<TZipSortMode>(i);
        // Starting from ByNone means that, for the other modes, the comparison fails if the lookup
        // reports success without storing a result.
        TZipSortMode back = TZipSortMode::ByNone;
        ASSERT_TRUE(SortModeFromName(SortModeName(mode), back));
        EXPECT_EQ(back, mode);
    }
    TZipSortMode ignored;
    EXPECT_FALSE(SortModeFromName("BySize", ignored));
}

}  // namespace
}  // namespace qz
