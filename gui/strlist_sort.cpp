// Quicksort of a StrList by the byte order of its texts. The pivot is the
// first item of each range; equal texts are indistinguishable, so the order
// of the texts is fully determined. The smaller part is sorted by a nested
// call and the larger one by the loop, so nesting stays below log2(n) levels
// whatever the input (an already sorted list included).
#include "gui/strlist.h"

#include <cstring>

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

void SortFrom(Cursor at, int32_t low, int32_t high, bool ascending) {
    while (low < high) {
        Cursor lo = at;
        lo.MoveTo(low);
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
