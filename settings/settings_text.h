#pragma once
// The settings file's text in memory: ordered sections, each an ordered list of key=value
// pairs (ANSI text). Serialized as "[name]\r\n", "key=value\r\n" per key, then "\r\n".
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSettingsText {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    // Creates the section at the end when missing; replaces an existing key's value in place
    // or appends a new key at the end of its section. An empty value removes the key (the
    // section stays).
    void Set(std::string_view section, std::string_view key, std::string_view value);
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    std::string Serialize() const;

    // Reads text split into "\r\n" lines. Empty lines are skipped; "[name]" starts a section;
    // any other line holds a key before its first "=" and the value after it, both
    // non-empty (so a value may itself contain "="); other lines are ignored. Keys before the
    // first section line belong to the section with the empty name.
    static CSettingsText Parse(std::string_view text);

    const std::vector<Section>& Sections() const { return m_sections; }

private:
    Section* Find(std::string_view section);
    const Section* Find(std::string_view section) const;

    std::vector<Section> m_sections;
};
