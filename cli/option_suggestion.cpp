/*
 * Finds a known long option to suggest for a mistyped one, using an edit distance in which
 * swapping two neighbouring characters costs one edit, with a prefix match as the fallback.
 */
#include "cli/option_suggestion.h"

#include <algorithm>
#include <vector>

namespace Cli {

size_t EditDistance(std::u16string_view a, std::u16string_view b) {
    // Three rows of the classic table: the row two back is needed for swapped neighbours.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
            // A swap of neighbours, e.g. "ab" against "ba", costs one edit from the row two back
            // instead of two substitutions.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::optional<std::u16string_view> NearestLongOption(std::u16string_view written, std::span<const OptionDefinition> definitions) {
    constexpr size_t kMostEdits = 2;
    constexpr size_t kShortestPrefix = 3;
    if (written.empty()) return std::nullopt;
    std::optional<std::u16string_view> nearest;
    // The bound is exclusive: for a 6-character name (6-1)/2 = 2 allows two edits, for 4
    // characters one edit, and for 1 or 2 characters only an exact match.
    size_t nearestDistance = std::min(kMostEdits, (written.size() - 1) / 2) + 1;
    for (const auto& definition : definitions) {
        if (definition.longName.empty()) continue;
        const size_t distance = EditDistance(written, definition.longName);
        if (distance < nearestDistance) {
            nearest = definition.longName;
            nearestDistance = distance;
        }
    }
    // The prefix fallback runs only when no option was close enough; among options the written
    // text begins, the shortest wins, the earlier one on a tie.
    if (nearest || written.size() < kShortestPrefix) return nearest;
    for (const auto& definition : definitions) {
        if (!definition.longName.starts_with(written)) continue;
        if (!nearest || definition.longName.size() < nearest->size()) nearest = definition.longName;
    }
    return nearest;
}

}  // namespace Cli
