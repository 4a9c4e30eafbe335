// The vaultrix command-line tool: a thin front end that composes job command strings and
// container queries for the engine.
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/report.h"
#include "cli/secret_text.h"
#include "legacy/legacy_engine_api.h"

int main(int argc, char** argv) {
    Cli::InstallInterruptHandler();
    SLTDLibV1::EngineInitialize();
    auto args = Cli::CommandLineArguments(argc, argv);
    if (!args) {
        Cli::ReportError("an argument is not valid UTF-8 text");
        return Cli::ToInt(Cli::ExitStatus::kUsage);
    }
    Cli::ExitStatus status = Cli::RunVaultrix(*args);
    // A password given on the command line is in these copies too.
    for (auto& arg : *args) WipeString(arg);
    return Cli::ToInt(status);
}
