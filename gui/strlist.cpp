/*
 * Keeps owned String items in a doubly linked chain of slot arrays and finds them by list index.
 * Indexed access goes through Locate, which walks from the cached chunk to the wanted one and
 * leaves Cached and CachedBase describing it; index - CachedBase is then the slot, valid until the
 * cache moves again. Inserting and removing work inside that chunk, and appending touches just the
 * end of the chain, so the cached base stays right. Freeing a chunk invalidates the cache, and the
 * next lookup starts from First.
 */
#include "gui/strlist.h"

#include <cstring>
#include <new>

StrChunk* StrList::NewChunk() {
    String** slots = new (std::nothrow) String*[ChunkSlots];
    if (!slots) return nullptr;
    return new StrChunk{slots, 0, ChunkSlots, 0, ChunkSlots, nullptr, nullptr};
}

StrList::StrList() {
    First = NewChunk();
    if (!First) throw std::bad_alloc();
    Last = Cached = First;
    CachedBase = 0;
}

// Delegating completes the object before the loop runs, so an exception from Add still runs the
// destructor and frees the items added so far.
StrList::StrList(int32_t n, const char* const* texts) : StrList() {
    for (int32_t i = 0; i < n; ++i) Add(texts[i]);
}

StrList::~StrList() { FreeAll(); }

void StrList::FreeAll() {
    FreeCursor = First;
    while (FreeCursor) {
        StrChunk* next = FreeCursor->Next;
        // Slots from Used upwards hold no valid pointers, so the loop must stop there.
        for (int32_t i = 0; i < FreeCursor->Used; ++i) delete FreeCursor->Slots[i];
        delete[] FreeCursor->Slots;
        delete FreeCursor;
        FreeCursor = next;
    }
    First = Last = Cached = nullptr;
    CachedBase = -1;
    ItemCount = 0;
}

void StrList::LinkChunk(StrChunk* chunk) {
    if (!Last || !chunk) return;
    chunk->Prev = Last;
    chunk->Next = nullptr;
    Last->Next = chunk;
    Last = chunk;
}

// Reading clears the flag, so a change is seen by just the first caller that asks.
int32_t StrList::TakeChanged() {
    int32_t c = Changed;
    Changed = 0;
    return c;
}

// Append number 33 to a new list finds Used 32 and Free 0 in Last and links a second chunk; the
// chunk becomes Last, and the cache is left alone.
bool StrList::RoomAtEnd() {
    if (Last->Free > Last->Reserve) return true;
    StrChunk* chunk = NewChunk();
    if (!chunk) return false;
    LinkChunk(chunk);
    return true;
}

int32_t StrList::AddString(String* item) {
    if (!item || !RoomAtEnd()) return -1;
    Last->Slots[Last->Used++] = item;
    --Last->Free;
    Changed = 1;
    return ItemCount++;
}

int32_t StrList::Add(const char* text) {
    // Make sure of the slot first, so that a refusal leaks no item.
    if (!RoomAtEnd()) return -1;
    return AddString(new String(text));
}

void StrList::AddAll(StrList* source) {
    if (!source) return;
    // The count is taken before the loop, so adding a list to itself doubles it once and ends.
    const int32_t n = source->Count();
    for (int32_t i = 0; i < n; ++i) {
        const String* s = source->Item(i);
        Add(s ? s->Text : "");
    }
}

// With chunks of 32, 32 and 10 items and the second one cached at base 32, index 70 lies past 64,
// so the third becomes cached at base 64 and the item is in slot 6. Stepping back subtracts the
// length of the chunk being entered.
StrChunk* StrList::Locate(int32_t index) {
    if (index < 0 || index >= ItemCount) return nullptr;
    if (CachedBase < 0 || !Cached) {
        Cached = First;
        CachedBase = 0;
    }
    for (;;) {
        StrChunk* k = Cached;
        int32_t base = CachedBase;
        if (base <= index && index < base + k->Used) return k;
        if (index >= base + k->Used && k->Next) {
            Cached = k->Next;
            CachedBase = base + k->Used;
        } else if (index < base && k->Prev) {
            Cached = k->Prev;
            CachedBase = Cached == First ? 0 : base - Cached->Used;
        } else {
            return nullptr;
        }
    }
}

String* StrList::ItemCached(int32_t index) {
    StrChunk* k = Locate(index);
    return k ? k->Slots[index - CachedBase] : nullptr;
}

int32_t StrList::InsertString(int32_t index, String* item) {
    if (!item || index < 0) return -1;
    // An index at or past the end appends, so the code below can count on Locate finding a chunk.
    if (ItemCount == 0 || index >= ItemCount) return AddString(item);
    StrChunk* k = Locate(index);
    int32_t r = index - CachedBase;
    if (k->Free == 0) {
        // Chunks are never split: a full one grows by 8 slots.
        String** grown = new (std::nothrow) String*[k->Capacity + 8];
        if (!grown) return -1;
        std::memcpy(grown, k->Slots, sizeof(String*) * k->Used);
        delete[] k->Slots;
        k->Slots = grown;
        k->Capacity += 8;
        k->Free += 8;
    }
    // Only items of this chunk move: index 40 in two chunks of 32 gives r = 8 in the second, and
    // 24 pointers shift up by one.
    std::memmove(k->Slots + r + 1, k->Slots + r, sizeof(String*) * (k->Used - r));
    k->Slots[r] = item;
    ++k->Used;
    --k->Free;
    Changed = 1;
    return ItemCount++;
}

int32_t StrList::Insert(int32_t index, const char* text) {
    if (index < 0) return -1;
    String* item = new String(text);
    int32_t at = InsertString(index, item);
    // A refused item still belongs to the caller, here this method.
    if (at < 0) delete item;
    return at;
}

// For the texts a, b, a, a, looking for a with which 1 skips index 0 and returns 2, while -1 runs
// to the end and returns 3. Without a match the result is -1.
int32_t StrList::Find(const char* text, int32_t which) {
    if (!text) return -1;
    int32_t seen = 0;
    int32_t last = -1;
    for (int32_t i = 0; i < ItemCount; ++i) {
        if (std::strcmp(ItemCached(i)->Text, text) != 0) continue;
        if (which == -1) {
            last = i;
        } else if (seen++ == which) {
            return i;
        }
    }
    return last;
}

int32_t StrList::FindString(const String* s) { return s ? Find(s->Text, 0) : -1; }

// Frees the slots and the chunk record but neither deletes items nor changes ItemCount; RemoveAt
// does both.
void StrList::FreeCachedChunk() {
    StrChunk* k = Cached;
    if (!k || (!k->Prev && !k->Next)) return;
    if (k->Prev) k->Prev->Next = k->Next;
    if (k->Next) k->Next->Prev = k->Prev;
    if (k == First) First = k->Next;
    if (k == Last) Last = k->Prev;
    delete[] k->Slots;
    delete k;
    Cached = nullptr;
    CachedBase = -1;
}

int32_t StrList::RemoveAt(int32_t index) {
    StrChunk* k = Locate(index);
    if (!k) return 0;
    int32_t r = index - CachedBase;
    // The pointer is kept aside because the slot is overwritten or freed before the item is
    // deleted.
    String* item = k->Slots[r];
    if (k->Used > 1) {
        std::memmove(k->Slots + r, k->Slots + r + 1, sizeof(String*) * (k->Used - r - 1));
        --k->Used;
        ++k->Free;
    } else if (!k->Prev && !k->Next) {
        k->Used = 0;
        ++k->Free;
    } else {
        FreeCachedChunk();
    }
    delete item;
    --ItemCount;
    Changed = 1;
    return 1;
}

int32_t StrList::Remove(const char* text, int32_t which) {
    int32_t index = Find(text, which);
    if (index >= 0) RemoveAt(index);
    return index;
}

// Matches by text, so the item removed is the first equal one, which need not be s itself.
int32_t StrList::RemoveString(const String* s) { return s ? Remove(s->Text, 0) : -1; }

void StrList::Clear() {
    FreeAll();
    // FreeAll leaves no chunk at all, while RoomAtEnd reads Last without a test, so a new one must
    // be in place before the next append.
    First = NewChunk();
    if (!First) throw std::bad_alloc();
    Last = Cached = First;
    CachedBase = 0;
    Changed = 1;
}

void StrList::Swap(int32_t a, int32_t b) {
    StrChunk* ka = Locate(a);
    if (!ka) return;
    // The slot address must be taken before the second Locate, which may move CachedBase. It stays
    // valid because Locate does not reallocate slots.
    String** pa = &ka->Slots[a - CachedBase];
    StrChunk* kb = Locate(b);
    if (!kb) return;
    String** pb = &kb->Slots[b - CachedBase];
    String* t = *pa;
    *pa = *pb;
    *pb = t;
}
