// pos/nfce/monthly_archive_mail.h - the sales screen's "Enviar XML": a
// month of the issuer's NFC-e files zipped and mailed to the accountant.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace orv {
class TOrvMail;
}

namespace pdv {

class TEmissorNFCe;
class TModuloDadosVendas;

// The sales screen's OrvMail1 with its design-time values: this machine,
// port 25, no SSL or TLS, 3 attempts, UTF-8 message built from UTF-8 texts.
std::unique_ptr<orv::TOrvMail> CriarOrvMail1();

// What the operator reads when the mail of the month's archive failed with
// the mail component's `detalhe`: what failed (the server out of reach, the
// login, the sender or the accountant's address refused...) and what to do,
// in Portuguese, the component's text after it as detail. `servidor` is the
// host and port tried, `remetente` and `contador` the addresses sent.
std::string MensagemDeFalhaDoEmail(const std::string& detalhe, const std::string& servidor,
                                   const std::string& remetente, const std::string& contador);

// A period the archive accepts: empty (every month) or "AAAAMM" with a
// month from 01 to 12.
bool PeriodoDoArquivoValido(const std::string& periodo);

// Asks the operator for the period, sets `mail` from the issuer's mail
// settings, zips the period's notes as the database holds them
// (NotasDoArquivoDoMes), one at a time into the archive beside the program,
// and mails the archive to EMAILCONTADOR. The authority is asked, through
// `emissor`, about each note whose cancellation's outcome is not known
// (ResolvedorDoArquivo); one it cannot settle is said, naming the sale, and
// nothing is mailed. A period out of format is said and
// stops the caller (EAbort); a database or a stored note that cannot be
// read, or a zip that cannot be written, is said with its cause and nothing
// is mailed; a period without notes does nothing. While it zips and while
// it mails, the busy cursor is on and `situacao` says what it is doing (the
// files zipped so far, then the mail to the accountant); it gets "Pasta
// compactada com sucesso!" once the archive is written, and "" when none
// was. A mail that fails raises orv::Exception with MensagemDeFalhaDoEmail.
void EnviarArquivoDoMes(TModuloDadosVendas& modulo, TEmissorNFCe& emissor, orv::TOrvMail& mail,
                        const std::function<void(const std::string&)>& situacao);

}  // namespace pdv
