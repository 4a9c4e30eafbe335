#include "cli/usage.h"

namespace Cli {

std::string UsageText() {
    return R"USAGE(Usage:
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

Commands:
  create    pack files and folders into one new container
  extract   restore containers into an output folder
  list      show the entries of containers (folder path, size, last-write time, attributes)
  test      decrypt every entry without writing anything and report damaged ones;
            it checks the structure, the key slots and the index, and in a compressed
            (-z) container each entry's compressed stream; an uncompressed container
            stores no checksum of its contents, so a changed byte in a file passes
  info      show format version, cipher parameters, key slots and comment (no password)
  identity  print this machine's identity code (32 hexadecimal digits); handle it
            like a password (see Key options)
  raw       run one engine job command string as given and print its result pair
            (--legacy: the legacy engine runs it, converted to code page 932)
  settings  show or set the keys of the Windows program's settings file
  extract, list, test and info read current (version 2) and legacy (version 1)
  containers alike.

Create options:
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

Extract options:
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

Key options (create, extract, list, test):
      --password-file FILE  the password is the first line of FILE ("-": standard input)
      --password-env VAR    the password is in the environment variable VAR
  -p, --password TEXT       the password itself; visible to other users of this machine
                            in the process list, so prefer the two options above
      --identity            open with this machine's identity instead of a password
                            (extract, list, test)
  Without these options the password is asked on the terminal (twice for create).
  The identity code ('vaultrix identity', -U) unlocks the identity slots made with it,
  as --identity does on its machine: anyone who has the code can open those containers,
  so handle it like a password.

Settings options:
      --file FILE           the settings file (default: Vaultrix2.dat beside the program)
  'show' prints every key as KEY=VALUE. 'set' checks every assignment before it writes:
  integer keys take whole numbers (output types 0-3, flags 0 or 1, EncodeVertion 0-2);
  keys ending in W take any text and set their code page twin too (emptied when the text
  has no code page 932 form); the other text keys take code page 932 text only.

Other options:
  -q, --quiet               no progress line and no notes
  -h, --help                show this text
      --version             show the engine version

Exit status:
  0    success
  1    other failure
  2    usage error (bad command line, no password available)
  3    wrong password, or no key slot opens the container
  4    not a container (also a folder or a pipe given as one), a container of another
       format version, or not a settings file
  5    damaged container, or damaged entries (extract names each)
  6    file-system error (missing file, access denied, disk full, container exists)
  7    a name, password or comment the legacy format cannot hold (outside code page 932)
  130  cancelled (Ctrl-C, or "cancel" at a question)

Examples:
  vaultrix create photos.lock ~/Pictures/2024 notes.txt
  vaultrix create -a camellia -k 256 -z -c "tax papers" taxes.lock taxes/
  vaultrix extract -o ~/restored photos.lock
  printf '%s\n' "$PW" | vaultrix extract --password-file - --overwrite photos.lock
  vaultrix list --password-env VAULT_PW photos.lock
  vaultrix create -U "$(vaultrix identity)" --password-file pw.txt mine.lock secrets/
  vaultrix extract --identity mine.lock
  vaultrix create --legacy -c "for the old version" old.lock report.doc
  vaultrix settings set EncodeVertion=1 "CommentW=from Vaultrix"
)USAGE";
}

}  // namespace Cli
