#pragma once

#include "core/time_format.h"

namespace tavrel {

/// The local clock, with microseconds.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

} // namespace tavrel
