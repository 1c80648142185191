#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace tavrel {

/// A stored value the program does not interpret (a number or an object inside a list, a
/// null), kept as its compact JSON text so that it is written back exactly as it was read.
struct StoredJsonValue {
    QByteArray json;
    bool operator==(const StoredJsonValue&) const = default;
};

/// A preference file larger than this is not read at all: it holds small settings and lists,
/// and reading one of hundreds of megabytes would take gigabytes of memory at start.
inline constexpr qint64 kMaxPreferenceFileBytes = qint64(64) << 20;

/// Nesting deeper than this makes a value unreadable.
inline constexpr int kMaxPreferenceNesting = 256;

/// What could be read from a preference file.
struct PreferenceFileContents {
    /// Booleans, 64-bit integers, doubles, texts, lists of texts; a list that holds other
    /// values as well is a QVariantList of texts and StoredJsonValue; anything else is a
    /// StoredJsonValue.
    QVariantMap values;
    /// Empty when the whole file was read; otherwise what could not be read, or a name given
    /// more than once (whose last value is in `values`). Every member that could be read is in
    /// `values` all the same, and of a list only its unreadable elements are left out.
    QString problem;
};

/// Reads the preference file's JSON object. Never throws and never recurses deeper than
/// kMaxPreferenceNesting, whatever the bytes.
PreferenceFileContents parsePreferenceFile(const QByteArray& bytes);

/// The file's text: one JSON object, indented by two, keys in the map's order.
QByteArray serializePreferenceFile(const QVariantMap& values);

} // namespace tavrel
