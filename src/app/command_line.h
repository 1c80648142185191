#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrel {

/// What `tavrel [FILE]` was asked to do.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    /// The sheet to open at start, as given (made absolute by the caller).
    std::optional<QString> file;
    /// Why the arguments were refused (Action::Error).
    QString error;
};

/// Reads the arguments, the program name first. "--help"/"-h" wins over everything, then
/// "--version"/"-v"; "--" ends the options. At most one file; an unknown option is an error.
CommandLine parseCommandLine(const QStringList& arguments);

/// Prints the help or the version when the raw arguments ask for one and gives the exit
/// status; none when the program is to start. Needs no application object.
std::optional<int> answerWithoutWindow(int argc, char** argv);

/// The text printed for "--help".
QString commandLineHelp();
/// The text printed for "--version".
QString commandLineVersion();

} // namespace tavrel
