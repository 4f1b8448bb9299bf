// pos/printing/thermal_texts.h - the data module's thermal documents as lines of
// the receipt printer's tag language, 48 columns wide. A centred line is
// padded with its tags counted as characters, as the printer's users expect.
#pragma once
#include <string>
#include <vector>

#include "foundation/util/date_time.h"
#include "pos/data/records.h"

namespace pdv {

constexpr int kColunasRecibo = 48;

// 48 "-".
std::string LinhaTracejada();
// The issuer's five centred lines: FANTASIA (RAZAOSOCIAL without it) in bold,
// CNPJ, LOGRADOURO + ", " + NUMERO, CELULAR, CIDADE.
std::vector<std::string> CabecalhoEmitente(const TEmitente& emitente);
// "RECIBO DE PAGAMENTO" of `valor` received from `cliente` at `agora`.
std::vector<std::string> TextoReciboPagamento(const TEmitente& emitente, const std::string& cliente,
                                              double valor, orv::TDateTime agora);
// "CONFISSÃO DE DÍVIDA" of `cliente` for `valor`, dated `agora`.
std::vector<std::string> TextoConfissaoDivida(const TEmitente& emitente, const std::string& cliente,
                                              double valor, orv::TDateTime agora);

}  // namespace pdv
