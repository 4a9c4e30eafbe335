#pragma once
// What the password page shows and edits: the application password switch, its use for
// encryption, the password with its confirmation (ANSI code page text, as the store keeps
// it) and the comment.
#include <string>

#include "settings/settings.h"

struct PasswordPageData {
    bool askAtStart = false;      // IsOpenPassword
    bool useForEncryption = false;  // IsOpenPasswordUseEnc
    std::string password;         // AppOpenPassword
    std::string confirmation;
    std::u16string commentW;      // CommentW (Comment derived)

    bool operator==(const PasswordPageData&) const = default;
};

// Both edits start with the stored password.
PasswordPageData ReadPasswordPage(const CSettings& settings);
// The check box, the password edits and the comment are usable only while the password is
// switched on.
bool ArePasswordControlsEnabled(const PasswordPageData& data);
// The string id of the message that stops Apply (password missing, confirmation differs),
// or 0 when the page may be committed.
unsigned CheckPasswordPage(const PasswordPageData& data);
bool IsPasswordPageModified(const PasswordPageData& data, const CSettings& reference);
// Writes a checked page into the working copy: the password while switched on, an empty one
// while off, the comment (wide, and its OEM code page form as ANSI) and both checks. True
// when any field changed.
bool CommitPasswordPage(const PasswordPageData& data, CSettings& working);
