#pragma once
// The position 0..100 a progress bar shows for `done` of `total`. A zero total is complete
// (100); totals below 100 (and negative ones) are scaled by 100 first so that small jobs
// still move the bar; otherwise the position is done / (total / 100).
#include <cstdint>

int BarPosition(int64_t total, int64_t done);
