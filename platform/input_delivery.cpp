// Mouse input that a front end queues and the program receives at its frame
// boundaries (PlatformFrame). A program that reads the buttons once a frame
// misses a press and release that arrive between two of its reads; here
// every button change and every wheel step reaches the program at a
// boundary of its own, so each is seen by at least one whole frame. The
// pointer's placements in between are delivered as they come, at the
// boundaries, in their order with the buttons.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;
using vpc::PendingMouseInput;

// Far enough up and left to reach the corner of any range from anywhere,
// and within the driver's signed 16-bit difference of its mickey counts.
constexpr int kPinMickeys = 30000;
// Placements in a row count as one, so only clicks and wheel turns queue up;
// a program that stops marking frames does not make the queue grow forever.
constexpr size_t kPendingLimit = 4096;
// How long a boundary waits for the mouse interrupt to be taken when another
// thread holds the processor (it delivers as soon as it lets go).
constexpr auto kDeliveryWait = std::chrono::milliseconds(100);

// What one boundary delivers: the last placement before the next button
// change or wheel step, and that change or step.
struct Share {
    bool Place = false;
    int X = 0, Y = 0;
    bool Primer = false;  // the handler is new and takes its first event as its starting counts
    int Buttons = -1;
    int Wheel = 0;
};

Share TakeShare() {
    Guard g(vpc::MachineLock());
    vpc::MouseDevice& d = M().Mouse;
    Share s;
    while (!d.Pending.empty()) {
        PendingMouseInput& e = d.Pending.front();
        if (e.What == PendingMouseInput::Place) {
            s.Place = true;
            s.X = e.A;
            s.Y = e.B;
            d.Pending.pop_front();
            continue;
        }
        if (e.What == PendingMouseInput::Buttons) {
            s.Buttons = e.A;
            d.Pending.pop_front();
        } else {
            s.Wheel = e.A > 0 ? 1 : -1;
            e.A -= s.Wheel;
            if (e.A == 0) d.Pending.pop_front();
        }
        break;
    }
    s.Primer = s.Place && d.FreshHandler;
    return s;
}

bool MouseInterruptDone() {
    constexpr uint16_t line = 1u << vpc::kMouseIrq;
    if ((PicRequests() | PicInService()) & line) return false;
    Guard g(vpc::MachineLock());
    return M().Mouse.Events.empty();
}

}  // namespace

namespace vpc {

void DeliverQueuedMouseInput() {
    const Share s = TakeShare();
    if (s.Place) {
        // The program integrates motion and clamps it into its range: far
        // up and left pins its pointer to the range's top-left corner, and
        // from there x, y mickeys are x, y pixels at the starting speed.
        if (s.Primer) MouseMove(-kPinMickeys, -kPinMickeys);
        MouseMove(-kPinMickeys, -kPinMickeys);
        MouseMove(s.X, s.Y);
    }
    if (s.Buttons >= 0) MouseButtons(s.Buttons);
    if (s.Wheel) MouseWheel(s.Wheel);
    if (!s.Place && s.Buttons < 0 && !s.Wheel) return;
    // The program's next frame must see what was just delivered.
    const auto until = std::chrono::steady_clock::now() + kDeliveryWait;
    while (!MouseInterruptDone() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

}  // namespace vpc

void QueuePointerPlacement(int x, int y) {
    Guard g(vpc::MachineLock());
    auto& q = M().Mouse.Pending;
    if (!q.empty() && q.back().What == PendingMouseInput::Place) {
        q.back().A = x;
        q.back().B = y;
    } else if (q.size() < kPendingLimit) {
        q.push_back({PendingMouseInput::Place, x, y});
    }
}

void QueueMouseButtons(int buttons) {
    Guard g(vpc::MachineLock());
    vpc::MouseDevice& d = M().Mouse;
    buttons &= 7;
    if (buttons == d.PendingButtons || d.Pending.size() >= kPendingLimit) return;
    d.Pending.push_back({PendingMouseInput::Buttons, buttons, 0});
    d.PendingButtons = buttons;
}

void QueueMouseWheel(int steps) {
    constexpr int kMostSteps = 1 << 20;
    steps = std::clamp(steps, -kMostSteps, kMostSteps);
    if (steps == 0) return;
    Guard g(vpc::MachineLock());
    auto& q = M().Mouse.Pending;
    if (!q.empty() && q.back().What == PendingMouseInput::Wheel && (q.back().A > 0) == (steps > 0) &&
        std::abs(q.back().A) < kMostSteps) {
        q.back().A += steps;
    } else if (q.size() < kPendingLimit) {
        q.push_back({PendingMouseInput::Wheel, steps, 0});
    }
}

size_t QueuedMouseInput() {
    Guard g(vpc::MachineLock());
    return M().Mouse.Pending.size();
}
