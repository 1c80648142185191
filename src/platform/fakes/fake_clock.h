#pragma once

#include "platform/clock.h"

namespace tavrel {

/// A clock that stands still until the test moves it.
class FakeClock : public Clock {
public:
    TimePoint current = TimePoint(std::chrono::milliseconds(1'765'000'000'000));
    TimePoint now() const override { return current; }
    void advance(std::chrono::microseconds d) { current += d; }
};

} // namespace tavrel
