// The road behind "Enviar XML" and the mail settings it uses.
#include "pos/nfce/monthly_archive_mail.h"

#include <algorithm>
#include <cerrno>
#include <regex>
#include <sstream>
#include <vector>

#include "dfe/mail/orv_mail.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/monthly_archive_cancellations.h"
#include "pos/nfce/monthly_archive_notes.h"
#include "pos/nfce/zip_archive.h"

namespace pdv {

namespace {

// Note the order: `tls` comes before `ssl`, and the caller passes EMAIL_AUTOTLS then EMAIL_SSL.
void ConfigurarEmail(orv::TOrvMail& mail, const std::string& host, const std::string& porta,
                     const std::string& nomeRemetente, bool tls, bool ssl, const std::string& remetente,
                     const std::string& senha, const std::string& usuario) {
  mail.Host = host;
  mail.Port = porta;
  mail.Username = usuario;
  mail.Password = senha;
  mail.From = remetente;
  mail.SetSSL = ssl;
  mail.SetTLS = tls;
  mail.ReadingConfirmation = false;
  mail.UseThread = false;
  mail.FromName = nomeRemetente;
}

}  // namespace

// These values apply only until ConfigurarEmail overwrites host, port and the rest from the
// issuer's settings.
std::unique_ptr<orv::TOrvMail> CriarOrvMail1() {
  auto mail = std::make_unique<orv::TOrvMail>();
  mail->Host = "127.0.0.1";
  mail->Port = "25";
  mail->SetAttempts(3);
  mail->DefaultCharset = orv::UTF_8;
  // Our texts are UTF-8 already: a Windows-1252 source would encode them twice.
  mail->IDECharset = orv::UTF_8;
  return mail;
}

namespace {

// Every refusal message starts with this prefix, so the operator always reads first that nothing
// was sent.
const std::string kNaoEnviado = "O arquivo do mês não foi enviado ao contador: ";

std::string MensagemNotaIlegivel(const ENotaDoArquivoIlegivel& e) {
  // This branch covers a cancellation an earlier version kept only in the events folder. The
  // advice offers two ways out: fetch the event again through "Cancelar NFC-e", or put the file
  // back in place.
  if (e.EventoSoNoArquivo)
    return kNaoEnviado + "a NFC-e da venda " + std::to_string(e.NrVenda) + ", chave " + e.Chave +
           ", foi cancelada por uma versão anterior do programa, que guardou o evento do cancelamento só na pasta "
           "dos eventos (parâmetro PASTAEVENTOSNFCE), e " + e.what() +
           ". Nada foi enviado: use \"Cancelar NFC-e\" nessa venda, que busca o evento na SEFAZ e o grava com a "
           "venda, ou coloque o arquivo do evento na pasta dos eventos, e envie de novo.";
  return kNaoEnviado + "a NFC-e da venda " + std::to_string(e.NrVenda) + ", chave " + e.Chave +
         ", guardada no banco de dados, não pôde ser lida (" + e.what() +
         "). Nada foi enviado; procure o suporte com estes dados.";
}

std::string MensagemCancelamentoSemDesfecho(const ECancelamentoSemDesfecho& e) {
  // An empty reason means the note was refused without asking the authority at all (no resolver
  // was given).
  const std::string motivo = *e.what() ? e.what() : "a SEFAZ ainda não foi consultada sobre ele";
  return kNaoEnviado + "não se sabe se a SEFAZ registrou o cancelamento da NFC-e da venda " +
         std::to_string(e.NrVenda) + ", chave " + e.Chave + ", e " + motivo +
         ". Nada foi enviado, para que a nota não vá ao contador como válida: use \"Cancelar NFC-e\" nessa venda, "
         "na lista de vendas (a SEFAZ será consultada e o cancelamento que ela mostrar, gravado com a venda), e "
         "envie de novo." +
         (e.Detalhe.empty() ? "" : "\n\nDetalhe técnico: " + e.Detalhe);
}

// What to do by the system's cause: a full disk needs room, the rest the
// right to write.
std::string MensagemArquivoNaoGravado(const std::string& arquivo, const EZipNaoGravado& e) {
  // ENOSPC is a full disk, EDQUOT an exceeded quota and EFBIG a file over the size limit. All
  // three get the free-space advice; any other error gets the write-permission advice.
  const bool semEspaco = e.Erro == ENOSPC || e.Erro == EDQUOT || e.Erro == EFBIG;
  return "Erro ao compactar a pasta. " + kNaoEnviado + "o arquivo \"" + arquivo + "\" não pôde ser gravado" +
         (semEspaco ? ": não há espaço livre no disco para ele. Libere espaço no disco da pasta do programa e tente "
                      "de novo."
                    : ". Libere a gravação na pasta e tente de novo.") +
         "\n\nDetalhe técnico: " + e.what();
}

std::string MensagemBancoIlegivel(const std::string& detalhe) {
  return kNaoEnviado + "as NFC-e do período não puderam ser lidas do banco de dados. Tente de novo; se o erro "
                       "se repetir, procure o suporte.\n\nDetalhe técnico: " + detalhe;
}

// The codes in the component's text: the connection's ("7 - Failed to
// connect...") and the server's replies ("535 5.7.8 ...").
struct TCodigosDaFalha {
  // These are the codes found at the start of the component's lines, in the order the lines came,
  // across all attempts.
  std::vector<int> Conexao, Servidor;
  // True when any connection code met is among `codigos`.
  bool TemConexao(std::initializer_list<int> codigos) const {
    return std::any_of(Conexao.begin(), Conexao.end(),
                       [&](int c) { return std::find(codigos.begin(), codigos.end(), c) != codigos.end(); });
  }
  // True when any server reply code met falls within [menor, maior], both ends included.
  bool TemServidor(int menor, int maior) const {
    return std::any_of(Servidor.begin(), Servidor.end(), [&](int c) { return c >= menor && c <= maior; });
  }
};

TCodigosDaFalha CodigosDaFalha(const std::string& detalhe) {
  // A connection line is 1 to 3 digits followed by " - ". A server line is a 2xx–5xx code followed
  // by a space or a dash, as in multi-line replies. For example, "7 - Failed to connect" adds 7 to
  // Conexao, and "535 5.7.8 ..." adds 535 to Servidor. The connection pattern is tried first on
  // each line.
  static const std::regex conexao(R"(^(\d{1,3}) - )"), servidor(R"(^([2-5]\d\d)[ -])");
  TCodigosDaFalha codigos;
  std::istringstream linhas(detalhe);
  for (std::string linha; std::getline(linhas, linha);) {
    std::smatch m;
    // stoi cannot overflow here: at most three digits are matched.
    if (std::regex_search(linha, m, conexao)) codigos.Conexao.push_back(std::stoi(m[1]));
    else if (std::regex_search(linha, m, servidor)) codigos.Servidor.push_back(std::stoi(m[1]));
  }
  return codigos;
}

// What failed and what to do, by the step the component names first.
std::string CausaDaFalha(const std::string& detalhe, const std::string& servidor, const std::string& remetente,
                         const std::string& contador) {
  const TCodigosDaFalha codigos = CodigosDaFalha(detalhe);
  // True only when the detail begins with `texto`. The step named first decides which branch is
  // taken.
  const auto passo = [&](const char* texto) { return detalhe.rfind(texto, 0) == 0; };
  if (passo("SMTP Error: Server not informed"))
    return "o servidor de e-mail não está informado no cadastro do emitente. Informe-o e tente de novo.";
  // The checks inside run from most to least specific. If the attempts produced "67 - ..." and
  // then "7 - ...", the refused-login message wins.
  if (passo("SMTP Error: Unable to Login.")) {
    // libcurl's codes: 6 no such host, 7 no connection, 28 no answer in time,
    // 35/58/60/64/83/90/91 the secure connection, 67 the login refused.
    // A login refused at one attempt is the cause, whatever the next met.
    if (codigos.TemConexao({67}) || codigos.TemServidor(530, 535))
      return "o servidor de e-mail " + servidor +
             " recusou o usuário ou a senha. Confira o usuário e a senha de e-mail no cadastro do emitente e tente "
             "de novo.";
    // These are checked only after no refusal was found, so an unreachable server is reported only
    // when no attempt was turned away at login.
    if (codigos.TemConexao({6, 7, 28}))
      return "não foi possível falar com o servidor de e-mail " + servidor +
             ": ele está fora do ar ou fora de alcance. Confira o servidor e a porta de e-mail no cadastro do "
             "emitente e a conexão desta máquina com a rede, e tente de novo.";
    if (codigos.TemConexao({35, 58, 60, 64, 83, 90, 91}))
      return "a conexão segura (SSL/TLS) com o servidor de e-mail " + servidor +
             " falhou. Confira as opções de SSL e TLS e a porta de e-mail no cadastro do emitente e tente de novo.";
    // The login step failed, but with none of the known codes.
    return "o servidor de e-mail " + servidor +
           " não aceitou a conexão. Confira o servidor, a porta, o SSL e o TLS de e-mail no cadastro do emitente "
           "e tente de novo.";
  }
  // A later step that got no answer: the server went silent or closed.
  if (codigos.TemConexao({7, 28, 55, 56}))
    return "o servidor de e-mail " + servidor +
           " deixou de responder ou fechou a conexão no meio do envio. Confira a conexão desta máquina com a rede e "
           "tente de novo; se continuar, confira o servidor e a porta de e-mail no cadastro do emitente.";
  // This is reached only when no silent-server code (7, 28, 55, 56) was met, so the server
  // answered and refused the sender.
  if (passo("SMTP Error: Unable to send MailFrom."))
    return "o servidor de e-mail recusou o remetente \"" + remetente +
           "\". Confira o e-mail de origem no cadastro do emitente (muitos servidores exigem o mesmo endereço do "
           "usuário) e tente de novo.";
  if (passo("SMTP Error: Unable to send MailTo."))
    return "o servidor de e-mail recusou o endereço do contador, \"" + contador +
           "\". Confira o parâmetro EMAILCONTADOR e tente de novo.";
  if (passo("SMTP Error: Unable to send Mail data."))
    return "o servidor de e-mail recusou a mensagem; o arquivo do mês pode ser maior do que ele aceita. Tente de "
           "novo; se a recusa continuar, envie o arquivo ao contador por outro meio.";
  // The fallback for a detail that names no known step and carries no code matched above.
  return "o envio pelo servidor de e-mail " + servidor + " falhou. Tente de novo.";
}

}  // namespace

std::string MensagemDeFalhaDoEmail(const std::string& detalhe, const std::string& servidor,
                                   const std::string& remetente, const std::string& contador) {
  // The carriage returns are removed only in the text shown to the operator. CausaDaFalha still
  // gets the original detail; its patterns anchor at the start of each line, so a trailing '\r'
  // does no harm there.
  std::string texto = detalhe;
  texto.erase(std::remove(texto.begin(), texto.end(), '\r'), texto.end());
  return "O arquivo do mês não foi enviado ao contador: " + CausaDaFalha(detalhe, servidor, remetente, contador) +
         "\n\nDetalhe: " + texto;
}

// The year is not checked, only that it is four digits. Examples: "202401" passes, "202413" fails
// on the month, "2024a1" fails on the digits, and "" passes (every month).
bool PeriodoDoArquivoValido(const std::string& periodo) {
  if (periodo.empty()) return true;
  if (periodo.size() != 6 || periodo.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // substr(4) is exactly two digits here, so stoi cannot throw.
  const int mes = std::stoi(periodo.substr(4));
  return mes >= 1 && mes <= 12;
}

namespace {

const char kCompactada[] = "Pasta compactada com sucesso!";

// Writes the period's archive, each note into the zip as it is read, the
// busy cursor on and the status counting the files; false when there is
// nothing to send or, with `recusa` saying why, it could not be made.
bool CompactarMes(TEmissorNFCe& emissor, TModuloDadosVendas& modulo, const std::string& cnpj,
                  const std::string& periodo, const std::string& arquivo,
                  const std::function<void(const std::string&)>& situacao, std::string& recusa) {
  // Entradas() is counted after each add, so the status speaks at 500, 1000, and so on. When the
  // period is empty, the month folders' entries count too.
  constexpr uint64_t kAvisoACada = 500;
  const TCursorOcupado ocupado;
  try {
    situacao("Compactando as NFC-e...");
    TGravadorZip zip(arquivo);
    const auto entrada = [&](const std::string& nome, const std::string& bytes) {
      zip.Adicionar(nome, bytes);
      if (zip.Entradas() % kAvisoACada == 0)
        situacao("Compactados: " + std::to_string(zip.Entradas()) + " arquivos");
    };
    // A fresh resolver is made for each archive, so the emitter is configured again at the first
    // unsettled note of each run.
    if (NotasDoArquivoDoMes(modulo, cnpj, periodo, entrada, ResolvedorDoArquivo(emissor, modulo, cnpj, situacao)) == 0)
      return false;
    zip.Concluir();
    return true;
  } catch (const ENotaDoArquivoIlegivel& e) {
    recusa = MensagemNotaIlegivel(e);
  } catch (const ECancelamentoSemDesfecho& e) {
    recusa = MensagemCancelamentoSemDesfecho(e);
  } catch (const EDatabaseError& e) {
    recusa = MensagemBancoIlegivel(e.what());
  } catch (const EZipNaoGravado& e) {
    recusa = MensagemArquivoNaoGravado(arquivo, e);
  }
  return false;
}

}  // namespace

void EnviarArquivoDoMes(TModuloDadosVendas& modulo, TEmissorNFCe& emissor, orv::TOrvMail& mail,
                        const std::function<void(const std::string&)>& situacao) {
  // An empty answer means every month. The archive's name then ends in "_.zip".
  const std::string periodo = InputBox("Informe o ano e mes: AAAAMM", "Ano", "");
  // The period becomes part of a folder's path: nothing else may get there.
  if (!PeriodoDoArquivoValido(periodo)) {
    modulo.MostrarMensagem("Atenção", "Período inválido: informe o ano e o mês no formato AAAAMM "
                                      "(por exemplo 202401), ou deixe em branco para enviar todos.");
    // Raises EAbort, so the caller stops without a further message.
    Abort();
  }
  TEmitente emitente;
  modulo.LerEmitentePadrao(emitente);
  ConfigurarEmail(mail, emitente.EMAIL_HOST, emitente.EMAIL_PORTA, emitente.EMAIL_DEQUEM,
                  emitente.EMAIL_AUTOTLS == 1, emitente.EMAIL_SSL == 1, emitente.EMAIL_ORIGEM,
                  emitente.EMAIL_SENHA, emitente.EMAIL_USUARIO);

  // The notes as the database holds them: the folders' files are the shop's
  // copies.
  const std::string cnpj = orv::OnlyNumber(emitente.CNPJ);
  // For example, period "202401" gives "<program folder>ArquivosNFCe_<cnpj>_202401.zip".
  const std::string arquivo = modulo.PastaDoPrograma() + "ArquivosNFCe_" + cnpj + "_" + periodo + ".zip";
  std::string recusa;
  if (!CompactarMes(emissor, modulo, cnpj, periodo, arquivo, situacao, recusa)) {
    // The status is cleared because no archive was written.
    situacao("");
    if (!recusa.empty()) modulo.MostrarMensagem("Atenção", recusa);
    return;
  }
  situacao(kCompactada);
  // This returns quietly when the archive is not on disk under its name.
  if (!orv::ExisteArquivoDaMascara(arquivo)) return;

  TConfiguracoes contador;
  modulo.LerParametro("EMAILCONTADOR", contador);
  // The component outlives each mail: nothing of an earlier one may go again.
  mail.Clear();
  mail.AddRecipient(contador.valor, "");
  mail.Subject = "NFC-e Cliente " + emitente.RAZAOSOCIAL + " periodo " + periodo;
  mail.PlainText.Add("Segue anexo NFC-e emitidas no periodo - Orvelin");
  mail.AttachFile(arquivo);
  std::string falha;
  {
    const TCursorOcupado ocupado;
    situacao("Enviando ao contador...");
    try {
      mail.DeliverMessage();
    } catch (const orv::EAbortMail&) {
      situacao(kCompactada);
      throw;
    } catch (const std::exception& e) {
      // The port is used only in the message. An empty port is shown as the usual default for the
      // SSL setting: 465 with SSL, 25 without.
      const std::string porta =
          orv::Trim(mail.Port).empty() ? (mail.SetSSL ? "465" : "25") : orv::Trim(mail.Port);
      falha = MensagemDeFalhaDoEmail(e.what(), mail.Host + ", porta " + porta, mail.From, contador.valor);
    }
  }
  // The status is reset whether or not the send failed, and the busy cursor has already gone off
  // before anything is thrown.
  situacao(kCompactada);
  if (!falha.empty()) throw orv::Exception(falha);
  modulo.MostrarMensagem("Atenção", "e-mail enviado com sucesso para " + contador.valor);
}

}  // namespace pdv
