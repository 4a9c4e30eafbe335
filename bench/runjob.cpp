// vx_runjob: runs one job command string through the current engine's RunJob and prints
// the result, for timing the pipelines beside other tools.
//   vx_runjob 'a -etAES -ekl16 -ebl16 -p"x" "out.lock" "in"'
// Prints "kind code text" and exits 0 when the job succeeded, 1 otherwise.
#include <cstdio>
#include <string>

#include "engine/engine_api.h"
#include "platform/utf.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vx_runjob 'JOB COMMAND'\n");
        return 2;
    }
    const auto command = Platform::Utf8ToUtf16(argv[1]);
    if (!command) {
        std::fprintf(stderr, "vx_runjob: the command is not UTF-8\n");
        return 2;
    }
    SLTDLibV2::RunJob(command->c_str());
    int32_t result[2] = {0, 0};
    SLTDLibV2::GetLastResult(result);
    std::u16string text(SLTDLibV2::GetLastResultText(nullptr, 0) / 2, u'\0');
    if (!text.empty()) {
        SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
        text.pop_back();
    }
    std::printf("%d %d %s\n", result[0], result[1], Platform::ToUtf8(text).c_str());
    return result[0] == 0 ? 0 : 1;
}
