// Writes the seed corpus of every harness into a folder (tests/fuzz_corpus): containers of
// every kind both engines write (each cipher, compressed, with a comment, with identity
// slots; legacy with and without a comment), their plain forms and indexes, job commands of
// both engines, and a saved settings file with its text.
//
//   make_fuzz_corpus tests/fuzz_corpus
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/container_listing.h"
#include "engine/engine_api.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_container.h"
#include "fuzz/settings_crypt.h"
#include "legacy/legacy_engine_api.h"
#include "platform/utf.h"
#include "settings/settings_file.h"

namespace fs = std::filesystem;
using Fuzz::Bytes;

namespace {

// Root folder from the command line; each Seed call writes into one subfolder of it per harness
// target, such as current_plain or legacy_index.
fs::path g_corpus;

// Creates the target folder before writing, so the first seed of any target lands without extra
// setup; the file is named exactly as given, extension included.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    Fuzz::WriteFile((folder / name).string(), bytes.data(), bytes.size());
}

// Copies the characters byte for byte with no terminator, so the legacy command seeds hold the
// narrow string exactly as written.
Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Utf16Le(const std::u16string& text) {
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// Wraps the UTF-16 form of the path in double quotes so a path with spaces stays one argument of
// the job command; quotes inside the path are not doubled.
std::u16string Quoted(const std::string& path) { return u"\"" + Platform::ToUtf16(path) + u"\""; }

// The source tree every seed container is built from. The jobs add a.txt and docs, which gives six
// entries: a.txt, the docs folder, docs/sub and the three files in docs, the count CheckAssembled
// and the legacy restore check expect.
void MakeSources(const fs::path& src) {
    fs::create_directories(src / "docs" / "sub");
    auto write = [](const fs::path& path, const std::string& text) {
        Fuzz::WriteFile(path.string(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    write(src / "a.txt", "alpha beta gamma\n");
    std::string pattern;
    // 300 characters cycling through "abcabcabd", with every seventh one raised by one, e.g. i=0
    // gives 'b' and i=7 turns 'b' into 'c', so the data repeats but with breaks.
    for (int i = 0; i < 300; ++i) pattern += static_cast<char>("abcabcabd"[i % 9] + (i % 7 == 0 ? 1 : 0));
    write(src / "docs" / "b.bin", pattern);
    // A zero-length file gives a record with no stored bytes, which Region in plain_container.cpp
    // skips.
    write(src / "docs" / "empty.txt", "");
    // A file name outside ASCII, so the seeds carry multi-byte names through the index.
    write(src / "docs" / fs::path(u8"\u65E5\u672C.txt"), "nihon");
}

// One variant of the current engine's output: the seed file stem and the option text placed
// between the "a" verb and the paths.
struct CurrentKind {
    const char* name;
    std::u16string options;
    bool directorySeed;  // also a seed of the directory harness
};

// Checks that the assembled form of a seed opens like the container it came from.
void CheckAssembled(const Bytes& assembled, size_t entries) {
    // Lists and tests the assembled bytes through a scratch file with kPassword; both calls must
    // return 0 and the listing must hold exactly `entries` records.
    const std::string path = Fuzz::ScratchPath("assembled.lock");
    Fuzz::WriteFile(path, assembled.data(), assembled.size());
    std::vector<SLTDLibV2::ListedEntry> listed;
    const std::u16string wide = Platform::ToUtf16(path);
    Fuzz::Check(SLTDLibV2::ListContainer(wide.c_str(), Fuzz::kPassword, false, listed) == 0 && listed.size() == entries,
                "an assembled seed does not list like its container");
    std::vector<SLTDLibV2::EntryTestFailure> failures;
    Fuzz::Check(SLTDLibV2::TestContainer(wide.c_str(), Fuzz::kPassword, false, failures) == 0,
                "an assembled seed does not test whole");
}

void CurrentSeeds(const fs::path& work, const fs::path& src) {
    const std::u16string code = Fuzz::FixedIdentityCode();
    // The identity_only kind leaves this out, so its data key opens only through the identity
    // slot, which is why FindSeedKey falls back to FixedIdentityKey.
    const std::u16string password = u"-p\"fuzz\"";
    const CurrentKind kinds[] = {
        {"aes128", u"-etAES -ekl16 -ebl16 " + password, true},
        {"aes256", u"-etAES -ekl32 -ebl16 " + password, false},
        {"blowfish128", u"-etBLOWFISH -ekl16 -ebl8 " + password, true},
        {"blowfish256", u"-etBLOWFISH -ekl32 -ebl8 " + password, false},
        {"blowfish448", u"-etBLOWFISH -ekl56 -ebl8 " + password, false},
        {"camellia128", u"-etCAMELLIA -ekl16 -ebl16 " + password, false},
        {"camellia256", u"-etCAMELLIA -ekl32 -ebl16 " + password, false},
        {"compressed", u"-etAES -ekl16 -ebl16 -ecomp " + password, true},
        {"comment", u"-etAES -ekl16 -ebl16 -c\"a note \u65E5\u672C\" " + password, true},
        {"identity", u"-etAES -ekl16 -ebl16 -U" + code + u" " + password, true},
        {"identity_only", u"-etCAMELLIA -ekl32 -ebl16 -U" + code, true},
    };
    for (const CurrentKind& kind : kinds) {
        const fs::path container = work / (std::string(kind.name) + ".lock");
        // The job writes the container from a.txt and the docs folder, each path quoted.
        const std::u16string command = u"a " + kind.options + u" " + Quoted(container.string()) + u" " +
                                       Quoted((src / "a.txt").string()) + u" " + Quoted((src / "docs").string());
        Fuzz::Check(SLTDLibV2::RunJob(command.c_str()) == 0, "the current engine did not write a seed", kind.name);
        const Bytes bytes = Fuzz::ReadFile(container.string());
        Seed("current_container", std::string(kind.name) + ".lock", bytes);
        if (kind.directorySeed) Seed("current_directory", std::string(kind.name) + ".lock", bytes);

        // Only a container that opens with kPassword or the fixed identity key disassembles; a
        // kind that fails stops the run at the next check.
        const auto plain = Fuzz::DisassembleCurrent(bytes);
        Fuzz::Check(plain.has_value(), "a seed container does not open", kind.name);
        // Six is the entry count MakeSources produces for a.txt plus docs; reassembly under the
        // fixed data key has to list and test just as the job's own container did.
        CheckAssembled(Fuzz::AssembleCurrent(*plain), 6);
        Seed("current_plain", std::string(kind.name) + ".bin", Fuzz::EncodePlainCurrent(*plain));
        // Index seeds are taken only from the kinds marked as directory seeds, the same ones
        // copied to current_directory.
        if (kind.directorySeed) Seed("current_index", std::string(kind.name) + ".bin", plain->index);
    }
}

// The legacy counterpart of CurrentSeeds: a narrow command with the upper-case verb, its output
// container as a seed, and its plain form and index after a reassembly check.
void LegacySeeds(const fs::path& work, const fs::path& src) {
    const std::pair<const char*, std::string> kinds[] = {
        {"legacy", ""},
        {"legacy_comment", "-c\"a note\" "},
    };
    for (const auto& [name, options] : kinds) {
        const fs::path container = work / (std::string(name) + ".lock");
        // Each options string ends in a space or is empty, so it joins the password option without
        // leaving a double space.
        const std::string command = "A " + options + "-p\"fuzz\" \"" + container.string() + "\" \"" +
                                    (src / "a.txt").string() + "\" \"" + (src / "docs").string() + "\"";
        Fuzz::Check(SLTDLibV1::RunJob(command.c_str()) == 0, "the legacy engine did not write a seed", name);
        const Bytes bytes = Fuzz::ReadFile(container.string());
        Seed("legacy_container", std::string(name) + ".lock", bytes);
        const auto plain = Fuzz::DisassembleLegacy(bytes);
        Fuzz::Check(plain.has_value(), "a legacy seed container does not open", name);
        // The assembled form restores as its container does.
        const Bytes assembled = Fuzz::AssembleLegacy(*plain);
        const std::string path = Fuzz::ScratchPath("assembled.lock");
        const std::string out = Fuzz::ScratchPath("assembled-out");
        Fuzz::WriteFile(path, assembled.data(), assembled.size());
        // Restores the assembled container into a scratch folder; success needs both a zero result
        // and six items in the restored tree.
        const std::string extract = "E -p\"fuzz\" -edir\"" + out + "\" -ao1 -edo0 \"" + path + "\"";
        Fuzz::Check(SLTDLibV1::RunJob(extract.c_str()) == 0 && Fuzz::ListTree(out).size() == 6,
                    "an assembled legacy seed does not restore like its container", name);
        // Clears the restore folder so the next kind's check counts only its own output.
        Fuzz::RemoveTree(out);
        Seed("legacy_plain", std::string(name) + ".bin", Fuzz::EncodePlainLegacy(*plain));
        Seed("legacy_index", std::string(name) + ".bin", plain->index);
    }
}

// Job command seeds for both engines: quotes doubled inside quoted values, a comment with embedded
// quotes, lower- and upper-case verbs, a path with a space, and a last current command whose
// quoted password never closes.
void CommandSeeds() {
    const std::u16string code = Fuzz::FixedIdentityCode();
    const std::u16string current[] = {
        u"a -etAES -ekl16 -ebl16 -p\"secret\" \"C:\\out\\box.lock\" \"C:\\in\\a.txt\" \"C:\\in\\docs\"",
        u"A -etBLOWFISH -ecmCBC -ekl56 -ebl8 -ecomp -c\"note \"\"quoted\"\"\" -p\"pw\" \"box.lock\" \"in\"",
        u"a -etCAMELLIA -ekl32 -ebl16 -U" + code + u" \"box.lock\" \"a b\" \"c\"",
        u"e -p\"a \"\" b\" -edir\"C:\\out dir\" -ao2 -edo2 \"C:\\in\\box.lock\"",
        u"E -u -edir\"out\" -ao0 -edo1 \"box.lock\"",
        u"e -p\"unclosed -edir\"out\" \"box.lock",
    };
    int n = 0;
    // Each command is stored as UTF-16LE without a terminator, named command1.bin, command2.bin
    // and so on.
    for (const std::u16string& command : current) Seed("job_command", "command" + std::to_string(++n) + ".bin", Utf16Le(command));

    // Narrow commands; the second uses bytes above 0x7F in its file names, so the legacy parser
    // sees non-ASCII narrow text.
    const std::string legacy[] = {
        "A -etAES -ekl16 -ebl16 -p\"secret\" \"C:\\out\\box.lock\" \"C:\\in\\a.txt\" \"C:\\in\\docs\"",
        "A -c\"note \"\"q\"\"\" -p\"pw\" \"\x93\xfa\x96\x7b.lock\" \"\x95\\in\"",
        "E -p\"a \"\" b\" -edir\"C:\\out dir\" -ao2 -edo2 \"C:\\in\\box.lock\"",
        "e -p\"pw\" -edir\"out\" -ao1 -edo0 \"box.lock\"",
    };
    n = 0;
    // The counter restarts so the legacy folder also begins at command1.bin.
    for (const std::string& command : legacy) Seed("legacy_job_command", "command" + std::to_string(++n) + ".bin", FromText(command));
}

// Saves a filled-in settings object, then seeds both the stored file and its decrypted text.
void SettingsSeeds(const fs::path& work) {
    CSettings settings;
    settings.EncFileOutputType = CSettings::kOutputFolder;
    settings.EncFileOutputPath = "C:\\Users\\x\\out";
    settings.EncFileOutputPathW = u"C:\\Users\\x\\\u51FA\u529B";
    settings.DecFileOutputPath = "D:\\restore";
    settings.IsOpenPassword = 1;
    settings.AppOpenPassword = "pass=word";
    settings.Comment = "note";
    settings.CommentW = u"\u30E1\u30E2";
    settings.EncodeVertion = 1;
    const fs::path file = work / "Vaultrix2.dat";
    SettingsFile::Save(file.u16string(), settings);
    const Bytes stored = Fuzz::ReadFile(file.string());
    // The decrypted content can end in zero bytes; the loop below drops them so the text seeds end
    // at their last real character.
    Bytes plain = Fuzz::DecryptSettingsContent(stored);
    while (!plain.empty() && plain.back() == 0) plain.pop_back();

    // The first byte tells the two forms apart: 0 before the plain text, 1 before the file as it
    // was stored.
    Bytes encrypted = {0};
    encrypted.insert(encrypted.end(), plain.begin(), plain.end());
    Seed("settings_file", "text.bin", encrypted);
    Bytes raw = {1};
    raw.insert(raw.end(), stored.begin(), stored.end());
    Seed("settings_file", "file.bin", raw);

    const std::string header(SettingsFile::kHeaderLine);
    // Assumes the decrypted text starts with the header line and is at least as long as it; the
    // seed is what follows that line.
    Seed("settings_text", "saved.txt", Bytes(plain.begin() + static_cast<ptrdiff_t>(header.size()), plain.end()));
    // Hand-made text: a key before any section, a blank line, a value holding '=', a line with no
    // '=', an empty key, an empty value and a repeated section [A] with a second x.
    Seed("settings_text", "odd_lines.txt",
         FromText("Key=before any section\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=a=b\r\nbroken line\r\n=novalue\r\nnokey=\r\n[A]\r\nx=2\r\n"));
}

}  // namespace

// Takes exactly one argument, the corpus folder, and returns 2 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus CORPUS_FOLDER\n");
        return 2;
    }
    g_corpus = argv[1];
    // The legacy engine is set up before LegacySeeds runs its jobs.
    SLTDLibV1::EngineInitialize();
    const fs::path work = fs::path(Fuzz::ScratchRoot()) / "work";
    const fs::path src = work / "src";
    // Sources are written before the seed functions run, since CurrentSeeds and LegacySeeds build
    // their containers from src.
    MakeSources(src);
    CurrentSeeds(work, src);
    LegacySeeds(work, src);
    CommandSeeds();
    SettingsSeeds(work);
    std::printf("seeds written to %s\n", g_corpus.string().c_str());
    return 0;
}
