#pragma once
// The comment button of the password dialogs.
#include <windows.h>

#include <string>

// For a command from the comment button (1057) shows the comment, or says there is none,
// and returns true; other commands are left alone (false).
bool ShowCommentOnButton(WORD command, HWND owner, const std::string& comment, const std::u16string& commentW);
