#pragma once

#include <QStringList>

#include <functional>
#include <vector>

namespace tavrel::cli {

/// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// One subcommand: its name, a one-line summary for the overview, and what runs it
/// (arguments after the subcommand's name).
struct CliCommand {
    const char* name;
    const char* summary;
    std::function<int(const QStringList& args)> run;
};

/// Every subcommand, in the order the files registered them.
std::vector<CliCommand>& commands();

/// Registers a subcommand at start-up; use one static instance per subcommand file.
struct RegisterCommand {
    explicit RegisterCommand(CliCommand command) { commands().push_back(std::move(command)); }
};

} // namespace tavrel::cli
