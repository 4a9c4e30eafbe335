/*
 * Converts between the settings and the password page's data. Reading fills both edits with the
 * stored password. The check blocks Apply when the password is missing or differs from its
 * confirmation. Committing stores the password only while the switch is on, and derives the ANSI
 * comment from the wide one.
 */
#include "settings/sheet/password_page_data.h"

#include "res/string_ids.h"
#include "platform/code_page.h"
#include "settings/sheet/output_choice.h"

PasswordPageData ReadPasswordPage(const CSettings& settings) {
    return {settings.IsOpenPassword != 0, settings.IsOpenPasswordUseEnc != 0, settings.AppOpenPassword,
            settings.AppOpenPassword, settings.CommentW};
}

bool ArePasswordControlsEnabled(const PasswordPageData& data) { return data.askAtStart; }

unsigned CheckPasswordPage(const PasswordPageData& data) {
    // With the switch off, the edits' contents do not matter, because the commit stores an empty
    // password.
    if (!data.askAtStart) return 0;
    if (data.password.empty()) return StringId::kPasswordRequired;
    if (data.password != data.confirmation) return StringId::kPasswordMismatch;
    return 0;
}

bool IsPasswordPageModified(const PasswordPageData& data, const CSettings& reference) {
    // A confirmation that differs from the password counts as a change even when the password
    // itself equals the stored one; only the wide comment is compared.
    return (data.askAtStart ? 1 : 0) != reference.IsOpenPassword ||
           (data.useForEncryption ? 1 : 0) != reference.IsOpenPasswordUseEnc || data.password != data.confirmation ||
           data.password != reference.AppOpenPassword || data.commentW != reference.CommentW;
}

bool CommitPasswordPage(const PasswordPageData& data, CSettings& working) {
    // Example: switching off with "abc" stored writes an empty password, and Assign reports the
    // change.
    bool changed = Assign(working.AppOpenPassword, data.askAtStart ? data.password : std::string());
    if (data.commentW != working.CommentW) {
        working.CommentW = data.commentW;
        // A comment with no exact OEM form stores an empty ANSI comment, while the wide text keeps
        // it whole.
        working.Comment = Platform::Utf16ToCodePage(Platform::CodePage::kOem, data.commentW).value_or(std::string());
        changed = true;
    }
    // Assign is placed before "|| changed" so both checks are written even after an earlier
    // change.
    changed = Assign(working.IsOpenPassword, data.askAtStart ? 1 : 0) || changed;
    changed = Assign(working.IsOpenPasswordUseEnc, data.useForEncryption ? 1 : 0) || changed;
    return changed;
}
