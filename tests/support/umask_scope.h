#pragma once
// POSIX tests only: the process's umask set for the lifetime of an object, then put back.
#include <sys/stat.h>

namespace TestSupport {

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_previous(umask(mask)) {}
    ~UmaskScope() { umask(m_previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_previous;
};

}  // namespace TestSupport
