// dfe/ibge/ibge_tables.cpp
#include "dfe/ibge/ibge_tables.h"

#include "foundation/base/string_list.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

std::vector<std::string> Campos(const std::string& ALinha) {
  TStringList campos;
  // Splits the line at each "|"; callers check how many fields come back.
  AcrescentarTextoDelimitado(ALinha, '|', campos, '\0');
  return campos.Strings;
}

bool Decimal(const std::string& ATexto, double& AValor) {
  try {
    // Any std::exception from the conversion becomes false, so a bad number only makes the line
    // rejected.
    AValor = TextoParaFloat(ATexto);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int32_t CompararCodigo(const TOrvIBGECidade& a, const TOrvIBGECidade& b) {
  // Returns a three-way result of -1, 0 or 1, as Sort and BuscaBinaria take it.
  return a.CodMunicipio < b.CodMunicipio ? -1 : a.CodMunicipio > b.CodMunicipio ? 1 : 0;
}

// Byte by byte, as the search keys are built.
int32_t CompararNome(const TOrvIBGECidade& a, const TOrvIBGECidade& b) {
  // This is a plain byte order, so unfolded names put upper case first: "Zeta" sorts before
  // "alfa".
  const int c = a.MunicipioPesquisa.compare(b.MunicipioPesquisa);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

std::string TOrvIBGEUF::AsString() const {
  return std::to_string(CodUF) + "|" + UF + "|" + Nome + "|" + RegiaoSigla + "|" + RegiaoNome + "|" +
         FloatToString(ValorDecimal) + "|" + std::to_string(ValorInteiro);
}

bool TOrvIBGEUF::SetAsString(const std::string& ALinha) {
  const auto c = Campos(ALinha);
  TOrvIBGEUF uf;
  // All fields go into a temporary object first, so on any failure *this is left untouched.
  if (c.size() != 7 || !TentarStrToInt(c[0], uf.CodUF) || !Decimal(c[5], uf.ValorDecimal) ||
      !TentarStrToInt(c[6], uf.ValorInteiro))
    return false;
  uf.UF = c[1];
  uf.Nome = c[2];
  uf.RegiaoSigla = c[3];
  uf.RegiaoNome = c[4];
  // CidadesCarregadas is not part of the line, so the current object's flag is kept.
  uf.CidadesCarregadas = CidadesCarregadas;
  *this = uf;
  return true;
}

std::string TOrvIBGECidade::AsString() const {
  return std::to_string(CodMunicipio) + "|" + Municipio + "|" + std::to_string(CodUF) + "|" + UF +
         "|" + FloatToString(ValorDecimal) + "|" + std::to_string(ValorInteiro);
}

bool TOrvIBGECidade::SetAsString(const std::string& ALinha) {
  const auto c = Campos(ALinha);
  TOrvIBGECidade cidade;
  if (c.size() != 6 || !TentarStrToInt(c[0], cidade.CodMunicipio) ||
      !TentarStrToInt(c[2], cidade.CodUF) || !Decimal(c[4], cidade.ValorDecimal) ||
      !TentarStrToInt(c[5], cidade.ValorInteiro))
    return false;
  cidade.Municipio = c[1];
  cidade.UF = c[3];
  // MunicipioPesquisa is not part of the line either, so the current value is kept until the
  // caller sets it.
  cidade.MunicipioPesquisa = MunicipioPesquisa;
  *this = cidade;
  return true;
}

// A state line starts with a two-digit code, as in "35|...". A municipality line starts with a
// code of more than two digits, so its first "|" comes later.
bool EhLinhaDeUF(const std::string& ALinha) { return ALinha.find('|') == 2; }

std::string NomeParaPesquisa(const std::string& ANome, bool AIgnorarCaixaEAcentos) {
  return AIgnorarCaixaEAcentos ? LowerCase(TiraAcentos(ANome)) : ANome;
}

int32_t TOrvIBGEUFs::BuscarPorCodigo(int32_t ACodUF) const {
  // These are linear scans, because the state list is never sorted.
  for (int32_t i = 0; i < Count(); ++i)
    if ((*this)[i].CodUF == ACodUF) return i;
  return -1;
}

int32_t TOrvIBGEUFs::BuscarPorSigla(const std::string& AUF) const {
  for (int32_t i = 0; i < Count(); ++i)
    if ((*this)[i].UF == AUF) return i;
  return -1;
}

void TOrvIBGECidades::Ordenar(TOrdemIBGE AOrdem) {
  // Sorting is skipped when the list is already in that order. Ordem reports ordNenhuma as soon as
  // Sorted() is false.
  if (Ordem() == AOrdem) return;
  Sort(AOrdem == ordCodigo ? CompararCodigo : CompararNome);
  FOrdem = AOrdem;
}

int32_t TOrvIBGECidades::BuscarPorCodigo(int32_t ACodMunicipio) {
  Ordenar(ordCodigo);
  TOrvIBGECidade chave;
  chave.CodMunicipio = ACodMunicipio;
  // The table is sorted by code before the binary search.
  return BuscaBinaria(chave, CompararCodigo);
}

int32_t TOrvIBGECidades::BuscarPorNome(const std::string& AChave, bool AExata) {
  Ordenar(ordNome);
  TOrvIBGECidade chave;
  chave.MunicipioPesquisa = AChave;
  // The insertion point of the key is the first name equal to it or, failing
  // that, the first that sorts after it: the first that may begin with it.
  const int32_t i = BuscaBinaria(chave, CompararNome, true);
  // An index equal to Count means the key sorts after every name.
  if (i >= Count()) return -1;
  const std::string& nome = (*this)[i].MunicipioPesquisa;
  // Take the names "santa rita" and "santo andre" with the key "santa". The insertion point lands
  // on "santa rita", which begins with the key, so that index is returned. An exact search for the
  // same key returns -1.
  const bool casa = AExata ? nome == AChave : nome.rfind(AChave, 0) == 0;
  return casa ? i : -1;
}

}  // namespace orv
