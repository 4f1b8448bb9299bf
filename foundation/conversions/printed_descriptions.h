// foundation/conversions/printed_descriptions.h - the words the DANFe and the
// DANFCe print for coded fields of the note.
//
// The texts are UTF-8, ready to print: callers must not pass them through
// OrvStr.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/conversions/nfe_layout_enums.h"
#include "foundation/conversions/nfe_layouts.h"

namespace orv {

// The free description (xPag) when the means is mpOutro and it is not empty;
// otherwise the means' own text.
std::string MeioPagamentoParaDescricao(TMeioPagamento meio, const std::string& descricao);
// The brand's name; defined for ocVisa to ocOutros (ocNenhuma gives "").
std::string OperadoraCartaoParaNome(TOperadoraCartao operadora);
// The texts changed with layout 4.00 ("1 - DEST/REM" became "1 - DESTINATARIO").
std::string ModalidadeFreteParaDescricao(TpcnModalidadeFrete modalidade, TpcnVersaoDF versao);
std::string OrigemProcessoParaDescricao(TOrigemProcesso origem);
std::string TipoOperacaoParaDescricao(TpcnTipoOperacao tipo);
std::string CondicaoVeiculoParaDescricao(TpcnCondicaoVeiculo condicao);
std::string TipoArmaParaDescricao(TpcnTipoArma tipo);

// Vehicle codes. An unknown code gives the code as given, directly followed
// by "NÃO DEFINIDO" or "NÃO DEFINIDA" ("5NÃO DEFINIDO"). The text forms are
// read as integers first, anything that is not one reading as 0 (no text).
std::string RestricaoVeiculoParaDescricao(int32_t codigo);
std::string CorDenatranParaDescricao(const std::string& codigo);
// "R" or "N" exactly; anything else gives "NÃO DEFINIDA" alone.
std::string CondicaoVINParaDescricao(const std::string& condicao);
std::string EspecieVeiculoParaDescricao(int32_t codigo);
std::string TipoVeiculoParaDescricao(int32_t codigo);
std::string CombustivelParaDescricao(const std::string& codigo);

}  // namespace orv
