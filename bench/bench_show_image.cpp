// The viewer's whole show-image pipeline on a 12-megapixel photograph (load
// by content, down-size smoothing as configured, the textured stretch into
// the fit of a 1920 x 1080 image area) beside a plain library decode of the
// same JPEG into an RGB buffer, in the same iterations. Also the peak
// resident size while the photograph is loaded, smoothed and shown, above
// the resident size before it.
#include "bench/jpeg_photo.h"
#include "gui/gui.h"
#include "viewer/viewer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench_photo;

const std::string& Photo() {
    static const struct File {
        std::string path = TempPath("_show.jpg");
        File() { WriteJpeg(path, PhotoRgb()); }
        ~File() { std::remove(path.c_str()); }
    } file;
    return file.path;
}

void SetUpViewer(bool smoothing) {
    ViewerConfig = ViewerConfigRecord();
    ViewerConfig.ImageDisplayMode = FitView;
    // The fit of 4000 x 3000 into 1920 x 1080 is 0.36: both passes below 0.4.
    ViewerConfig.SmoothDownSize = {smoothing, 0.7f, 0.4f};
    ViewerGlue = ViewerHooks{};
    ViewerGlue.GetImageViewSize = [](int32_t* w, int32_t* h) {
        *w = 1920;
        *h = 1080;
    };
    ImageList.Clear();
    ImageList.Add(Photo().c_str());
    ImageIndex = 0;
}

void DropImage() {
    ImageList.Clear();
    ShowCurrentImage();
}

// A field of /proc/self/status in kB.
long StatusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    return -1;
}

// Resets the peak resident size to the present one (Linux 4.0 and later).
bool ResetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    return static_cast<bool>(f.flush());
}

// Measured in a child process, so that the heap settings it needs stay out
// of the timed runs: every block from 1 MB up is mapped on its own there, so
// its pages count while it is held and go back when it is freed.
struct PeakFigures {
    long idleKb = -1, peakKb = -1;
};

PeakFigures MeasurePeakInChild() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        SetUpViewer(true);
        PeakFigures f;
        if (ResetPeak()) {
            f.idleKb = StatusKb("VmRSS:");
            ShowCurrentImage();
            if (ImageShown) f.peakKb = StatusKb("VmHWM:");
        }
        if (write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    PeakFigures f;
    if (child < 0 || read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = {};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return f;
}

void BM_ShowImagePeakMemory(benchmark::State& state) {
    Photo();  // written before the child starts
    for (auto _ : state) {
        const PeakFigures f = MeasurePeakInChild();
        if (f.peakKb < 0) {
            state.SkipWithError("cannot measure the peak resident size");
            break;
        }
        const double decoded = static_cast<double>(kW) * kH * 2 / 1024;  // kB of 16-bit pixels
        state.counters["idle_MB"] = f.idleKb / 1024.0;
        state.counters["peak_above_idle_MB"] = (f.peakKb - f.idleKb) / 1024.0;
        state.counters["ratio_to_16bit"] = (f.peakKb - f.idleKb) / decoded;
    }
}
BENCHMARK(BM_ShowImagePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ShowImageVsPlainDecode(benchmark::State& state) {
    SetUpViewer(state.range(0) != 0);
    double show = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ShowCurrentImage();
        if (!ImageShown) state.SkipWithError("show failed");
        const auto t1 = std::chrono::steady_clock::now();
        PlainJpegDecode(Photo().c_str());
        const auto t2 = std::chrono::steady_clock::now();
        show += Seconds(t0, t1);
        plain += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    DropImage();
    const double n = static_cast<double>(state.iterations());
    state.counters["show_ms"] = show * 1000 / n;
    state.counters["plain_ms"] = plain * 1000 / n;
    state.counters["ratio"] = show / plain;
}
BENCHMARK(BM_ShowImageVsPlainDecode)->ArgName("smoothing")->Arg(0)->Arg(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
