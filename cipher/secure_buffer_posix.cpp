#include <string.h>

#include "cipher/secure_buffer.h"

// An empty buffer may have no storage at all (an empty vector's data() is null), and the C
// library's functions must not be handed a null pointer even for zero bytes.
void SecureWipe(void* data, size_t size) {
    if (size != 0) explicit_bzero(data, size);
}
