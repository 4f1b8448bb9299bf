// nfe/document/writer/nfe_writer_transport.cpp - transp (X01): carrier,
// retained ICMS, vehicle, trailers, wagon, ferry and volumes.
#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/dfe/fiscal_code_validators.h"
#include "nfe/document/writer/nfe_writer.h"
#include "nfe/document/writer/writer_common.h"

namespace orv {

using namespace nfewriter;

// Writes transp in this fixed order: modFrete, carrier, retained ICMS, vehicle, trailers, wagon,
// ferry, then volumes. Each sub-writer decides for itself whether its group appears.
void TNFeW::GerarTransp() {
  const TTransp& transp = NFe.transp;
  Gerador.EscreverTagGrupo("transp", "X01");
  Campo(fcTexto, "X02", "modFrete", 1, 1, 1, ModalidadeFreteParaCodigo(transp.modFrete),
        "Modalidade do Frete");
  GerarTransporta();
  GerarRetTransp();
  const TveicTransp& veic = transp.veicTransp;
  // The vehicle group appears when any of placa, UF or RNTC has non-blank text. Its three field
  // IDs are passed packed as "X19X20X21".
  if (!Branco(veic.placa) || !Branco(veic.UF) || !Branco(veic.RNTC))
    GerarVeiculo("veicTransp", "X18", "X19X20X21", veic);
  // The count of trailers is checked against 5. The loop below still writes every trailer in the
  // collection, whatever that check reports.
  AlertaLimite("X22", "reboque", "Reboque", transp.reboque.Count(), 5);
  // Each trailer reuses the vehicle writer under the reboque tag, with field IDs X23, X24 and X25.
  for (const auto& reboque : transp.reboque) GerarVeiculo("reboque", "X22", "X23X24X25", *reboque);
  Campo(fcTexto, "X25a", "vagao", 1, 20, 0, transp.vagao, "Identificação do vagão");
  Campo(fcTexto, "X25b", "balsa", 1, 20, 0, transp.balsa, "Identificação da balsa");
  GerarVol();
  Gerador.EscreverTagGrupo("/transp", "");
}

// The carrier group is skipped only when all six carrier fields are blank after trimming.
void TNFeW::GerarTransporta() {
  const TTransporta& t = NFe.transp.transporta;
  if (Branco(t.CNPJCPF) && Branco(t.xNome) && Branco(t.IE) && Branco(t.xEnder) &&
      Branco(t.xMun) && Branco(t.UF))
    return;
  Gerador.EscreverTagGrupo("transporta", "X03");
  // The document number is written only when present. X04 and X05 are the two IDs the generator
  // chooses between for a CNPJ or a CPF.
  if (!Branco(t.CNPJCPF)) Gerador.EscreverCampoCNPJouCPF("X04", "X05", t.CNPJCPF, true, true);
  Campo(fcTexto, "X06", "xNome", 1, 60, 0, t.xNome, "Razão social ou Nome");
  Campo(fcTexto, "X07", "IE", 2, 14, 0, ValorIE(t.IE), "Inscrição Estadual");
  // Validation runs only when the option is on. It skips the literal ISENTO (compared after
  // trimming) and an empty IE.
  if (Opcoes.ValidarInscricoes() && Trim(t.IE) != "ISENTO" && !t.IE.empty() &&
      !InscricaoEstadualValida(t.IE, t.UF))
    Alerta("X07", "IE", "Inscrição Estadual", kInvalido);
  Campo(fcTexto, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
  Campo(fcTexto, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do município");
  // The UF tag and its check both depend on the UF being non-blank.
  if (!Branco(t.UF)) {
    Campo(fcTexto, "X10", "UF", 1, 2, 0, t.UF, "Sigla da UF");
    if (!SiglaUFValida(t.UF)) Alerta("X10", "UF", "Sigla da UF", kInvalido);
  }
  Gerador.EscreverTagGrupo("/transporta", "");
}

// The group is written if any amount is positive, CFOP is non-blank, or cMunFG is at least 1.
// After that, all six fields are written with occurrence 1, even the ones that are zero.
void TNFeW::GerarRetTransp() {
  const TretTransp& r = NFe.transp.retTransp;
  if (!(r.vServ > kZero || r.vBCRet > kZero || r.pICMSRet > kZero || r.vICMSRet > kZero ||
        !Branco(r.CFOP) || r.cMunFG >= 1))
    return;
  Gerador.EscreverTagGrupo("retTransp", "X11");
  Campo(fcDecimal2, "X12", "vServ", 1, 15, 1, r.vServ,
        "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do "
        "Serviço");
  Campo(fcDecimal2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
  Campo(fcDecimal2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
  Campo(fcDecimal2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
  // Non-digits are stripped before writing, and the result must be exactly 4 characters long.
  Campo(fcDigitos, "X16", "CFOP", 4, 4, 1, OnlyNumber(r.CFOP), "CFOP");
  // The municipality code is written as its decimal text and must be exactly 7 characters; 3550308
  // becomes "3550308". A code of 0 still writes "0" when another condition opened the group.
  Campo(fcTexto, "X17", "cMunFG", 7, 7, 1, std::to_string(r.cMunFG), "Código do Município FG");
  if (!CodigoMunicipioValido(r.cMunFG))
    Alerta("X17", "cMunFG", "Código do Município FG", kInvalido);
  Gerador.EscreverTagGrupo("/retTransp", "");
}

// veicTransp and reboque: IDs holds the three field IDs, three characters each.
void TNFeW::GerarVeiculo(const std::string& Grupo, const std::string& IDGrupo,
                         const std::string& IDs, const TveicTransp& Veiculo) {
  // Splits the packed IDs into three-character slices, so "X23X24X25" gives X23, X24 and X25. IDs
  // shorter than six characters would make substr throw std::out_of_range.
  const std::string idPlaca = IDs.substr(0, 3), idUF = IDs.substr(3, 3), idRNTC = IDs.substr(6, 3);
  Gerador.EscreverTagGrupo(Grupo, IDGrupo);
  // The plate uses occurrence 1 with a length of 6 to 7 characters. UF and RNTC use occurrence 0.
  Campo(fcTexto, idPlaca, "placa", 6, 7, 1, Veiculo.placa, "Placa do Veículo");
  Campo(fcTexto, idUF, "UF", 2, 2, 0, Veiculo.UF, "Sigla da UF");
  // The UF check runs only when UF is non-empty. A blank-only UF is still checked, because this
  // test uses empty() and not Branco.
  if (!Veiculo.UF.empty() && !SiglaUFValida(Veiculo.UF))
    Alerta(idUF, "UF", "Sigla da UF", kInvalido);
  Campo(fcTexto, idRNTC, "RNTC", 1, 20, 0, Veiculo.RNTC,
        "Registro Nacional de Transportador de Carga (ANTT)");
  Gerador.EscreverTagGrupo("/" + Grupo, "");
}

// Writes one vol group per collection item, in collection order. An empty collection writes
// nothing for volumes.
void TNFeW::GerarVol() {
  for (const auto& item : NFe.transp.vol) {
    const TVolCollectionItem& vol = *item;
    Gerador.EscreverTagGrupo("vol", "X26");
    Campo(fcInteiro, "X27", "qVol", 1, 15, 1, vol.qVol, "Quantidade de volumes transportados");
    Campo(fcTexto, "X28", "esp", 1, 60, 0, vol.esp, "Espécie dos volumes transportados");
    Campo(fcTexto, "X29", "marca", 1, 60, 0, vol.marca, "Marca dos volumes transportados");
    Campo(fcTexto, "X30", "nVol", 1, 60, 0, vol.nVol, "Numeração dos volumes transportados");
    Campo(fcDecimal3, "X31", "pesoL", 1, 15, 0, vol.pesoL, "Peso Líquido (em kg)");
    Campo(fcDecimal3, "X32", "pesoB", 1, 15, 0, vol.pesoB, "Peso Bruto (em kg)");
    // Each seal gets its own lacres group nested inside the current vol, holding just nLacre.
    for (const auto& lacre : vol.lacres) {
      Gerador.EscreverTagGrupo("lacres", "X33");
      Campo(fcTexto, "X34", "nLacre", 1, 60, 1, lacre->nLacre, "Número dos Lacres");
      Gerador.EscreverTagGrupo("/lacres", "");
    }
    Gerador.EscreverTagGrupo("/vol", "");
  }
}

}  // namespace orv
