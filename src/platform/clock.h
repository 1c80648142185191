#pragma once

#include "base/time_format.h"

namespace tavrel {

/// The local clock, with microseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

} // namespace tavrel
