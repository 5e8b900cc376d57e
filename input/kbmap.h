// Keyboard maps ("KMAP" files): key sets valid under a condition on
// CurKeyFlags that list (key code, character) pairs, and dead keys that
// change the character of the next key. A loaded map keeps the file's bytes
// and offsets; every offset was checked against the file at load, and the
// translation resolves them when it reads the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Sizes of the file's fixed records.
constexpr uint32_t kKbMapHeaderSize = 64;
constexpr uint32_t kKbMapKeySetSize = 20;
constexpr uint32_t kKbMapDeadKeySize = 28;

// The loaded file as one block. The caller of the loader owns it and keeps
// it as long as it is the current map.
struct KbMap {
    uint32_t Size = 0;                 // whole file, header included
    std::unique_ptr<uint8_t[]> Bytes;  // the file, unchanged
};

// A key set as the translation reads it: the condition and its pair list
// (2 bytes per pair: key code, character).
struct KeySet {
    uint32_t CountedMask;
    uint32_t ForbiddenMask;
    uint32_t ParityBase;
    uint32_t PairCount;
    const uint8_t* Pairs;
};

int LoadKbMapFile(KbMap** out, const char* name);
int LoadKbMapMem(KbMap** out, const void* buffer, size_t size);
void FreeKbMap(KbMap* map);

int SetKbMap(KbMap* map);       // -1 current, 0 when its body cannot be locked
void GetKbMap(void* header64);  // the driver's 64-byte copy of the current header
void DropKbMap();
int LockKbMap();
void UnlockKbMap();

void TranslateKey(int code);
uint8_t FindKeyChar(const KeySet* set, int code);
