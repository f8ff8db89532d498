// The headless display waits as long as it is asked to when no input is
// queued, instead of returning at once and letting its caller spin.

#include "display/headless_display.h"

#include <gtest/gtest.h>

#include <time.h>

using platform::display::HeadlessDisplay;

namespace {

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

TEST(IdleWait, TheHeadlessDisplayWaitsItsTimeoutForInputThatDoesNotCome) {
    HeadlessDisplay d;
    for (int timeout : {20, 60}) {
        long long start = NowMs();
        EXPECT_FALSE(d.waitInput(timeout));
        // whole milliseconds on both sides: one may be lost to rounding
        EXPECT_GE(NowMs() - start, timeout - 1) << timeout;
    }
    // Queued input still comes at once, whatever the timeout.
    d.push(platform::display::TextEvent{"a"});
    EXPECT_TRUE(d.waitInput(-1));
}
