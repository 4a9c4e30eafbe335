/*
 * Reads, compares and writes one direction's output type and folder, picking the fields through an
 * OutputFields set of member pointers so the same code serves both pages. The wide folder is the
 * one compared and shown; the ANSI folder is only derived from it on commit.
 */
#include "settings/sheet/output_choice.h"

#include "platform/code_page.h"
#include "settings/sheet/page_limits.h"

OutputChoice ReadOutputChoice(const CSettings& settings, const OutputFields& fields) {
    const int32_t stored = settings.*fields.type;
    // A stored type outside its key's range, such as 7, becomes -1 so that no radio is checked;
    // the ANSI folder is not read at all.
    return {PageLimits::IsInRange(fields.type, stored) ? stored : -1, settings.*fields.folderW};
}

bool IsFolderEnabled(const OutputChoice& choice) {
    // Every other type, including kOutputFolder and -1, makes the folder usable.
    return choice.type != CSettings::kOriginalFolder && choice.type != CSettings::kAskOnStart &&
           choice.type != CSettings::kProgramFolder;
}

// Example: a stored 7 is read as -1, counts here as 0, so it shows as modified (0 != 7) and
// commits as 0.
int32_t ChosenOutputType(const OutputChoice& choice) { return choice.type < 0 ? CSettings::kOutputFolder : choice.type; }

bool IsOutputModified(const OutputChoice& choice, const CSettings& reference, const OutputFields& fields) {
    return ChosenOutputType(choice) != reference.*fields.type || choice.folder != reference.*fields.folderW;
}

bool CommitOutputChoice(const OutputChoice& choice, CSettings& working, const OutputFields& fields) {
    bool changed = Assign(working.*fields.type, ChosenOutputType(choice));
    // The ANSI folder is rewritten only when the wide one changes, so it always follows the last
    // committed wide text.
    if (choice.folder != working.*fields.folderW) {
        working.*fields.folderW = choice.folder;
        // A folder with no exact OEM form stores an empty ANSI text, while the wide text keeps it
        // whole.
        working.*fields.folder = Platform::Utf16ToCodePage(Platform::CodePage::kOem, choice.folder).value_or(std::string());
        changed = true;
    }
    return changed;
}
