// The state registration check: one engine driven by a rule per state.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/util/text_utils.h"
#include "foundation/validation/validation_internal.h"

namespace orv::validacao {
namespace {

// Weights of positions 1..14, position 1 being the rightmost character.
constexpr int kPesos[15][14] = {
    {},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5},
    {2, 0, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},
    {0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9, 0, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5},
    {0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8},
    {0, 0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7},
    {0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 0},
    {0, 0, 0, 0, 10, 8, 7, 6, 5, 4, 3, 1, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 3, 0, 0},
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7},
};

// One check-digit computation. rotina holds letters read by CalcularRodada, modulo is the divisor,
// and pesos picks a row of kPesos. Row 0 has no weights, and pesos 0 marks a missing second round.
struct Rodada {
  std::string rotina;
  int modulo = 0;
  int pesos = 0;  // weight row; 0 = no round
};

// The rule for one state: the expected length, one pattern per character, up to two rounds, and
// valor10/valor11, the digits that replace a result of 10 or 11. The default is one round of
// modulo 11 with row 1, taking the complement.
struct Regra {
  int tamanho = 0;
  std::vector<std::string> padroes;  // first character to last
  Rodada primeira{"E", 11, 1};
  Rodada segunda;
  int valor10 = 0;
  int valor11 = 0;
};

// `n` patterns "0-9".
std::vector<std::string> D(int n) { return std::vector<std::string>(static_cast<size_t>(n), "0-9"); }

// Joins the pattern groups in order, so P({{"0"}, D(7), {"DVX"}}) gives nine patterns, one per
// character from left to right.
std::vector<std::string> P(std::initializer_list<std::vector<std::string>> partes) {
  std::vector<std::string> r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// `docto` may be padded here (BA, MT).
Regra RegraDaUF(const std::string& uf, std::string& docto, std::string& mensagem) {
  // A state with no branch below, EX among them, leaves tamanho at 0, and the caller reports that
  // as a size error.
  Regra r;
  const size_t n = docto.size();
  if (uf == "AC") {
    if (n == 9) {
      r.tamanho = 9;
      r.padroes = P({{"0", "1"}, D(6), {"DVX"}});
    } else {
      r.tamanho = 13;
      r.padroes = P({{"0", "1"}, D(9), {"DVX", "DVY"}});
      r.primeira = {"E", 11, 2};
      r.segunda = {"E", 11, 1};
    }
  } else if (uf == "AL") {
    r.tamanho = 9;
    r.padroes = P({{"2", "4"}, D(6), {"DVX"}});
    r.primeira = {"BD", 11, 1};
  } else if (uf == "AP") {
    r.tamanho = 9;
    r.padroes = P({{"0", "3"}, D(6), {"DVX"}});
    r.primeira = {"CE", 11, 1};
    // The comparisons are lexicographic, which follows numeric order for nine-digit values. Inside
    // this range a result of 11 becomes 1 instead of 0, and valor11 also raises the 'C' term from
    // 5 to 9.
    if (docto >= "030170010" && docto <= "030190229") r.valor11 = 1;
    // From this value on, the 'C' term is no longer added.
    if (docto >= "030190230") r.primeira.rotina = "E";
  } else if (uf == "AM" || uf == "ES" || uf == "SC" || uf == "SE") {
    r.tamanho = 9;
    r.padroes = P({D(8), {"DVX"}});
  } else if (uf == "BA") {
    if (n < 9) docto = PadLeft(docto, 9, '0');
    // The modulus depends on the second character after padding: 0 to 5 or 8 select modulo 10, and
    // anything else selects modulo 11.
    const int m = std::string("0123458").find(docto.size() > 1 ? docto[1] : ' ') != std::string::npos ? 10 : 11;
    r.tamanho = 9;
    // The last character, DVX, is checked first: row 2 gives zero weight to both check digits. Row
    // 3, used for DVY, weighs the already checked DVX with 2.
    r.padroes = P({D(7), {"DVY", "DVX"}});
    r.primeira = {"E", m, 2};
    r.segunda = {"E", m, 3};
  } else if (uf == "CE") {
    r.tamanho = 9;
    r.padroes = P({{"0"}, D(7), {"DVX"}});
  } else if (uf == "DF") {
    r.tamanho = 13;
    r.padroes = P({{"0", "7,8"}, D(9), {"DVX", "DVY"}});
    r.primeira = {"E", 11, 2};
    r.segunda = {"E", 11, 1};
  } else if (uf == "GO") {
    r.tamanho = 9;
    r.padroes = P({{"1,2"}, D(7), {"DVX"}});
    int prefixo = 0;
    const std::string dois = docto.substr(0, 2);
    if (!dois.empty() && TextoSoDigitos(dois)) prefixo = std::stoi(dois);
    // An invalid prefix only sets the message, and the checks go on. A later size, pattern or
    // digit error replaces it; otherwise this is the message reported.
    if (!(prefixo == 10 || prefixo == 11 || (prefixo >= 20 && prefixo <= 29)))
      mensagem = "Prefixo IE Inválido 10 ou 11 / 20 a 29";
    if (docto >= "101031050" && docto <= "101199979") r.valor10 = 1;
  } else if (uf == "MA") {
    r.tamanho = 9;
    r.padroes = P({{"1", "2"}, D(6), {"DVX"}});
  } else if (uf == "MT") {
    // Nine characters are padded to eleven even when the caller did not ask for padding.
    if (n == 9) docto = PadLeft(docto, 11, '0');
    r.tamanho = 11;
    r.padroes = P({D(10), {"DVX"}});
  } else if (uf == "MS") {
    r.tamanho = 9;
    r.padroes = P({{"2", "8"}, D(6), {"DVX"}});
  } else if (uf == "MG") {
    r.tamanho = 13;
    r.padroes = P({D(11), {"DVX", "DVY"}});
    r.primeira = {"AE", 10, 10};
    r.segunda = {"E", 11, 11};
  } else if (uf == "PA") {
    r.tamanho = 9;
    r.padroes = P({{"1,7", "5"}, D(6), {"DVX"}});
  } else if (uf == "PB") {
    r.tamanho = 9;
    r.padroes = P({{"1", "6"}, D(6), {"DVX"}});
  } else if (uf == "PR") {
    r.tamanho = 10;
    r.padroes = P({D(8), {"DVX", "DVY"}});
    r.primeira = {"E", 11, 9};
    r.segunda = {"E", 11, 8};
  } else if (uf == "PE") {
    if (n == 14) {
      r.tamanho = 14;
      r.padroes = P({{"1", "8", "1-9"}, D(10), {"DVX"}});
      r.primeira = {"E", 11, 7};
      r.valor11 = 1;
    } else {
      r.tamanho = 9;
      r.padroes = P({D(7), {"DVX", "DVY"}});
      r.primeira = {"E", 11, 14};
      r.segunda = {"E", 11, 7};
    }
  } else if (uf == "PI") {
    r.tamanho = 9;
    r.padroes = P({{"1", "9"}, D(6), {"DVX"}});
  } else if (uf == "RJ") {
    r.tamanho = 8;
    r.padroes = P({{"1,7,8,9"}, D(6), {"DVX"}});
    r.primeira = {"E", 11, 8};
  } else if (uf == "RN") {
    if (n == 9) {
      r.tamanho = 9;
      r.padroes = P({{"2", "0"}, D(6), {"DVX"}});
      r.primeira = {"BD", 11, 1};
    } else {
      r.tamanho = 10;
      r.padroes = P({{"2", "0"}, D(7), {"DVX"}});
      r.primeira = {"BD", 11, 11};
    }
  } else if (uf == "RS") {
    r.tamanho = 10;
    r.padroes = P({D(9), {"DVX"}});
  } else if (uf == "RO") {
    r.valor11 = 1;
    if (n == 9) {
      r.tamanho = 9;
      r.padroes = P({{"1-9"}, D(7), {"DVX"}});
      // Row 4 weighs only positions 2 to 6 from the right, so the first three characters do not
      // count.
      r.primeira = {"E", 11, 4};
    } else {
      r.tamanho = 14;
      r.padroes = P({D(13), {"DVX"}});
    }
  } else if (uf == "RR") {
    r.tamanho = 9;
    r.padroes = P({{"2", "4"}, D(6), {"DVX"}});
    // Modulo 9 without complement keeps the result between 0 and 8, so valor10 and valor11 never
    // apply.
    r.primeira = {"D", 9, 5};
  } else if (uf == "SP") {
    if (!docto.empty() && docto[0] == 'P') {
      r.tamanho = 13;
      // Row 12 weighs positions 5 to 12 from the right, which are the eight digits after 'P'. DVX
      // and the last three digits carry weight 0.
      r.padroes = P({{"P"}, D(8), {"DVX"}, D(3)});
      r.primeira = {"D", 11, 12};
    } else {
      r.tamanho = 12;
      r.padroes = P({D(8), {"DVX"}, D(2), {"DVY"}});
      r.primeira = {"D", 11, 12};
      // Row 13 weighs positions 2 to 12, so the second round includes DVX and the two digits after
      // it, but not DVY itself.
      r.segunda = {"D", 11, 13};
    }
  } else if (uf == "TO") {
    if (n == 11) {
      r.tamanho = 11;
      // Row 6 gives weight 0 to positions 8 and 9 from the right, the third and fourth characters,
      // so only their patterns check them.
      r.padroes = P({{"2", "9", "0,9", "1,2,3,9"}, D(6), {"DVX"}});
      r.primeira = {"E", 11, 6};
    } else {
      r.tamanho = 9;
      r.padroes = P({D(8), {"DVX"}});
    }
  }
  return r;
}

// An empty pattern belongs to the left padding and matches only a space. A list with commas
// matches any listed character except the comma ("1,2,3,9" accepts '3'). "x-y" is an inclusive
// range, and any other pattern must be one character equal to c.
bool CasaPadrao(char c, const std::string& padrao) {
  if (padrao.empty()) return c == ' ';
  if (padrao == "0-9" || padrao == "DVX" || padrao == "DVY") return c >= '0' && c <= '9';
  if (padrao.find(',') != std::string::npos) return c != ',' && padrao.find(c) != std::string::npos;
  if (padrao.size() == 3 && padrao[1] == '-') return c >= padrao[0] && c <= padrao[2];
  return padrao.size() == 1 && c == padrao[0];
}

// Position 1 is the rightmost of the 14 right-aligned characters. Spaces and a leading 'P' are
// skipped, and each digit is multiplied by the weight at its position in the chosen row.
int CalcularRodada(const std::string& valor14, const Rodada& r, int valor10, int valor11) {
  const bool a = r.rotina.find('A') != std::string::npos;
  int soma = 0;
  for (int pos = 1; pos <= 14; ++pos) {
    const char c = valor14[14 - pos];
    if (c < '0' || c > '9') continue;
    const int produto = (c - '0') * kPesos[r.pesos][pos - 1];
    soma += produto;
    // With 'A', adding product/10 gives, modulo 10, the same as adding the product's two digits.
    // For example, 7×2=14 adds 15, and both 15 and 1+4 leave 5.
    if (a) soma += produto / 10;
  }
  if (!a) {
    // 'B' and 'C' act only when 'A' is absent, and 'C' only when 'B' is also absent.
    if (r.rotina.find('B') != std::string::npos)
      soma *= 10;
    else if (r.rotina.find('C') != std::string::npos)
      soma += 5 + 4 * valor11;
  }
  // Without 'E' the remainder itself is the digit; with 'E' it is the complement. With modulo 11
  // and 'E', remainder 0 gives 11 and so valor11, and remainder 1 gives 10 and so valor10.
  int resultado = soma % r.modulo;
  if (r.rotina.find('E') != std::string::npos) resultado = r.modulo - resultado;
  if (resultado == 10) resultado = valor10;
  if (resultado == 11) resultado = valor11;
  return resultado;
}

}  // namespace

void VerificarInscricaoEstadual(TVerificacaoIE& v, const std::string& uf, bool ajustarTamanho,
                                bool exibeDigitoCorreto) {
  v.mensagem.clear();
  // "ISENTO" counts as valid and leaves the message empty.
  if (Trim(UpperCase(v.docto)) == "ISENTO") return;
  if (uf.empty()) {
    v.mensagem = "Informe a UF no campo Complemento";
    return;
  }
  v.mensagem = MensagemUF(uf);
  if (!v.mensagem.empty()) return;
  const std::string& d = v.docto;
  const bool caracteresOk = d.size() >= 2 && (TextoSoDigitos(d.substr(0, 1)) || d[0] == 'P') &&
                            SoDigitos(d.substr(1));
  if (!caracteresOk) {
    v.mensagem = "Caracteres inválidos na Inscrição Estadual";
    return;
  }

  std::string mensagem;  // from here on, prefixed with the state
  const Regra regra = RegraDaUF(uf, v.docto, mensagem);
  // The padding follows the rule's length, after RegraDaUF may already have padded a BA or MT
  // value.
  if (ajustarTamanho) v.docto = PadLeft(v.docto, regra.tamanho, '0');

  const int tamanho = static_cast<int>(v.docto.size());
  // A tamanho of 0 means there is no rule for this UF.
  if (regra.tamanho == 0 || regra.tamanho != tamanho) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "Tamanho inválido: Esperado %d caracteres, mas foram digitados somente %d "
                  "caracteres.",
                  regra.tamanho, tamanho);
    mensagem = buf;
  } else {
    // The value and the patterns are right-aligned in 14 slots. tamanho cannot exceed 14 here,
    // because it equals the rule's length.
    const std::string valor14 = std::string(14 - static_cast<size_t>(tamanho), ' ') + v.docto;
    std::array<std::string, 14> padroes{};
    for (size_t i = 0; i < regra.padroes.size(); ++i)
      padroes[14 - regra.padroes.size() + i] = regra.padroes[i];
    int dvx = -1, dvy = -1;
    bool padraoOk = true;
    for (int i = 0; i < 14 && padraoOk; ++i) {
      if (!CasaPadrao(valor14[i], padroes[i])) {
        char buf[64];
        // The reported position counts from the value's first character: with nine characters,
        // slot 5 is reported as "Dígito 1".
        std::snprintf(buf, sizeof buf, "Dígito %d deveria ser %s ", i - (14 - tamanho) + 1,
                      padroes[i].c_str());
        mensagem = buf;
        padraoOk = false;
      } else if (padroes[i] == "DVX") {
        dvx = valor14[i] - '0';
      } else if (padroes[i] == "DVY") {
        dvy = valor14[i] - '0';
      }
    }
    if (padraoOk) {
      // The second round runs only when the rule set a weight row for it. The first round is
      // compared with DVX and the second with DVY.
      const Rodada* rodadas[2] = {&regra.primeira, regra.segunda.pesos ? &regra.segunda : nullptr};
      const int esperados[2] = {dvx, dvy};
      for (int i = 0; i < 2 && rodadas[i]; ++i) {
        const int r = CalcularRodada(valor14, *rodadas[i], regra.valor10, regra.valor11);
        // After a failure digitoCalculado holds the result of the round that failed; on success it
        // holds that of the last round.
        v.digitoCalculado = std::to_string(r);
        if (r != esperados[i]) {
          mensagem = "Dígito verificador inválido.";
          if (exibeDigitoCorreto) mensagem += ".. Calculado: " + v.digitoCalculado;
          break;
        }
      }
    }
  }
  // Every message produced after the character check carries the state prefix; earlier messages do
  // not.
  if (!mensagem.empty()) v.mensagem = "Insc.Estadual inválida para " + uf + " " + mensagem;
}

}  // namespace orv::validacao
