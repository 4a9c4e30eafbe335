/*
 * Each raiser throws the code cast to its own instance's enumeration type. Raise calls the chosen
 * raiser and terminates if that raiser ever returns.
 */
#include "cipher/endecrypt_error.h"

#include <exception>

namespace Cipher {

void RaiseApplicationError(int code) { throw static_cast<::_tagENDECRYPTERROR>(code); }
void RaiseLegacyError(int code) { throw static_cast<SLTDLibV1::_tagENDECRYPTERROR>(code); }
void RaiseCurrentError(int code) { throw static_cast<SLTDLibV2::_tagENDECRYPTERROR>(code); }

void Raise(ErrorRaiser raiser, int code) {
    raiser(code);
    std::terminate();  // not reached
}

}  // namespace Cipher
