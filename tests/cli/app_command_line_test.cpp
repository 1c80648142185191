/*
 * Runs the built desktop and terminal programs as separate processes. With no display variables
 * set, help and version must answer on standard output with exit code 0. The terminal program must
 * report the same version, and an unknown option must exit with code 2 and an error message.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

/// Runs the desktop program with no window system at all.
QProcess* runWithoutDisplay(QProcess& p, const QStringList& args) {
    // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed, so a passing run shows these
    // options answer without any window system.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVREL_APP_PATH), args);
    p.waitForFinished(60000);
    return &p;
}

TEST(AppCommandLine, HelpAndVersionAnswerWithoutAWindowSystem) {
    QProcess help;
    runWithoutDisplay(help, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().startsWith("Usage: tavrel [FILE]"));

    QProcess version;
    runWithoutDisplay(version, {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode(), 0);
    const QByteArray appVersion = version.readAllStandardOutput();
    EXPECT_TRUE(appVersion.startsWith("tavrel "));

    // The terminal program answers alike, with the same version.
    for (const char* option : {"--version", "-v"}) {
        QProcess cli;
        cli.start(QStringLiteral(TAVREL_CLI_PATH), {QLatin1String(option)});
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << option;
        // mid(7) drops the seven characters of "tavrel ", so everything after them, the version
        // included, must match exactly.
        EXPECT_EQ(cli.readAllStandardOutput(), "tavrel-cli " + appVersion.mid(7)) << option;
    }
}

TEST(AppCommandLine, AnUnknownOptionIsRefusedBeforeAnyWindow) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform gives Qt somewhere it could open a window, so the exit code of 2
    // shows the option is refused anyway.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVREL_APP_PATH), {QStringLiteral("--frobnicate")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("Unknown option: --frobnicate"));
}

} // namespace
