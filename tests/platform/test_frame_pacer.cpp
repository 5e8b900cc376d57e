// Frame pacing on an injected clock: early frames wait to the next refresh
// boundary, late frames go on at once and the boundaries restart from them.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using Ns = FramePacer::Duration;

constexpr Ns kPeriod = milliseconds(16);

TEST(FramePacer, EarlyFramesEndOnEvenlySpacedBoundaries) {
    FramePacer pacer;
    Ns now = milliseconds(1000);
    EXPECT_EQ(pacer.Wait(now, kPeriod), Ns::zero()) << "the first frame";
    const Ns start = now;
    // Frames of 3, 10 and 15 ms each end one period after the previous end.
    for (int i = 1; i <= 30; ++i) {
        now += milliseconds(i % 3 == 0 ? 3 : i % 3 == 1 ? 10 : 15);
        const Ns wait = pacer.Wait(now, kPeriod);
        now += wait;
        EXPECT_EQ(now, start + i * kPeriod) << "frame " << i;
    }
}

TEST(FramePacer, LateFramesAreNotDelayedAndTheNextBoundaryFollowsThem) {
    FramePacer pacer;
    Ns now = milliseconds(0);
    pacer.Wait(now, kPeriod);
    now += milliseconds(40);  // more than two periods
    EXPECT_EQ(pacer.Wait(now, kPeriod), Ns::zero());
    now += kPeriod;  // exactly on the boundary: not early
    EXPECT_EQ(pacer.Wait(now, kPeriod), Ns::zero());
    now += milliseconds(4);  // no burst to make up the lost time
    EXPECT_EQ(pacer.Wait(now, kPeriod), milliseconds(12));
}

TEST(FramePacer, ChangedOrUnknownPeriod) {
    FramePacer pacer;
    Ns now = milliseconds(0);
    pacer.Wait(now, milliseconds(40));
    now += milliseconds(1);
    // A shorter period never waits longer than itself.
    EXPECT_EQ(pacer.Wait(now, milliseconds(10)), milliseconds(10));
    now += milliseconds(10);
    EXPECT_EQ(pacer.Wait(now, Ns::zero()), Ns::zero()) << "no period, no pacing";
    now += milliseconds(1);
    EXPECT_EQ(pacer.Wait(now, kPeriod), Ns::zero()) << "pacing starts again from this frame";
    now += milliseconds(6);
    EXPECT_EQ(pacer.Wait(now, kPeriod), milliseconds(10));
}

}  // namespace
