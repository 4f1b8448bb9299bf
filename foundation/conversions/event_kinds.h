// foundation/conversions/event_kinds.h - the event kinds of every fiscal
// document family, and the registry through which each family reads its codes.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

enum TTipoEventoDFe : uint8_t {
  teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
  teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
  teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
  teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
  teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
  teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
  teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
  tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
  teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
  teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
  teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
  teLiberacaoPrazoCanc, teAutorizadoRedespacho, teAutorizadoRedespIntermed,
  teAutorizadoSubcontratacao, teAutorizadoServMultimodal, teCancelamentoPorSubstituicao,
  teAlteracaoPoltrona, teEvento110180, teEvento110181, teEvento110115, teEvento240140,
  teEvento240150, teEvento240170, teEvento110116, teExcessoBagagem, teEncerramentoFisco,
  teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe, teComprEntregaCTe,
  teCancComprEntregaCTe, teEvento110117, teEvento110118, teCancPrestDesacordo,
  teInsucessoEntregaCTe, teCancInsucessoEntregaCTe, teEvento110192, teEvento110193,
  teConcFinanceira, teCancConcFinanceira, teRegistroPassagemMDFe
};

// The six-character code of a kind ("-99999" for teNaoMapeado).
std::string TipoEventoDFeParaCodigo(TTipoEventoDFe tipo);
// The short name of a kind (also the name of its event folder); empty for
// the kinds that have none, such as teEvento110180.
std::string TipoEventoDFeParaNome(TTipoEventoDFe tipo);

// A family's reader of event codes, with the contract of a code-to-value
// converter: an unlisted code gives its first entry with `ok` false.
using TConversorTipoEvento = TTipoEventoDFe (*)(bool& ok, const std::string& codigo);

// Registers `conversor` for a document kind ("NFe", "CTe", ...), compared in
// upper case. The first registration of a kind stays; later ones are ignored.
// The NF-e reader is always registered under "NFe". Registration is meant for
// start-up and is not locked.
void RegistrarConversorTipoEvento(TConversorTipoEvento conversor, const std::string& tipoDFe);

// Reads `codigo` through the converter registered for `tipoDFe` (any letter
// case). A kind nobody registered gives teNaoMapeado with `ok` false.
TTipoEventoDFe CodigoParaTipoEventoDFe(bool& ok, const std::string& codigo,
                                       const std::string& tipoDFe);

}  // namespace orv
