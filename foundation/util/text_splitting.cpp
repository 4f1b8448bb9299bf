/*
 * Finds text between markers and splits delimited texts with plain std::string searches. Both
 * splitting entry points go through Dividir. Dividir scans the text once, reads a quoted opening
 * of a part past doubled quotes, and then runs on to the next delimiter.
 */
#include "foundation/util/text_splitting.h"

namespace orv {
namespace {

TSplitResult Dividir(const std::string& texto, char delimitador, char aspas) {
  TSplitResult partes;
  if (texto.empty()) return partes;
  size_t i = 0;
  const size_t n = texto.size();
  while (true) {
    std::string parte;
    // A quote counts only as the first byte of a part, so 'x"y' keeps its quote as an ordinary
    // byte.
    if (aspas != '\0' && i < n && texto[i] == aspas) {
      ++i;
      while (i < n) {
        if (texto[i] == aspas) {
          if (i + 1 < n && texto[i + 1] == aspas) {
            parte += aspas;
            i += 2;
            continue;
          }
          ++i;  // closing quote
          break;
        }
        parte += texto[i++];
      }
    }
    while (i < n && texto[i] != delimitador) parte += texto[i++];
    partes.push_back(std::move(parte));
    if (i >= n) break;
    ++i;  // the delimiter; one at the very end still yields an empty part
  }
  return partes;
}

}  // namespace

std::string RetornarConteudoEntre(const std::string& Frase, const std::string& Inicio,
                                  const std::string& Fim, bool IncluiInicioFim) {
  if (Inicio.empty() || Fim.empty()) return {};
  const size_t ini = Frase.find(Inicio);
  if (ini == std::string::npos) return {};
  // Fim is searched only from the end of Inicio, so a Fim inside or before Inicio is never
  // matched.
  const size_t fim = Frase.find(Fim, ini + Inicio.size());
  if (fim == std::string::npos) return {};
  if (IncluiInicioFim) return Frase.substr(ini, fim + Fim.size() - ini);
  return Frase.substr(ini + Inicio.size(), fim - ini - Inicio.size());
}

char LocalizarDelimitadorNoTexto(const std::string& ATexto, const std::string& ADelimitadores) {
  const std::string candidatos = ADelimitadores.empty() ? ";,|" : ADelimitadores;
  for (char c : candidatos) {
    if (ATexto.find(c) != std::string::npos) return c;
  }
  return ' ';
}

int32_t AcrescentarTextoDelimitado(const std::string& ATexto, char ADelimitador,
                                   TStringList& ALista, char AQuoteChar) {
  const TSplitResult partes = Dividir(ATexto, ADelimitador, AQuoteChar);
  for (const auto& p : partes) ALista.Add(p);
  return static_cast<int32_t>(partes.size());
}

int32_t DividirTextoPorDelimitador(char ADelimitador, const std::string& ATexto,
                                   TSplitResult& AResultado) {
  AResultado = Dividir(ATexto, ADelimitador, '"');
  return static_cast<int32_t>(AResultado.size());
}

bool ItemDaListaNoTexto(const std::string& ATexto, const std::string& ALista) {
  const std::string texto = "|" + ATexto;
  size_t ini = 0;
  while (ini < ALista.size()) {
    size_t fim = ALista.find('|', ini);
    if (fim == std::string::npos) fim = ALista.size();
    // The check fim > ini skips empty items, such as the outer bars or '||'. The '|' put in front
    // of ATexto lets an item match at its very start.
    if (fim > ini && texto.find("|" + ALista.substr(ini, fim - ini)) != std::string::npos) {
      return true;
    }
    ini = fim + 1;
  }
  return false;
}

}  // namespace orv
