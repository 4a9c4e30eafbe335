/*
 * Picks the final mode from the mode so far and the kinds of paths seen.
 */
#include "app/run_mode.h"

int32_t DecideRunMode(int32_t mode, bool anyPath, bool hasContainer, bool hasPlain) {
    if (mode != RunMode::kSettings || !anyPath) return mode;
    // Plain items take precedence: a mix of plain items and containers gives 1.
    if (hasPlain) return RunMode::kEncrypt;
    if (hasContainer) return RunMode::kDecrypt;
    return mode;
}
