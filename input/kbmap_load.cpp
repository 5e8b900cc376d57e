// Loading "KMAP" files. A map is walked inside the keyboard interrupt, so
// the loader refuses any file whose header, tables, pair lists or dead-key
// follow-ups do not lie inside it; the offsets stay offsets.
#include "input/kbmap_internal.h"

#include "graphics/byte_order.h"
#include "graphics/checked_size.h"
#include "graphics/regular_file.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kMagic[4] = {'K', 'M', 'A', 'P'};

// The header's claim about the size, against the real size.
bool HeaderMatches(const uint8_t* header, uint64_t size) {
    // The size test comes first because the lines below read header fields.
    if (size < kKbMapHeaderSize || size > kKbMapMaxSize) return false;
    if (std::memcmp(header, kMagic, 4) != 0) return false;
    // The stated size leaves out the 64-byte header: a file of 100 bytes must state 36. The sum is
    // made in 64 bits, so a huge field cannot wrap round to a match.
    return static_cast<uint64_t>(GetLe32(header + kmap::kBodySize)) + kKbMapHeaderSize == size;
}

// A table of `count` key sets at `offset`, each with its pair list.
bool KeySetsInside(const uint8_t* b, uint64_t size, uint64_t offset, uint64_t count) {
    // Offsets count from the start of the file. The table's range is settled before any entry is
    // read, and a 32-bit count times 20 cannot overflow 64 bits.
    if (!RangeInside(offset, count * kKbMapKeySetSize, size)) return false;
    for (uint64_t i = 0; i < count; i++) {
        const uint8_t* set = b + offset + i * kKbMapKeySetSize;
        const uint64_t pairs = GetLe32(set + kmap::kSetPairCount);
        const uint64_t list = GetLe32(set + kmap::kSetPairs);
        if (!RangeInside(list, pairs * 2, size)) return false;
    }
    return true;
}

// Each dead key's follow-up sets must be whole entries of the follow-up
// table, whose pair lists were checked with it.
bool DeadKeysInside(const uint8_t* b, uint64_t size) {
    const uint64_t table = GetLe32(b + kmap::kDeadKeyTable);
    // Offset 0 means there is no table; its count is then ignored.
    if (table == 0) return true;
    const uint64_t count = GetLe32(b + kmap::kDeadKeyCount);
    if (!RangeInside(table, count * kKbMapDeadKeySize, size)) return false;
    const uint64_t follow = GetLe32(b + kmap::kFollowTable);
    const uint64_t followCount = follow == 0 ? 0 : GetLe32(b + kmap::kFollowCount);
    for (uint64_t i = 0; i < count; i++) {
        const uint8_t* dk = b + table + i * kKbMapDeadKeySize;
        const uint64_t n = GetLe32(dk + kmap::kDeadFollowCount);
        const uint64_t first = GetLe32(dk + kmap::kDeadFollowSets);
        if (n == 0) continue;
        // Tested before the unsigned subtraction below, which would wrap for a smaller first.
        if (follow == 0 || first < follow) return false;
        if ((first - follow) % kKbMapKeySetSize != 0) return false;
        const uint64_t index = (first - follow) / kKbMapKeySetSize;
        // With the follow-up table at 200 holding 5 sets, first = 240 gives index 2 and allows n
        // up to 3, while 250 falls inside an entry and was refused above. Comparing n with the
        // remainder avoids a sum.
        if (index > followCount || n > followCount - index) return false;
    }
    return true;
}

bool TableInside(const uint8_t* b, uint64_t size, uint32_t countField, uint32_t offsetField) {
    const uint64_t offset = GetLe32(b + offsetField);
    return offset == 0 || KeySetsInside(b, size, offset, GetLe32(b + countField));
}

// Takes over the bytes: they move into the new map, or are freed on return when the check or the
// allocation fails, leaving *out as the loaders set it, null.
bool Publish(KbMap** out, std::unique_ptr<uint8_t[]> bytes, uint64_t size) {
    if (!kmap::ValidMap(bytes.get(), size)) return false;
    KbMap* map = new (std::nothrow) KbMap;
    if (!map) return false;
    map->Size = static_cast<uint32_t>(size);
    map->Bytes = std::move(bytes);
    *out = map;
    return true;
}

}  // namespace

namespace kmap {

bool ValidMap(const uint8_t* b, uint64_t size) {
    if (!b || !HeaderMatches(b, size)) return false;
    if (!RangeInside(GetLe32(b + kBodyOffset), GetLe32(b + kBodySize), size)) return false;
    // The follow-up table has to pass as well, since DeadKeysInside only places indexes within its
    // stated count and does not check the table's own range.
    return TableInside(b, size, kMainCount, kMainTable) &&
           TableInside(b, size, kFollowCount, kFollowTable) && DeadKeysInside(b, size);
}

}  // namespace kmap

int LoadKbMapFile(KbMap** out, const char* name) {
    if (!out) return 0;
    *out = nullptr;
    if (!name) return 0;
    std::FILE* f = OpenRegularFile(name);
    if (!f) return 0;
    int result = 0;
    uint8_t header[kKbMapHeaderSize];
    long end = -1;
    // Only the header is read at first, so a wrong magic or size is refused before a block is
    // allocated.
    if (std::fread(header, 1, sizeof(header), f) == sizeof(header) &&
        std::fseek(f, 0, SEEK_END) == 0 && (end = std::ftell(f)) >= 0 &&
        HeaderMatches(header, static_cast<uint64_t>(end))) {
        const size_t size = static_cast<size_t>(end);
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
        // Rewinds to read the header again with the rest, as the map's offsets count from the
        // file's first byte. Publish then checks the bytes of this second read.
        if (bytes && std::fseek(f, 0, SEEK_SET) == 0 &&
            std::fread(bytes.get(), 1, size, f) == size) {
            result = Publish(out, std::move(bytes), size) ? 1 : 0;
        }
    }
    std::fclose(f);
    return result;
}

// The map gets its own copy, so the caller's buffer need not outlive the call. The header check
// before the allocation also limits the copy to kKbMapMaxSize.
int LoadKbMapMem(KbMap** out, const void* buffer, size_t size) {
    if (!out) return 0;
    *out = nullptr;
    if (!buffer || size < kKbMapHeaderSize) return 0;
    if (!HeaderMatches(static_cast<const uint8_t*>(buffer), size)) return 0;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) return 0;
    std::memcpy(bytes.get(), buffer, size);
    return Publish(out, std::move(bytes), size) ? 1 : 0;
}
