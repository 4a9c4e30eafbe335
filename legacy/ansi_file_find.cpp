/*
 * Holds the process-wide finder choice and the wide backend, which lists through the wide file
 * layer and converts each name to 8 bits with FromWide. CAnsiFileFind picks its backend once, at
 * construction. Changing the selected kind therefore affects only finders made afterwards.
 */
#include "legacy/ansi_file_find.h"

#include <atomic>

#include "engine/mfcex/file_find.h"
#include "legacy/ansi_code_page.h"
#include "legacy/ansi_file.h"

namespace SLTDLibV1 {
namespace {

std::atomic<FinderKind> g_finderKind{FinderKind::Wide};

class WideFindBackend final : public AnsiFindBackend {
public:
    bool FindFile(const std::string& pattern) override {
        m_name.clear();
        return m_find.FindFile(WidePath(pattern));
    }
    bool FindNextFile() override {
        const bool more = m_find.FindNextFile();
        // The name is converted after advancing, so it belongs to the item that FindNextFile has
        // just made current. Between FindFile and the first FindNextFile it is empty.
        m_name = AnsiCodePage::FromWide(m_find.GetFileName());
        return more;
    }
    uint32_t GetEndError() const override { return m_find.GetEndError(); }
    const std::string& GetFileName() const override { return m_name; }
    const SLTDLibV2::AttributeData& GetAttributeData() const override { return m_find.GetAttributeData(); }
    SLTDLibV2::MFCEx::ItemKind GetKind() const override { return m_find.GetKind(); }
    SLTDLibV2::MFCEx::ItemIdentity GetIdentity() const override { return m_find.GetIdentity(); }

private:
    SLTDLibV2::MFCEx::CFileFindW m_find;
    std::string m_name;
};

}  // namespace

void SelectFinderKind(FinderKind kind) { g_finderKind.store(kind); }
FinderKind SelectedFinderKind() { return g_finderKind.load(); }

std::unique_ptr<AnsiFindBackend> MakeWideFindBackend() { return std::make_unique<WideFindBackend>(); }

CAnsiFileFind::CAnsiFileFind(FinderKind kind) {
    if (kind == FinderKind::Narrow) m_backend = MakeNarrowFindBackend();
    // A Narrow request on a system without an 8-bit listing gets null from MakeNarrowFindBackend
    // and falls back here to the wide finder.
    if (!m_backend) m_backend = MakeWideFindBackend();
}

}  // namespace SLTDLibV1
