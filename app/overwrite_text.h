#pragma once
// The texts of the overwrite question: the size of a file (bytes, KB, MB or GB, one decimal
// for the larger units), its last-write time in local time, and the two-line description
// the dialog shows beside each file's icon.
#include <cstdint>
#include <string>

#include "platform/attribute_data.h"

std::u16string SizeText(uint64_t size);
// Empty when the time has no local form.
std::u16string ModifiedTimeText(SLTDLibV2::FileTime lastWrite);
// Size text, line break, time text.
std::u16string FileDescription(const SLTDLibV2::AttributeData& data);
