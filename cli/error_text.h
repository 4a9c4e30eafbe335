#pragma once
// Plain English texts for result pairs: the Windows error numbers that file operations report
// (on both platforms), and the engine's own codes.
#include <cstdint>
#include <string>

namespace Cli {

// The system's description of a Windows error number, or "Windows error N." for others.
std::string WindowsErrorText(uint32_t code);

// What the tool was doing when an engine code came back; code 10 means different things for
// writing a container, for reading one whose key was checked first (it is damaged), and for a
// raw job, where it may also mean that no key opened it.
enum class Activity { kCreate, kRead, kRawRead };

// A plain sentence (without a final full stop) for an engine code (result kind 1).
std::string EngineCodeText(int32_t code, Activity activity);

}  // namespace Cli
