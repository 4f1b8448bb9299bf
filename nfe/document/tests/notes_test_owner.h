// A note owner for the tests: settings in a field, a real security facade
// with the test PKI's e-CNPJ, files under a temporary folder, a fixed QR
// text and the shipped 4.00 schema; and a printer that records its calls.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "dfe/tests/component_test_util.h"
#include "dfe/tests/fixtures/test_certificates.h"
#include "foundation/base/component.h"
#include "foundation/util/date_text.h"
#include "nfe/document/notes/danfe_printer.h"
#include "nfe/document/notes/notas_fiscais.h"
#include "nfe/document/notes/notes_owner.h"
#include "test_support/build_paths.h"

namespace orv::teste {

inline std::string Amostra(const std::string& nome) {
  return LerArquivo(orv::teste::PastaTestdata() + "/samples/" + nome);
}

// True when xmlsec1 verifies the signature of infNFe in the text.
inline bool AssinaturaConfere(const std::string& xml) {
  TPastaTemporaria pasta;
  const std::string arquivo = pasta / "assinada.xml";
  std::ofstream(arquivo, std::ios::binary) << xml;
  const std::string comando =
      "xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
      arquivo + "' >/dev/null 2>&1";
  return std::system(comando.c_str()) == 0;
}

class TImpressoraTeste : public TImpressoraDANFe {
 public:
  void ImprimirDANFE(TNFe* NFE) override { Impressas.push_back(NFE); }
  TpcnTipoImpressao TipoDANFE() const override { return tiNFCe; }
  std::vector<TNFe*> Impressas;
};

class TDonoTeste : public TComponent, public TDonoNotasFiscais {
 public:
  TDonoTeste() {
    Ssl.SetSSLCryptLib(cryOpenSSL);
    Ssl.SetSSLXmlSignLib(xsLibXml2);
    Ssl.SetArquivoPFX(CaminhoCertificadoTeste("ecnpj.pfx"));
    Ssl.SetSenha(kSenhaCertificadosTeste);
    Cfg.Geral.ModeloDF = moNFCe;
    Cfg.WebServices.UFCodigo = 35;
    Cfg.Arquivos.Salvar = false;
  }

  TConfiguracoesNotas Cfg;
  TDFeSSL Ssl;
  TImpressoraDANFe* Danfe = nullptr;
  TPastaTemporaria Pasta;
  // The QR code's hash, which the CSC of the settings gives.
  std::string HashDoQRCode = "0123456789ABCDEF0123456789ABCDEF01234567";
  // What the note asked of the owner.
  TDateTime DataDaPasta = 0;
  std::string DestinatarioDoQRCode;
  Currency TotalDoQRCode;

  TConfiguracoesNotas ConfiguracoesNotas() const override { return Cfg; }
  TImpressoraDANFe* DANFE() const override { return Danfe; }
  TDFeSSL& SSL() override { return Ssl; }
  std::string CaminhoNFe(TDateTime Data, const std::string& CNPJ, const std::string&,
                         int32_t Modelo) override {
    DataDaPasta = Data;
    return Pasta / (CNPJ + "/" + std::to_string(Modelo));
  }
  bool SalvarArquivoXml(const std::string& NomeArquivo, const std::string& ConteudoXML,
                        const std::string&, bool) override {
    std::filesystem::create_directories(std::filesystem::path(NomeArquivo).parent_path());
    std::ofstream(NomeArquivo, std::ios::binary) << ConteudoXML;
    return true;
  }
  std::string ArquivoSchemaDoLayout(TLayOut, double) override {
    return orv::teste::PastaTestdata() + "/schemas/PL_009_V4/nfe_v4.00.xsd";
  }
  std::string EnderecoConsultaNFCe(int32_t, TpcnTipoAmbiente, double) override {
    return "http://www.nfce.fazenda.sp.gov.br/consulta";
  }
  std::string MontarURLQRCode(int32_t, TpcnTipoAmbiente, const std::string& Chave,
                              const std::string& Destinatario, TDateTime, Currency ValorTotalNF,
                              Currency, const std::string&, double) override {
    DestinatarioDoQRCode = Destinatario;
    TotalDoQRCode = ValorTotalNF;
    return "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
           "ConsultaQRCode.aspx?p=" +
           Chave + "|2|2|1|" + HashDoQRCode;
  }
};

}  // namespace orv::teste
