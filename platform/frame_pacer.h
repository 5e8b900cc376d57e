// Paces a frame loop to a display's refresh: each frame ends on the next
// refresh boundary after the previous frame's end. A frame that took longer
// than one refresh period is not delayed; the boundaries then start again
// from its end, so a slow stretch is never made up by a burst of frames.
// Times are durations since any fixed epoch, handed in by the caller.
#pragma once

#include <chrono>

class FramePacer {
public:
    using Duration = std::chrono::nanoseconds;

    // How long the frame ending at `now` waits before the next one starts;
    // 0 for the first frame, a late frame, and a period that is not positive.
    Duration Wait(Duration now, Duration period);

private:
    bool started_ = false;
    Duration next_{0};  // the boundary the current frame should end on
};
