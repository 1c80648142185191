#pragma once

#include "platform/clock.h"

namespace tavrel {

/// The machine's clock.
class SystemClock : public Clock {
public:
    TimePoint now() const override { return currentTime(); }
};

} // namespace tavrel
