// One frame of the idle viewer at 1920 x 1080 (input scan, the desktop into
// the back buffer, the pointer, the copy to the visible page), timed beside
// a plain memcpy of one frame's bytes in the same iterations. The "ratio"
// counter is the frame's time over memcpy's. The viewer starts up on the
// virtual PC in a temporary directory holding the interface files of the
// build directory (ZOLT_BUILD_DIR, else the benchmark's parent directory).
#include "platform/machine.h"
#include "viewer/config.h"
#include "viewer/program_state.h"

#include "gui/dos_dir.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1920, kHeight = 1080;

fs::path BuildDir() {
    if (const char* dir = std::getenv("ZOLT_BUILD_DIR")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The viewer up and running at 1920 x 1080, once per process.
bool StartOnce() {
    static const bool started = [] {
        MachineProfile profile;
        profile.Card.MemoryKb = 16384;
        ResetMachine(profile);
        const fs::path from = BuildDir();
        char tmpl[] = "/tmp/zolt_bench_frame_XXXXXX";
        if (!::mkdtemp(tmpl)) return false;
        const fs::path dir = tmpl;
        fs::create_directory(dir / "gfx");
        for (const char* name : {"hello.chr", "azertfr.map", "gfx/mouseimg.gif", "gfx/open.bmp", "gfx/next.bmp",
                                 "gfx/back.bmp", "gfx/begin.bmp", "gfx/end.bmp", "gfx/shut.bmp", "gfx/about.bmp"}) {
            std::error_code e;
            fs::copy_file(from / name, dir / name, e);
            if (e) return false;
        }
        std::ofstream(dir / "REDIDAVA.CFG") << "[VideoMode]\n" << kWidth << "," << kHeight << "\n";
        if (dos::chdir(dir.c_str()) != 0) return false;
        const bool ok = StartViewer();
        if (ok) BuildUserInterface();
        fs::remove_all(dir);
        return ok && ViewerConfig.VideoMode.Width == kWidth;
    }();
    return started;
}

void BM_IdleViewerFrame(benchmark::State& state) {
    if (!StartOnce()) {
        state.SkipWithError("the viewer did not start (interface files missing?)");
        return;
    }
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 2;
    std::vector<uint8_t> src(bytes, 0x5A), dst(bytes);
    using Clock = std::chrono::steady_clock;
    double frameTime = 0, copyTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ComposeFrame();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        frameTime += a;
        copyTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    state.counters["memcpy_us"] = benchmark::Counter(copyTime * 1e6 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(copyTime > 0 ? frameTime / copyTime : 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_IdleViewerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
