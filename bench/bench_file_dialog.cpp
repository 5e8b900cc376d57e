// Opening the file dialog on a directory of 20,000 files: the drive probe,
// the directory and file listings, their sort and the first frame (the
// desktop's scan, which lists nothing again, and the composed screen
// presented). Timed in the same iterations beside a plain
// readdir of the names into a std::vector<std::string> and std::sort
// ("ratio" is the dialog's time over that), and beside the same readdir with
// an fstatat of each entry ("ratio_stat"): the dialog's directory search and
// its file search each need one per entry to tell files from directories
// and from entries never listed. Two filters: "*.*", and the
// viewer's five-pattern mask of all its image types, which searches the
// directory once per pattern.
#include "bench/directory_fixture.h"
#include "bench/toolkit_fixture.h"
#include "graphics/graphics.h"
#include "gui/gui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using bench_dir::kFiles;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_OpenFileDialogOnLargeDirectory(benchmark::State& state, const char* mask) {
    bench_toolkit::Setup setup(state);
    if (!setup.Ready()) return;
    Surface& target = setup.Target;
    char startWd[dos::MaxPath + 1];
    dos::getwd(startWd);
    {
        const bench_dir::Directory dir("dialog", true);
        const std::string wd = "c:" + dir.path;
        dos::chdir(wd.c_str());
        const char* const nameText[1] = {"images"};
        StrList names{1, nameText};
        StrList masks{1, &mask};
        auto* desktop = new Desktop(640, 480, 16, 0x03EF, nullptr);
        double dialogTime = 0, plainTime = 0, statTime = 0;
        for (auto _ : state) {
            dos::chdir(wd.c_str());
            const auto t0 = Clock::now();
            OpenFileDialog(desktop, "Open image", "Open", nullptr, "Cancel", nullptr, &names,
                           &masks, 0, 1, 1);
            desktop->Scan();
            desktop->Present(&target);
            const double a = Since(t0);
            if (!FileDialogState.FilesList || FileDialogState.FilesList->Items->Count() != kFiles)
                state.SkipWithError("wrong file count");
            OnFileDialogCancel(FileDialogState.CancelButton);

            const auto t1 = Clock::now();
            std::vector<std::string> plain = bench_dir::PlainSortedListing(dir.path, false);
            benchmark::DoNotOptimize(plain.data());
            plainTime += Since(t1);
            const auto t2 = Clock::now();
            std::vector<std::string> stated = bench_dir::PlainSortedListing(dir.path, true);
            benchmark::DoNotOptimize(stated.data());
            statTime += Since(t2);
            dialogTime += a;
            state.SetIterationTime(a);
        }
        delete desktop;
        bench_dir::ReportBesideListings(state, dialogTime, plainTime, statTime);
        state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
    }
    dos::chdir(startWd);
}

}  // namespace

BENCHMARK_CAPTURE(BM_OpenFileDialogOnLargeDirectory, all_files, "*.*")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFileDialogOnLargeDirectory, image_types,
                  "*.jpg|*.png|*.bmp|*.gif|*.pcx")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
