/*
 * Writes one fuzzed container into the scratch folder and runs every reader of the current or
 * legacy engine over it. The queries run first, then the container reader, which records each
 * entry's path, kind and size. Next come the listing and test functions, and last a command-line
 * decryption job into a freshly emptied output folder. The results are cross-checked: when the job
 * succeeds, the reader must have succeeded too, and every recorded entry must exist under the
 * output folder. After any job, nothing may appear in the scratch folder except the container file
 * and the output folder.
 */
#include "fuzz/container_exercise.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "cipher/endecrypt_error.h"
#include "engine/container_header.h"
#include "engine/container_listing.h"
#include "engine/container_queries.h"
#include "engine/container_reader.h"
#include "engine/engine_api.h"
#include "engine/entry_name.h"
#include "engine/mfcex/file_exception.h"
#include "engine/oz_file_error.h"
#include "legacy/ansi_code_page.h"
#include "legacy/legacy_container_reader.h"
#include "legacy/legacy_engine_api.h"
#include "legacy/legacy_errors.h"
#include "platform/utf.h"
#include "platform/code_page.h"

namespace Fuzz {

namespace fs = std::filesystem;

namespace {

// Both names sit directly under ScratchRoot(); CheckNothingOutside treats these two as the only
// items allowed there.
constexpr char kContainerName[] = "box.lock";
constexpr char kOutputName[] = "out";

// Counts what a reader hands out and holds it to the entry's size.
class CountingSink : public SLTDLibV2::ContentSink {
public:
    // Folders are given a limit of 0, so any byte handed out for a folder fails the check at once.
    explicit CountingSink(uint64_t limit) : m_limit(limit) {}
    void Write(const uint8_t*, size_t size) override {
        m_count += size;
        Check(m_count <= m_limit, "a reader gave out more bytes than the entry holds");
    }
    uint64_t Count() const { return m_count; }

private:
    uint64_t m_limit;
    uint64_t m_count = 0;
};

class LegacyCountingSink final : public SLTDLibV1::CLegacyContainerReader::ContentSink {
public:
    explicit LegacyCountingSink(uint64_t limit) : m_limit(limit) {}
    void Write(const uint8_t*, size_t size) override {
        m_count += size;
        Check(m_count <= m_limit, "the legacy reader gave out more bytes than the entry holds");
    }
    uint64_t Count() const { return m_count; }

private:
    uint64_t m_limit;
    uint64_t m_count = 0;
};

// A relative path made of names this system can hold only: it cannot leave the output folder.
void CheckRelativePath(const std::u16string& path) {
    // Splits on '/' and checks every name between separators, so "a//b" or a trailing '/' yields
    // an empty name that must also pass. For "a/b", end is 1 and "a" is checked; then start is 2,
    // find returns npos, substr takes the rest, "b" is checked, and the loop returns.
    Check(!path.empty(), "an empty relative path");
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(u'/', start);
        const std::u16string_view name = std::u16string_view(path).substr(start, end - start);
        Check(SLTDLibV2::IsRestorableEntryName(name, SLTDLibV2::kLocalNameRules), "a restored path holds an unrestorable name",
              Platform::ToUtf8(path));
        if (end == std::u16string::npos) return;
        start = end + 1;
    }
}

// One entry as the reader reported it, kept so the job's output can be checked against it.
struct Restored {
    std::u16string path;  // relative, '/' separators
    bool folder;
    uint64_t size;
};

// After a successful job every entry is where it belongs; a file whose path no other entry
// shares holds exactly its size.
void CheckRestored(const std::vector<Restored>& entries) {
    // Counts how many entries share each path; a shared path only has to exist, since the checks
    // do not decide which entry's content lands there.
    std::map<std::u16string, int> uses;
    for (const Restored& e : entries) ++uses[e.path];
    const fs::path out = ScratchPath(kOutputName);
    for (const Restored& e : entries) {
        CheckRelativePath(e.path);
        const std::string text = Platform::ToUtf8(e.path);
        const fs::path at = out / text;
        std::error_code error;
        // symlink_status does not follow links, so a link restored in an entry's place is seen as
        // a link and fails the folder and file kind checks.
        const fs::file_status status = fs::symlink_status(at, error);
        Check(!error && fs::exists(status), "a job succeeded without restoring an entry", text);
        if (uses[e.path] != 1) continue;
        if (e.folder) {
            Check(fs::is_directory(status), "a folder entry was restored as something else", text);
        } else {
            Check(fs::is_regular_file(status), "a file entry was restored as something else", text);
            Check(fs::file_size(at) == e.size, "a restored file does not have its entry's size", text);
        }
    }
}

std::u16string Quoted(const std::string& text) { return u"\"" + Platform::ToUtf16(text) + u"\""; }

}  // namespace

void ExerciseCurrentContainer(const Bytes& container) {
    using namespace SLTDLibV2;
    const std::string box = ScratchPath(kContainerName);
    const std::string out = ScratchPath(kOutputName);
    // Clears output left by the previous input, so leftovers cannot make this input's job look
    // successful.
    RemoveTree(out);
    WriteFile(box, container.data(), container.size());
    const std::u16string path = Platform::ToUtf16(box);

    // The queries never throw, whatever the file holds.
    ProbeContainer(path.c_str());
    if (ContainerHandle handle = OpenContainer(path.c_str())) {
        CheckContainerCipher(handle);
        CheckPassword(handle, kPassword);
        CheckPassword(handle, u"");
        CloseContainer(handle);
    }
    // A null buffer with size 0 asks only for the needed size; the second call must report the
    // same figure.
    const uint32_t needed = GetContainerComment(path.c_str(), nullptr, 0);
    char16_t small[3] = {1, 1, 1};
    // sizeof small is 6 bytes (three char16_t). Whenever there is a comment, the third slot must
    // have been overwritten with a terminator even if the text was cut short.
    Check(GetContainerComment(path.c_str(), small, sizeof small) == needed, "the comment's size changed between two calls");
    if (needed != 0) Check(small[2] == 0, "a comment handed out without its terminator");
    HasPasswordChunk(path.c_str());
    ContainerDescription description;
    DescribeContainer(path.c_str(), description);

    // The reader itself.
    bool readerSucceeded = false;
    std::vector<Restored> entries;
    // Entries are recorded before their contents are read, so a damaged entry still counts in
    // CheckRestored.
    try {
        CContainerReader reader(path);
        reader.Unlock(kPassword, false);
        reader.ReadIndex();
        for (size_t i = 0; i < reader.Entries().size(); ++i) {
            const ContainerEntry& entry = reader.Entries()[i];
            entries.push_back({reader.RelativePath(i), entry.isFolder, entry.record.size});
            // Parents must come before their contents, so a folder can be created before anything
            // inside it.
            if (entry.parentIndex) Check(*entry.parentIndex < i, "a parent listed after its contents");
            CountingSink sink(entry.isFolder ? 0 : entry.record.size);
            try {
                // A per-entry error is caught inside the loop, so it does not clear
                // readerSucceeded; only an error from Unlock, ReadIndex or RelativePath does.
                reader.ReadContents(entry, sink);
                if (!entry.isFolder) Check(sink.Count() == entry.record.size, "an entry read whole came out short");
            } catch (UOZFile::_tagEroor) {
                // A damaged entry; the others are still read.
            }
        }
        readerSucceeded = true;
    } catch (UOZFile::_tagEroor) {
    } catch (SLTDLibV2::_tagENDECRYPTERROR) {
    } catch (const MFCEx::CFileExceptionW&) {
    }

    std::vector<ListedEntry> listed;
    const int listResult = ListContainer(path.c_str(), kPassword, false, listed);
    // A nonzero result means failure, and failure must hand out no entries.
    Check(listResult == 0 || listed.empty(), "a failed listing handed out entries");
    std::vector<EntryTestFailure> failures;
    const int testResult = TestContainer(path.c_str(), kPassword, false, failures);
    // A test that reports success must report no failed entries, and must imply the listing
    // succeeded as well.
    Check(testResult != 0 || failures.empty(), "a test succeeded with damaged entries");
    if (testResult == 0) Check(listResult == 0, "a container tested whole but could not be listed");

    // Extracts with the seeds' password into the output folder; the other switches are passed as
    // they stand.
    const std::u16string command = u"e -p\"fuzz\" -edir" + Quoted(out) + u" -ao1 -edo0 " + Quoted(box);
    const int jobResult = RunJob(command.c_str());
    // Runs whatever the job's result is, since a failed job may still have written files before
    // failing.
    CheckNothingOutside(kContainerName, kOutputName);
    if (jobResult == 0) {
        // The job leaves the header to the queries asked before it; the test judges it.
        if (ClassifyHeader(container.data(), container.size()) == HeaderKind::Current) {
            Check(testResult == 0, "a job succeeded on a container whose test failed");
        }
        Check(readerSucceeded, "a job succeeded on a container the reader refused");
        CheckRestored(entries);
    }
    // Leaves the scratch folder holding only the container before the next input.
    RemoveTree(out);
}

void ExerciseLegacyContainer(const Bytes& container) {
    using namespace SLTDLibV1;
    // The initializer runs EngineInitialize once, on the first legacy input of the process.
    static const bool initialized = (EngineInitialize(), true);
    (void)initialized;
    const std::string box = ScratchPath(kContainerName);
    const std::string out = ScratchPath(kOutputName);
    RemoveTree(out);
    WriteFile(box, container.data(), container.size());

    ProbeContainer(box.c_str());
    if (LegacyContainerHandle handle = OpenContainer(box.c_str())) {
        CheckContainerCipher(handle);
        const uint32_t needed = GetContainerComment(handle, nullptr, 0);
        char small[3] = {1, 1, 1};
        Check(GetContainerComment(handle, small, sizeof small) == needed, "the legacy comment's size changed");
        if (needed != 0) Check(small[2] == 0, "a legacy comment handed out without its terminator");
        CheckPassword(handle, kLegacyPassword);
        CheckPassword(handle, "");
        CloseContainer(handle);
    }

    std::vector<Restored> entries;
    bool readerSucceeded = false;
    bool allText = true;  // every path is text of the code page
    try {
        CLegacyContainerReader reader(box);
        reader.Unlock(kLegacyPassword);
        reader.ReadIndex();
        for (const LegacyEntry& entry : reader.Entries()) {
            // A path that is not valid text in the ANSI code page clears allText and is left out
            // of entries, since CheckRestored works on UTF-16 paths.
            const std::optional<std::u16string> wide = Platform::CodePageToUtf16(Platform::CodePage::kAnsi, entry.relativePath);
            allText = allText && wide.has_value();
            LegacyCountingSink sink(entry.record.FileSize());
            // Unlike the current reader, errors here are not caught per entry, so one damaged
            // entry ends the whole read with readerSucceeded still false.
            reader.ReadContents(entry, sink);
            Check(sink.Count() == entry.record.FileSize(), "a legacy entry read whole came out short");
            if (wide) entries.push_back({*wide, entry.record.isFolder, entry.record.FileSize()});
        }
        readerSucceeded = true;
    } catch (UOZFile::_tagEroor) {
    } catch (SLTDLibV2::CEngineRefusal) {
    } catch (const CAnsiFileException&) {
    } catch (SLTDLibV1::_tagENDECRYPTERROR) {
    } catch (UUnicodeUtility::_ThrowCode) {
    }

    // The legacy job takes an 8-bit command, so the quotes are added directly rather than through
    // Quoted.
    const std::string command = "E -p\"fuzz\" -edir\"" + out + "\" -ao1 -edo0 \"" + box + "\"";
    const int jobResult = RunJob(command.c_str());
    CheckNothingOutside(kContainerName, kOutputName);
    if (jobResult == 0) {
        Check(readerSucceeded, "a legacy job succeeded on a container the reader refused");
        // A job must not succeed when some path cannot be turned into text, because that entry is
        // missing from the restored check.
        Check(allText, "a legacy job succeeded with a path that is no text of the code page");
        CheckRestored(entries);
    }
    RemoveTree(out);
}

}  // namespace Fuzz
