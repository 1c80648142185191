/*
 * Owns the one subcommand list, created on first use so static registrations in other files can
 * append to it.
 */
#include "cli/cli_command.h"

namespace tavrel::cli {

std::vector<CliCommand>& commands() {
    static std::vector<CliCommand> all;
    return all;
}

} // namespace tavrel::cli
