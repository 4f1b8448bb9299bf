// pos/nfce/tests/nfce_road_fixture.h - the NFC-e roads with no window: a
// QCoreApplication (QtSql needs one), the test's scripted operator, a sale
// closed on the demo database ready for its NFC-e and, for the roads that
// reach the authority, the SEFAZ stand-in over TLS with the DANFCe's
// printing counted.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/dfe/access_key.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/tests/fixtures/sefaz_standin.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/tests/nfce_fixture.h"

namespace pdv::teste {

// An answer of the authority's service `wsdl`: `corpo` in its envelope.
inline orv::teste::TRespostaServidor RespostaSoap(const std::string& wsdl, const std::string& corpo) {
  return {200,
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
          "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
          "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" + corpo +
              "</nfeResultMsg></soap:Body></soap:Envelope>",
          {{"Content-Type", "application/soap+xml; charset=utf-8"}}};
}

// The protocol group of an answer: the note of `chave` judged with `cStat`,
// protocol `nProt` and digest `digVal` (each left out when empty).
inline std::string ProtNFe(const std::string& chave, int cStat, const std::string& motivo,
                           const std::string& nProt = "", const std::string& digVal = "") {
  const auto elemento = [](const char* nome, const std::string& valor) {
    return valor.empty() ? std::string() : "<" + std::string(nome) + ">" + valor + "</" + nome + ">";
  };
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic>" + elemento("chNFe", chave) +
         (nProt.empty() ? "" : "<dhRecbto>2026-01-05T10:00:00-03:00</dhRecbto>") + elemento("nProt", nProt) +
         elemento("digVal", digVal) + "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
         "</xMotivo></infProt></protNFe>";
}

// The authority's answer to a synchronous batch of one: processed, with
// the note's protocol group.
inline orv::teste::TRespostaServidor LoteProcessado(const std::string& protNFe) {
  return RespostaSoap("NFeAutorizacao4",
                      "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                      "<verAplic>SP</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                      "<dhRecbto>2026-01-05T10:00:00-03:00</dhRecbto>" +
                          protNFe + "</retEnviNFe>");
}

// The same, the note judged with `cStat` and `motivo` (without a protocol).
inline orv::teste::TRespostaServidor LoteComRecusa(int cStat, const std::string& motivo) {
  return LoteProcessado(ProtNFe("", cStat, motivo));
}

// The authority's answer to a query about `chave`: `cStat`, with a protocol group.
inline orv::teste::TRespostaServidor ConsultaComProtocolo(const std::string& chave, int cStat,
                                                          const std::string& motivo, const std::string& protNFe) {
  return RespostaSoap("NFeConsultaProtocolo4",
                      "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                      "<verAplic>SP</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
                          "</xMotivo><cUF>35</cUF><dhRecbto>2026-01-05T10:00:00-03:00</dhRecbto><chNFe>" + chave +
                          "</chNFe>" + protNFe + "</retConsSitNFe>");
}

// The sale's key with another issuer's CNPJ, its check digit made again.
inline std::string ChaveDeOutroEmitente(const std::string& chave) {
  const std::string outra = chave.substr(0, 6) + "09091076000144" + chave.substr(20, 23);
  int32_t digito = 0;
  orv::DigitoChaveAcessoCalculado(digito, outra);
  return outra + std::to_string(digito);
}

class NFCeSemTelaTest : public NFCeTest {
 protected:
  void IniciarAplicacao() override { AplicacaoSemTela(); }

  std::string Texto(const std::string& sql) { return Valor(sql).toString().toStdString(); }
  std::string Coluna(int32_t nr, const std::string& coluna) {
    return Texto("SELECT " + coluna + " FROM VENDAMANUAL WHERE NRVENDA = " + std::to_string(nr));
  }
  std::string UltimaNFCe() {
    return Texto("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'");
  }
};

class EmissaoNFCeTest : public ComSefaz<NFCeSemTelaTest> {
 protected:
  void SetUp() override {
    ComSefaz::SetUp();
    if (HasFatalFailure()) return;
    ReiniciarPrograma();
  }
  // A new NFC-e side, as a new run of the program makes it.
  void ReiniciarPrograma() {
    EsquecerEmissor();
    sefaz->Configurar(Emissor().OrvNFe1());
    Emissor().ImprimirDANFCe = [this] { ++Impressoes; };
  }
  // Authorisation requests of the test.
  int PedidosDeAutorizacao() const { return AutorizacoesPedidas(*sefaz); }
  // The services table with the authorisation and the protocol query moved:
  // `endereco` gives each one's new address from its own.
  void MudarEnderecos(const std::function<std::string(const std::string& url)>& endereco) {
    MudarEnderecosDaSefaz(*sefaz, Emissor().OrvNFe1(), endereco);
  }
  // The sale's note authorised and stored with it, its protocol's text kept;
  // the authority holds this key, and no other, for its number.
  void ConferirAutorizada(int32_t nr, const std::string& chave) {
    EXPECT_EQ(Coluna(nr, "CHAVENFCE"), chave);
    EXPECT_EQ(Coluna(nr, "PROTOCOLO").size(), 15u);
    EXPECT_EQ(Coluna(nr, "EVENTO"), "Autorizado o uso da NF-e");
    EXPECT_NE(Coluna(nr, "XML").find("<Signature"), std::string::npos);
    ConferirNumeroNaSefaz(chave, 100);
  }
  // The authority's record of the key's number: this key, with `cStat`.
  void ConferirNumeroNaSefaz(const std::string& chave, int cStat) {
    ASSERT_EQ(chave.size(), 44u);
    const auto usados = sefaz->NumerosUsados();
    const auto usado = usados.find(chave.substr(6, 28));
    ASSERT_NE(usado, usados.end()) << chave;
    EXPECT_EQ(usado->second.Chave, chave);
    EXPECT_EQ(usado->second.cStat, cStat);
  }

  // A closed sale whose note the authority authorised while the answers,
  // the send's and its query's, were lost: key, no protocol.
  int32_t VendaAutorizadaSemResposta() {
    MudarEnderecos([](const std::string& url) { return url + "/perdida"; });
    const int32_t nr = VendaFechada();
    OperadorDoTeste().Roteiro({Mensagem("Erro: ", testing::HasSubstr("504"))});
    Emissor().EmitirNFCe(nr);
    OperadorDoTeste().Conferir();
    sefaz->Configurar(Emissor().OrvNFe1());
    return nr;
  }
  // The procEventoNFe files under the test's folder.
  std::vector<std::string> ArquivosDeEvento() {
    std::vector<std::string> achados;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Pasta()))
      if (e.is_regular_file() && e.path().string().find("procEventoNFe") != std::string::npos)
        achados.push_back(e.path().string());
    return achados;
  }

  // The DANFCe printed so far.
  int Impressoes = 0;
};

}  // namespace pdv::teste
