/*
 * Validates the data of the password and output-folder dialogs; each check returns 0 when the
 * input is acceptable, otherwise the string id of the message to show.
 */
#include "settings/dialogs/dialog_data.h"

#include "engine/container_queries.h"
#include "legacy/legacy_engine_api.h"
#include "res/string_ids.h"

unsigned CheckAppPassword(const AppPasswordData& data) {
    return data.typed == data.expected ? 0 : StringId::kWrongPassword;
}

unsigned CheckUnlockPassword(const UnlockPasswordData& data) {
    // Only the two known format codes are tried, the legacy one with the narrow password and the
    // current one with the wide. Any other code, or any answer but 1, counts as a wrong password.
    if (data.formatCode == kLegacyFormatCode) {
        if (SLTDLibV1::CheckPassword(data.container, data.password.c_str()) == 1) return 0;
    } else if (data.formatCode == kCurrentFormatCode) {
        if (SLTDLibV2::CheckPassword(data.container, data.passwordW.c_str()) == 1) return 0;
    }
    return StringId::kWrongPassword;
}

unsigned CheckNewPassword(const NewPasswordData& data) {
    if (data.password.empty() || data.passwordW.empty()) return StringId::kPasswordRequired;
    // Both encodings must match, so a confirmation that agrees in only one form still fails.
    if (data.passwordW != data.confirmationW || data.password != data.confirmation) return StringId::kPasswordMismatch;
    return 0;
}

unsigned CheckOutputFolder(const OutputFolderData& data) {
    const bool empty = data.wide ? data.folderW.empty() : data.folder.empty();
    return empty ? StringId::kOutputFolderRequired : 0;
}

CommentToShow ChooseComment(const std::string& comment, const std::u16string& commentW) {
    if (!comment.empty()) return CommentToShow::kAnsi;
    if (!commentW.empty()) return CommentToShow::kWide;
    return CommentToShow::kNone;
}
