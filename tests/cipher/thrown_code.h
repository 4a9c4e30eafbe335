#pragma once
// The code an operation throws under one instance's error type, or 0 when it returns.
// An error of any other type escapes, so the test fails on a wrong instance type.
#include "cipher/endecrypt_error.h"

template <typename Error = _tagENDECRYPTERROR, typename Operation>
int ThrownCode(Operation operation) {
    try {
        operation();
    } catch (Error e) {
        return static_cast<int>(e);
    }
    return 0;
}
