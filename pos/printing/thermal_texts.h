// pos/printing/thermal_texts.h - the thermal documents (payment receipt, debt
// acknowledgement, DAV) as lines of the receipt printer's tag language, 48
// columns wide (64 in the condensed font). An amount is never cut: where it
// does not fit beside its text it goes whole to the next line, right-aligned,
// and the DAV's item description gives way first. A centred line is
// padded with its tags counted as characters, as the printer's users expect.
#pragma once
#include <cstdint>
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

// What the thermal DAV shows of a sale.
struct TItemDAV {
  double QTDE = 0;
  std::string UN, PRODUTO;
  double VALORUNITARIO = 0, VALORTOTAL = 0;
};
struct TDadosDAV {
  TEmitente emitente;
  double DATAVENDA = 0;
  double HORA = 0;  // of the sale's first payment, the only time a sale keeps
  int32_t CDCONTROLE = 0;
  std::string cliente;
  std::vector<TItemDAV> itens;
  std::vector<TFormaPagamento> pagamentos;
  double TOTALDAVENDA = 0;
};

// The thermal DAV's lines: a reprint says when the sale was made, not when it
// is printed. Its header shows FANTASIA alone, even when it is empty.
std::vector<std::string> TextoCupomDAV(const TDadosDAV& dados);

}  // namespace pdv
