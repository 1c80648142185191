#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavrel::fuzz {

/// The fuzzer's input as bytes, without a copy.
inline QByteArray inputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// One application object for the whole run, with the program's own warnings silenced so the
/// fuzzer's output stays readable.
inline void startApplication() {
    static int argc = 1;
    static char name[] = "tavrel-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
}

/// Stops the run with a report when a promise of the code under test is broken.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace tavrel::fuzz
