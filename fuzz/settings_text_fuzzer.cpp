// The settings text parser on any bytes: what it reads serializes to a text that reads back
// to the same sections, keys and values, and no key or value can break a line.
#include <string>

#include "fuzz/fuzz_support.h"
#include "settings/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CSettingsText parsed = CSettingsText::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& section : parsed.Sections()) {
        Fuzz::Check(section.name.find("\r\n") == std::string::npos, "a section name holding a line break");
        for (const auto& [key, value] : section.entries) {
            Fuzz::Check(!key.empty() && !value.empty(), "an empty key or value");
            Fuzz::Check(key.find('=') == std::string::npos, "a key holding '='");
            Fuzz::Check(key.find("\r\n") == std::string::npos && value.find("\r\n") == std::string::npos,
                        "a key or value holding a line break");
        }
    }
    const std::string text = parsed.Serialize();
    const CSettingsText again = CSettingsText::Parse(text);
    Fuzz::Check(again.Serialize() == text, "a serialized settings text does not read back to itself");
    for (const auto& section : parsed.Sections()) {
        for (const auto& [key, value] : section.entries) {
            Fuzz::Check(again.Get(section.name, key) == value, "a value lost in a round trip", key);
        }
    }
    return 0;
}
