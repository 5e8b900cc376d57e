// One frame of the idle viewer at 1920 x 1080 (input scan, the desktop into
// the back buffer, the pointer, the copy to the visible page), and one frame
// that scrolls an 8000 x 6000 As Is image across the image area (its repaint
// into the window, the window into the desktop, then that frame), each
// timed beside a plain memcpy in the same iterations: of one frame's bytes
// for the idle frame, of the image area's bytes for the scroll. The "ratio"
// counter is the frame's time over memcpy's. The viewer starts up on the
// virtual PC in a temporary directory holding the interface files of the
// build directory (ZOLT_BUILD_DIR, else the benchmark's parent directory).
#include "platform/machine.h"
#include "viewer/config.h"
#include "viewer/program_state.h"
#include "viewer/show_image.h"
#include "viewer/image_fit.h"
#include "viewer/image_list.h"
#include "viewer/scroll.h"

#include "graphics/surface.h"
#include "gui/graph_box.h"

#include "gui/dos_dir.h"

#include <benchmark/benchmark.h>

#include "beside_baseline.h"

#include <unistd.h>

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

// Times `frame` beside a memcpy of `bytes` in every iteration.
template <class Frame>
void TimeBesideMemcpy(benchmark::State& state, size_t bytes, Frame frame) {
    std::vector<uint8_t> src(bytes, 0x5A), dst(bytes);
    const BaselineTotals t =
        TimeBesideBaseline(state, frame, [&] { std::memcpy(dst.data(), src.data(), bytes); });
    ReportBesideBaseline(state, t, "memcpy");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_IdleViewerFrame(benchmark::State& state) {
    if (!StartOnce()) {
        state.SkipWithError("the viewer did not start (interface files missing?)");
        return;
    }
    TimeBesideMemcpy(state, static_cast<size_t>(kWidth) * kHeight * 2, [] { ComposeFrame(); });
}
// A fixed count: an idle frame takes so little of the manual time that the
// library would otherwise run the memcpy beside it for minutes.
BENCHMARK(BM_IdleViewerFrame)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_ScrollAsIsFrame(benchmark::State& state) {
    if (!StartOnce()) {
        state.SkipWithError("the viewer did not start (interface files missing?)");
        return;
    }
    constexpr int kImageWidth = 8000, kImageHeight = 6000;
    if (!CreateSurface(&ShownImage, kImageWidth, kImageHeight, 16)) {
        state.SkipWithError("no memory for the image");
        return;
    }
    auto* pixels = reinterpret_cast<uint16_t*>(ShownImage.Pixels);
    for (size_t i = 0; i < size_t(kImageWidth) * kImageHeight; ++i) pixels[i] = uint16_t(i * 2654435761u >> 16);
    ImageShown = true;
    DisplayMode = 2;
    const int32_t areaWidth = ImageBox->Inner.MaxX - ImageBox->Inner.MinX + 1;
    const int32_t areaHeight = ImageBox->Inner.MaxY - ImageBox->Inner.MinY + 1;
    // Panned across within the limits the show gives an As Is image, so
    // the frame's own scan of the area finds nothing more to do.
    const ImageFit fit = FitImage(2, kImageWidth, kImageHeight, areaWidth, areaHeight);
    PanLimits = fit.Pan;
    int x = fit.OrgX, step = 16;
    const bool wholeFrame = state.range(0) != 0;
    TimeBesideMemcpy(state, size_t(areaWidth) * areaHeight * 2, [&] {
        if (x + step < PanLimits.MinX || x + step > PanLimits.MaxX) step = -step;
        x += step;
        SetSurfaceOrigin(&ShownImage, x, fit.OrgY);
        ImageBox->Redraw();
        if (wholeFrame) ComposeFrame();
    });
    ImageShown = false;
    DestroySurface(&ShownImage);
}
// Argument 0: the scroll's own work (the area's repaint through the window
// and the desktop); 1: with the rest of the frame.
BENCHMARK(BM_ScrollAsIsFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
