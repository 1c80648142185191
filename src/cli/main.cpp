#include "base/build_info.h"
#include "cli/cli_command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TAVREL_TEARS_DOWN_AT_EXIT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAVREL_TEARS_DOWN_AT_EXIT 1
#endif

namespace {

void printOverview(FILE* out) {
    QTextStream s(out);
    s << "Usage: tavrel-cli <command> [options]\n\nCommands:\n";
    auto all = tavrel::cli::commands();
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
    for (const auto& c : all) {
        s << "  " << QString::fromLatin1(c.name).leftJustified(12) << c.summary << "\n";
    }
    s << "\nOptions:\n"
      << "  -h, --help     Show this help and exit\n"
      << "  -v, --version  Show the version and exit\n";
    s << "\nRun 'tavrel-cli <command> --help' for the options of a command.\n";
}

/// Ends the program with a command's exit code. By then what the command wrote is complete
/// (files synced and renamed into place, messages printed), so once the output streams are
/// flushed the program ends without tearing down Qt's and the libraries' globals and the thread
/// pool, which the system frees anyway: that teardown is a noticeable part of a short run.
/// Sanitizer builds tear down as usual, so that their leak check runs.
int endWith(int code) {
#ifndef TAVREL_TEARS_DOWN_AT_EXIT
    std::fflush(nullptr);
    std::_Exit(code);
#endif
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // Decoding, encoding and pixel work need no window system, so none is started.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printOverview(stderr);
        return tavrel::cli::kExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        printOverview(stdout);
        return tavrel::cli::kExitOk;
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        std::printf("tavrel-cli %s\n", tavrel::build::version);
        return tavrel::cli::kExitOk;
    }
    for (const auto& c : tavrel::cli::commands()) {
        if (name == QLatin1String(c.name)) {
            // The decoders and encoders report running out of memory themselves; this is the
            // last guard, so that no run ends in an abort.
            try {
                return endWith(c.run(args));
            } catch (const std::bad_alloc&) {
                std::fprintf(stderr, "tavrel-cli %s: Not enough memory\n", c.name);
                return tavrel::cli::kExitFailure;
            }
        }
    }
    std::fprintf(stderr, "tavrel-cli: unknown command '%s'\n", qPrintable(name));
    printOverview(stderr);
    return tavrel::cli::kExitUsage;
}
