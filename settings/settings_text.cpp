/*
 * Keeps the settings text as a vector of sections in insertion order, each section holding its
 * entries in order. Set is the one writer: Parse also goes through it, so a parsed file follows
 * the same replace-in-place and remove-on-empty rules as later edits. Get and Find match section
 * and key names exactly, with letter case significant. Serialize writes every section back,
 * including sections that have no entries, and ends each one with a blank line.
 */
#include "settings/settings_text.h"

#include <algorithm>

CSettingsText::Section* CSettingsText::Find(std::string_view section) {
    auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return s.name == section; });
    return it == m_sections.end() ? nullptr : &*it;
}

const CSettingsText::Section* CSettingsText::Find(std::string_view section) const {
    // The const overload shares the search with the non-const one and only returns a pointer to
    // const.
    return const_cast<CSettingsText*>(this)->Find(section);
}

void CSettingsText::Set(std::string_view section, std::string_view key, std::string_view value) {
    Section* target = Find(section);
    // The section is created even when the value is empty. A removal on a missing section
    // therefore leaves an empty section, which Serialize writes as "[name]\r\n\r\n".
    if (!target) target = &m_sections.emplace_back(Section{std::string(section), {}});
    auto& entries = target->entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
    // An empty value erases the first entry with that key and does nothing when there is none.
    if (value.empty()) {
        if (it != entries.end()) entries.erase(it);
    } else if (it != entries.end()) {
        it->second = value;
    } else {
        entries.emplace_back(std::string(key), std::string(value));
    }
}

std::optional<std::string> CSettingsText::Get(std::string_view section, std::string_view key) const {
    const Section* target = Find(section);
    if (!target) return std::nullopt;
    for (const auto& [name, value] : target->entries)
        if (name == key) return value;
    return std::nullopt;
}

std::string CSettingsText::Serialize() const {
    std::string text;
    for (const Section& section : m_sections) {
        text += "[" + section.name + "]\r\n";
        // Example: a RELATION section holding only DoubleClickDec=0 becomes
        // "[RELATION]\r\nDoubleClickDec=0\r\n\r\n".
        for (const auto& [key, value] : section.entries) text += key + "=" + value + "\r\n";
        text += "\r\n";
    }
    return text;
}

CSettingsText CSettingsText::Parse(std::string_view text) {
    CSettingsText result;
    std::string current;
    while (!text.empty()) {
        // When no "\r\n" remains, substr takes the rest as the last line and the text is emptied,
        // which ends the loop.
        const size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        text = end == text.npos ? std::string_view() : text.substr(end + 2);
        if (line.empty()) continue;
        // A lone "[" is not a section line, because its last character is not "]"; "[]" starts the
        // section with the empty name.
        if (line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        // Split at the first "=": a value may hold "=" (a password such as "a=b"), a key never.
        const size_t equals = line.find('=');
        // A line "key=" is skipped rather than passed to Set, so it cannot erase a value set by an
        // earlier line of the same key.
        if (equals == line.npos || equals == 0 || equals + 1 == line.size()) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // A repeated key keeps its first position and takes the later value: "a=1" followed by
        // "a=2" leaves a=2 where a=1 was.
        result.Set(current, key, value);
    }
    return result;
}
