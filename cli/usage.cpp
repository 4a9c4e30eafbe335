/*
 * Builds the tool's help text from one table of fixed text sections. UsageText joins every section
 * in table order. CommandUsageText looks the command up in a second table and assembles its help
 * from the same sections: first its usage lines and description lines, picked line by line with
 * SelectBlocks, then whole option sections fetched by name through SectionText, then the examples
 * that name the command. Sections are joined by one blank line, since each section's text ends in
 * a newline. The line picking works from leading spaces, so edits to the text must keep its
 * indentation rules.
 */
#include "cli/usage.h"

#include <functional>

namespace Cli {
namespace {

// The help text in named sections; each starts with its heading line. The whole usage text
// is every section in this order, and a command's help picks its parts from the same rows.
struct HelpSection {
    // The key that SectionText looks up and that kCommandHelp names; renaming a section here
    // without renaming it there makes the lookup return empty text.
    std::string_view name;
    // The heading line comes first and every line ends in a newline. Two leading spaces start a
    // block and three or more continue it; SelectBlocks depends on both rules.
    std::string_view text;
};

// UsageText follows this order. CommandUsageText uses its own fixed order whatever the order here.
constexpr HelpSection kSections[] = {
    {"usage", R"HELP(Usage:
  vaultrix create [options] CONTAINER FILE_OR_FOLDER...
  vaultrix extract [options] CONTAINER...
  vaultrix list [options] CONTAINER...
  vaultrix test [options] CONTAINER...
  vaultrix info CONTAINER...
  vaultrix identity
  vaultrix raw [-q] [-n] [--legacy] COMMAND
  vaultrix settings [--file FILE] [show]
  vaultrix settings [--file FILE] set KEY=VALUE...
  vaultrix --help | --version
)HELP"},
    {"commands", R"HELP(Commands:
  create    pack files and folders into one new container
  extract   restore containers into an output folder
  list      show the entries of containers (folder path, size, last-write time, attributes)
  test      decrypt every entry without writing anything and report damaged ones;
            it checks the structure, the key slots and the index, and in a compressed
            (-z) container each entry's compressed stream; an uncompressed container
            stores no checksum of its contents, so a changed byte in a file passes;
            entries' times and attributes carry no checksum in either kind
  info      show format version, cipher parameters, key slots and comment (no password)
  identity  print this machine's identity code (32 hexadecimal digits); handle it
            like a password (see Key options)
  raw       run one engine job command string as given and print its result pair
            (--legacy: the legacy engine runs it, converted to code page 932)
  settings  show or set the keys of the Windows program's settings file
  extract, list, test and info read current (version 2) and legacy (version 1)
  containers alike.
)HELP"},
    {"create options", R"HELP(Create options:
  -a, --algorithm NAME      aes (default), blowfish or camellia
  -k, --key-size BITS       128 (default) or 256; blowfish also 448
  -z, --compress            compress the contents
  -c, --comment TEXT        store a comment; anyone can read it without the password
  -U, --identity-code HEX   let the machine with this identity code open the container
                            (repeatable; get the code with 'vaultrix identity' there);
                            without a password option no password slot is written
  -f, --force               replace an existing container
      --legacy              write the legacy "Sealtide" format (version 1) for users of
                            older versions: AES-128 only, no compression, no identity
                            codes; names, password and comment must be code page 932
                            (Shift_JIS) text
  Each input is stored under its own name; inputs that share a name (a/x.txt, b/x.txt)
  are all stored, with a warning, since they cannot be restored side by side.
)HELP"},
    {"extract options", R"HELP(Extract options:
  -o, --output DIR          output folder (default: the current folder)
      --subfolder-unless-single-folder
                            restore into a folder named after the container unless the
                            container holds a single folder (default)
      --subfolder           always restore into a folder named after the container
      --into-output         restore straight into the output folder
      --existing=POLICY     ask (default), overwrite, or ask-if-older: ask only when the
                            stored file is older than the existing one
      --overwrite           same as --existing=overwrite
  -n, --skip-existing       keep existing files without asking
      --keep-going          go on past entries whose stored contents are damaged: restore
                            every other entry, name each damaged one at the end, exit 5
  Questions about existing files are asked on a terminal (yes, no, all, none, cancel);
  otherwise existing files are kept unless --overwrite is given.
)HELP"},
    {"list options", R"HELP(List options:
      --container-order     show the entries in the order the container stores them;
                            by default they are sorted by path: folder by folder, then
                            the name, in the byte order of the UTF-8 text, so that each
                            folder is followed by its contents
)HELP"},
    {"key options", R"HELP(Key options (create, extract, list, test):
      --password-file FILE  the password is the first line of FILE ("-": standard input)
      --password-env VAR    the password is in the environment variable VAR
  -p, --password TEXT       the password itself; visible to other users of this machine
                            in the process list, so prefer the two options above
      --identity            open with this machine's identity instead of a password
                            (extract, list, test)
  Without these options the password is asked on the terminal (twice for create), also
  when standard input is a pipe; Ctrl-C or Ctrl-D (end of input) there cancels (status 130).
  The identity code ('vaultrix identity', -U) unlocks the identity slots made with it,
  as --identity does on its machine: anyone who has the code can open those containers,
  so handle it like a password.
)HELP"},
    {"settings options", R"HELP(Settings options:
      --file FILE           the settings file (default: Vaultrix2.dat beside the program)
  'show' prints every key as KEY=VALUE. 'set' checks every assignment before it writes:
  integer keys take whole numbers (output types 0-3, flags 0 or 1, EncodeVertion 0-2);
  keys ending in W take any text and set their code page twin too (emptied when the text
  has no code page 932 form); the other text keys take code page 932 text only.
)HELP"},
    {"other options", R"HELP(Other options:
  -q, --quiet               no progress line and no notes
  -h, --help                show this text (after a command: that command's part of it)
      --version             show the engine version
)HELP"},
    {"exit status", R"HELP(Exit status:
  0    success
  1    other failure
  2    usage error (bad command line, no password available)
  3    wrong password, or no key slot opens the container
  4    not a container (also a folder or a pipe given as one), a container of another
       format version, or not a settings file
  5    damaged container, or damaged entries (extract names each)
  6    file-system error (missing file, access denied, disk full, container exists)
  7    a name, password or comment the legacy format cannot hold (outside code page 932)
  8    create completed with warnings: inputs that are no regular file or folder (FIFOs,
       sockets, devices, links that lead nowhere or back into a folder being stored,
       /proc and the like) were left out, or files changed while they were read; each
       is named on standard error, and the container holds everything else
  130  cancelled (Ctrl-C, or "cancel" at a question)
)HELP"},
    {"examples", R"HELP(Examples:
  vaultrix create photos.lock ~/Pictures/2024 notes.txt
  vaultrix create -a camellia -k 256 -z -c "tax papers" taxes.lock taxes/
  vaultrix extract -o ~/restored photos.lock
  printf '%s\n' "$PW" | vaultrix extract --password-file - --overwrite photos.lock
  vaultrix list --password-env VAULT_PW photos.lock
  vaultrix create -U "$(vaultrix identity)" --password-file pw.txt mine.lock secrets/
  vaultrix extract --identity mine.lock
  vaultrix create --legacy -c "for the old version" old.lock report.doc
  vaultrix settings set EncodeVertion=1 "CommentW=from Vaultrix"
)HELP"},
};

// Searches the table for an exact name. An unknown name gives an empty view, which callers then
// append as nothing.
std::string_view SectionText(std::string_view name) {
    for (const auto& section : kSections) {
        if (section.name == name) return section.text;
    }
    return {};
}

// The parts of a command's help: its own options section (empty when it has none) and
// whether the key options apply to it.
struct CommandHelp {
    // Compared exactly with the name given after help.
    std::string_view command;
    // A section name for SectionText. It is empty for commands without one and skipped when the
    // help is assembled.
    std::string_view ownOptions;
    bool keyOptions;
};

// A command missing from this table has no help of its own: 'vaultrix help NAME' reports it as
// unknown even though RunVaultrix can run it.
constexpr CommandHelp kCommandHelp[] = {
    {"create", "create options", true},
    {"extract", "extract options", true},
    {"list", "list options", true},
    {"test", {}, true},
    {"info", {}, false},
    {"identity", {}, true},  // its description points to the key options
    {"raw", {}, false},
    {"settings", "settings options", false},
};

// The blocks of a section whose first line satisfies `wanted`, under the section's heading
// when one is wanted; a block is a line indented by two spaces with the more deeply indented
// lines that continue it. Empty when no block is wanted.
std::string SelectBlocks(std::string_view section, bool withHeading, const std::function<bool(std::string_view)>& wanted) {
    std::string selected;
    // Whether the current block is being copied. It is decided afresh at each line that starts a
    // block, so the continuation lines follow the decision made for their first line.
    bool taking = false;
    // The heading is never offered to `wanted`; it is put back at the end only when withHeading is
    // set.
    size_t start = section.find('\n') + 1;  // past the heading
    while (start < section.size()) {
        size_t end = section.find('\n', start);
        // The line keeps its trailing newline, so copied lines stay separate. Every section's text
        // ends in a newline, so each line has one.
        std::string_view line = section.substr(start, end - start + 1);
        // A line with three or more leading spaces continues a block. For example, "            it
        // checks the structure..." is taken or dropped together with "  test      decrypt every
        // entry...".
        if (!line.starts_with("   ")) taking = wanted(line);
        if (taking) selected += line;
        start = end + 1;
    }
    // An empty selection gets no heading either, so a command without examples gets no bare
    // "Examples:" line.
    if (selected.empty() || !withHeading) return selected;
    return std::string(section.substr(0, section.find('\n') + 1)) + selected;
}

// Whether the line names the command as "vaultrix COMMAND" followed by a space, a quote or
// a bracket (not by more of a longer word).
bool MentionsCommand(std::string_view line, std::string_view command) {
    constexpr std::string_view kProgram = "vaultrix ";
    // Every occurrence is tried, because one line may name the program twice. In "vaultrix create
    // -U \"$(vaultrix identity)\" ...", the first occurrence fails for identity and the second
    // matches.
    for (size_t at = line.find(kProgram); at != std::string_view::npos; at = line.find(kProgram, at + 1)) {
        std::string_view rest = line.substr(at + kProgram.size());
        if (!rest.starts_with(command)) continue;
        // When the command reaches the end of the view, it counts as followed by a newline.
        const char next = rest.size() > command.size() ? rest[command.size()] : '\n';
        // The ')' case matches "$(vaultrix identity)" and the quote case matches 'vaultrix
        // identity' in prose. "vaultrix lister" is rejected for list because 'e' follows.
        if (next == ' ' || next == '\n' || next == '\'' || next == ')') return true;
    }
    return false;
}

}  // namespace

std::string UsageText() {
    std::string text;
    for (const auto& section : kSections) {
        // Puts a blank line between sections and none before the first.
        if (!text.empty()) text += '\n';
        text += section.text;
    }
    return text;
}

std::optional<std::string> CommandUsageText(std::string_view command) {
    for (const auto& help : kCommandHelp) {
        if (help.command != command) continue;
        const auto mentions = [&](std::string_view line) { return MentionsCommand(line, command); };
        const auto describes = [&](std::string_view line) {
            // Takes lines of two spaces, the command and a space. "  list      show the entries"
            // is taken for list. "  extract, list, test and info read ..." is taken for no
            // command: a comma follows "extract", and the others are not at the start.
            return line.starts_with("  ") && line.substr(2).starts_with(command) && line.substr(2 + command.size()).starts_with(' ');
        };
        // Keeps the "Usage:" heading and only the lines naming the command; settings gets both of
        // its lines.
        std::string text = SelectBlocks(SectionText("usage"), true, mentions);
        text += '\n';
        // Takes the command's description with its continuation lines, without the "Commands:"
        // heading.
        text += SelectBlocks(SectionText("commands"), false, describes);
        // For test this gives key options, other options and exit status; for info it gives only
        // other options and exit status.
        const std::string_view sections[] = {help.ownOptions, help.keyOptions ? "key options" : "", "other options",
                                             "exit status"};
        for (std::string_view name : sections) {
            if (name.empty()) continue;
            text += '\n';
            text += SectionText(name);
        }
        // Examples are chosen by the same test as the usage lines.
        const std::string examples = SelectBlocks(SectionText("examples"), true, mentions);
        if (!examples.empty()) {
            text += '\n';
            text += examples;
        }
        return text;
    }
    // Returns nullopt rather than empty text, so the caller can tell that the name is unknown.
    return std::nullopt;
}

}  // namespace Cli
