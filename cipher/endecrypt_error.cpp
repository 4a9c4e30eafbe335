#include "cipher/endecrypt_error.h"

namespace Cipher {

void RaiseApplicationError(int code) { throw static_cast<::_tagENDECRYPTERROR>(code); }
void RaiseLegacyError(int code) { throw static_cast<SLTDLibV1::_tagENDECRYPTERROR>(code); }
void RaiseCurrentError(int code) { throw static_cast<SLTDLibV2::_tagENDECRYPTERROR>(code); }

}  // namespace Cipher
