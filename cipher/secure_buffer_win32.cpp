/*
 * Delegates to the Windows SecureZeroMemory routine for every size, zero included.
 */
#include <windows.h>

#include "cipher/secure_buffer.h"

void SecureWipe(void* data, size_t size) { SecureZeroMemory(data, size); }
