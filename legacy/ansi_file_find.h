#pragma once
// Folder enumeration on 8-bit names, in the manner of the wide finder:
//
//   CAnsiFileFind find;
//   bool more = find.FindFile(folder + "\\*");
//   while (more) {
//       more = find.FindNextFile();  // makes the next item current; false for the last one
//       if (find.IsDots()) continue;
//       ... find.GetFileName() ...
//   }
//   if (find.GetEndError() != kNoMoreFiles) ... the listing failed ...
//
// Two implementations exist. The wide one lists through the wide file layer and converts
// each name to the ANSI code page, a character without a form there becoming "?"; the
// narrow one uses the system's 8-bit listing calls. EngineInitialize picks one for the
// running system.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/mfcex/item_kind.h"
#include "platform/attribute_data.h"

namespace SLTDLibV1 {

enum class FinderKind { Wide, Narrow };

// The wide finder on the NT family of Windows and on POSIX (whose file names reach the
// engine only through the wide layer); the narrow one on other Windows systems.
FinderKind SystemFinderKind();

// The kind new finders use, process-wide; the wide one until EngineInitialize chooses.
void SelectFinderKind(FinderKind kind);
FinderKind SelectedFinderKind();

// One implementation's search; the protocol of CAnsiFileFind.
class AnsiFindBackend {
public:
    virtual ~AnsiFindBackend() = default;
    virtual bool FindFile(const std::string& pattern) = 0;
    virtual bool FindNextFile() = 0;
    virtual uint32_t GetEndError() const = 0;
    virtual const std::string& GetFileName() const = 0;
    virtual const SLTDLibV2::AttributeData& GetAttributeData() const = 0;
    // What the item is and which object, where the listing tells more than its attributes.
    virtual SLTDLibV2::MFCEx::ItemKind GetKind() const { return SLTDLibV2::MFCEx::KindFromAttributes(GetAttributeData()); }
    virtual SLTDLibV2::MFCEx::ItemIdentity GetIdentity() const { return {}; }
};

std::unique_ptr<AnsiFindBackend> MakeWideFindBackend();
// The system's 8-bit listing; null where the system has none of its own (POSIX).
std::unique_ptr<AnsiFindBackend> MakeNarrowFindBackend();

class CAnsiFileFind {
public:
    // A kind the system cannot provide falls back to the wide finder.
    explicit CAnsiFileFind(FinderKind kind = SelectedFinderKind());

    // Starts a search; true when at least one item matches. A pattern that is no text of
    // the code page raises UUnicodeUtility::UnrepresentableCharacter.
    bool FindFile(const std::string& pattern) { return m_backend->FindFile(pattern); }
    // Makes the next item current; false when the item made current is the last one.
    bool FindNextFile() { return m_backend->FindNextFile(); }
    // Why the listing ended (Windows error; kNoMoreFiles when it simply ended).
    uint32_t GetEndError() const { return m_backend->GetEndError(); }

    const std::string& GetFileName() const { return m_backend->GetFileName(); }
    const SLTDLibV2::AttributeData& GetAttributeData() const { return m_backend->GetAttributeData(); }
    // A symbolic link counts as what it leads to (kDanglingLink when that cannot be reached).
    SLTDLibV2::MFCEx::ItemKind GetKind() const { return m_backend->GetKind(); }
    SLTDLibV2::MFCEx::ItemIdentity GetIdentity() const { return m_backend->GetIdentity(); }
    bool IsDots() const { return GetFileName() == "." || GetFileName() == ".."; }

private:
    std::unique_ptr<AnsiFindBackend> m_backend;
};

}  // namespace SLTDLibV1
