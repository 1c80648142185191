#pragma once

#include <nlohmann/json.hpp>

#include <QString>

namespace tavrel {

/// Map forms and stored records keep their members in the order they are written.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& s) {
    return s.toStdString();
}
inline QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace tavrel
