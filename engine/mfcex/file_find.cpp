/*
 * Keeps a lookahead of one item over the backend search. FindFile fetches the first item into
 * m_next, and each FindNextFile moves it to m_current and fetches the next. The call that yields
 * the last item therefore returns false, and the search is released.
 */
#include "engine/mfcex/file_find.h"

#include "platform/os_error.h"
#include "platform/path_separator.h"

namespace SLTDLibV2::MFCEx {

bool CFileFindW::FindFile(const char16_t* pattern) {
    Close();
    const uint32_t error = StartSearch(pattern ? pattern : u"*.*", m_search, m_next, m_strRoot);
    if (error != 0) {
        Finish(error);
        return false;
    }
    m_hasNext = true;
    return true;
}

bool CFileFindW::FindNextFile() {
    if (!m_hasNext) {
        Platform::SetLastOsError(m_endError != 0 ? m_endError : Platform::WinError::kNoMoreFiles);
        return false;
    }
    m_current = std::move(m_next);
    m_next = Item{};
    const uint32_t error = NextItem(*m_search, m_next);
    if (error != 0) {
        m_hasNext = false;
        Finish(error);
        return false;
    }
    return true;
}

void CFileFindW::Close() {
    m_search.reset();
    m_current = Item{};
    m_next = Item{};
    m_hasNext = false;
    m_endError = 0;
    m_strRoot.clear();
}

std::u16string CFileFindW::GetFilePath() const {
    std::u16string path = m_strRoot;
    if (path.empty() || !Platform::IsPathSeparator(path.back())) path += Platform::kPathSeparator;
    return path + m_current.name;
}

void CFileFindW::Finish(uint32_t error) {
    m_search.reset();
    m_endError = error;
    Platform::SetLastOsError(error);
}

}  // namespace SLTDLibV2::MFCEx
