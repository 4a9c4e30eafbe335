#include <string.h>

#include "cipher/secure_buffer.h"

void SecureWipe(void* data, size_t size) { explicit_bzero(data, size); }
