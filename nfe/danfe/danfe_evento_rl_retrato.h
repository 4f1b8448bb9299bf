// nfe/danfe/danfe_evento_rl_retrato.h - TfrlDANFeEventoRLRetrato, the
// portrait page of an event: header, the note's identification from the key
// (with its bar code), the event and its answer, the justification, issuer
// and recipient when the note is known, and the texts of the event's kind.
#pragma once
#include <string>

#include "nfe/danfe/danfe_evento_rl.h"

namespace orv {

class TenderEmit;

namespace evento_rl {
constexpr int kTagDado = 70;  // data fields: bold only with the printer's Negrito
constexpr double kLarguraDesenho = 742;
constexpr double kLarguraMarcaDagua = 353;
constexpr double kAlturaMarcaDagua = 245;
}  // namespace evento_rl

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
 public:
  TfrlDANFeEventoRLRetrato(TOrvNFeDANFeRL& ADANFe, TInfEventoCollectionItem& AEventoNFe, TNFe* ANFe);

 private:
  // Design (danfe_evento_rl_retrato_design.cpp).
  void Montar();
  void MontarCabecalho();
  void MontarNFe();
  void MontarEvento();
  void MontarJustificativa();
  void MontarParte(const std::string& ABanda, const std::string& ATitulo, const std::string& APrefixo);
  void MontarCondUso();
  void MontarCorrecao();
  void MontarRodape();

  // Run before the page is laid out (danfe_evento_rl_retrato_dados.cpp).
  void RLEventoBeforePrint(bool& PrintIt);
  void ConfigurarLayout();
  void VisibilidadePorTipo();
  void PosicionarMarcaDagua(const TReportBand* AReferencia);
  void InicializarDados();
  void DadosDaChave();
  void DadosDoEvento();
  void DadosDaParte(const std::string& APrefixo, const std::string& ANome, const std::string& ACNPJCPF,
                    const TenderEmit& AEndereco, const std::string& AIE);
  void TextosPorTipo();
  void Rodape();

  TReportBand& Banda(const std::string& ANome) const;
};

}  // namespace orv
