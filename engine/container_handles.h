#pragma once
// The container handles both engines hand out. A handle is a token, not the address of the
// opened container: it is looked up in one process-wide table together with the tag of the
// engine that opened it, so a handle of the other engine, a closed one or any other value
// is recognised and refused without reading memory it points to. Tokens are never reused,
// so a closed handle stays unknown even after other containers are opened.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace SLTDLibV2 {

class CContainerHandles {
public:
    static CContainerHandles& Process();

    // Keeps the opened container under a new token and returns the token.
    void* Add(uint32_t engineTag, std::shared_ptr<void> opened);
    // The container the handle stands for when the engine with this tag opened it; null
    // otherwise. The container stays alive while the caller holds it, even if another
    // thread closes the handle meanwhile.
    std::shared_ptr<void> Find(const void* handle, uint32_t engineTag);
    // Like Find, and the handle is closed: later lookups refuse it.
    std::shared_ptr<void> Take(const void* handle, uint32_t engineTag);

private:
    struct Entry {
        uint32_t engineTag;
        std::shared_ptr<void> opened;
    };

    std::mutex m_mutex;
    std::unordered_map<uintptr_t, Entry> m_open;
    uintptr_t m_lastToken = 0;
};

}  // namespace SLTDLibV2
