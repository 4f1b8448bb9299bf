// pos/data/row_record.h - filling a record from the current row of a query
// by a list of columns and the members they go to, so that each reader
// states only which column fills which member.
#pragma once
#include <QSqlQuery>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "pos/data/field_reader.h"

namespace pdv {

// One column and the member of R it fills. Texts read with CampoTexto and
// decimals with CampoNumero unless another reader is given (CampoData,
// CampoHora, a reader that deciphers).
template <typename R>
class TCampo {
 public:
  using TLerTexto = std::string (*)(const QSqlQuery&, const char*);
  using TLerNumero = double (*)(const QSqlQuery&, const char*);

  TCampo(const char* coluna, std::string R::*membro, TLerTexto ler = CampoTexto)
      : FColuna(coluna), FMembro(std::pair(membro, ler)) {}
  TCampo(const char* coluna, int32_t R::*membro) : FColuna(coluna), FMembro(membro) {}
  TCampo(const char* coluna, double R::*membro, TLerNumero ler = CampoNumero)
      : FColuna(coluna), FMembro(std::pair(membro, ler)) {}

  void Ler(const QSqlQuery& q, R& registro) const {
    if (auto* texto = std::get_if<0>(&FMembro)) registro.*(texto->first) = texto->second(q, FColuna);
    else if (auto* inteiro = std::get_if<1>(&FMembro)) registro.*(*inteiro) = CampoInteiro(q, FColuna);
    else if (auto* numero = std::get_if<2>(&FMembro)) registro.*(numero->first) = numero->second(q, FColuna);
  }

 private:
  const char* FColuna;
  std::variant<std::pair<std::string R::*, TLerTexto>, int32_t R::*, std::pair<double R::*, TLerNumero>>
      FMembro;
};

template <typename R>
using TCampos = std::vector<TCampo<R>>;

// The listed members of `registro` from the current row of `q`; the others keep their values.
template <typename R>
void LerCampos(const QSqlQuery& q, const TCampos<R>& campos, R& registro) {
  for (const TCampo<R>& campo : campos) campo.Ler(q, registro);
}

// Every row left in `q`, each a record that starts as `modelo`.
template <typename R>
std::vector<R> LerRegistros(QSqlQuery& q, const TCampos<R>& campos, const R& modelo = R()) {
  std::vector<R> registros;
  while (q.next()) LerCampos(q, campos, registros.emplace_back(modelo));
  return registros;
}

}  // namespace pdv
