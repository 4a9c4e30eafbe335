#pragma once
// Pieces of the POSIX identity backend, exposed so that they can be tested on fixtures.
#include <string>
#include <vector>

#include "engine/identity_key.h"

namespace SLTDLibV2 {

// The addresses of the physical network adapters listed in a sysfs network class folder
// (normally /sys/class/net): entries with a "device" link and a six-byte, non-zero
// "address". Loopback, bridges, veth, tun and other virtual interfaces have no device and
// are left out, since they come and go with containers and VPNs.
std::vector<AdapterAddress> ReadAdapterAddresses(const std::string& netClassFolder);

// The machine id: the first line of the first readable file among the given ones.
std::string ReadMachineId(const std::vector<std::string>& candidateFiles);

}  // namespace SLTDLibV2
