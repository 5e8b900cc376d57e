// The keyboard-map loaders on any bytes, from memory and from a file of
// this process's own; they must agree. An accepted map is made current and
// every key code is translated under a spread of modifier states, with and
// without a dead key pending, so a walk outside the map shows.
#include "input/input.h"
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void TranslateEverything(KbMap* map) {
    Check(SetKbMap(map) == -1);
    static const KeyFlags kFlags[] = {0, 0x0001, 0x0002, 0x0004, 0x0008, 0x0040, 0x0048, 0x0203, 0xFFFF};
    for (KeyFlags flags : kFlags) {
        CurKeyFlags = flags;
        for (int code = 0; code < 256; ++code) {
            TranslateKey(code);
            TranslateKey(code);
            uint8_t ch = 0;
            KeyFlags f = 0;
            while (PopChar(&ch, &f)) {
            }
        }
    }
    CurKeyFlags = 0;
    DropKbMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_kbmap_" + std::to_string(getpid()) + ".map";
    static const bool ready = [] {
        ResetMachine();
        return InstallTimer(200) == -1 && InstallKeyboard() == -1;
    }();
    Check(ready);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    KbMap* mem = nullptr;
    KbMap* file = nullptr;
    const int m = LoadKbMapMem(&mem, data, size);
    const int l = LoadKbMapFile(&file, path.c_str());
    Check(m == l);
    if (m) TranslateEverything(mem);
    FreeKbMap(mem);
    FreeKbMap(file);
    return 0;
}
