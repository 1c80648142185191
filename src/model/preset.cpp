/*
 * Converts SpriteSheetPreset to and from its JSON form. Each member reader looks up a key, checks
 * its type and throws std::invalid_argument with a text naming the key. fromMap therefore stops at
 * the first bad member in its reading order, and fromJson turns that text, or the parser's, into a
 * failed Result.
 */
#include "model/preset.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace tavrel {

namespace {

const Json& member(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end()) {
        throw std::invalid_argument(std::string("\"") + key + "\" is missing");
    }
    return *it;
}

// Any JSON number is taken, whole or not, and read as a double.
double number(const Json& m, const char* key) {
    const Json& v = member(m, key);
    if (!v.is_number()) {
        throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
    }
    return v.get<double>();
}

std::int64_t integer(const Json& m, const char* key) {
    const Json& v = member(m, key);
    if (!v.is_number_integer()) {
        throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
    }
    // An unsigned value above the largest int64 would not fit the returned type, so it is refused
    // rather than converted.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw std::invalid_argument(std::string("\"") + key + "\" is out of range");
    }
    return v.get<std::int64_t>();
}

QString text(const Json& m, const char* key) {
    const Json& v = member(m, key);
    if (!v.is_string()) {
        throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
    }
    return fromStd(v.get<std::string>());
}

// Takes the value rather than the key, so it serves both a required member and an optional one
// already found; the key is used only in messages.
TimePoint dateTime(const Json& v, const char* key) {
    if (!v.is_string()) {
        throw std::invalid_argument(std::string("\"") + key + "\" is not a date-time text");
    }
    const auto t = parseLocalIso(fromStd(v.get<std::string>()));
    if (!t) {
        throw std::invalid_argument(std::string("\"") + key + "\" is not a date-time");
    }
    return *t;
}

} // namespace

GridParams SpriteSheetPreset::grid() const {
    GridParams g;
    g.frameWidth = frameWidth;
    g.frameHeight = frameHeight;
    g.sheetOffsetX = sheetOffsetX;
    g.sheetOffsetY = sheetOffsetY;
    g.horizontalSpacing = horizontalSpacing;
    g.verticalSpacing = verticalSpacing;
    g.columns = columns;
    g.rows = rows;
    return g;
}

Json SpriteSheetPreset::toMap() const {
    Json m = Json::object();
    m["id"] = toStd(id);
    m["name"] = toStd(name);
    m["frameWidth"] = frameWidth;
    m["frameHeight"] = frameHeight;
    m["sheetOffsetX"] = sheetOffsetX;
    m["sheetOffsetY"] = sheetOffsetY;
    m["horizontalSpacing"] = horizontalSpacing;
    m["verticalSpacing"] = verticalSpacing;
    m["columns"] = columns;
    m["rows"] = rows;
    m["createdAt"] = toStd(formatLocalIso(createdAt));
    // An unset lastUsed is written as JSON null, so the key is always present.
    m["lastUsed"] = lastUsed ? Json(toStd(formatLocalIso(*lastUsed))) : Json(nullptr);
    return m;
}

QString SpriteSheetPreset::toJson() const {
    return fromStd(toMap().dump());
}

SpriteSheetPreset SpriteSheetPreset::fromMap(const Json& m) {
    if (!m.is_object()) {
        throw std::invalid_argument("the preset is not a JSON object");
    }
    SpriteSheetPreset p;
    p.id = text(m, "id");
    p.name = text(m, "name");
    p.frameWidth = number(m, "frameWidth");
    p.frameHeight = number(m, "frameHeight");
    p.sheetOffsetX = number(m, "sheetOffsetX");
    p.sheetOffsetY = number(m, "sheetOffsetY");
    p.horizontalSpacing = number(m, "horizontalSpacing");
    p.verticalSpacing = number(m, "verticalSpacing");
    p.columns = integer(m, "columns");
    p.rows = integer(m, "rows");
    p.createdAt = dateTime(member(m, "createdAt"), "createdAt");
    const auto last = m.find("lastUsed");
    // A missing and a null "lastUsed" are treated alike and leave it none; any other value must be
    // a date-time text.
    if (last != m.end() && !last->is_null()) {
        p.lastUsed = dateTime(*last, "lastUsed");
    }
    return p;
}

Result<SpriteSheetPreset> SpriteSheetPreset::fromJson(const QString& jsonText) {
    try {
        // A parse error in the text and a bad member both land in the catch, so either one becomes
        // the failure message.
        return fromMap(Json::parse(toStd(jsonText)));
    } catch (const std::exception& e) {
        return Result<SpriteSheetPreset>::failure(QString::fromUtf8(e.what()));
    }
}

} // namespace tavrel
