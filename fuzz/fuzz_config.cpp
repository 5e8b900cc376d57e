// The configuration reader on any bytes, as "REDIDAVA.CFG" in a directory
// of this process's own (made the current one for the read only, so the
// fuzzer's own relative paths keep working): it must read the file and
// leave every value inside the ranges the viewer relies on.
#include "gui/gui.h"
#include "viewer/viewer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Unit(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char dir[] = "/tmp/zolt_fuzz_cfg_XXXXXX";
    static char home[dos::MaxPath + 1];
    static const bool ready = ::mkdtemp(dir) && dos::getwd(home);
    Check(ready);
    FILE* f = std::fopen((std::string(dir) + "/REDIDAVA.CFG").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    ViewerConfig = ViewerConfigRecord{};
    Check(dos::chdir(dir) == 0);
    const int read = ReadConfigFile();
    Check(dos::chdir(home) == 0);
    Check(read == 1);
    const ViewerConfigRecord& c = ViewerConfig;
    Check(Unit(c.MousePosition.X) && Unit(c.MousePosition.Y));
    Check(c.KeyBWaitPageUP.Seconds >= 0.0f && c.KeyBWaitPageDOWN.Seconds >= 0.0f && c.KeyBWaitStartScroll >= 0.0f);
    Check(c.SmoothDownSize.First > 0.0f && c.SmoothDownSize.First < 1.0f);
    Check(c.SmoothDownSize.Second >= 0.0f && c.SmoothDownSize.Second < c.SmoothDownSize.First);
    Check(c.SmoothZoom.First > 1.0f && c.SmoothZoom.Second > c.SmoothZoom.First);
    Check(c.MsWheelScrollDir == 1 || c.MsWheelScrollDir == -1);
    Check(c.DefaultTypeOpen >= 0 && c.DefaultTypeOpen <= 7);
    Check(c.ImageDisplayMode >= FitWidth && c.ImageDisplayMode <= AsIs);
    return 0;
}
