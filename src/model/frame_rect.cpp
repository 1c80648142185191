/*
 * Writes a cell as JSON, with its position and size truncated to whole pixels, so a left edge of
 * 12.7 becomes x 12.
 */
#include "model/frame_rect.h"

#include "base/rounding.h"

namespace tavrel {

Json FrameRect::toMap() const {
    Json m = Json::object();
    m["index"] = index;
    m["row"] = row;
    m["col"] = col;
    m["x"] = truncToInt(left);
    m["y"] = truncToInt(top);
    m["width"] = truncToInt(width());
    m["height"] = truncToInt(height());
    return m;
}

} // namespace tavrel
