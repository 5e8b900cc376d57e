// Times an operation and, in the same iterations right after it, a
// baseline (a memcpy or memset of comparable bytes), so that both see the
// same machine state. The benchmark's manual time is the operation's; the
// baseline's time per iteration and the ratio go into the named counters.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

struct BaselineTotals {
    double Operation = 0;  // seconds over all iterations
    double Baseline = 0;
};

template <class Op, class Baseline>
BaselineTotals TimeBesideBaseline(benchmark::State& state, Op op, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    BaselineTotals t;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        op();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        t.Operation += a;
        t.Baseline += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    return t;
}

// The usual report: "<baseline>_us" per iteration and "ratio".
inline void ReportBesideBaseline(benchmark::State& state, const BaselineTotals& t, const std::string& baseline) {
    state.counters[baseline + "_us"] = benchmark::Counter(t.Baseline * 1e6 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(t.Baseline > 0 ? t.Operation / t.Baseline : 0);
}
