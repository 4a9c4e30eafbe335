#pragma once
// One progress line on standard error: percentage, bar, bytes done of total, rate, time left
// and the current item. Redrawn at most ten times a second; silent when disabled.
#include <cstdint>
#include <string>
#include <string_view>

namespace Cli {

class ProgressDisplay {
public:
    explicit ProgressDisplay(bool enabled) : m_enabled(enabled) {}

    void Begin(uint64_t totalBytes);
    void Item(std::u16string_view name);
    // Draws when the last drawing is old enough, or always when forced.
    void Update(uint64_t bytesDone, bool force = false);
    // Removes the line (before a question or a message) and leaves the cursor at its start.
    void Clear();
    // Draws the final state and ends the line.
    void Finish();

private:
    void Draw();

    bool m_enabled;
    bool m_begun = false;
    bool m_lineShown = false;
    uint64_t m_total = 0;
    uint64_t m_done = 0;
    uint32_t m_startTick = 0;
    uint32_t m_lastDrawTick = 0;
    std::string m_item;
};

}  // namespace Cli
