#include "foundation/util/line_breaking.h"

#include <algorithm>

#include "foundation/util/fast_replace.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/windows1252.h"

namespace orv {
namespace {

std::string CrLfParaLf(const std::string& s) { return FastStringReplace(s, "\r\n", "\n", {rfReplaceAll}); }

bool EhContinuacaoUtf8(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

// A cut before byte `corte` of a line that starts at `ini`, moved back to
// the start of a character it would split; a character that alone is wider
// than the line stays whole.
size_t CorteSemPartirCaractere(const std::string& s, size_t ini, size_t corte) {
  if (corte >= s.size() || !EhContinuacaoUtf8(s[corte])) return corte;
  size_t inicio = corte;
  while (inicio > ini && EhContinuacaoUtf8(s[inicio])) --inicio;
  const size_t fimDoCaractere = inicio + TamanhoCaractereUtf8(s, inicio);
  if (fimDoCaractere <= corte) return corte;  // a stray continuation byte: nothing to split
  return inicio > ini ? inicio : fimDoCaractere;
}

}  // namespace

std::string AjustaLinhas(const std::string& Texto, int32_t Colunas, int32_t NumMaxLinhas,
                         bool PadLinhas) {
  std::string texto = CrLfParaLf(Texto);
  std::string out;
  int32_t linhas = 0;
  size_t ini = 0;  // what is left of the text starts here
  while (ini < texto.size() && (NumMaxLinhas <= 0 || linhas < NumMaxLinhas)) {
    const size_t resto = texto.size() - ini;
    const size_t lf = texto.find('\n', ini);
    size_t tam;  // bytes of the line
    if (Colunas < 1) {
      tam = lf == std::string::npos ? resto : lf - ini;
    } else {
      const auto col = static_cast<size_t>(Colunas);
      tam = lf == std::string::npos ? std::min(resto, col) : std::min(lf - ini, col);
      // Keep "<" or "</" with the tag that follows.
      if (tam >= 1 && texto[ini + tam - 1] == '<') {
        tam += 2;
      } else if (tam >= 2 && texto.compare(ini + tam - 2, 2, "</") == 0) {
        tam += 2;
      }
      tam = std::min(tam, resto);
      tam = CorteSemPartirCaractere(texto, ini, ini + tam) - ini;
    }
    std::string linha = texto.substr(ini, tam);
    out += PadLinhas && Colunas > 0 ? PadRight(linha, Colunas) : linha;
    out += '\n';
    ini += tam;
    if (ini < texto.size() && texto[ini] == '\n') ++ini;
    ++linhas;
  }
  if (out.empty()) out = (PadLinhas ? Space(Colunas) : std::string()) + "\n";
  return out;
}

std::string QuebraLinhas(const std::string& Texto, int32_t Colunas, char CaracterQuebrar) {
  const std::string s = CrLfParaLf(OrvStrToAnsi(Texto));
  auto quebra = [&](size_t i) { return s[i] == '\n' || s[i] == CaracterQuebrar; };

  std::string out;
  if (Colunas < 1) {
    out = s;
  } else {
    // 0-based: a line runs from ini to fim inclusive.
    const size_t n = s.size();
    const auto col = static_cast<size_t>(Colunas);
    size_t ini = 0;
    while (ini < n) {
      if (ini > 0 && s[ini - 1] != '\n') out += '\n';
      size_t fim = ini + col - 1;
      if (fim < n - 1) {
        if (quebra(fim + 1)) {
          ++fim;
        } else {
          while (!quebra(fim) && fim > ini) --fim;
        }
        if (fim == ini) fim = ini + col - 1;  // a word longer than the line is cut
      }
      const size_t lf = s.find('\n', ini);
      if (lf != std::string::npos && lf < fim) fim = lf;
      out.append(s, ini, fim - ini + 1);
      ini = fim + 1;
      while (ini < n && quebra(ini)) {
        if (s[ini] == '\n') out += '\n';
        ++ini;
      }
    }
  }
  return OrvStr(FastStringReplace(out, "\n", "\r\n", {rfReplaceAll}));
}

std::string RemoverQuebraLinhaFinal(const std::string& ATexto, const std::string& AQuebraLinha) {
  const std::string quebra = AQuebraLinha.empty() ? "\r\n" : AQuebraLinha;
  if (ATexto.size() >= quebra.size() &&
      ATexto.compare(ATexto.size() - quebra.size(), quebra.size(), quebra) == 0) {
    return ATexto.substr(0, ATexto.size() - quebra.size());
  }
  return ATexto;
}

std::string ChangeLineBreak(const std::string& AText, const std::string& NewLineBreak) {
  if (Trim(AText).empty() || AText.find_first_of("\r\n") == std::string::npos) return AText;
  std::string out = FastStringReplace(CrLfParaLf(AText), "\r", "\n", {rfReplaceAll});
  if (NewLineBreak != "\n") out = FastStringReplace(out, "\n", NewLineBreak, {rfReplaceAll});
  return out;
}

}  // namespace orv
