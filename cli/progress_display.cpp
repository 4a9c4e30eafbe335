/*
 * Keeps one status line on standard error: Begin starts it, Item and Update refresh it, Finish
 * closes it with a newline, and Clear blanks it so other output can use the row. Update limits
 * drawing to one redraw per kRedrawMs unless forced. Draw builds the whole line and pads it to the
 * terminal width, so after the carriage return a shorter line fully covers a longer one. m_begun
 * gates every drawing, and m_lineShown tells Clear whether there is anything to erase.
 */
#include "cli/progress_display.h"

#include <algorithm>
#include <cstdio>

#include "cli/console.h"
#include "cli/text_format.h"
#include "platform/tick_count.h"

namespace Cli {
namespace {
constexpr uint32_t kRedrawMs = 100;
constexpr size_t kBarWidth = 20;

// Keeps the last `columns` characters of a UTF-8 text (counting code points), with "..." in front.
std::string TailColumns(const std::string& text, size_t columns) {
    size_t points = 0;
    // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx); "é" is two bytes but
    // counts once.
    for (unsigned char c : text) points += (c & 0xC0) != 0x80 ? 1 : 0;
    if (points <= columns) return text;
    if (columns <= 3) return std::string(columns, '.');
    // The number of code points to drop so that the kept tail plus "..." fits: 30 points in 10
    // columns skips 23 and keeps 7.
    size_t skip = points - (columns - 3);
    size_t pos = 0;
    while (pos < text.size() && skip > 0) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
        --skip;
    }
    return "..." + text.substr(pos);
}
}  // namespace

void ProgressDisplay::Begin(uint64_t totalBytes) {
    m_total = totalBytes;
    m_done = 0;
    m_begun = true;
    m_startTick = Platform::TickCount();
    m_lastDrawTick = m_startTick;
    Update(0, true);
}

void ProgressDisplay::Item(std::u16string_view name) {
    m_item = PrintableText(name);
    Update(m_done);
}

void ProgressDisplay::Update(uint64_t bytesDone, bool force) {
    m_done = bytesDone;
    if (!m_enabled || !m_begun) return;
    uint32_t now = Platform::TickCount();
    // The unsigned subtraction still gives the right interval when the tick counter wraps around.
    if (!force && now - m_lastDrawTick < kRedrawMs) return;
    m_lastDrawTick = now;
    Draw();
}

void ProgressDisplay::Draw() {
    // A zero total counts as complete; otherwise 250 of 1000 bytes gives 25, capped at 100.
    uint64_t percent = m_total == 0 ? 100 : std::min<uint64_t>(100, m_done * 100 / m_total);
    // When m_done * 100 could overflow, the total is divided by 100 first instead.
    if (m_total > 0 && m_total > UINT64_MAX / 100) percent = std::min<uint64_t>(100, m_done / (m_total / 100));
    // 25 percent of the 20-cell bar fills 5 cells.
    size_t filled = static_cast<size_t>(percent * kBarWidth / 100);
    std::string line = (percent < 100 ? (percent < 10 ? "  " : " ") : "") + std::to_string(percent) + "% [" +
                       std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " + FormatSize(m_done) +
                       " / " + FormatSize(m_total);
    uint32_t elapsedMs = Platform::TickCount() - m_startTick;
    // The rate and the time left appear only after one second and some bytes done; time left is
    // the remaining bytes divided by the bytes-per-second rate.
    if (elapsedMs >= 1000 && m_done > 0) {
        uint64_t rate = m_done * 1000 / elapsedMs;
        line += "  " + FormatSize(rate) + "/s";
        if (rate > 0 && m_total > m_done) line += "  " + FormatDuration((m_total - m_done) / rate) + " left";
    }
    size_t width = static_cast<size_t>(std::max(20, TerminalWidth() - 1));
    if (line.size() > width) line.resize(width);  // ASCII so far: bytes are columns
    size_t columns = line.size();
    // The item is added only when more than four columns remain. TailColumns cuts it to what is
    // left after the two-space separator, and columns then grows by its code points, so the
    // padding is measured in columns, not bytes.
    if (!m_item.empty() && columns + 4 < width) {
        std::string item = TailColumns(m_item, width - columns - 2);
        line += "  " + item;
        for (unsigned char c : item) columns += (c & 0xC0) != 0x80 ? 1 : 0;
        columns += 2;
    }
    // Pads to the full width with spaces, so characters left over from an earlier, longer line are
    // overwritten.
    line += std::string(width > columns ? width - columns : 0, ' ');
    line.insert(line.begin(), '\r');
    WriteText(Stream::kErr, line);
    m_lineShown = true;
}

void ProgressDisplay::Clear() {
    if (!m_enabled || !m_lineShown) return;
    size_t width = static_cast<size_t>(std::max(20, TerminalWidth() - 1));
    // The first carriage return goes to the line start, the spaces erase the row, and the second
    // returns the cursor to its start.
    std::string blank(width + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    WriteText(Stream::kErr, blank);
    m_lineShown = false;
}

void ProgressDisplay::Finish() {
    if (!m_enabled || !m_begun) return;
    // Drops the item so that the final line shows only the totals.
    m_item.clear();
    Draw();
    WriteText(Stream::kErr, "\n");
    m_lineShown = false;
    m_begun = false;
}

}  // namespace Cli
