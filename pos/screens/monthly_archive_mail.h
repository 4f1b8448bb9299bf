// pos/screens/monthly_archive_mail.h - the sales screen's "Enviar XML": a
// month of the issuer's NFC-e files zipped and mailed to the accountant.
#pragma once
#include <memory>
#include <string>

namespace orv {
class TOrvMail;
}

namespace pdv {

// The sales screen's OrvMail1 with its design-time values: this machine,
// port 25, no SSL or TLS, 3 attempts, UTF-8 message built from UTF-8 texts.
std::unique_ptr<orv::TOrvMail> CriarOrvMail1();

// A period the archive accepts: empty (the whole issuer folder) or "AAAAMM"
// with a month from 01 to 12.
bool PeriodoDoArquivoValido(const std::string& periodo);

}  // namespace pdv
