#pragma once
// What every harness needs: a scratch folder of its own, file helpers, the fixed password
// and identity key the seed containers are made with, and a check that stops the fuzzer with
// a readable message when a property of the code under test does not hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/identity_key.h"

namespace Fuzz {

using Bytes = std::vector<uint8_t>;

// Every seed container opens with this password (and the legacy ones with its 8-bit form).
inline constexpr char16_t kPassword[] = u"fuzz";
inline constexpr char kLegacyPassword[] = "fuzz";

// The identity key of the identity slots in the seeds; also their identity code.
SLTDLibV2::IdentityKey FixedIdentityKey();
// The same key as the 32 hexadecimal digits a job command takes.
std::u16string FixedIdentityCode();

// A folder of this process's own under the temporary folder, removed when the process ends.
const std::string& ScratchRoot();
// ScratchRoot() joined with name.
std::string ScratchPath(const std::string& name);

void WriteFile(const std::string& path, const uint8_t* data, size_t size);
Bytes ReadFile(const std::string& path);
// Removes the item and everything below it; a missing item is no error.
void RemoveTree(const std::string& path);
// Every item below root, relative with '/' separators, folders ending in '/'.
std::vector<std::string> ListTree(const std::string& root);

// Stops the process (and so the fuzzer, which keeps the input) when the condition fails.
[[noreturn]] void Fail(const char* what, const std::string& detail = {});
inline void Check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) Fail(what, detail);
}

// Fails unless everything in ScratchRoot() is the container file or lies in the output folder.
void CheckNothingOutside(const std::string& containerName, const std::string& outputName);

}  // namespace Fuzz
