// StrList: an ordered list that owns String items, stored as item pointers
// in a chain of chunks of 32 slots (appends never move a large array), with
// the chunk of the last indexed access cached so that an index loop costs
// one step per item.
#pragma once

#include "gui/text_string.h"

#include <cstdint>

struct StrChunk {
    String** Slots;    // ChunkSlots entries at creation
    int32_t Used;      // the chunk's items are Slots[0 .. Used-1], in list order
    int32_t Free;      // Capacity - Used
    int32_t Reserve;   // always 0: a chunk counts as full when Free <= Reserve
    int32_t Capacity;  // entries in Slots
    StrChunk* Next;
    StrChunk* Prev;
};

class StrList {
public:
    static constexpr int32_t ChunkSlots = 32;

    StrChunk* FreeCursor = nullptr;  // walk cursor while the chunks are freed
    StrChunk* First = nullptr;
    StrChunk* Last = nullptr;        // appends go here
    StrChunk* Cached = nullptr;      // chunk of the last indexed access
    int32_t CachedBase = -1;         // list index of Cached's first item; -1: invalid
    int32_t ItemCount = 0;           // number of items (read through Count())
    uint8_t Changed = 0;             // set by adding, inserting, removing, clearing

    StrList();
    StrList(int32_t n, const char* const* texts);
    ~StrList();
    StrList(const StrList&) = delete;
    StrList& operator=(const StrList&) = delete;

    // A new empty chunk of 32 slots, or null when its slot array cannot be had.
    static StrChunk* NewChunk();
    void LinkChunk(StrChunk* chunk);

    // Appending takes over the item; -1 for a null item or when no slot array
    // could be had (the item then stays the caller's).
    int32_t AddString(String* item);
    int32_t Add(const char* text);
    // Appends a copy of the text of every item of source (nothing for null).
    void AddAll(StrList* source);
    int32_t InsertString(int32_t index, String* item);
    int32_t Insert(int32_t index, const char* text);

    int32_t Count() const { return ItemCount; }
    int32_t TakeChanged();
    String* Item(int32_t index) { return ItemCached(index); }
    String* ItemCached(int32_t index);

    // which: 0 the first equal item, -1 the last, n the one with n equal before it.
    int32_t Find(const char* text, int32_t which);
    int32_t FindString(const String* s);

    int32_t RemoveAt(int32_t index);
    int32_t Remove(const char* text, int32_t which);
    int32_t RemoveString(const String* s);
    void Clear();

    // Byte-wise order of the texts; neither sorting nor swapping sets Changed.
    void Sort(uint8_t ascending);
    void SortRange(int32_t low, int32_t high, uint8_t ascending);
    void Swap(int32_t a, int32_t b);

    // Frees the cached chunk, which must not be the only one, and invalidates the cache.
    void FreeCachedChunk();

private:
    void FreeAll();
    // Links a new chunk when Last is full; false when no slot array could be had.
    bool RoomAtEnd();
    StrChunk* Locate(int32_t index);  // the chunk of an index; sets the cache
};
