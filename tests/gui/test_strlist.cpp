/*
 * Exercises the chunked string list directly, with no window or driver involved, and compares what
 * it holds with plain vectors of std::string. The helpers fill a list through Add and read it back
 * through Count and Item, so each comparison of texts also covers index lookup, while a walk along
 * the chunk links checks the storage separately. TakeChanged clears the list's changed flag as it
 * reports it, so a test calls it after its setup and only then runs the operation whose effect on
 * the flag matters.
 */
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

Strings Texts(StrList& list) {
    Strings out;
    for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->Text);
    return out;
}

void Fill(StrList& list, const Strings& texts) {
    for (const std::string& t : texts) list.Add(t.c_str());
}

Strings Numbered(int n) {
    Strings out;
    for (int i = 0; i < n; ++i) out.push_back("item" + std::to_string(i));
    return out;
}

// Counts from First along Next, including a chunk that holds no items: an emptied or cleared list
// still gives 1.
int ChunkCount(const StrList& list) {
    int n = 0;
    for (StrChunk* k = list.First; k; k = k->Next) ++n;
    return n;
}

}  // namespace

TEST(StrList, NewAndFromTexts) {
    StrList empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.TakeChanged(), 0);
    EXPECT_EQ(empty.Item(0), nullptr);
    EXPECT_EQ(empty.First->Capacity, 32);

    const char* texts[] = {"a", "b", "c"};
    StrList three(3, texts);
    EXPECT_EQ(Texts(three), (Strings{"a", "b", "c"}));
    EXPECT_EQ(three.TakeChanged(), 1);
    // Each item is a String with its own buffer, so even a one-letter text has the default size of
    // 360.
    EXPECT_EQ(three.Item(0)->Size, 360);
    EXPECT_EQ(three.Item(-1), nullptr);
    EXPECT_EQ(three.Item(3), nullptr);
}

TEST(StrList, AppendsIntoChunksOf32) {
    StrList list;
    Fill(list, Numbered(32));
    EXPECT_EQ(ChunkCount(list), 1);
    // Add returns the new item's index. The first chunk is full at 32 items, so index 32 opens a
    // second chunk, which then holds one item.
    EXPECT_EQ(list.Add("item32"), 32);
    EXPECT_EQ(ChunkCount(list), 2);
    EXPECT_EQ(list.First->Used, 32);
    EXPECT_EQ(list.Last->Used, 1);
    EXPECT_STREQ(list.Item(31)->Text, "item31");
    EXPECT_STREQ(list.Item(32)->Text, "item32");
    // These 100 texts start again at item0, so index 33 holds "item0" and the list reaches 133
    // items.
    Fill(list, Numbered(100));
    // Forward, backward and jumping lookups all find every item.
    Strings expect = Numbered(33);
    for (const std::string& t : Numbered(100)) expect.push_back(t);
    EXPECT_EQ(Texts(list), expect);
    for (int32_t i = list.Count() - 1; i >= 0; --i) EXPECT_EQ(list.Item(i)->Text, expect[i]);
    // The jumps go back and forth between distant chunks and touch both sides of the first
    // boundary, 31 and 32, so a lookup that relied on the previous position would show up here.
    for (int32_t i : {100, 3, 131, 0, 64, 32, 31}) EXPECT_EQ(list.Item(i)->Text, expect[i]);

    EXPECT_EQ(list.AddString(nullptr), -1);
    // The list keeps the very object it is given, not a copy, and the test does not delete it
    // afterwards.
    String* own = new String("owned");
    EXPECT_EQ(list.AddString(own), 133);
    EXPECT_EQ(list.Item(133), own);
}

TEST(StrList, InsertsAndGrowsFullChunks) {
    StrList list;
    Fill(list, Numbered(32));
    list.TakeChanged();
    // The result is the last index after the insertion, not the place asked for: inserting at 5
    // into 32 items gives 32. The full chunk grows in place from 32 to 40 slots rather than
    // splitting, and 33 used slots leave 7 free.
    EXPECT_EQ(list.Insert(5, "new"), 32);
    EXPECT_EQ(list.TakeChanged(), 1);
    EXPECT_EQ(ChunkCount(list), 1);
    EXPECT_EQ(list.First->Capacity, 40);
    EXPECT_EQ(list.First->Free, 7);
    Strings expect = Numbered(32);
    expect.insert(expect.begin() + 5, "new");
    EXPECT_EQ(Texts(list), expect);

    EXPECT_EQ(list.Insert(33, "end"), 33);    // at Count: appended
    EXPECT_EQ(list.Insert(1000, "far"), 34);  // beyond: appended
    // A negative index or a null string is refused with -1 and leaves the list as it was, unlike
    // an index past the end.
    EXPECT_EQ(list.Insert(-1, "neg"), -1);
    EXPECT_EQ(list.InsertString(0, nullptr), -1);
    expect.push_back("end");
    expect.push_back("far");
    EXPECT_EQ(Texts(list), expect);

    StrList empty;
    EXPECT_EQ(empty.Insert(0, "only"), 0);
    EXPECT_EQ(Texts(empty), Strings{"only"});
}

TEST(StrList, RemovesAndFreesEmptiedChunks) {
    StrList list;
    Fill(list, Numbered(33));
    list.TakeChanged();
    EXPECT_EQ(list.RemoveAt(32), 1);  // the only item of the second chunk
    EXPECT_EQ(list.Count(), 32);
    EXPECT_EQ(ChunkCount(list), 1);
    EXPECT_EQ(list.Last, list.First);
    EXPECT_EQ(list.TakeChanged(), 1);
    EXPECT_EQ(Texts(list), Numbered(32));

    // The first chunk emptied item by item while a second one exists.
    Fill(list, {"x"});
    // Index 0 is always in the first chunk until that chunk runs empty. It must then be unlinked
    // and First moved on, or "x" could no longer be reached.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(list.RemoveAt(0), 1);
    EXPECT_EQ(ChunkCount(list), 1);
    EXPECT_EQ(Texts(list), Strings{"x"});
    EXPECT_EQ(list.RemoveAt(0), 1);
    EXPECT_EQ(list.Count(), 0);
    // The last remaining chunk is kept even when empty, so the later Add has somewhere to go.
    EXPECT_EQ(ChunkCount(list), 1);
    EXPECT_EQ(list.RemoveAt(0), 0);
    EXPECT_EQ(list.RemoveAt(-1), 0);
    EXPECT_EQ(list.Add("again"), 0);
    EXPECT_EQ(Texts(list), Strings{"again"});
}

TEST(StrList, FindsAndRemovesByText) {
    StrList list;
    Fill(list, {"a", "b", "a", "c", "a"});
    // The second column picks among equal texts: 0 is the first match, 1 the next, and -1 the
    // last. With "a" at 0, 2 and 4, 2 gives index 4, while 3 and -2 give -1.
    struct Row {
        const char* text;
        int32_t which;
        int32_t index;
    } rows[] = {
        {"a", 0, 0}, {"a", 1, 2}, {"a", 2, 4}, {"a", 3, -1}, {"a", -1, 4},
        {"a", -2, -1}, {"c", -1, 3}, {"z", 0, -1}, {"z", -1, -1}, {"", 0, -1},
    };
    for (const Row& r : rows) EXPECT_EQ(list.Find(r.text, r.which), r.index) << r.text << r.which;
    // A separate String object matches by its text, not by its address.
    String b("b");
    EXPECT_EQ(list.FindString(&b), 1);

    EXPECT_EQ(list.Remove("a", 1), 2);
    EXPECT_EQ(Texts(list), (Strings{"a", "b", "c", "a"}));
    EXPECT_EQ(list.RemoveString(&b), 1);
    EXPECT_EQ(list.Remove("q", 0), -1);
    EXPECT_EQ(Texts(list), (Strings{"a", "c", "a"}));
}

TEST(StrList, ClearLeavesOneEmptyChunk) {
    StrList list;
    // 70 items fill two chunks of 32 and put 6 in a third, so Clear has chunks to drop.
    Fill(list, Numbered(70));
    list.TakeChanged();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.TakeChanged(), 1);
    EXPECT_EQ(ChunkCount(list), 1);
    EXPECT_EQ(list.FreeCursor, nullptr);
    EXPECT_EQ(list.Add("x"), 0);
}

// Bytes compare as unsigned values with no regard to case or digits: "D" comes before "a", the
// accented text after "zoo", and "PIC10" before "PIC7" because '1' is below '7'.
TEST(StrList, SortsByBytes) {
    struct Row {
        Strings in;
        bool ascending;
        Strings out;
    } rows[] = {
        {{"b", "a", "D", "d"}, true, {"D", "a", "b", "d"}},
        {{"b", "a", "D", "d"}, false, {"d", "b", "a", "D"}},
        {{}, true, {}},
        {{"only"}, false, {"only"}},
        {{"b", "b", "a", "b"}, true, {"a", "b", "b", "b"}},
        {{"\xe9t\xe9", "zoo", "ab", "a"}, true, {"a", "ab", "zoo", "\xe9t\xe9"}},
        {{"PIC7.BMP", "PICA.BMP", "PIC10.BMP", "PIC1.BMP"}, true,
         {"PIC1.BMP", "PIC10.BMP", "PIC7.BMP", "PICA.BMP"}},
    };
    for (const Row& r : rows) {
        StrList list;
        Fill(list, r.in);
        list.TakeChanged();
        list.Sort(r.ascending);
        EXPECT_EQ(Texts(list), r.out);
        // Sorting does not count as a change, even when items moved.
        EXPECT_EQ(list.TakeChanged(), 0);
    }
}

TEST(StrList, SortsLongListsOfEveryShape) {
    // Sorted, reversed, rotated, organ-pipe, repeating and shuffled inputs
    // across many chunks (some grown by insertion) come out in byte order.
    // Sorted and reversed lists as long as a big directory listing, and the
    // largest-first ranges a reversed one leaves behind, are the shapes a
    // pivot taken at the ends of a range would take quadratic time over.
    std::mt19937 rng(7);
    Strings sorted = Numbered(25000);
    std::sort(sorted.begin(), sorted.end());
    Strings reversed(sorted.rbegin(), sorted.rend());
    Strings rotated(sorted.begin(), sorted.end() - 1);
    // The largest text goes to the front and the rest stay in order.
    rotated.insert(rotated.begin(), sorted.back());
    Strings organPipe(sorted.begin(), sorted.begin() + 1000);
    // The last 1000 entries of the reversed list are the smallest 1000 in falling order, so the
    // input rises and then falls through the same texts.
    organPipe.insert(organPipe.end(), reversed.end() - 1000, reversed.end());
    Strings shuffled(sorted.begin(), sorted.begin() + 2000);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    Strings repeats;
    for (int i = 0; i < 2000; ++i) repeats.push_back(std::to_string(rng() % 5));
    for (const Strings* in : {&sorted, &reversed, &rotated, &organPipe, &shuffled, &repeats}) {
        for (bool ascending : {true, false}) {
            StrList list;
            Fill(list, *in);
            // Positions 0 to 343 lie in chunks that are already full, so chunk sizes become uneven
            // before the sort.
            for (int i = 0; i < 50; ++i) list.Insert(i * 7, "ins");
            Strings expect = Texts(list);
            std::sort(expect.begin(), expect.end());
            if (!ascending) std::reverse(expect.begin(), expect.end());
            list.Sort(ascending);
            EXPECT_EQ(Texts(list), expect);
        }
    }
}

TEST(StrList, SortsARangeAndSwaps) {
    StrList list;
    Fill(list, {"e", "d", "c", "b", "a"});
    // Both bounds are inclusive: 1 to 3 turns "d", "c", "b" into "b", "c", "d" and leaves the ends
    // alone.
    list.SortRange(1, 3, 1);
    EXPECT_EQ(Texts(list), (Strings{"e", "b", "c", "d", "a"}));
    list.SortRange(2, 99, 1);  // past the end: up to the last item
    EXPECT_EQ(Texts(list), (Strings{"e", "b", "a", "c", "d"}));
    list.SortRange(-1, 4, 1);  // no item at low: nothing
    list.SortRange(3, 3, 0);
    EXPECT_EQ(Texts(list), (Strings{"e", "b", "a", "c", "d"}));

    list.TakeChanged();
    list.Swap(0, 4);
    EXPECT_EQ(Texts(list), (Strings{"d", "b", "a", "c", "e"}));
    // If either index names no item, nothing is exchanged; 5 equals the count here. A successful
    // swap leaves the changed flag down too.
    list.Swap(0, 5);
    list.Swap(-1, 2);
    EXPECT_EQ(Texts(list), (Strings{"d", "b", "a", "c", "e"}));
    EXPECT_EQ(list.TakeChanged(), 0);
}
