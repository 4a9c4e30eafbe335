#pragma once
// What the password and output-folder dialogs exchange with their callers, each text in the
// ANSI code page and in UTF-16, and the checks their OK buttons make. A check returns the
// string id of the message to show, or 0 when the dialog may close.
#include <cstdint>
#include <string>

// Dialog 150: the application password asked before the settings window opens.
struct AppPasswordData {
    std::string expected;  // AppOpenPassword
    std::string typed;
    std::string comment;
    std::u16string commentW;
};

// Dialog 144: the password that unlocks an opened container.
struct UnlockPasswordData {
    void* container = nullptr;  // handle from the engine that opened it
    uint16_t formatCode = 0;    // that engine's EngineVersion: 100 legacy, 200 current
    std::string password;
    std::u16string passwordW;
    std::string comment;
    std::u16string commentW;
};

// Dialog 133: password, confirmation and comment for a new container.
struct NewPasswordData {
    std::string password, confirmation, comment;
    std::u16string passwordW, confirmationW, commentW;
};

// Dialog 134: the output folder, in the form the caller works with.
struct OutputFolderData {
    bool wide = true;
    std::string folder;
    std::u16string folderW;
};

inline constexpr int kPasswordLimit = 63;  // characters the new-password edits accept
inline constexpr uint16_t kLegacyFormatCode = 100;
inline constexpr uint16_t kCurrentFormatCode = 200;

// The typed password must equal the expected one byte for byte (letter case counts).
unsigned CheckAppPassword(const AppPasswordData& data);
// The container's own engine must accept the password: the ANSI form for the legacy
// format, the UTF-16 form for the current one; any other format code accepts nothing.
unsigned CheckUnlockPassword(const UnlockPasswordData& data);
// An empty password first, then a confirmation that differs in either form.
unsigned CheckNewPassword(const NewPasswordData& data);
// The folder, in the caller's form, must not be empty (it need not exist).
unsigned CheckOutputFolder(const OutputFolderData& data);

// What the comment button shows: the ANSI comment, else the UTF-16 one, else string 147.
enum class CommentToShow { kAnsi, kWide, kNone };
CommentToShow ChooseComment(const std::string& comment, const std::u16string& commentW);
