// The set-up of the toolkit benchmarks: the timer, keyboard and mouse
// drivers installed on a fresh machine, the mouse free over a 640 x 480
// screen, the toolkit font hello.chr loaded from the build folder
// (ZOLT_BUILD_DIR) and a 640 x 480 16-bit surface to present frames on.
// Everything is taken down again at the end of the scope.
#pragma once

#include "graphics/graphics.h"
#include "input/input.h"
#include "platform/machine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace bench_toolkit {

class Setup {
public:
    Surface Target{};

    // When the font is missing the benchmark is skipped and Ready() is false.
    explicit Setup(benchmark::State& state) {
        ResetMachine();
        InstallTimer(200);
        InstallKeyboard();
        InstallMouse();
        const View whole{0, 0, 639, 479, 0, 0};
        SetMouseView(&whole);
        const char* dir = std::getenv("ZOLT_BUILD_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/hello.chr";
        if (LoadFontFile(&font_, path.c_str()) != 1) {
            state.SkipWithError("hello.chr not found (set ZOLT_BUILD_DIR to the build folder)");
            return;
        }
        SetFont(&font_);
        CreateSurface(&Target, 640, 480, 16);
        ready_ = true;
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;
    ~Setup() {
        if (ready_) {
            DestroySurface(&Target);
            FreeFont(&font_);
        }
        RemoveMouse();
        RemoveKeyboard();
        RemoveTimer();
    }

    bool Ready() const { return ready_; }

private:
    Font font_{};
    bool ready_ = false;
};

}  // namespace bench_toolkit
