/*
 * Writes a sequence's name and cell indices as JSON, adding the description only when it holds
 * text.
 */
#include "model/frame_sequence.h"

namespace tavrel {

Json FrameSequence::toMap() const {
    Json m = Json::object();
    m["name"] = toStd(name);
    m["frames"] = frames;
    if (description && !description->isEmpty()) {
        m["description"] = toStd(*description);
    }
    return m;
}

} // namespace tavrel
