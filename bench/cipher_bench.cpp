// AES-128-CBC through CCrypter on 16 KiB buffers, the portable implementation against the
// AES-NI one. Names are AES128_CBC_<direction>/<path>; throughput is in bytes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cipher/aes.h"
#include "cipher/cbc_mode.h"
#include "cipher/crypter.h"

namespace {

constexpr size_t kBufferSize = 16 * 1024;

// One benchmark body, bound by RegisterAll to a path and a direction. On a processor without
// AES-NI, the AesNi run is reported as an error instead of quietly timing the portable code, which
// is what CAesCipher::SetKey would otherwise pick for it.
void RunCbc(benchmark::State& state, CAesCipher::Path path, bool decrypt) {
    if (path == CAesCipher::Path::AesNi && !CAesCipher::ProcessorHasAesNi()) {
        state.SkipWithError("no AES-NI");
        return;
    }
    CCrypter crypter;
    crypter.m_cipher = std::make_unique<CAesCipher>(path);
    crypter.m_mode = std::make_unique<CCbcMode>();
    const uint8_t key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                             0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    crypter.SetKey(key, 16, 16);
    std::vector<uint8_t> in(kBufferSize), out(kBufferSize);
    // Any bytes will do: decryption runs on this same buffer as if it were ciphertext, since CBC
    // decryption takes any whole blocks.
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 131 + 7);

    for (auto _ : state) {
        // The chain carries over from one buffer to the next, as in a long file.
        if (decrypt) {
            crypter.Decrypt(in.data(), out.data(), in.size(), 0);
        } else {
            crypter.Encrypt(in.data(), out.data(), in.size(), 0);
        }
        // DoNotOptimize and ClobberMemory stop the compiler from dropping the output writes as
        // unused.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Each iteration handles the whole 16 KiB buffer, so bytes per second is iterations times
    // 16384 over the measured time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferSize));
}

// Registers four benchmarks, each direction crossed with each path, named for example
// AES128_CBC_Decrypt/AesNi.
void RegisterAll() {
    const struct {
        const char* name;
        CAesCipher::Path path;
    } paths[] = {{"Portable", CAesCipher::Path::Portable}, {"AesNi", CAesCipher::Path::AesNi}};
    for (bool decrypt : {false, true}) {
        for (const auto& p : paths) {
            const std::string name = std::string("AES128_CBC_") + (decrypt ? "Decrypt/" : "Encrypt/") + p.name;
            // The arguments after the function are passed on to RunCbc on every run.
            benchmark::RegisterBenchmark(name.c_str(), RunCbc, p.path, decrypt);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the arguments it recognizes; anything left over ends the program with
    // exit code 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
