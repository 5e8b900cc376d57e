// One desktop frame (scan and present) with an open drop-down list whose
// pointer hovers over alternate rows, so that the list redraws every frame:
// a list of 20000 items scrolled to its end timed beside a list of 20 items
// in the same iterations. The "ratio" counter is the long list's time over
// the short one's; a frame's cost should not grow with the item count.
#include "bench/toolkit_fixture.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "input/input.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

struct Screen {
    Desktop* desktop = nullptr;
    FlyListBox* list = nullptr;
    explicit Screen(int count) {
        desktop = new Desktop(640, 480, 16, 0x03EF, nullptr);
        StrList items;
        for (int i = 0; i < count; ++i) items.Add(("item number " + std::to_string(i)).c_str());
        list = new FlyListBox(100, 100, 200, 5 * TextState.Height + 11, desktop, &items);
        list->Selected = count - 1;
        list->ShowSelection();
    }
    ~Screen() {
        desktop->ClosePopups();
        delete desktop;
    }
    void Frame(Surface* target) {
        desktop->Scan();
        desktop->Present(target);
    }
};

void BM_DropDownListFrame(benchmark::State& state) {
    bench_toolkit::Setup setup(state);
    if (!setup.Ready()) return;
    Surface& target = setup.Target;
    {
        Screen longList(20000), shortList(20);
        using Clock = std::chrono::steady_clock;
        double longTime = 0, shortTime = 0;
        int row = 0;
        for (auto _ : state) {
            row ^= 1;
            SetMousePos(110, longList.list->Y2 - 3 - row * (TextState.Height + 1) - 2);
            const auto t0 = Clock::now();
            longList.Frame(&target);
            const auto t1 = Clock::now();
            shortList.Frame(&target);
            const auto t2 = Clock::now();
            const double a = std::chrono::duration<double>(t1 - t0).count();
            longTime += a;
            shortTime += std::chrono::duration<double>(t2 - t1).count();
            state.SetIterationTime(a);
        }
        state.counters["short_us"] =
            benchmark::Counter(shortTime * 1e6 / double(state.iterations()));
        state.counters["ratio"] = benchmark::Counter(shortTime > 0 ? longTime / shortTime : 0);
    }
}

}  // namespace

BENCHMARK(BM_DropDownListFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
