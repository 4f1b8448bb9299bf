// foundation/xml/xml_reader.cpp
#include "foundation/xml/xml_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/dfe_xml_text.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/field_dates.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

constexpr int32_t kNiveis = 11;

uint16_t CasasDecimais(TpcnFormatoCampo tipo) {
  switch (tipo) {
    case fcDecimal2: return 2;
    case fcDecimal3: return 3;
    case fcDecimal4: return 4;
    case fcDecimal5: return 5;
    case fcDecimal6: return 6;
    case fcDecimal7: return 7;
    case fcDecimal8: return 8;
    default: return 10;
  }
}

// Where the group's first closing tag starts and where it ends (just after
// its '>'): "</Tag>", else "</Tag:...>". The end is npos when there is none.
std::pair<size_t, size_t> Fechamento(std::string_view texto, const std::string& tag) {
  const std::string fechamento = "</" + tag + ">";
  size_t p = ProcurarTexto(texto, fechamento);
  if (p != std::string::npos) return {p, p + fechamento.size()};
  p = ProcurarTexto(texto, "</" + tag + ":");
  if (p == std::string::npos) return {p, p};
  const size_t fim = texto.find('>', p);
  return {p, fim == std::string::npos ? fim : fim + 1};
}

}  // namespace

TLeitor::TLeitor() {
  for (int32_t i = 0; i < kNiveis; ++i) Niveis.Add("");
}

bool TLeitor::LerArquivoTexto(const std::string& NomeArquivo) {
  std::ifstream arquivo(NomeArquivo, std::ios::binary);
  if (!arquivo) throw EFOpenError("Não foi possível abrir o arquivo \"" + NomeArquivo + "\"");
  std::ostringstream conteudo;
  conteudo << arquivo.rdbuf();
  TStringList linhas;
  linhas.SetText(conteudo.str());
  Arquivo = linhas.Text();
  return true;
}

std::string TLeitor::ExtrairGrupo(int32_t Nivel, const std::string& TagInicio,
                                  const std::string& TagFim, int32_t Item) {
  if (Nivel < 1 || Nivel >= kNiveis)
    throw EListError("Índice de lista fora dos limites (" + std::to_string(Nivel) + ")");
  // Compared first: the document is usually the one of the call before.
  if (Niveis[0] != Arquivo) Niveis[0] = Arquivo;
  const std::string inicio = Trim(TagInicio);
  const std::string fim = Trim(TagFim).empty() ? inicio : Trim(TagFim);
  std::string_view texto = Niveis[Nivel - 1];
  Grupo.clear();
  if (inicio.empty()) return "";

  const std::string fechamento = "</" + fim + ">";
  for (int32_t i = 1; i < Item; ++i) {
    const size_t p = ProcurarTexto(texto, fechamento);
    if (p == std::string::npos) return "";
    texto.remove_prefix(p + fechamento.size());
  }
  // An absent group costs one search instead of five.
  const std::string abertura = "<" + inicio;
  const size_t primeira = ProcurarTexto(texto, abertura);
  if (primeira == std::string::npos) return "";
  // The group is the one that the first closing tag ends.
  auto [inicioDoFechamento, termino] = Fechamento(texto, fim);
  if (termino == std::string::npos) return "";  // unclosed
  texto = texto.substr(0, termino);

  // Every form of the start tag begins with the first "<TagInicio" or after.
  size_t p = ProcurarTexto(texto, abertura + ">", primeira);
  if (p == std::string::npos) p = ProcurarTexto(texto, abertura + " ", primeira);
  if (p == std::string::npos) p = ProcurarTexto(texto, abertura + ":", primeira);
  if (p == std::string::npos) return "";
  // A start tag before that closing tag is closed by it; one inside a
  // "</TagFim:...>", or any when a '>' in TagFim may have ended that closing
  // tag early, looks for its own.
  if (p >= inicioDoFechamento || fim.find('>') != std::string::npos) {
    termino = Fechamento(texto.substr(p), fim).second;
    if (termino == std::string::npos) return "";
    termino += p;
  }

  // The group ends with the '>' of its closing tag: nothing to trim.
  Grupo = texto.substr(p, termino - p);
  Niveis[Nivel] = Grupo;
  return Grupo;
}

void TLeitor::IndexarGrupo() {
  if (Grupo == GrupoIndexado) return;
  GrupoIndexado = Grupo;
  Marcacoes.clear();
  for (size_t p = Grupo.find('<'); p != std::string::npos; p = Grupo.find('<', p + 1))
    Marcacoes.push_back(p);
}

size_t TLeitor::ProcurarNoGrupo(std::string_view Marca, size_t De) const {
  // Every occurrence of the mark starts at one of the '<'. The character
  // before its end (a name's last letter) tells most tags apart at once.
  const size_t n = Marca.size();
  auto igual = [](char a, char b) { return MaiusculaAscii(a) == MaiusculaAscii(b); };
  // That character in either case: a letter's two forms, anything else once.
  const char maiuscula = n > 1 ? MaiusculaAscii(Marca[n - 2]) : '\0';
  const char minuscula =
      maiuscula >= 'A' && maiuscula <= 'Z' ? static_cast<char>(maiuscula + 32) : maiuscula;
  for (auto i = std::lower_bound(Marcacoes.begin(), Marcacoes.end(), De); i != Marcacoes.end(); ++i) {
    const size_t p = *i;
    if (p + n > Grupo.size()) break;
    const char* c = Grupo.data() + p;
    if (n > 1 && c[n - 2] != maiuscula && c[n - 2] != minuscula) continue;
    if (igual(c[n - 1], Marca.back()) && std::equal(Marca.begin() + 1, Marca.end() - 1, c + 1, igual))
      return p;
  }
  return std::string::npos;
}

std::string TLeitor::ConteudoDoCampo(const std::string& TAG, const std::string& TagParada) {
  const std::string tag = Trim(TAG);
  const std::string abertura = "<" + tag + ">";
  const std::string fechamento = "</" + tag + ">";
  IndexarGrupo();
  // Without its closing tag a field has no content: one search for the many
  // fields a group does not hold.
  const size_t primeiroFechamento = ProcurarNoGrupo(fechamento, 0);
  if (primeiroFechamento == std::string::npos) return "";
  // 1-based positions, 0 for none; tags are compared ignoring case.
  auto posicao = [&](const std::string& s) {
    const size_t p = ProcurarNoGrupo(s, 0);
    return p == std::string::npos ? size_t{0} : p + 1;
  };
  const size_t inicio = posicao(abertura);
  const std::string parada = Trim(TagParada);
  size_t marca;
  if (!parada.empty()) {
    marca = posicao("<" + parada + ">");
    if (marca == 0) marca = inicio;
  } else {
    marca = primeiroFechamento + 1;
  }
  if (marca < inicio) return "";  // only after the stop tag

  size_t comeco;
  if (inicio > 0) {
    comeco = inicio - 1 + abertura.size();
  } else {
    // A start tag with attributes: the content follows the last '>' before
    // the end marker.
    if (marca < 2) return "";
    const size_t p = Grupo.rfind('>', marca - 2);
    if (p == std::string::npos) return "";
    comeco = p + 1;
  }
  // No closing tag stands before the first one.
  const size_t termino =
      comeco <= primeiroFechamento ? primeiroFechamento : ProcurarNoGrupo(fechamento, comeco);
  if (termino == std::string::npos) return "";
  return std::string(TrimView(std::string_view(Grupo).substr(comeco, termino - comeco)));
}

TValorCampo TLeitor::LerCampoTipado(TpcnFormatoCampo Tipo, const std::string& TAG,
                                    const std::string& TagParada) {
  const std::string conteudo = ConteudoDoCampo(TAG, TagParada);
  switch (Tipo) {
    case fcTexto:
      return DecodificarEntidadesXML(conteudo);
    case fcDigitos:
      return conteudo;
    case fcInteiro:
      return DigitosComoInteiro(conteudo);
    case fcInteiro64:
      return DigitosComoInteiro64(conteudo);
    case fcDecimal2:
    case fcDecimal3:
    case fcDecimal4:
    case fcDecimal5:
    case fcDecimal6:
    case fcDecimal7:
    case fcDecimal8:
    case fcDecimal10:
      if (conteudo.empty()) return 0.0;
      return FloatIsIntString ? TextoDecimalImplicitoParaFloat(conteudo, CasasDecimais(Tipo))
                              : TextoParaFloatPadrao(conteudo, 0);
    case fcData:
    case fcDataHora:
    case fcHora:
    case fcDataCompacta:
    case fcHoraCompacta:
    case fcDataBR:
    case fcDataHoraCompacta:
    case fcDataBRCompacta:
      return DataHoraDoCampo(Tipo, conteudo);
    default:
      throw EOrvDFeException("Tag <" + UpperCase(Trim(TAG)) + "> com conteúdo inválido. " + conteudo);
  }
}

std::string TLeitor::LerCNPJouCPF(const std::string& TagParada) {
  const std::string cnpj = std::get<std::string>(LerCampoTipado(fcTexto, "CNPJ", TagParada));
  if (!Trim(cnpj).empty()) return cnpj;
  return std::get<std::string>(LerCampoTipado(fcTexto, "CPF", TagParada));
}

std::string TLeitor::LerAtributo(const std::string& Atributo, const std::string& Tag) {
  const std::string atributo = Trim(Atributo);
  const std::string tag = Trim(Tag);
  if (atributo.empty()) return "";
  // Position of the attribute from `de` and the length of the text matched.
  auto procurar = [&](size_t de) -> std::pair<size_t, size_t> {
    if (atributo.back() == '=') return {Grupo.find(atributo, de), atributo.size()};
    const size_t p = Grupo.find(atributo + "=", de);
    if (p != std::string::npos) return {p, atributo.size() + 1};
    return {Grupo.find(atributo + " ", de), atributo.size() + 1};
  };
  auto [p, tamanho] = procurar(0);
  if (!tag.empty()) {
    const size_t pt = Grupo.find(tag);
    if (pt != std::string::npos && (p == std::string::npos || p < pt))
      std::tie(p, tamanho) = procurar(pt);
  }
  if (p == std::string::npos) return "";

  // The value must be quoted right after the name and its '=': a quote
  // further on belongs to another attribute.
  std::string_view resto = TrimLeftView(std::string_view(Grupo).substr(p + tamanho));
  if (!resto.empty() && resto[0] == '=') resto = TrimLeftView(resto.substr(1));
  if (resto.empty() || (resto[0] != '"' && resto[0] != '\'')) return "";
  const size_t fecha = resto.find(resto[0], 1);
  if (fecha == std::string::npos) return "";
  return DecodificarEntidadesXML(std::string(resto.substr(1, fecha - 1)));
}

}  // namespace orv
