// nfe/document/rules/rule_run.h - the state of one run of the rejection
// rules and the helpers its rule files share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/currency.h"
#include "foundation/util/date_time.h"
#include "nfe/document/rules/business_rules.h"

namespace orv {

class TNFe;
class TveicTransp;

// Sums and flags gathered over the items, read by the total rules.
struct TSomasItens {
  Currency vTotTrib, vFrete, vSeg, vOutro, vDesc, vII, vIPI, vIPIDevol, vICMSDeson;
  Currency vPISProdutos, vCOFINSProdutos, vPISServicos, vCOFINSServicos;
  Currency vBC, vICMS, vBCST, vST, vFCP, vFCPST, vFCPSTRet, vICMSMonoReten;
  Currency vPISST, vCOFINSST, vProd;
  bool VendaDiretaVeiculo = false;
  bool Importacao = false;
  bool CombustivelOutraUF = false;
};

class TExecucaoRegras {
 public:
  TExecucaoRegras(const TNFe& ANFe, const TContextoRegrasNegocio& AContexto,
                  TDateTime ARecebimento)
      : NFe(ANFe), Contexto(AContexto), Recebimento(ARecebimento) {}

  // Appends the message and CR LF when the rule failed.
  void Regra(bool Falhou, std::string_view Mensagem);

  const TNFe& NFe;
  const TContextoRegrasNegocio& Contexto;
  const TDateTime Recebimento;  // the authority's reception time
  std::string Erros;
  TSomasItens Somas;
};

// Each group of rules, in the order the run calls them.
void RegrasDoDocumento(TExecucaoRegras& Run);
void RegrasDaNFCe(TExecucaoRegras& Run);
void RegrasDaNFe(TExecucaoRegras& Run);
void RegrasDasParcelas(TExecucaoRegras& Run);
void RegrasDosAutorizados(TExecucaoRegras& Run);
void RegrasDosItens(TExecucaoRegras& Run);
void RegrasDosTotais(TExecucaoRegras& Run);
void RegrasDosPagamentos(TExecucaoRegras& Run);

// The first two characters of the decimal text of X as a number; 0 when they
// are not one.
int32_t DoisPrimeirosDigitos(int64_t X);
// Not empty once trimmed.
bool Preenchido(const std::string& Texto);
// The digits of the trimmed text.
std::string DigitosDe(const std::string& Texto);
// Any of the vehicle's plate, UF or RNTC given.
bool VeiculoInformado(const TveicTransp& Veic);

}  // namespace orv
