// nfe/services/query/answer_events.cpp - the parser (SAX) says which
// elements are the events and what their names mean; a scan of the tags,
// over the text the parser accepted, says where each element's bytes lie.
#include "nfe/services/query/answer_events.h"

#include <cstdint>
#include <utility>

#include "foundation/xml/xml_sax.h"
#include "nfe/document/reader/note_document.h"

namespace orv {
namespace {

const char* Texto(const xmlChar* t) { return t == nullptr ? "" : reinterpret_cast<const char*>(t); }

// A prefix ("" for the default namespace) and the namespace it stands for.
using TLigacao = std::pair<std::string, std::string>;

struct TElementoLido {
  std::string Nome, Espaco;
  int32_t Pai = -1;
  int32_t Fim = 0;  // the index just past its last descendant
  std::vector<std::string> Declarados;  // the prefixes it declares
  std::vector<TLigacao> Usados;         // its own name's and its attributes'
};

struct TLeitura : TEstadoSAX {
  std::vector<TElementoLido> Elementos;
  int32_t Aberto = -1;
};

TLeitura& Leitura(void* dados) { return static_cast<TLeitura&>(*static_cast<TEstadoSAX*>(dados)); }

// declaracoes: (prefix, URI) for each; atributos: (local name, prefix, URI,
// value, end of value) for each.
void Inicio(void* dados, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nDeclaracoes,
            const xmlChar** declaracoes, int nAtributos, int, const xmlChar** atributos) {
  TLeitura& l = Leitura(dados);
  TElementoLido& e = l.Elementos.emplace_back();
  e.Nome = Texto(local);
  e.Espaco = Texto(uri);
  e.Pai = l.Aberto;
  for (int i = 0; i < nDeclaracoes; ++i) e.Declarados.emplace_back(Texto(declaracoes[2 * i]));
  e.Usados.emplace_back(Texto(prefixo), e.Espaco);
  for (int i = 0; i < nAtributos; ++i) {
    const xmlChar** a = atributos + 5 * i;
    if (a[1] != nullptr) e.Usados.emplace_back(Texto(a[1]), Texto(a[2]));
  }
  l.Aberto = static_cast<int32_t>(l.Elementos.size()) - 1;
}

void Fim(void* dados, const xmlChar*, const xmlChar*, const xmlChar*) {
  TLeitura& l = Leitura(dados);
  if (l.Aberto < 0) return;
  TElementoLido& e = l.Elementos[static_cast<size_t>(l.Aberto)];
  e.Fim = static_cast<int32_t>(l.Elementos.size());
  l.Aberto = e.Pai;
}

void SemTexto(void*, const xmlChar*, int) {}

// Where an element's bytes lie: from its '<' to just past its end tag, its
// qualified name ending at FimDoNome.
struct TTrecho {
  size_t Inicio = 0, FimDoNome = 0, Fim = 0;
};

// The elements' places, in document order, in a text the parser accepted
// as well-formed: '<' opens markup everywhere but in comments, CDATA
// sections and processing instructions, and '>' closes a tag everywhere
// but inside an attribute's quotes. False when the text does not read so.
bool Trechos(std::string_view xml, std::vector<TTrecho>& trechos) {
  std::vector<size_t> abertos;
  const auto pular = [&xml](size_t de, std::string_view fim) {
    const size_t achado = xml.find(fim, de);
    return achado == std::string_view::npos ? achado : achado + fim.size();
  };
  for (size_t i = xml.find('<'); i != std::string_view::npos; i = xml.find('<', i)) {
    const std::string_view resto = xml.substr(i);
    if (resto.starts_with("<!--")) {
      i = pular(i + 4, "-->");
    } else if (resto.starts_with("<![CDATA[")) {
      i = pular(i + 9, "]]>");
    } else if (resto.starts_with("<?")) {
      i = pular(i + 2, "?>");
    } else if (resto.starts_with("<!")) {
      return false;  // a DTD, which the parser refuses
    } else if (resto.starts_with("</")) {
      i = pular(i + 2, ">");
      if (abertos.empty() || i == std::string_view::npos) return false;
      trechos[abertos.back()].Fim = i;
      abertos.pop_back();
    } else {
      TTrecho t;
      t.Inicio = i;
      t.FimDoNome = xml.find_first_of(" \t\r\n/>", i + 1);
      size_t j = t.FimDoNome;
      for (char aspas = 0; j < xml.size(); ++j) {
        if (aspas != 0) {
          if (xml[j] == aspas) aspas = 0;
        } else if (xml[j] == '"' || xml[j] == '\'') {
          aspas = xml[j];
        } else if (xml[j] == '>') {
          break;
        }
      }
      if (j >= xml.size()) return false;
      i = j + 1;
      if (xml[j - 1] == '/') {
        t.Fim = i;
        trechos.push_back(t);
      } else {
        abertos.push_back(trechos.size());
        trechos.push_back(t);
      }
    }
    if (i == std::string_view::npos) return false;
  }
  return abertos.empty();
}

std::string ValorDeAtributo(const std::string& valor) {
  std::string r;
  for (const char c : valor) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '"') r += "&quot;";
    else r += c;
  }
  return r;
}

// The bindings the element `raiz`'s subtree uses that no element of it, from
// the user up to `raiz`, declares: what it takes from its ancestors.
std::vector<TLigacao> Herdados(const std::vector<TElementoLido>& elementos, int32_t raiz) {
  std::vector<TLigacao> herdados;
  const int32_t fim = elementos[static_cast<size_t>(raiz)].Fim;
  for (int32_t k = raiz; k < fim; ++k) {
    for (const TLigacao& usado : elementos[static_cast<size_t>(k)].Usados) {
      // No namespace needs no declaration; "xml" is bound everywhere.
      if (usado.second.empty() || usado.first == "xml") continue;
      bool declarado = false;
      for (int32_t a = k; !declarado; a = elementos[static_cast<size_t>(a)].Pai) {
        for (const std::string& p : elementos[static_cast<size_t>(a)].Declarados) declarado |= p == usado.first;
        if (a == raiz) break;
      }
      bool visto = false;
      for (const TLigacao& h : herdados) visto |= h.first == usado.first;
      if (!declarado && !visto) herdados.push_back(usado);
    }
  }
  return herdados;
}

}  // namespace

bool EventosDaResposta(std::string_view Xml, std::vector<std::string>& Eventos, std::string& Erro) {
  Eventos.clear();
  TLeitura leitura;
  if (!LerXmlPorEventos(Xml, {Inicio, Fim, SemTexto}, leitura, Erro)) return false;
  std::vector<TTrecho> trechos;
  trechos.reserve(leitura.Elementos.size());
  if (!Trechos(Xml, trechos) || trechos.size() != leitura.Elementos.size()) {
    Erro = "não foi possível localizar os elementos no texto da resposta";
    return false;
  }
  const auto& elementos = leitura.Elementos;
  for (int32_t i = 1; i < static_cast<int32_t>(elementos.size()); i = elementos[static_cast<size_t>(i)].Fim) {
    const TElementoLido& e = elementos[static_cast<size_t>(i)];
    if (e.Nome != "procEventoNFe" || e.Espaco != nfereader::kNamespaceNFe) continue;
    const TTrecho& t = trechos[static_cast<size_t>(i)];
    std::string declaracoes;
    for (const auto& [prefixo, espaco] : Herdados(elementos, i))
      declaracoes += " xmlns" + (prefixo.empty() ? "" : ":" + prefixo) + "=\"" + ValorDeAtributo(espaco) + "\"";
    std::string evento(Xml.substr(t.Inicio, t.Fim - t.Inicio));
    evento.insert(t.FimDoNome - t.Inicio, declaracoes);
    Eventos.push_back(std::move(evento));
  }
  return true;
}

}  // namespace orv
