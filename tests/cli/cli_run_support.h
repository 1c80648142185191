#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace tavrel::test {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;

    /// The last line written to stderr (Qt may log platform notes before it).
    QString lastErrorLine() const { return err.trimmed().split(QLatin1Char('\n')).last(); }
};

/// Runs tavrel-cli; `childSetup` runs in the child before the program starts.
inline CliResult runCli(const QStringList& args, std::function<void()> childSetup = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    if (childSetup) {
        p.setChildProcessModifier(childSetup);
    }
    p.start(QStringLiteral(TAVREL_CLI_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

/// A w x h sheet of opaque random pixels.
inline QString writeSheet(const QTemporaryDir& dir, int w, int h, const char* name = "sheet.png") {
    QRandomGenerator rng(7);
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.setPixel(x, y, rng.generate() | 0xff000000u);
        }
    }
    const QString path = dir.filePath(QLatin1String(name));
    EXPECT_TRUE(img.save(path));
    return path;
}

} // namespace tavrel::test
