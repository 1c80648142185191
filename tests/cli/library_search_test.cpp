#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A folder a user starts a program from (a download folder, an unpacked archive) may hold files
// named like the libraries the program needs; the loader must take those from the system only.
TEST(LibrarySearch, ProgramsLoadNoLibraryFromTheFolderTheyStartIn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"libdeflate.so.0", "libz.so.1", "libQt6Core.so.6", "libQt6Gui.so.6"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVREL_PLANTED_LIBRARY_PATH),
                                folder.filePath(QLatin1String(name))));
    }
    for (const char* program : {TAVREL_CLI_PATH, TAVREL_APP_PATH}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.start(QLatin1String(program), {QStringLiteral("--version")});
        ASSERT_TRUE(p.waitForFinished(60000)) << program;
        EXPECT_EQ(p.exitCode(), 0) << program;
        EXPECT_FALSE(p.readAllStandardError().contains("planted library loaded")) << program;
    }
}

} // namespace
