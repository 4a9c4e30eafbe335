/*
 * Decides the answer to each overwrite question: in ask mode Ask prints both files' sizes and
 * times and reads replies until OverwriteAnswerForReply finds a meaning, in skip mode the answer
 * is always Skip, and Answer counts each skip answer for SkippedCount.
 */
#include "cli/overwrite_responder.h"

#include <cctype>
#include <string>

#include "cli/console.h"
#include "cli/progress_display.h"
#include "cli/text_format.h"

namespace Cli {

using SLTDLibV2::OverwriteAnswer;

int32_t OverwriteAnswerForReply(std::string_view reply) {
    std::string word;
    // Every blank is dropped, not only those at the ends, and letters are lowered, so " Y e s "
    // reads as yes.
    for (char c : reply) {
        if (!std::isspace(static_cast<unsigned char>(c))) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (word == "y" || word == "yes") return static_cast<int32_t>(OverwriteAnswer::Overwrite);
    if (word == "a" || word == "all") return static_cast<int32_t>(OverwriteAnswer::OverwriteAll);
    if (word == "n" || word == "no") return static_cast<int32_t>(OverwriteAnswer::Skip);
    // "o" stands for none, since "n" already means no.
    if (word == "o" || word == "none") return static_cast<int32_t>(OverwriteAnswer::SkipAll);
    if (word == "c" || word == "cancel") return -1;
    return 0;
}

int32_t OverwriteResponder::Answer(const SLTDLibV2::OverwriteQuestionRecord& question, ProgressDisplay& progress) {
    int32_t answer = 0;
    switch (m_mode) {
        case Mode::kAsk: answer = Ask(question, progress); break;
        case Mode::kSkip: answer = static_cast<int32_t>(OverwriteAnswer::Skip); break;
    }
    // Skip and SkipAll each count once; the files the engine then skips after SkipAll are never
    // asked about, so they are not counted.
    if (answer == static_cast<int32_t>(OverwriteAnswer::Skip) || answer == static_cast<int32_t>(OverwriteAnswer::SkipAll)) ++m_skipped;
    return answer;
}

int32_t OverwriteResponder::Ask(const SLTDLibV2::OverwriteQuestionRecord& question, ProgressDisplay& progress) {
    // The progress line is cleared first, so the question is not written over it.
    progress.Clear();
    std::string path = question.destinationPath ? PrintableText(question.destinationPath) : std::string();
    WriteText(Stream::kErr, "vaultrix: '" + path + "' already exists.\n  existing: " + FormatSize(question.existing.Size()) +
                                ", modified " + FormatFileTime(question.existing.lastWrite) +
                                "\n  stored:   " + FormatSize(question.stored.Size()) + ", modified " +
                                FormatFileTime(question.stored.lastWrite) + "\n");
    for (;;) {
        WriteText(Stream::kErr, "Replace it? [y]es, [n]o, [a]ll, n[o]ne, [c]ancel: ");
        std::string reply;
        // A failed read, such as end of input, or a Ctrl-C during the question answers cancel; a
        // reply with no meaning repeats the prompt.
        if (!ReadLine(reply) || CancelRequested()) {
            WriteText(Stream::kErr, "\n");
            return -1;
        }
        if (int32_t answer = OverwriteAnswerForReply(reply); answer != 0) return answer;
    }
}

}  // namespace Cli
