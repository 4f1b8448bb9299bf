// nfe/danfe/danfce_escpos_events.cpp - the cancellation receipt (a note with
// the first event of the component's event request and its answer) and the
// number-voiding receipt, in the same tags and on the same buffer as the
// DANFCe.
#include <string>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_text.h"
#include "foundation/util/line_breaking.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "nfe/danfe/danfce_escpos.h"
#include "nfe/document/nfe.h"
#include "nfe/services/component/orv_nfe.h"
#include "nfe/services/events/evento_nfe.h"
#include "nfe/services/voiding/inut_nfe.h"
#include "posprinter/printer/amount_lines.h"
#include "posprinter/printer/pos_printer.h"

namespace orv {

namespace {

// A label padded to its column, then the value.
std::string Campo(const std::string& ARotulo, int32_t ALargura, const std::string& AValor) {
  // For example, Campo("ANO:", 18, "2") yields "ANO:" padded to 18 columns and then "2", so the
  // values line up in one column.
  return PadRight(ARotulo, ALargura) + AValor;
}

}  // namespace

void TOrvNFeDANFeESCPOS::DefinirNotaOuNenhuma(TNFe* NFE) {
  // Unlike DefinirNota, having no note is allowed here: FNFe becomes null when nothing is loaded.
  // The component is still required when no note is given.
  if (NFE) {
    FNFe = NFE;
    return;
  }
  if (!OrvNFe()) throw Exception("Componente OrvNFe não atribuído");
  FNFe = QuantidadeNotasCarregadas() > 0 ? &NotaCarregada(0) : nullptr;
}

void TOrvNFeDANFeESCPOS::ImprimirNotaCancelada(TNFe* NFE) {
  DefinirNotaOuNenhuma(NFE);
  // The cancellation receipt cannot print without a note, because its sections read FNFe
  // throughout.
  if (!FNFe) throw Exception("XML da NFe não informado, obrigatório para o modelo ESCPOS");
  // When a note was passed in and no component is linked, FEvento stays null and the run stops
  // here.
  FEvento = OrvNFe() ? &OrvNFe()->Eventos() : nullptr;
  if (!FEvento) throw Exception("Arquivo de Evento não informado!");
  // The printer is activated only after these checks, so a failed check leaves nothing in the
  // buffer.
  AtivarImpressora();
  ComporEmitente();
  ComporDadosEvento();
  Adicionar(ComporConsumidor(false));
  ComporJustificativaEvento();
  // With ComProtocolo set, the QR block gets its caption and the note's authorization protocol.
  Adicionar(ComporQRCode(TextoQRCode(), true));
  ComporRodape();
  ImprimirBuffer();
}

// Any event receipt uses the cancellation layout.
void TOrvNFeDANFeESCPOS::ImprimirEVENTO(TNFe* NFE) { ImprimirNotaCancelada(NFE); }

void TOrvNFeDANFeESCPOS::ImprimirINUTILIZACAO(TNFe* NFE) {
  // The note is optional here. When there is one, it only adds the issuer section.
  DefinirNotaOuNenhuma(NFE);
  TinutNFe* inutilizacao = OrvNFe() ? &OrvNFe()->Inutilizacao() : nullptr;
  if (!inutilizacao) throw Exception("Objeto de inutilização não atribuído.");
  AtivarImpressora();
  ComporTituloInutilizacao();
  if (FNFe) {
    ComporEmitente();
    Adicionar("</linha_simples>");
  }
  const TRetInutNFe& ret = inutilizacao->RetInutNFe;
  ComporDadosInutilizacao(ret);
  // The justification block appears only when the answer carries one.
  if (!ret.xJust.empty()) {
    Adicionar("</fn></ce><n>JUSTIFICATIVA</n>");
    Adicionar("</fn></ae>" + ret.xJust);
    Adicionar("</linha_simples>");
  }
  ComporRodape();
  ImprimirBuffer();
}

void TOrvNFeDANFeESCPOS::ComporDadosEvento() {
  // Only the first event of the request is printed. An empty request adds nothing.
  if (FEvento->Evento.Count() == 0) return;
  const TInfEventoCollectionItem& item = FEvento->Evento.ItemNaPosicao(0);
  const TInfEvento& e = item.InfEvento;
  const TRetInfEvento& r = item.RetInfEvento;
  const TNFe& nfe = *FNFe;
  Adicionar("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
  Adicionar("Número: " + NumeroNota() + " Série: " + IntToStrZero(nfe.ide.serie, 3));
  Adicionar("Emissão: " + FormatDateTimeBr(nfe.ide.dhEmi) + "</n>");
  // The amount line is printed only for a positive total. It is fitted to the normal font's
  // columns, as the line ends with </n>.
  if (nfe.total.ICMSTot.vNF > Currency()) {
    // In the normal font; an amount that does not fit goes whole below.
    const std::string valor = FormatFloatBr(nfe.total.ICMSTot.vNF.ToDouble());
    Adicionar(JuntarLinhas(LinhasTextoEValor("Valor Documento: R$", valor, FPosPrinter->ColunasFonteNormal)) +
              "</n>");
  }
  Adicionar(" ");
  Adicionar(TagCondensado() + "CHAVE ACESSO");
  // The access key is the digits of the note's Id, printed in groups.
  Adicionar(ChaveAcessoEmGrupos(OnlyNumber(nfe.infNFe.Id)));
  Adicionar("</linha_simples>");
  Adicionar("</fn><n>EVENTO</n>");
  Adicionar("</fn></ae>" + Campo("Evento:", 11, e.CodigoTipoEvento()));
  Adicionar(Campo("Descrição:", 11, e.EventDescription()));
  Adicionar(Campo("Orgão:", 11, std::to_string(e.OrgaoDoEvento())));
  // Any environment other than production prints the homologation text.
  Adicionar(Campo("Ambiente:", 11, r.tpAmb == taProducao ? "PRODUCAO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
  Adicionar(Campo("Emissão:", 11, FormatDateTimeBr(e.dhEvento)));
  Adicionar(Campo("Sequencia:", 11, std::to_string(e.nSeqEvento)));
  Adicionar(Campo("Versão:", 11, e.versaoEvento));
  Adicionar(Campo("Status:", 11, r.xMotivo));
  Adicionar(Campo("Protocolo:", 11, r.nProt));
  Adicionar(Campo("Registro:", 11, FormatDateTimeBr(r.dhRegEvento)));
  Adicionar("</linha_simples>");
}

void TOrvNFeDANFeESCPOS::ComporJustificativaEvento() {
  if (FEvento->Evento.Count() == 0) return;
  // A justification takes precedence over a correction text. When both are empty, nothing is
  // added.
  const TDetEvento& det = FEvento->Evento.ItemNaPosicao(0).InfEvento.detEvento;
  if (!det.xJust.empty()) {
    Adicionar("</linha_simples>");
    Adicionar("</fn></ce><n>JUSTIFICATIVA</n>");
    Adicionar("</fn></ae>" + det.xJust);
  } else if (!det.xCorrecao.empty()) {
    Adicionar("</linha_simples>");
    Adicionar("</fn></ce><n>CORREÇÃO</n>");
    Adicionar("</fn></ae>" + det.xCorrecao);
  }
}

void TOrvNFeDANFeESCPOS::ComporTituloInutilizacao() {
  // The title is wrapped to the useful columns, and the lines that follow revert to left
  // alignment.
  Adicionar("</ce>" + TagCondensado() + "<n>" + QuebraLinhas("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", ColunasUteis()) +
            "</n>");
  Adicionar("</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.");
  Adicionar("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA");
  Adicionar("</linha_simples>");
}

void TOrvNFeDANFeESCPOS::ComporDadosInutilizacao(const TRetInutNFe& ARet) {
  Adicionar("</fn></ce><n>INUTILIZAÇÃO</n>");
  // Each label is padded to 18 columns. For example, "ANO:" gets 14 spaces before the year.
  Adicionar("</fn></ae>" + Campo("ÓRGÃO:", 18, std::to_string(ARet.cUF)));
  Adicionar(Campo("AMBIENTE:", 18, ARet.tpAmb == taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
  Adicionar(Campo("ANO:", 18, std::to_string(ARet.ano)));
  Adicionar(Campo("MODELO:", 18, std::to_string(ARet.modelo)));
  Adicionar(Campo("SERIE:", 18, std::to_string(ARet.serie)));
  // The voided range is shown as first and last number, e.g. "10 a 15".
  Adicionar(Campo("NUM. INUTILIZADA:", 18, std::to_string(ARet.nNFIni) + " a " + std::to_string(ARet.nNFFin)));
  Adicionar(Campo("STATUS:", 18, std::to_string(ARet.cStat) + " - " + ARet.xMotivo));
  Adicionar(Campo("NÚM. PROTOCOLO:", 18, ARet.nProt + " " + FormatDateTimeBr(ARet.dhRecbto)));
  Adicionar("</linha_simples>");
}

}  // namespace orv
