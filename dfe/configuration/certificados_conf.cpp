// dfe/configuration/certificados_conf.cpp
#include "dfe/configuration/certificados_conf.h"

#include "dfe/configuration/configuracoes.h"
#include "dfe/configuration/stored_secrets.h"
#include "dfe/dfe_ssl.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/files.h"
#include "foundation/util/ini_file.h"
#include "foundation/util/text_utils.h"

namespace orv {

// The owner is both the TComponent parent, which owns this part, and the configuration root
// through which SSL() reaches the owning component's security facade.
TCertificadosConf::TCertificadosConf(TConfiguracoes& AOwner)
    : TComponent(&AOwner), FConfiguracoes(AOwner) {}

// An unchanged value returns before the facade is touched, so setting the same file or URL again
// does not make the facade take its sources again. With no owning component, SSL() is null and the
// value is only stored.
void TCertificadosConf::Repassar(std::string& Campo, const std::string& Valor) {
  if (Valor == Campo) return;
  Campo = Valor;
  TDFeSSL* ssl = FConfiguracoes.SSL();
  if (!ssl) return;
  // All of them, in the order the facade was first given them: it forgets a
  // source that another took the place of, and the file whose bytes it read,
  // so the one that changed alone could leave it with none (a serial number
  // set and then cleared, while the file stayed named here).
  ssl->SetURLPFX(FURLPFX);
  ssl->SetArquivoPFX(FArquivoPFX);
  ssl->SetDadosPFX(FDadosPFX);
  ssl->SetNumeroSerie(FNumeroSerie);
}

void TCertificadosConf::SetURLPFX(const std::string& AValue) { Repassar(FURLPFX, AValue); }
void TCertificadosConf::SetArquivoPFX(const std::string& AValue) { Repassar(FArquivoPFX, AValue); }
void TCertificadosConf::SetDadosPFX(const std::string& AValue) { Repassar(FDadosPFX, AValue); }

// The early test compares the raw input. For example, " ab 12" differs from a stored "AB12", so it
// is still normalised; Repassar then compares the normalised "AB12" and stops there.
void TCertificadosConf::SetNumeroSerie(const std::string& AValue) {
  if (AValue == FNumeroSerie) return;
  std::string semEspacos;
  for (char c : AValue)
    if (c != ' ') semEspacos += c;
  Repassar(FNumeroSerie, Trim(UpperCase(semEspacos)));
}

// Definir reports whether the masked value changed. Only then is the plain password passed to the
// facade, which gets it apart from the sources that Repassar sends.
void TCertificadosConf::SetSenha(const std::string& AValue) {
  if (!FSenha.Definir(AValue)) return;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SetSenha(AValue);
}

// Goes through the setters, so each changed value reaches this component's own facade. The
// password is taken from Source's getter in plain form.
void TCertificadosConf::Assign(const TCertificadosConf& Source) {
  SetDadosPFX(Source.DadosPFX());
  SetSenha(Source.Senha());
  SetNumeroSerie(Source.NumeroSerie());
  SetArquivoPFX(Source.ArquivoPFX());
  SetURLPFX(Source.URLPFX());
  VerificarValidade = Source.VerificarValidade;
}

void TCertificadosConf::SalvarEmIni(TMemIniFile& AIni) const {
  AIni.WriteString("DFe", "URLPFX", FURLPFX);
  AIni.WriteString("DFe", "ArquivoPFX", FArquivoPFX);
  // The PFX bytes are binary, so they are stored as Base64 text, and CarregarDeIni decodes them.
  AIni.WriteString("DFe", "DadosPFX", CodificarBase64(FDadosPFX));
  // The password is not written directly: it is handed to GravarSegredo together with the root's
  // ChaveCriptografiaINI.
  GravarSegredo(AIni, "DFe", "Senha", Senha(), FConfiguracoes.ChaveCriptografiaINI);
  AIni.WriteString("DFe", "NumeroSerie", FNumeroSerie);
  AIni.WriteBool("DFe", "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::CarregarDeIni(const TMemIniFile& AIni) {
  SetURLPFX(AIni.ReadString("DFe", "URLPFX", FURLPFX));
  SetArquivoPFX(AIni.ReadString("DFe", "ArquivoPFX", FArquivoPFX));
  // Unlike the other keys, a missing DadosPFX key is read as an empty text rather than the current
  // bytes.
  SetDadosPFX(DecodificarBase64(AIni.ReadString("DFe", "DadosPFX", "")));
  const std::string& chave = FConfiguracoes.ChaveCriptografiaINI;
  // LerSegredo is given a fallback for values stored in the older form; the lambda passes them to
  // SenhaDaFormaAntiga with the same key.
  SetSenha(LerSegredo(AIni, "DFe", "Senha", chave,
                      [&](const std::string& antigo) { return SenhaDaFormaAntiga(antigo, chave); }));
  SetNumeroSerie(AIni.ReadString("DFe", "NumeroSerie", FNumeroSerie));
  VerificarValidade = AIni.ReadBool("DFe", "VerificarValidade", VerificarValidade);
}

}  // namespace orv
