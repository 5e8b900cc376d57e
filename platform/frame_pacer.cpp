// Frame pacing against an injected clock.
#include "platform/frame_pacer.h"

#include <algorithm>

FramePacer::Duration FramePacer::Wait(Duration now, Duration period) {
    if (period <= Duration::zero()) {
        started_ = false;
        return Duration::zero();
    }
    if (!started_ || now >= next_) {
        started_ = true;
        next_ = now + period;
        return Duration::zero();
    }
    // Early: wait to the boundary (never more than one period, should the
    // period have become shorter), and the next boundary follows one period on.
    const Duration wait = std::min(next_ - now, period);
    next_ = now + wait + period;
    return wait;
}
