/*
 * Maps done of total to a bar position between 0 and 100.
 */
#include "app/progress_bar_rule.h"

int BarPosition(int64_t total, int64_t done) {
    if (total == 0) return 100;
    if (total < 100) {
        // Example: total 50, done 25 become 5000 and 2500; unit is 50, so the position is 50.
        total *= 100;
        done *= 100;
    }
    const int64_t unit = total / 100;
    if (unit == 0) return 0;
    return static_cast<int>(done / unit);
}
