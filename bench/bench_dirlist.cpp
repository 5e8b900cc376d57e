// Listing a directory of 20,000 files the way the file dialog does: a
// search of *.* through dos::findfirst / findnext into a StrList, then
// StrList::Sort. Timed in the same iterations beside a plain readdir of the
// names into a std::vector<std::string> and std::sort ("ratio"), and beside
// the same readdir with an fstatat of each entry, which the search needs to
// tell files from directories and from entries it never lists ("ratio_stat").
// The sort benchmark turns a sorted list of 20,000 names round (descending,
// then ascending again: both reversed inputs) beside std::sort doing the same
// to a vector of the names.
#include "bench/directory_fixture.h"
#include "gui/gui.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench_dir::kFiles;

const bench_dir::Directory& TheDirectory() {
    static const bench_dir::Directory dir("dir", false);
    return dir;
}

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_ListAndSortDirectory(benchmark::State& state) {
    const std::string& dir = TheDirectory().path;
    const std::string pattern = dir + "/*.*";
    double listTime = 0, plainTime = 0, statTime = 0;
    for (auto _ : state) {
        const double a = Seconds([&] {
            StrList files;
            dos::SearchRecord r;
            for (int rc = dos::findfirst(pattern.c_str(), 0x06, &r); rc == 0; rc = dos::findnext(&r)) {
                if (!(r.Attrib & dos::AttrDirectory)) files.Add(r.Name);
            }
            files.Sort(1);
            if (files.Count() != kFiles) state.SkipWithError("wrong file count");
        });
        plainTime += Seconds([&] {
            std::vector<std::string> names = bench_dir::PlainSortedListing(dir, false);
            benchmark::DoNotOptimize(names.data());
        });
        statTime += Seconds([&] {
            std::vector<std::string> names = bench_dir::PlainSortedListing(dir, true);
            benchmark::DoNotOptimize(names.data());
        });
        listTime += a;
        state.SetIterationTime(a);
    }
    bench_dir::ReportBesideListings(state, listTime, plainTime, statTime);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}

void BM_SortReversedLists(benchmark::State& state) {
    StrList list;
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        names.push_back(bench_dir::FileName(i));
        list.Add(names.back().c_str());
    }
    double sortTime = 0, stdTime = 0;
    for (auto _ : state) {
        const double a = Seconds([&] {
            list.Sort(0);
            list.Sort(1);
        });
        stdTime += Seconds([&] {
            std::sort(names.begin(), names.end(), std::greater<>());
            std::sort(names.begin(), names.end());
        });
        sortTime += a;
        state.SetIterationTime(a);
    }
    if (std::string(list.Item(0)->Text) != names.front()) state.SkipWithError("not sorted");
    const double n = double(state.iterations());
    state.counters["std_sort_us"] = benchmark::Counter(stdTime * 1e6 / n);
    state.counters["ratio"] = benchmark::Counter(stdTime > 0 ? sortTime / stdTime : 0);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles * 2);
}

}  // namespace

BENCHMARK(BM_ListAndSortDirectory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortReversedLists)->UseManualTime()->Unit(benchmark::kMillisecond);
