// Quicksort of a StrList by the byte order of its texts. The pivot is the
// median of the items a quarter, half and three quarters of the way through
// each range, exchanged into the first place before the partition; a first-item pivot alone would make
// already sorted or reversed lists (directory listings often are) cost
// quadratic time. Equal texts are indistinguishable, so the order of the
// texts is fully determined whatever the pivot. The smaller part is sorted
// by a nested call and the larger one by the loop, so nesting stays below
// log2(n) levels whatever the input.
#include "gui/strlist.h"

#include <cstring>
#include <utility>

namespace {

// A position in the chunk chain that moves from wherever it was, so that
// the partition walks cost one step per item.
struct Cursor {
    StrChunk* K;
    int32_t Base;
    int32_t Index;

    String*& Slot() const { return K->Slots[Index - Base]; }

    void MoveTo(int32_t index) {  // index must name an item of the list
        while (index >= Base + K->Used) {
            Base += K->Used;
            K = K->Next;
        }
        while (index < Base) {
            K = K->Prev;
            Base -= K->Used;
        }
        Index = index;
    }
};

int Compare(const String* a, const String* b) { return std::strcmp(a->Text, b->Text); }

// Puts the median (by text) of the items a quarter, half and three
// quarters of the way through the range into the slot at low. Sampling
// inside the range rather than at its ends keeps the choice good on the
// parts the partition leaves behind: a reversed range, for instance, leaves
// ranges whose largest item comes first, before the rest in order, and the
// end items of such a range are its two largest.
void MedianToFront(const Cursor& lo, int32_t low, int32_t high) {
    int32_t quarter = (high - low) / 4;
    if (quarter == 0) return;
    Cursor p = lo;
    p.MoveTo(low + quarter);
    Cursor q = p;
    q.MoveTo(low + (high - low) / 2);
    Cursor r = q;
    r.MoveTo(high - quarter);
    String*& a = p.Slot();
    String*& b = q.Slot();
    String*& c = r.Slot();
    bool ab = Compare(a, b) < 0, bc = Compare(b, c) < 0, ac = Compare(a, c) < 0;
    String*& median = ab == bc ? b : ac != bc ? c : a;
    std::swap(lo.Slot(), median);
}

void SortFrom(Cursor at, int32_t low, int32_t high, bool ascending) {
    while (low < high) {
        Cursor lo = at;
        lo.MoveTo(low);
        MedianToFront(lo, low, high);
        String* pivot = lo.Slot();
        // Items that stay left of the pivot and items that go right of it.
        auto staysLeft = [&](const String* s) {
            int c = Compare(s, pivot);
            return ascending ? c <= 0 : c >= 0;
        };
        auto goesRight = [&](const String* s) {
            int c = Compare(s, pivot);
            return ascending ? c > 0 : c < 0;
        };
        int32_t i = low + 1;
        int32_t j = high;
        Cursor ci = lo;
        ci.MoveTo(i);
        Cursor cj = ci;
        cj.MoveTo(j);
        for (;;) {
            while (i <= high && staysLeft(ci.Slot())) {
                if (++i <= high) ci.MoveTo(i);
            }
            // The pivot itself never goes right, so j stops at low at the latest.
            while (goesRight(cj.Slot())) cj.MoveTo(--j);
            if (i >= j) break;
            String* t = ci.Slot();
            ci.Slot() = cj.Slot();
            cj.Slot() = t;
        }
        String* t = lo.Slot();
        lo.Slot() = cj.Slot();
        cj.Slot() = t;
        if (j - low < high - j) {
            SortFrom(cj, low, j - 1, ascending);
            low = j + 1;
        } else {
            SortFrom(cj, j + 1, high, ascending);
            high = j - 1;
        }
        at = cj;
    }
}

}  // namespace

void StrList::SortRange(int32_t low, int32_t high, uint8_t ascending) {
    if (high >= ItemCount) high = ItemCount - 1;  // items past the end are missing
    if (low < 0 || low >= high) return;
    SortFrom(Cursor{First, 0, 0}, low, high, ascending != 0);
}

void StrList::Sort(uint8_t ascending) {
    if (ItemCount < 2) return;
    SortRange(0, ItemCount - 1, ascending);
}
