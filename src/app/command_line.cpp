/*
 * Turns an argument list into a CommandLine: help first, then version, then at most one file name,
 * with "--" ending the options. answerWithoutWindow runs the same parse on the raw argv before the
 * toolkit exists and acts only on help and version. Everything else is left to a second parse of
 * the toolkit's cleaned-up arguments.
 */
#include "app/command_line.h"

#include "base/build_info.h"

#include <cstdio>

namespace tavrel {

namespace {
bool isOneOf(const QString& argument, const char* a, const char* b) {
    return argument == QLatin1String(a) || argument == QLatin1String(b);
}
} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    const QStringList given = arguments.mid(1);
    // indexOf gives -1 when there is no "--". For "tavrel -v -- --help" the options are only
    // ["-v"], so the answer is Version and "--help" counts as a file name.
    const qsizetype end = given.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? given : given.mid(0, end);
    // Help gets a pass of its own so that it wins wherever it stands; "--bogus -h" gives Help, not
    // an unknown-option error.
    for (const QString& argument : options) {
        if (isOneOf(argument, "--help", "-h")) {
            result.action = CommandLine::Action::Help;
            return result;
        }
    }
    for (const QString& argument : options) {
        if (isOneOf(argument, "--version", "-v")) {
            result.action = CommandLine::Action::Version;
            return result;
        }
    }
    QStringList files;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString& argument = given[i];
        // The "--" itself is neither an option nor a file.
        if (i == end) {
            continue;
        }
        // A leading dash is an option only before "--". A lone "-" is taken as a file name.
        if ((end < 0 || i < end) && argument.startsWith(QLatin1Char('-')) &&
            argument != QLatin1String("-")) {
            result.action = CommandLine::Action::Error;
            result.error = QStringLiteral("Unknown option: %1").arg(argument);
            return result;
        }
        files.append(argument);
    }
    // Files before and after "--" count together, so "a.png -- b.png" is refused.
    if (files.size() > 1) {
        result.action = CommandLine::Action::Error;
        result.error = QStringLiteral("Only one file can be opened at a time");
        return result;
    }
    if (!files.isEmpty()) {
        result.file = files.front();
    }
    return result;
}

std::optional<int> answerWithoutWindow(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // Errors wait for the toolkit, which takes its own options (such as -platform) first.
    const CommandLine command = parseCommandLine(arguments);
    if (command.action == CommandLine::Action::Help) {
        std::fputs(qPrintable(commandLineHelp()), stdout);
        return 0;
    }
    if (command.action == CommandLine::Action::Version) {
        std::fputs(qPrintable(commandLineVersion()), stdout);
        return 0;
    }
    return std::nullopt;
}

QString commandLineHelp() {
    return QStringLiteral("Usage: tavrel [FILE]\n"
                          "\n"
                          "Opens the sprite sheet tool; FILE (PNG, JPEG, GIF or BMP) is loaded\n"
                          "at start as if picked with \"Pick File\".\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit\n"
                          "  -v, --version  Show the version and exit\n"
                          "\n"
                          "Exports without a window: tavrel-cli --help\n");
}

QString commandLineVersion() {
    return QStringLiteral("tavrel %1\n").arg(QLatin1String(build::version));
}

} // namespace tavrel
