/*
 * Handles the password dialogs' comment button: ChooseComment picks the narrow comment first, then
 * the wide one, and it is shown in a message box, or the no-comment text when both are empty.
 */
#include "settings/dialogs/comment_message_win32.h"

#include "framework/ui/message_box.h"
#include "res/dialog_ids.h"
#include "res/string_ids.h"
#include "settings/dialogs/dialog_data.h"

bool ShowCommentOnButton(WORD command, HWND owner, const std::string& comment, const std::u16string& commentW) {
    if (command != IDC_COMMENT_BUTTON) return false;
    switch (ChooseComment(comment, commentW)) {
    case CommentToShow::kAnsi:
        ShowMessageA(owner, comment);
        break;
    case CommentToShow::kWide:
        ShowMessageW(owner, commentW);
        break;
    case CommentToShow::kNone:
        ShowMessageId(owner, StringId::kNoComment);
        break;
    }
    return true;
}
