/*
 * Reads and writes the preference file, a JSON object whose members map to Qt values.
 * parsePreferenceFile first tries a whole parse, noting top-level names given twice. When the text
 * is too deep, malformed or not an object, readMembers walks the object member by member with the
 * Scanner, keeps each member that parses on its own, salvages readable list elements and gathers
 * the problems into one sentence. toVariant and toJson convert between JSON and Qt values; values
 * with no plain Qt form travel as StoredJsonValue text, so saving writes them back as they were
 * read.
 */
#include "platform/preference_file.h"

#include "base/json.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace tavrel {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A scanner that finds where JSON values end without building them, so that one bad value
// can be skipped and the members after it still read. Positions past the end mean "ended
// early".
class Scanner {
public:
    explicit Scanner(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    qsizetype size() const { return m_size; }
    // Past the end it gives '\0', which matches no token, so callers may peek beyond the data and
    // just see a non-match.
    char at(qsizetype pos) const { return pos < m_size ? m_data[pos] : '\0'; }

    qsizetype skipSpace(qsizetype pos) const {
        while (pos < m_size && isSpace(m_data[pos])) {
            ++pos;
        }
        return pos;
    }

    // `pos` is at a quote; the position after the closing quote, or -1.
    qsizetype stringEnd(qsizetype pos) const {
        for (++pos; pos < m_size; ++pos) {
            // A backslash skips the next byte, so an escaped quote does not end the string;
            // escapes are not checked here.
            if (m_data[pos] == '\\') {
                ++pos;
            } else if (m_data[pos] == '"') {
                return pos + 1;
            }
        }
        return -1;
    }

    // The end of the value at `pos`, or -1; `depth` receives its deepest nesting.
    qsizetype valueEnd(qsizetype pos, int& depth) const {
        depth = 0;
        if (at(pos) == '"') {
            return stringEnd(pos);
        }
        // A scalar (number, literal or junk) ends at the first space, comma or closing bracket; it
        // never fails, but it is empty when pos already sits on such a byte.
        if (at(pos) != '[' && at(pos) != '{') {
            while (pos < m_size && !isSpace(m_data[pos]) && m_data[pos] != ',' &&
                   m_data[pos] != ']' && m_data[pos] != '}') {
                ++pos;
            }
            return pos;
        }
        // Containers are matched by counting levels only, so a '[' closed by '}' still ends here
        // and is rejected later by the parse. For [[1],[2]] depth becomes 2 and the end is just
        // past the last ']'.
        int level = 0;
        while (pos < m_size) {
            const char c = m_data[pos];
            // Strings are skipped whole so that brackets inside them do not count; an unterminated
            // string makes the whole value end early.
            if (c == '"') {
                pos = stringEnd(pos);
                if (pos < 0) {
                    return -1;
                }
                continue;
            }
            if (c == '[' || c == '{') {
                depth = std::max(depth, ++level);
            } else if (c == ']' || c == '}') {
                if (--level == 0) {
                    return pos + 1;
                }
            }
            ++pos;
        }
        // The data ran out before the opening bracket was closed.
        return -1;
    }

    // Parses [begin, end) on its own; discarded when it is not one valid JSON value.
    Json parse(qsizetype begin, qsizetype end) const {
        // With exceptions off, a bad range gives a discarded value instead of throwing; callers
        // test is_discarded().
        return Json::parse(m_data + begin, m_data + end, nullptr, false);
    }

private:
    const char* m_data;
    qsizetype m_size;
};

// Keeps a JSON value with no plain Qt form as its compact text; bytes that are not valid UTF-8 are
// replaced instead of failing the dump. toJson parses this text back on save.
QVariant stored(const Json& v) {
    return QVariant::fromValue(StoredJsonValue{
        QByteArray::fromStdString(v.dump(-1, ' ', false, Json::error_handler_t::replace))});
}

QVariant toVariant(const Json& v) {
    if (v.is_boolean()) {
        return v.get<bool>();
    }
    // Unsigned values above the qint64 maximum, such as 18446744073709551615, do not fit a qint64
    // and are kept as JSON text.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())) {
            return QVariant(qint64(v.get<std::uint64_t>()));
        }
        return stored(v);
    }
    if (v.is_number_integer()) {
        return QVariant(qint64(v.get<std::int64_t>()));
    }
    if (v.is_number_float()) {
        return v.get<double>();
    }
    if (v.is_string()) {
        return fromStd(v.get<std::string>());
    }
    // An array of only texts, an empty one included, becomes a QStringList; any other array
    // becomes a QVariantList whose texts are QStrings and whose other items, numbers too, are kept
    // as JSON text.
    if (v.is_array()) {
        if (std::all_of(v.begin(), v.end(), [](const Json& i) { return i.is_string(); })) {
            QStringList texts;
            for (const auto& item : v) {
                texts << fromStd(item.get<std::string>());
            }
            return texts;
        }
        QVariantList items;
        for (const auto& item : v) {
            items << (item.is_string() ? QVariant(fromStd(item.get<std::string>())) : stored(item));
        }
        return items;
    }
    // Objects and null reach this point.
    return stored(v);
}

// Reverses toVariant for saving. StoredJsonValue is checked before the switch, since its custom
// type id matches none of the listed cases.
Json toJson(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<StoredJsonValue>()) {
        const QByteArray& text = v.value<StoredJsonValue>().json;
        const Json parsed =
            Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
        // Stored text that no longer parses is saved as null.
        return parsed.is_discarded() ? Json(nullptr) : parsed;
    }
    switch (v.typeId()) {
    // An invalid QVariant is written as null.
    case QMetaType::UnknownType:
        return nullptr;
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return std::int64_t(v.toLongLong());
    case QMetaType::ULongLong:
        return std::uint64_t(v.toULongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QStringList: {
        Json list = Json::array();
        for (const QString& s : v.toStringList()) {
            list.push_back(toStd(s));
        }
        return list;
    }
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (const QVariant& item : v.toList()) {
            list.push_back(toJson(item));
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        Json object = Json::object();
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            object[toStd(it.key())] = toJson(it.value());
        }
        return object;
    }
    // QString and every other type go through toString(), so a type without a text form becomes a
    // string, possibly an empty one.
    default:
        return toStd(v.toString());
    }
}

// "\"saved_presets\" is given more than once; the last is used", or "" for none.
QString repeatedNamesProblem(QStringList names) {
    // Duplicates are removed because a name given three times is reported twice. Example: a, a, b
    // gives the names "a", "b" with "are given more than once; the last of each is used".
    names.removeDuplicates();
    if (names.isEmpty()) {
        return {};
    }
    return QStringLiteral("\"%1\" %2 given more than once; the last of each is used")
        .arg(names.join(QStringLiteral("\", \"")),
             names.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

// A list whose whole text would not parse: its elements one by one, unreadable ones left out.
QVariant readableElements(const Scanner& scan, qsizetype begin, qsizetype end) {
    // begin is at '[' and end is just past the matching ']', so the walk stops before end - 1, the
    // closing bracket. For [1, x, "t"] the 1 is kept as JSON text, x fails to parse and is
    // dropped, "t" is kept, and the result is a QVariantList.
    QVariantList items;
    bool allTexts = true;
    qsizetype pos = scan.skipSpace(begin + 1);
    while (pos < end - 1) {
        // Commas are skipped wherever they appear, so missing or doubled commas do not stop the
        // walk.
        if (scan.at(pos) == ',') {
            pos = scan.skipSpace(pos + 1);
            continue;
        }
        int depth = 0;
        const qsizetype itemEnd = scan.valueEnd(pos, depth);
        // No progress (pos on a stray closing bracket) or an item reaching past the list's own
        // bracket ends the walk; what was read so far is kept.
        if (itemEnd <= pos || itemEnd > end - 1) {
            break;
        }
        // The list is one level inside the top-level object and adds one more, so an element may
        // nest at most the limit less two; deeper ones are dropped without parsing.
        const Json item = depth <= kMaxPreferenceNesting - 2 ? scan.parse(pos, itemEnd)
                                                             : Json(Json::value_t::discarded);
        if (!item.is_discarded()) {
            allTexts = allTexts && item.is_string();
            items << (item.is_string() ? QVariant(fromStd(item.get<std::string>())) : stored(item));
        }
        pos = scan.skipSpace(itemEnd);
    }
    // When every kept element is text, or none was kept, the result is a QStringList, as toVariant
    // gives for a whole array of texts.
    if (allTexts) {
        QStringList texts;
        for (const QVariant& item : items) {
            texts << item.toString();
        }
        return texts;
    }
    return items;
}

// The top-level object member by member, for a file that does not parse whole.
PreferenceFileContents readMembers(const QByteArray& bytes) {
    PreferenceFileContents out;
    QStringList problems;
    QStringList repeated;
    QSet<QString> seen;
    const Scanner scan(bytes);
    // A leading UTF-8 byte order mark is skipped.
    qsizetype pos = scan.skipSpace(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    if (scan.at(pos) != '{') {
        out.problem = QStringLiteral("it is not a JSON object");
        return out;
    }
    pos = scan.skipSpace(pos + 1);
    while (true) {
        // The text ran out before the closing brace; the members read so far are kept.
        if (pos >= scan.size()) {
            problems << QStringLiteral("it ends early");
            break;
        }
        if (scan.at(pos) == '}') {
            // The object is complete, but anything other than whitespace after its brace is still
            // reported.
            if (scan.skipSpace(pos + 1) < scan.size()) {
                problems << QStringLiteral("text follows its end");
            }
            break;
        }
        // Stray commas are skipped rather than reported.
        if (scan.at(pos) == ',') {
            pos = scan.skipSpace(pos + 1);
            continue;
        }
        // A name must be a quoted string followed by a colon; otherwise the next member cannot be
        // found, so the walk stops and reports the byte offset.
        const qsizetype keyEnd = scan.at(pos) == '"' ? scan.stringEnd(pos) : -1;
        qsizetype colon = keyEnd < 0 ? -1 : scan.skipSpace(keyEnd);
        if (colon < 0 || scan.at(colon) != ':') {
            problems << QStringLiteral("it is not valid JSON from byte %1 on").arg(pos);
            break;
        }
        const qsizetype valueBegin = scan.skipSpace(colon + 1);
        int depth = 0;
        const qsizetype valueEnd = scan.valueEnd(valueBegin, depth);
        // Only an unterminated string or bracket gives -1; a scalar always has an end.
        if (valueEnd < 0) {
            problems << QStringLiteral("it ends early");
            break;
        }
        // The name is parsed on its own to decode its escapes; when that fails, the member is
        // reported and skipped, and the name is not counted for repeats.
        const Json key = scan.parse(pos, keyEnd);
        if (key.is_discarded()) {
            problems << QStringLiteral("a name at byte %1 is not valid text").arg(pos);
        } else {
            const QString name = fromStd(key.get<std::string>());
            // An empty scalar, as in {"a": }, or a value deeper than the limit less one for the
            // enclosing object is treated as unreadable without parsing.
            const Json value = depth <= kMaxPreferenceNesting - 1 && valueEnd > valueBegin
                                   ? scan.parse(valueBegin, valueEnd)
                                   : Json(Json::value_t::discarded);
            // Repeats are counted whether or not the value reads; a later readable value replaces
            // the earlier one in out.values.
            if (seen.contains(name)) {
                repeated << name;
            }
            seen.insert(name);
            if (!value.is_discarded()) {
                out.values.insert(name, toVariant(value));
                pos = scan.skipSpace(valueEnd);
                continue;
            }
            // A list that fails as a whole keeps its readable elements, if any, and the member is
            // still reported below as not read in full.
            if (scan.at(valueBegin) == '[') {
                const QVariant elements = readableElements(scan, valueBegin, valueEnd);
                if (!elements.toList().isEmpty()) {
                    out.values.insert(name, elements);
                }
            }
            if (depth > kMaxPreferenceNesting - 1) {
                problems << QStringLiteral("\"%1\" is nested more than %2 levels deep")
                                .arg(name)
                                .arg(kMaxPreferenceNesting);
            } else {
                problems << QStringLiteral("\"%1\" cannot be read in full").arg(name);
            }
        }
        // Resumes after the unreadable value, so the members that follow are still read.
        pos = scan.skipSpace(valueEnd);
    }
    if (!repeated.isEmpty()) {
        problems << repeatedNamesProblem(repeated);
    }
    // Empty when nothing went wrong; otherwise the problems in the order found, separated by
    // semicolons.
    out.problem = problems.join(QStringLiteral("; "));
    return out;
}

// The deepest nesting in the text, strings skipped; stops counting once past the limit.
int nesting(const QByteArray& bytes) {
    const Scanner scan(bytes);
    int level = 0;
    int deepest = 0;
    for (qsizetype pos = 0; pos < scan.size(); ++pos) {
        const char c = scan.at(pos);
        if (c == '"') {
            const qsizetype end = scan.stringEnd(pos);
            // An unterminated string ends the count with the depth seen so far.
            if (end < 0) {
                break;
            }
            // Jumps to the closing quote; the loop's ++pos then moves past it.
            pos = end - 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++level);
            // Past the limit the exact depth no longer matters, so counting stops with a result
            // above kMaxPreferenceNesting.
            if (deepest > kMaxPreferenceNesting) {
                break;
            }
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return deepest;
}

} // namespace

PreferenceFileContents parsePreferenceFile(const QByteArray& bytes) {
    // An empty or whitespace-only file returns default-constructed contents without parsing.
    if (bytes.trimmed().isEmpty()) {
        return {};
    }
    // Text that is too deep skips the whole parse and goes to readMembers, which reads the shallow
    // members and names each over-deep one.
    if (nesting(bytes) <= kMaxPreferenceNesting) {
        // A name given twice keeps the last value, as every JSON reader does; the first is
        // then lost unless the file is kept aside, so it counts as damage.
        QStringList repeated;
        std::set<std::string> names;
        // Depth-1 key events are the top-level names; the callback only notes repeats and returns
        // true, so nothing is dropped from the parsed document.
        const Json::parser_callback_t noteRepeats = [&](int depth, Json::parse_event_t event,
                                                        Json& parsed) {
            if (depth == 1 && event == Json::parse_event_t::key && parsed.is_string() &&
                !names.insert(parsed.get<std::string>()).second) {
                repeated << fromStd(parsed.get<std::string>());
            }
            return true;
        };
        const Json doc =
            Json::parse(bytes.constData(), bytes.constData() + bytes.size(), noteRepeats, false);
        // Valid JSON that is not an object, such as [1], also falls through to readMembers, which
        // reports that it is not a JSON object.
        if (!doc.is_discarded() && doc.is_object()) {
            PreferenceFileContents out;
            for (const auto& [key, v] : doc.items()) {
                out.values.insert(fromStd(key), toVariant(v));
            }
            out.problem = repeatedNamesProblem(repeated);
            return out;
        }
    }
    return readMembers(bytes);
}

// Writes the map as a JSON object indented by two spaces, each value converted by toJson; invalid
// UTF-8 in the output is replaced instead of failing.
QByteArray serializePreferenceFile(const QVariantMap& values) {
    Json doc = Json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        doc[toStd(it.key())] = toJson(it.value());
    }
    return QByteArray::fromStdString(doc.dump(2, ' ', false, Json::error_handler_t::replace));
}

} // namespace tavrel
