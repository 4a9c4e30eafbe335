/*
 * Builds the file-access error text from a heading, the system's description of an error and an
 * optional line of advice. One template, Compose, does the work for both widths and takes the
 * resource loader and formatter as parameters. The W and A entry points pass in the UTF-16 or ANSI
 * versions, and the FileAccessMessage pair first looks up the system description for the error
 * code.
 */
#include "app/error_text.h"

#include "app/system_error_text.h"
#include "res/string_ids.h"
#include "settings/resource_string.h"
#include "settings/text_format.h"

namespace {

template <class Char>
std::basic_string_view<Char> WithoutTrailingLineBreaks(std::basic_string_view<Char> text) {
    while (!text.empty() && (text.back() == Char('\r') || text.back() == Char('\n'))) text.remove_suffix(1);
    return text;
}

template <class Char, class Load, class Format>
std::basic_string<Char> Compose(std::basic_string_view<Char> description, std::basic_string_view<Char> heading,
                                FileAccessAdvice advice, Load load, Format format) {
    description = WithoutTrailingLineBreaks(description);
    std::basic_string<Char> text(heading);
    // The newline goes in only when there is a heading, so a message without a heading starts with
    // the error text.
    if (!text.empty()) text += Char('\n');
    // The empty test comes after the trim, so a description of only line breaks also selects the
    // plain message.
    text += description.empty() ? load(StringId::kFileAccessError)
                                : format(StringId::kFileAccessErrorWithText, description);
    if (advice != FileAccessAdvice::kNone) {
        text += Char('\n');
        // Any advice other than kLongPath gets the output advice.
        text += load(advice == FileAccessAdvice::kLongPath ? StringId::kLongPathAdvice : StringId::kOutputAdvice);
    }
    return text;
}

}  // namespace

std::u16string ComposeFileAccessMessageW(std::u16string_view description, std::u16string_view heading,
                                         FileAccessAdvice advice) {
    return Compose<char16_t>(description, heading, advice, LoadResourceStringW,
                             [](unsigned id, std::u16string_view text) { return FormatW(id, {text}); });
}

std::string ComposeFileAccessMessageA(std::string_view description, std::string_view heading,
                                      FileAccessAdvice advice) {
    return Compose<char>(description, heading, advice, LoadResourceStringA,
                         [](unsigned id, std::string_view text) { return FormatA(id, {text}); });
}

std::u16string FileAccessMessageW(uint32_t osError, std::u16string_view heading, FileAccessAdvice advice) {
    return ComposeFileAccessMessageW(SystemErrorDescriptionW(osError), heading, advice);
}

std::string FileAccessMessageA(uint32_t osError, std::string_view heading, FileAccessAdvice advice) {
    return ComposeFileAccessMessageA(SystemErrorDescriptionA(osError), heading, advice);
}
