/*
 * Parses a job command into a CJobRecord. Parse resets the record, keeps the command text and
 * splits it with TokenizeJobCommand. InterpretJobTokens then reads the command letter, options and
 * paths, handing each option value to ApplyOption and each path to the record, and Validate checks
 * the result. Any failure leaves the record reset. Helpers undo quoting, read saturated integers
 * and decode hexadecimal identity codes, and secrets are wiped on reset and destruction.
 */
#include "engine/job_command.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "engine/data_cipher.h"
#include "engine/job_command_grammar.h"

namespace SLTDLibV2 {
namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kBlank = u' ';


enum class Option { Ask, Password, Comment, Algorithm, Mode, KeyLength, BlockLength, OutputFolder, Folder, Compress, Identity };

// Searched in this order with a prefix match, so "-eComp" reaches ECOMP only after the
// shorter E... names have failed, and "-edo1" is not taken for EDIR.
constexpr std::array<OptionRow<Option>, 11> kOptions = {{
    {u"AO", Option::Ask, false, true},
    {u"P", Option::Password, true, true},
    {u"C", Option::Comment, true, false},
    {u"ET", Option::Algorithm, true, false},
    {u"ECM", Option::Mode, true, false},
    {u"EKL", Option::KeyLength, true, false},
    {u"EBL", Option::BlockLength, true, false},
    {u"EDIR", Option::OutputFolder, false, true},
    {u"EDO", Option::Folder, false, true},
    {u"ECOMP", Option::Compress, true, false},
    {u"U", Option::Identity, true, true},
}};

struct NamedId {
    std::u16string_view name;
    int32_t id;
};
// Names accepted for the -ET and -ECM values, matched without regard to case.
constexpr std::array<NamedId, 3> kAlgorithms = {{
    {u"AES", JobAlgorithm::kAes},
    {u"BLOWFISH", JobAlgorithm::kBlowfish},
    {u"CAMELLIA", JobAlgorithm::kCamellia},
}};
constexpr std::array<NamedId, 1> kModes = {{{u"CBC", JobMode::kCbc}}};

// A linear search where the first matching row wins: "aes" gives kAes, and an unknown name gives
// nullopt.
template <size_t N>
std::optional<int32_t> LookUp(const std::array<NamedId, N>& table, std::u16string_view name) {
    for (const NamedId& row : table) {
        if (EqualsIgnoreCase(row.name, name)) return row.id;
    }
    return std::nullopt;
}

// Index of the quote of the next quote-blank pair at or after `from`, passing over doubled
// quotes; npos when there is none.
size_t FindQuoteBlank(std::u16string_view text, size_t from) {
    // In a"" b" c, scanning from just after the first quote, the doubled quotes are passed over as
    // a pair, and the quote before " c" is returned. A quote as the last character never matches,
    // because the loop needs a following character.
    size_t i = from;
    while (i + 1 < text.size()) {
        if (text[i] == kQuote) {
            if (text[i + 1] == kQuote) {
                i += 2;
                continue;
            }
            if (text[i + 1] == kBlank) return i;
        }
        ++i;
    }
    return std::u16string_view::npos;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A space, or a code from 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
bool IsBlankForInteger(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Fills the record's fields from one option's value.
bool ApplyOption(CJobRecord& job, Option option, std::u16string& value) {
    const bool encrypt = job.m_command == JobCommand::kEncrypt;
    switch (option) {
        case Option::Ask:
            return SetFlagPair(value, kAskFlags, job.m_ask, job.m_newerOnly);
        case Option::Password:
            // The old password is wiped before the new one is taken; the swap leaves the caller's
            // value empty, and the grammar wipes it afterwards.
            WipeText(job.m_password);
            job.m_password.swap(value);
            return true;
        case Option::Comment:
            job.m_comment = value;
            return true;
        case Option::Algorithm:
        case Option::Mode: {
            const std::optional<int32_t> id = option == Option::Algorithm ? LookUp(kAlgorithms, value) : LookUp(kModes, value);
            if (!id) return false;
            (option == Option::Algorithm ? job.m_algorithmId : job.m_modeId) = *id;
            return true;
        }
        case Option::KeyLength:
            job.m_keyLength = ReadJobInteger(value);
            return true;
        case Option::BlockLength:
            job.m_blockLength = ReadJobInteger(value);
            return true;
        case Option::OutputFolder:
            job.m_outputFolder = value;
            return true;
        case Option::Folder:
            return SetFlagPair(value, kFolderFlags, job.m_folder, job.m_folderPlus);
        case Option::Compress:
            // Any value after -ECOMP is ignored; the option only switches compression on.
            job.m_compress = true;
            return true;
        case Option::Identity:
            // With extract the value is ignored and the machine identity is used. With encrypt the
            // value must be a hexadecimal code, and each -U adds another code.
            if (!encrypt) {
                job.m_useMachineIdentity = true;
                return true;
            }
            if (std::optional<std::vector<uint8_t>> code = DecodeHexCode(value)) {
                job.m_identityCodes.push_back(std::move(*code));
                return true;
            }
            return false;
    }
    return false;
}

}  // namespace

bool IsValidCipherCombination(int32_t algorithmId, int32_t modeId, int32_t keyLength, int32_t blockLength) {
    // The job's ids are the cipher layer's; negative values become huge and are refused.
    return IsUsableCombination(static_cast<uint32_t>(algorithmId), static_cast<uint32_t>(modeId),
                               static_cast<uint32_t>(keyLength), static_cast<uint32_t>(blockLength));
}

std::optional<std::vector<std::u16string>> TokenizeJobCommand(std::u16string_view command) {
    std::vector<std::u16string> tokens;
    const size_t length = command.size();
    size_t pos = 0;
    // For a "x y" z, token "a" ends at the first blank. The next token has a quote before its
    // blank, so it runs to the quote-blank pair and keeps its quotes as "x y". Then "z" runs to
    // the end.
    while (pos < length) {
        const size_t blank = std::min(command.find(kBlank, pos), length);
        size_t end = blank;
        size_t next = blank + 1;
        const size_t quote = command.find(kQuote, pos);
        if (quote < blank) {
            const size_t closing = FindQuoteBlank(command, quote + 1);
            if (closing != std::u16string_view::npos) {
                end = closing + 1;
                next = closing + 2;
            } else if (command.back() == kQuote) {
                end = length;
                next = length;
            } else {
                return std::nullopt;
            }
        }
        // Consecutive blanks would give empty tokens, which are dropped here.
        if (end > pos) tokens.emplace_back(command.substr(pos, end - pos));
        pos = next;
    }
    return tokens;
}

std::u16string UnquoteValue(std::u16string_view value) {
    // "a""b" becomes a"b; a value of a single quote character is left as it is.
    if (value.size() > 1 && value.front() == kQuote && value.back() == kQuote) {
        value = value.substr(1, value.size() - 2);
    }
    std::u16string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        out.push_back(value[i]);
        if (value[i] == kQuote && i + 1 < value.size() && value[i + 1] == kQuote) ++i;
    }
    return out;
}

int32_t ReadJobInteger(std::u16string_view value) {
    size_t i = 0;
    while (i < value.size() && IsBlankForInteger(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) {
        negative = value[i] == u'-';
        ++i;
    }
    // The magnitude is capped at 2^31 inside the loop, so long digit strings cannot overflow:
    // "-99999999999" gives the int32 minimum, "99999999999" the maximum, and " 12ab" gives 12.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        magnitude = std::min<int64_t>(magnitude * 10 + (value[i] - u'0'), kLimit);
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min<int64_t>(magnitude, kLimit - 1));
}

std::optional<std::vector<uint8_t>> DecodeHexCode(std::u16string_view value) {
    for (char16_t c : value) {
        if (HexDigitValue(c) < 0) return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // "a1F" gives the single byte 0xA1, dropping the last digit; an empty value gives an empty
    // code, which counts as decoded.
    bytes.reserve(value.size() / 2);
    for (size_t i = 0; i + 1 < value.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(HexDigitValue(value[i]) * 16 + HexDigitValue(value[i + 1])));
    }
    return bytes;
}

CJobRecord::~CJobRecord() { Reset(); }

// Shared fields are reset first, then this record's own; each identity code is wiped before the
// list is cleared.
void CJobRecord::Reset() {
    ResetSharedFields();
    m_compress = false;
    m_newerOnly = false;
    for (std::vector<uint8_t>& code : m_identityCodes) WipeText(code);
    m_identityCodes.clear();
    m_useMachineIdentity = false;
}

bool CJobRecord::Parse(const char16_t* command) {
    if (command == nullptr) {
        Reset();
        return false;
    }
    return Parse(std::u16string_view(command));
}

bool CJobRecord::Parse(std::u16string_view command) {
    Reset();
    // The text is kept in the record so that reset wipes it. Tokens are moved in before
    // interpretation, so they are wiped even when interpretation fails.
    m_commandText.assign(command);
    std::optional<std::vector<std::u16string>> tokens = TokenizeJobCommand(m_commandText);
    if (tokens) m_tokens = std::move(*tokens);
    if (!tokens || !Interpret() || !Validate()) {
        Reset();
        return false;
    }
    return true;
}

bool CJobRecord::Interpret() {
    return InterpretJobTokens(
        m_tokens, kOptions, m_command, [this](Option option, std::u16string& value) { return ApplyOption(*this, option, value); },
        [this](std::u16string path, bool first) {
            if (first) {
                // The first path is the container; the grammar hands over later paths only with
                // encrypt.
                m_firstPath = std::move(path);
            } else {
                m_inputPaths.push_back(std::move(path));
            }
            return true;
        });
}

bool CJobRecord::Validate() const {
    if (m_command == JobCommand::kEncrypt) {
        // Encrypt needs a container path, at least one input, a combination the cipher layer
        // accepts, and either a password or an identity code. Extract needs only a container path
        // and an output folder.
        return !m_firstPath.empty() && !m_inputPaths.empty() &&
               IsValidCipherCombination(m_algorithmId, m_modeId, m_keyLength, m_blockLength) &&
               (!m_password.empty() || !m_identityCodes.empty());
    }
    return !m_firstPath.empty() && !m_outputFolder.empty();
}

}  // namespace SLTDLibV2
