#pragma once
// Job command strings for the engine, composed as the Windows shell composes them: each
// option written directly followed by its value, texts and paths in double quotes with every
// double quote inside them doubled.
#include <string>
#include <string_view>
#include <vector>

#include "cli/secret_text.h"

namespace Cli {

struct CipherChoice {
    std::u16string name = u"AES";  // the engine's algorithm name
    int keyBytes = 16;
    int blockBytes = 16;
};

struct CreateJob {
    std::u16string containerPath;
    std::vector<std::u16string> inputPaths;
    const SecretText* password = nullptr;  // null or empty: no password slot
    std::u16string comment;
    CipherChoice cipher;
    bool compress = false;
    std::vector<std::u16string> identityCodes;  // hexadecimal
    bool replaceExisting = false;  // a file at the container's path is replaced (--force)
};

// How existing files are treated (the -ao values).
enum class OverwritePolicy { kAsk = 0, kOverwrite = 1, kAskIfStoredOlder = 2 };
// Where entries are restored (the -edo values).
enum class FolderRule { kIntoOutput = 0, kSubfolder = 1, kSubfolderUnlessSingleFolder = 2 };

struct ExtractJob {
    std::u16string containerPath;
    std::u16string outputFolder;
    const SecretText* password = nullptr;  // null or empty: no -p
    bool useMachineIdentity = false;
    OverwritePolicy overwrite = OverwritePolicy::kAsk;
    FolderRule folders = FolderRule::kSubfolderUnlessSingleFolder;
};

SecretText ComposeCreateCommand(const CreateJob& job);
SecretText ComposeExtractCommand(const ExtractJob& job);

}  // namespace Cli
