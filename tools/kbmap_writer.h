// Builds "KMAP" keyboard-map images: key sets of (key code, character)
// pairs under a flag condition, and dead keys with their follow-up sets.
// The layout generator and the tests share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct KbMapSetSpec {
    uint32_t Counted = 0;
    uint32_t Forbidden = 0;
    uint32_t Base = 1;  // 1 with nothing counted: always applies
    std::vector<std::pair<uint8_t, uint8_t>> Pairs;  // key code, character
};

struct KbMapDeadKeySpec {
    uint32_t Counted = 0;
    uint32_t Forbidden = 0;
    uint32_t Base = 1;
    uint8_t Code = 0;       // the dead key's key code
    uint8_t Character = 0;  // its own character
    std::vector<KbMapSetSpec> FollowUps;
};

// Writes the header, the main table, the follow-up table, the dead-key
// table and then every pair list, in that order, body right after the header.
inline std::vector<uint8_t> BuildKbMap(const std::vector<KbMapSetSpec>& sets,
                                       const std::vector<KbMapDeadKeySpec>& deadKeys) {
    constexpr uint32_t kHeader = 64, kSet = 20, kDead = 28;
    std::vector<const KbMapSetSpec*> follow;
    for (const auto& d : deadKeys)
        for (const auto& f : d.FollowUps) follow.push_back(&f);

    const uint32_t mainAt = kHeader;
    const uint32_t followAt = mainAt + kSet * static_cast<uint32_t>(sets.size());
    const uint32_t deadAt = followAt + kSet * static_cast<uint32_t>(follow.size());
    uint32_t pairsAt = deadAt + kDead * static_cast<uint32_t>(deadKeys.size());

    std::vector<uint8_t> out(pairsAt, 0);
    auto put = [&out](uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto writeSet = [&](uint32_t at, const KbMapSetSpec& s) {
        put(at, s.Counted);
        put(at + 4, s.Forbidden);
        put(at + 8, s.Base);
        put(at + 12, static_cast<uint32_t>(s.Pairs.size()));
        put(at + 16, pairsAt);
        for (const auto& [code, ch] : s.Pairs) {
            out.push_back(code);
            out.push_back(ch);
        }
        pairsAt += 2 * static_cast<uint32_t>(s.Pairs.size());
    };
    for (size_t i = 0; i < sets.size(); i++) writeSet(mainAt + kSet * static_cast<uint32_t>(i), sets[i]);
    for (size_t i = 0; i < follow.size(); i++) writeSet(followAt + kSet * static_cast<uint32_t>(i), *follow[i]);
    uint32_t firstFollow = followAt;
    for (size_t i = 0; i < deadKeys.size(); i++) {
        const auto& d = deadKeys[i];
        const uint32_t at = deadAt + kDead * static_cast<uint32_t>(i);
        put(at, d.Counted);
        put(at + 4, d.Forbidden);
        put(at + 8, d.Base);
        put(at + 12, static_cast<uint32_t>(d.FollowUps.size()));
        put(at + 16, d.FollowUps.empty() ? 0 : firstFollow);
        out[at + 24] = d.Character;
        out[at + 25] = d.Code;
        firstFollow += kSet * static_cast<uint32_t>(d.FollowUps.size());
    }
    out[0] = 'K', out[1] = 'M', out[2] = 'A', out[3] = 'P';
    put(4, static_cast<uint32_t>(out.size()) - kHeader);
    put(8, kHeader);
    put(12, static_cast<uint32_t>(deadKeys.size()));
    put(16, deadKeys.empty() ? 0 : deadAt);
    put(20, static_cast<uint32_t>(follow.size()));
    put(24, follow.empty() ? 0 : followAt);
    put(28, static_cast<uint32_t>(sets.size()));
    put(32, sets.empty() ? 0 : mainAt);
    return out;
}
