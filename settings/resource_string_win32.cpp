#include <windows.h>

#include <vector>

#include "settings/resource_string.h"

namespace {
// LoadString cuts a text to the buffer and says nothing, so a text that comes near the end of
// the buffer may have been cut (one character short of it, or two when the cut fell inside a
// double-byte character or a surrogate pair): load again into a buffer twice as large.
template <class Char, class Loader>
std::basic_string<Char> LoadGrowing(unsigned id, Loader load) {
    std::vector<Char> buffer(128);
    for (;;) {
        int length = load(GetModuleHandleW(nullptr), id, buffer.data(), static_cast<int>(buffer.size()));
        if (length <= 0) return {};
        if (static_cast<size_t>(length) + 2 < buffer.size()) return std::basic_string<Char>(buffer.data(), length);
        buffer.assign(buffer.size() * 2, Char{});
    }
}
}  // namespace

std::u16string LoadResourceStringW(unsigned id) {
    std::wstring text = LoadGrowing<wchar_t>(id, LoadStringW);
    return std::u16string(text.begin(), text.end());
}

std::string LoadResourceStringA(unsigned id) { return LoadGrowing<char>(id, LoadStringA); }
