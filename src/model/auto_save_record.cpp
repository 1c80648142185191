/*
 * Converts the sprite sheet tester's auto-save record to compact JSON and back, decides whether a
 * stored record is still offered, and builds the values a restore applies. Reading goes through
 * parseAutoSaveRecord. The helpers in the anonymous namespace throw std::invalid_argument with a
 * text naming the faulty member, and its single catch turns any such exception into a failed
 * Result. restoreFromRecord renames each sequence and moves its timings to the new id, copying
 * every list.
 */
#include "model/auto_save_record.h"

#include <chrono>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace tavrel {

namespace {

// Every reading fault is thrown from here, and the catch in parseAutoSaveRecord turns its text
// into the failure message.
[[noreturn]] void fail(const std::string& what) {
    throw std::invalid_argument(what);
}

// A missing key fails with the key in quotes, so a missing fps gives the message: "fps" is
// missing.
const Json& member(const Json& m, const char* key) {
    const auto it = m.find(key);
    if (it == m.end()) {
        fail(std::string("\"") + key + "\" is missing");
    }
    return *it;
}

double number(const Json& m, const char* key) {
    const Json& v = member(m, key);
    if (!v.is_number()) {
        fail(std::string("\"") + key + "\" is not a number");
    }
    return v.get<double>();
}

// Only integral JSON numbers that fit in std::int64_t pass. 3.0 fails as not integral, and an
// unsigned value above the int64 maximum, such as 2^63, is refused before the conversion below
// could see it.
std::int64_t integer(const Json& v, const std::string& what) {
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() &&
         v.get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        fail(what + " is not an integer");
    }
    return v.get<std::int64_t>();
}

// The count in `where` starts at 1, so faults in the first entry read "sequence 1 ...". "name" and
// "frames" are required; "description" and "id" may be absent or null, which keeps the
// FrameSequence defaults.
FrameSequence readSequence(const Json& s, std::size_t i) {
    const std::string where = "sequence " + std::to_string(i + 1);
    if (!s.is_object()) {
        fail(where + " is not an object");
    }
    FrameSequence seq;
    const Json& name = member(s, "name");
    if (!name.is_string()) {
        fail(where + ": \"name\" is not a text");
    }
    seq.name = fromStd(name.get<std::string>());
    const Json& frames = member(s, "frames");
    if (!frames.is_array()) {
        fail(where + ": \"frames\" is not a list");
    }
    for (const Json& f : frames) {
        seq.frames.push_back(integer(f, where + ": a frame index"));
    }
    const auto desc = s.find("description");
    if (desc != s.end() && !desc->is_null()) {
        if (!desc->is_string()) {
            fail(where + ": \"description\" is not a text");
        }
        seq.description = fromStd(desc->get<std::string>());
    }
    const auto id = s.find("id");
    if (id != s.end() && !id->is_null()) {
        if (!id->is_string()) {
            fail(where + ": \"id\" is not a text");
        }
        seq.id = fromStd(id->get<std::string>());
    }
    return seq;
}

// Builds a new vector with a new FrameTiming for each non-null entry. Null entries are dropped,
// and a null list gives an empty list, so the result is never null and never aliases the source.
FrameTimingList copyTimingList(const FrameTimingList& list) {
    auto copy = std::make_shared<std::vector<FrameTimingPtr>>();
    if (list) {
        for (const FrameTimingPtr& t : *list) {
            if (t) {
                copy->push_back(std::make_shared<FrameTiming>(*t));
            }
        }
    }
    return copy;
}

// Keys are sequence ids. A std::invalid_argument from FrameTiming::fromMap is rethrown with the
// key in front (timings of "a1": followed by its own text), so the user learns whose timings
// failed. Other exceptions pass on to parseAutoSaveRecord unchanged.
SequenceTimings readTimings(const Json& t) {
    if (!t.is_object()) {
        fail("\"sequenceTimings\" is not an object");
    }
    SequenceTimings out;
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string where = "timings of \"" + it.key() + "\"";
        if (!it.value().is_array()) {
            fail(where + " are not a list");
        }
        auto list = std::make_shared<std::vector<FrameTimingPtr>>();
        for (const Json& entry : it.value()) {
            try {
                list->push_back(std::make_shared<FrameTiming>(FrameTiming::fromMap(entry)));
            } catch (const std::invalid_argument& e) {
                fail(where + ": " + e.what());
            }
        }
        out[fromStd(it.key())] = std::move(list);
    }
    return out;
}

} // namespace

QString autoSaveRecordToJson(const AutoSaveRecord& r) {
    Json m = Json::object();
    m["frameWidth"] = r.grid.frameWidth;
    m["frameHeight"] = r.grid.frameHeight;
    m["sheetOffsetX"] = r.grid.sheetOffsetX;
    m["sheetOffsetY"] = r.grid.sheetOffsetY;
    m["horizontalSpacing"] = r.grid.horizontalSpacing;
    m["verticalSpacing"] = r.grid.verticalSpacing;
    m["columns"] = r.grid.columns;
    m["rows"] = r.grid.rows;
    m["imageScale"] = r.imageScale;
    m["fps"] = r.fps;
    Json sequences = Json::array();
    for (const FrameSequence& s : r.sequences) {
        // Setting "id" after toMap makes the written id always s.id, whatever toMap itself put
        // under that key.
        Json sm = s.toMap();
        sm["id"] = toStd(s.id);
        sequences.push_back(std::move(sm));
    }
    m["sequences"] = std::move(sequences);
    Json timings = Json::object();
    // A record without a timing map is still written with an empty object. Reading that text back
    // gives an engaged but empty map, and restoring it replaces the tester's timings with an empty
    // map instead of leaving them.
    if (r.sequenceTimings) {
        for (const auto& [id, list] : *r.sequenceTimings) {
            Json items = Json::array();
            if (list) {
                for (const FrameTimingPtr& t : *list) {
                    if (t) {
                        items.push_back(t->toMap());
                    }
                }
            }
            timings[toStd(id)] = std::move(items);
        }
    }
    m["sequenceTimings"] = std::move(timings);
    m["timestamp"] = toStd(formatLocalIso(r.timestamp));
    return fromStd(m.dump());
}

// The checks run in a fixed order (grid values, scale, rate, sequences, timings, timestamp), so
// the first fault in that order is the one named.
Result<AutoSaveRecord> parseAutoSaveRecord(const QString& text) {
    try {
        const Json m = Json::parse(toStd(text));
        if (!m.is_object()) {
            fail("the record is not a JSON object");
        }
        AutoSaveRecord r;
        r.grid.frameWidth = number(m, "frameWidth");
        r.grid.frameHeight = number(m, "frameHeight");
        r.grid.sheetOffsetX = number(m, "sheetOffsetX");
        r.grid.sheetOffsetY = number(m, "sheetOffsetY");
        r.grid.horizontalSpacing = number(m, "horizontalSpacing");
        r.grid.verticalSpacing = number(m, "verticalSpacing");
        // Unlike the sizes and offsets, columns and rows must be integral JSON numbers, so 4.0
        // fails here.
        r.grid.columns = integer(member(m, "columns"), "\"columns\"");
        r.grid.rows = integer(member(m, "rows"), "\"rows\"");
        r.imageScale = number(m, "imageScale");
        r.fps = number(m, "fps");
        const Json& sequences = member(m, "sequences");
        if (!sequences.is_array()) {
            fail("\"sequences\" is not a list");
        }
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            r.sequences.push_back(readSequence(sequences[i], i));
        }
        const auto timings = m.find("sequenceTimings");
        if (timings != m.end() && !timings->is_null()) {
            r.sequenceTimings = readTimings(*timings);
        }
        const Json& stamp = member(m, "timestamp");
        if (!stamp.is_string()) {
            fail("\"timestamp\" is not a text");
        }
        const auto t = parseLocalIso(fromStd(stamp.get<std::string>()));
        if (!t) {
            fail("\"timestamp\" is not a date-time");
        }
        r.timestamp = *t;
        return r;
    } catch (const std::exception& e) {
        return Result<AutoSaveRecord>::failure(QString::fromUtf8(e.what()));
    }
}

// Counts whole elapsed hours: 59 min 59 s gives 0 and is offered, while exactly 60 min gives 1 and
// is not.
bool isAutoSaveOffered(TimePoint recordTime, TimePoint now) {
    // duration_cast truncates toward zero, so a record from the future gives 0 or less.
    return std::chrono::duration_cast<std::chrono::hours>(now - recordTime).count() < 1;
}

QString recoverAutoSavePrompt(TimePoint recordTime) {
    // The first 19 characters of the local ISO text are the date and the time to the second.
    // Whatever follows them is cut, and the "T" becomes a space.
    const QString stamp =
        formatLocalIso(recordTime).left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
    return QStringLiteral("Found auto-saved data from %1.\nWould you like to restore it?")
        .arg(stamp);
}

AutoSaveRestore restoreFromRecord(const AutoSaveRecord& record, TimePoint now,
                                  std::size_t sequencesBefore) {
    AutoSaveRestore out;
    out.grid = record.grid;
    out.imageScale = record.imageScale;
    out.fps = record.fps;
    // One millisecond stamp serves the whole call, and the counter keeps the ids apart. With stamp
    // 123, sequencesBefore 2 and three sequences, the new ids are 123_2, 123_3 and 123_4.
    const QString ms = millisecondsId(now);
    std::vector<QString> oldIds;
    std::set<QString> newIds;
    for (std::size_t i = 0; i < record.sequences.size(); ++i) {
        FrameSequence s = record.sequences[i];
        oldIds.push_back(s.id);
        s.id = QStringLiteral("%1_%2").arg(ms).arg(sequencesBefore + i);
        newIds.insert(s.id);
        out.sequences.push_back(std::move(s));
    }
    if (!record.sequenceTimings) {
        return out;
    }
    const SequenceTimings& stored = *record.sequenceTimings;
    SequenceTimings timings;
    // Sequences that shared an id shared their timings; each now gets its own copy.
    for (std::size_t i = 0; i < out.sequences.size(); ++i) {
        // An empty old id never takes a list, so a sequence written without an id starts with no
        // timings even if the map has an entry under the empty key.
        const auto it = oldIds[i].isEmpty() ? stored.end() : stored.find(oldIds[i]);
        if (it != stored.end()) {
            timings[out.sequences[i].id] = copyTimingList(it->second);
        }
    }
    // Lists whose key no restored sequence had are kept under that key. A list whose key equals a
    // new id is dropped, so it cannot overwrite the list just moved there.
    const std::set<QString> claimed(oldIds.begin(), oldIds.end());
    for (const auto& [oldId, list] : stored) {
        if (!claimed.contains(oldId) && !newIds.contains(oldId)) {
            timings[oldId] = copyTimingList(list);
        }
    }
    out.sequenceTimings = std::move(timings);
    return out;
}

} // namespace tavrel
