// posprinter/qrcode/qr_error.h - the QR-code encoder's error.
#pragma once
#include "foundation/base/exceptions.h"

namespace orv {

// Raised when a text does not fit the largest symbol (version 40) at the
// chosen error-correction level.
class EOrvQRCode : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace orv
