/*
 * Maps counter-made tokens to opened containers, each tagged with the engine that opened it, in
 * one table shared by the whole process and guarded by one mutex. Add mints the next token and
 * stores the entry. Find looks a token up and refuses it unless the tag matches, and Take does the
 * same and also removes it.
 */
#include "engine/container_handles.h"

#include <utility>

namespace SLTDLibV2 {

namespace {
// Tokens step by this much from an odd start, so they are never null and never look like
// an aligned address of ours.
constexpr uintptr_t kFirstToken = 0x5831;
constexpr uintptr_t kTokenStep = 0x10;
}  // namespace

CContainerHandles& CContainerHandles::Process() {
    // A function-local static: built on first use, then shared by every caller in the process.
    static CContainerHandles handles;
    return handles;
}

void* CContainerHandles::Add(uint32_t engineTag, std::shared_ptr<void> opened) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first call gives kFirstToken, and each later call adds kTokenStep, so the second token
    // is kFirstToken + 0x10.
    m_lastToken = m_lastToken == 0 ? kFirstToken : m_lastToken + kTokenStep;
    m_open.emplace(m_lastToken, Entry{engineTag, std::move(opened)});
    return reinterpret_cast<void*>(m_lastToken);
}

std::shared_ptr<void> CContainerHandles::Find(const void* handle, uint32_t engineTag) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_open.find(reinterpret_cast<uintptr_t>(handle));
    // A token carrying the other engine's tag gets the same null as an unknown token, so the
    // caller cannot tell the two cases apart.
    if (found == m_open.end() || found->second.engineTag != engineTag) return nullptr;
    return found->second.opened;
}

std::shared_ptr<void> CContainerHandles::Take(const void* handle, uint32_t engineTag) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_open.find(reinterpret_cast<uintptr_t>(handle));
    if (found == m_open.end() || found->second.engineTag != engineTag) return nullptr;
    // The reference is moved out before erase, so the caller keeps the container alive after its
    // entry is gone.
    std::shared_ptr<void> opened = std::move(found->second.opened);
    m_open.erase(found);
    return opened;
}

}  // namespace SLTDLibV2
