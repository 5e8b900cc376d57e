// The benchmarks' directory of 20,000 empty files named IMG_nnnnn.JPG, made
// under /tmp for the run and removed after it, and the plain library
// listing of a directory that the directory searches are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench_dir {

constexpr int kFiles = 20000;

inline std::string FileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
    return name;
}

// `tag` tells the directories of several benchmarks apart; `scattered`
// creates the files in an order unrelated to their names.
struct Directory {
    std::string path;
    Directory(const char* tag, bool scattered)
        : path("/tmp/zolt_bench_" + std::to_string(getpid()) + "_" + tag) {
        std::filesystem::create_directory(path);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(path + "/" + FileName(scattered ? (i * 7919) % kFiles : i));
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() { std::filesystem::remove_all(path); }
};

// readdir of the names into a vector, sorted with std::sort. With statEach,
// an fstatat of each entry keeps the regular files only (what a search
// needs to tell files from directories); without, the dot entries are left
// out by name.
inline std::vector<std::string> PlainSortedListing(const std::string& path, bool statEach) {
    std::vector<std::string> names;
    DIR* d = ::opendir(path.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        if (statEach) {
            struct stat st;
            if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        } else if (e->d_name[0] == '.') {
            continue;
        }
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Reports the measured time beside the two plain listings of the same
// directory (total seconds over the iterations): their times per iteration
// and the ratios to them.
inline void ReportBesideListings(benchmark::State& state, double measured, double plain, double stated) {
    const double n = double(state.iterations());
    state.counters["readdir_sort_us"] = benchmark::Counter(plain * 1e6 / n);
    state.counters["readdir_stat_sort_us"] = benchmark::Counter(stated * 1e6 / n);
    state.counters["ratio"] = benchmark::Counter(plain > 0 ? measured / plain : 0);
    state.counters["ratio_stat"] = benchmark::Counter(stated > 0 ? measured / stated : 0);
}

}  // namespace bench_dir
