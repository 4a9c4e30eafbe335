/*
 * Gives each legacy entry point a fixed answer: creating a container and running a raw job report
 * the format as unavailable and fail, while a container of another version goes to
 * ReportOtherVersion.
 */
#include "cli/legacy_seam.h"

#include "cli/container_access.h"
#include "cli/report.h"

namespace Cli {

namespace {
ExitStatus NotAvailable() {
    ReportError("the legacy container format is not available in this build");
    return ExitStatus::kFailure;
}
}  // namespace

ExitStatus CreateLegacyContainer(const CreateJob&) { return NotAvailable(); }

ExitStatus ExtractOtherVersion(const ExtractJob& job) { return ReportOtherVersion(job.containerPath); }

ExitStatus RunLegacyRawJob(const std::u16string&) { return NotAvailable(); }

}  // namespace Cli
