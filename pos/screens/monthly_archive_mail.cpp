// The handler behind "Enviar XML" and the mail settings it uses.
#include "pos/screens/monthly_archive_mail.h"

#include <QLabel>
#include <filesystem>

#include "dfe/mail/orv_mail.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/folder_zip.h"
#include "pos/screens/sales_form.h"

namespace pdv {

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

bool PeriodoDoArquivoValido(const std::string& periodo) {
  if (periodo.empty()) return true;
  if (periodo.size() != 6 || periodo.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int mes = std::stoi(periodo.substr(4));
  return mes >= 1 && mes <= 12;
}

void Tfrm_CadVendas::ConfigurarEmail(const std::string& host, const std::string& porta,
                                     const std::string& nomeRemetente, bool tls, bool ssl,
                                     const std::string& remetente, const std::string& senha,
                                     const std::string& usuario) {
  OrvMail1->Host = host;
  OrvMail1->Port = porta;
  OrvMail1->Username = usuario;
  OrvMail1->Password = senha;
  OrvMail1->From = remetente;
  OrvMail1->SetSSL = ssl;
  OrvMail1->SetTLS = tls;
  OrvMail1->ReadingConfirmation = false;
  OrvMail1->UseThread = false;
  OrvMail1->FromName = nomeRemetente;
}

void Tfrm_CadVendas::btn_enviar_xmlClick() {
  TModuloDadosVendas& modulo = *ModuloDadosVendas;
  const std::string periodo = InputBox("Informe o ano e mes: AAAAMM", "Ano", "");
  // The period becomes part of a folder's path: nothing else may get there.
  if (!PeriodoDoArquivoValido(periodo)) {
    modulo.MostrarMensagem("Atenção", "Período inválido: informe o ano e o mês no formato AAAAMM "
                                      "(por exemplo 202401), ou deixe em branco para enviar todos.");
    Abort();
  }
  TEmitente emitente;
  modulo.LerEmitentePadrao(emitente);
  ConfigurarEmail(emitente.EMAIL_HOST, emitente.EMAIL_PORTA, emitente.EMAIL_DEQUEM,
                  emitente.EMAIL_AUTOTLS == 1, emitente.EMAIL_SSL == 1, emitente.EMAIL_ORIGEM,
                  emitente.EMAIL_SENHA, emitente.EMAIL_USUARIO);

  // The files are kept under the CNPJ's digits, as the NF-e component writes them.
  const std::string cnpj = orv::OnlyNumber(emitente.CNPJ);
  const std::string pasta = modulo.PastaBase() + "NFCE/" + cnpj + "/" + periodo;
  if (!std::filesystem::is_directory(pasta)) return;
  const std::string arquivo =
      modulo.PastaDoPrograma() + "ArquivosNFCe_" + cnpj + "_" + periodo + ".zip";
  try {
    if (CompactarPasta(pasta, arquivo) == 0) return;  // nothing to send
  } catch (const std::exception&) {
    modulo.MostrarMensagem("Atenção", "Erro ao compactar a pasta.");
    return;
  }
  StatusBar1Painel[2]->setText("Pasta compactada com sucesso!");
  if (!orv::ExisteArquivoDaMascara(arquivo)) return;

  TConfiguracoes contador;
  modulo.LerParametro("EMAILCONTADOR", contador);
  // The component is the screen's: nothing of an earlier mail may go again.
  OrvMail1->Clear();
  OrvMail1->AddRecipient(contador.valor, "");
  OrvMail1->Subject = "NFC-e Cliente " + emitente.RAZAOSOCIAL + " periodo " + periodo;
  OrvMail1->PlainText.Add("Segue anexo NFC-e emitidas no periodo - Orvelin");
  OrvMail1->AttachFile(arquivo);
  OrvMail1->DeliverMessage();
  modulo.MostrarMensagem("Atenção", "e-mail enviado com sucesso para " + contador.valor);
}

}  // namespace pdv
