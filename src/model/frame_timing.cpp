/*
 * Converts one cell's timing to and from JSON. Reading checks each member's type and throws
 * std::invalid_argument on a wrong one; only an absent or null easingType keeps the default.
 */
#include "model/frame_timing.h"

namespace tavrel {

Json FrameTiming::toMap() const {
    Json m = Json::object();
    m["frameIndex"] = frameIndex;
    m["durationMs"] = durationMs;
    m["easingType"] = toStd(easingType);
    return m;
}

FrameTiming FrameTiming::fromMap(const Json& m) {
    if (!m.is_object()) {
        throw std::invalid_argument("timing is not an object");
    }
    const auto index = m.find("frameIndex");
    if (index == m.end() || !index->is_number_integer()) {
        throw std::invalid_argument("frameIndex is not an integer");
    }
    const auto duration = m.find("durationMs");
    if (duration == m.end() || !duration->is_number()) {
        throw std::invalid_argument("durationMs is not a number");
    }
    FrameTiming t;
    t.frameIndex = index->get<std::int64_t>();
    // Any number is taken as it is, so an integer 100 reads as 100.0 and zero or negative values
    // pass; no range is checked here.
    t.durationMs = duration->get<double>();
    const auto easing = m.find("easingType");
    if (easing != m.end() && easing->is_string()) {
        t.easingType = fromStd(easing->get<std::string>());
    } else if (easing != m.end() && !easing->is_null()) {
        throw std::invalid_argument("easingType is not a text");
    }
    return t;
}

} // namespace tavrel
