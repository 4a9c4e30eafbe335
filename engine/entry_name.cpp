/*
 * Checks a stored name against one system's file-name rules and reports the first fault found. The
 * order is: empty or dot names, forbidden characters, surrogate pairing, and then, under the
 * Windows rules only, a trailing dot or blank and device names.
 */
#include "engine/entry_name.h"

#include <array>

#include "engine/job_option_matching.h"

namespace SLTDLibV2 {

namespace {

bool IsForbiddenCharacter(char16_t c, NameRules rules) {
    // The zero character and '/' are forbidden under both rules; the POSIX rules forbid nothing
    // else.
    if (c == u'\0' || c == u'/') return true;
    if (rules == NameRules::kPosix) return false;
    if (c < 0x20) return true;
    constexpr std::u16string_view kReserved = u"<>:\"\\|?*";
    return kReserved.find(c) != std::u16string_view::npos;
}

bool HasUnpairedSurrogate(std::u16string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate must be followed by a low one, and the pair is skipped as one unit.
            // A high surrogate at the end, or a low one standing alone, is unpaired.
            if (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// Windows resolves a device name in the part before the first dot, blanks before that dot ignored.
bool IsDeviceName(std::u16string_view name) {
    // With no dot, find gives npos and substr keeps the whole name. Example: "con .txt" becomes
    // "con " and then "con", which is a device name.
    std::u16string_view base = name.substr(0, name.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.remove_suffix(1);

    constexpr std::array<std::u16string_view, 6> kDevices = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    for (std::u16string_view device : kDevices) {
        if (EqualsIgnoreCase(base, device)) return true;
    }
    // COM and LPT count only with exactly one trailing digit, so "COM10" (base length 5) passes.
    if (base.size() == 4 && (EqualsIgnoreCase(base.substr(0, 3), u"COM") || EqualsIgnoreCase(base.substr(0, 3), u"LPT"))) {
        const char16_t digit = base[3];
        return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
    }
    return false;
}

}  // namespace

NameProblem FindNameProblem(std::u16string_view name, NameRules rules) {
    if (name.empty() || name == u"." || name == u"..") return {NameFault::kEmptyOrDots};
    for (char16_t c : name) {
        if (IsForbiddenCharacter(c, rules)) return {NameFault::kCharacter, c};
    }
    if (HasUnpairedSurrogate(name)) return {NameFault::kUnpairedSurrogate};
    if (rules == NameRules::kPosix) return {};
    // This check runs only under the Windows rules, because the POSIX case has already returned.
    if (name.back() == u'.' || name.back() == u' ') return {NameFault::kTrailingDotOrBlank};
    if (IsDeviceName(name)) return {NameFault::kDeviceName};
    return {};
}

bool IsRestorableEntryName(std::u16string_view name, NameRules rules) {
    return FindNameProblem(name, rules).fault == NameFault::kNone;
}

}  // namespace SLTDLibV2
