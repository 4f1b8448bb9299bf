// nfe/document/notes/notas_fiscais.cpp
#include "nfe/document/notes/notas_fiscais.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/danfe_printer.h"

namespace orv {

namespace {

std::string SemBOM(const std::string& texto) {
  return ComecaComBOMUTF8(texto) ? texto.substr(3) : texto;
}

// Where the first end tag of that local name, with any prefix, ends: the
// text is read as markup, so an end tag written inside a comment, a CDATA
// section or a processing instruction is none. npos when there is none.
size_t FimDoElemento(std::string_view texto, std::string_view nome) {
  // Outside those three a '<' only starts a tag: values and texts hold none.
  constexpr std::pair<std::string_view, std::string_view> kSecoes[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  for (size_t p = texto.find('<'); p != std::string_view::npos; p = texto.find('<', p)) {
    bool secao = false;
    for (const auto& [inicio, fim] : kSecoes) {
      if (texto.substr(p, inicio.size()) != inicio) continue;
      p = texto.find(fim, p + inicio.size());
      if (p == std::string_view::npos) return p;
      p += fim.size();
      secao = true;
      break;
    }
    if (secao) continue;
    const size_t fimDaTag = texto.find('>', p);
    if (fimDaTag == std::string_view::npos) return fimDaTag;
    if (texto.substr(p, 2) == "</") {
      std::string_view tag = TrimRightView(texto.substr(p + 2, fimDaTag - p - 2));
      if (const size_t prefixo = tag.find(':'); prefixo != std::string_view::npos)
        tag.remove_prefix(prefixo + 1);
      if (tag == nome) return fimDaTag + 1;
    }
    p = fimDaTag + 1;
  }
  return std::string_view::npos;
}

// The end of the first note of the text: its nfeProc (or procNFe) when the
// text holds one, else its bare NFe; npos when none is closed.
size_t FimDaPrimeiraNota(std::string_view texto) {
  for (const char* elemento : {"nfeProc", "procNFe", "NFe"}) {
    const size_t fim = FimDoElemento(texto, elemento);
    if (fim != std::string_view::npos) return fim;
  }
  return std::string_view::npos;
}

}  // namespace

TNotasFiscais::TNotasFiscais(TComponent* AOwner)
    : FDono(dynamic_cast<TDonoNotasFiscais*>(AOwner)) {
  if (!FDono) throw EOrvNFeException("AOwner deve ser do tipo TOrvNFe");
}

void TNotasFiscais::GerarTodas() {
  for (int32_t i = 0; i < Count(); ++i) (*this)[i].RegerarXml();
}

void TNotasFiscais::AssinarTodas() {
  for (int32_t i = 0; i < Count(); ++i) (*this)[i].AssinarNota();
}

void TNotasFiscais::ValidarTodas() {
  for (int32_t i = 0; i < Count(); ++i) (*this)[i].ValidarContraSchema();
}

void TNotasFiscais::ExigirDANFE() {
  if (!FDono->DANFE()) throw EOrvNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::ImprimirTodas() {
  ExigirDANFE();
  FDono->DANFE()->ImprimirDANFE(nullptr);
}

bool TNotasFiscais::CarregarDeArquivo(const std::string& CaminhoArquivo, bool AGerarNFe) {
  std::ifstream arquivo(CaminhoArquivo, std::ios::binary);
  std::ostringstream conteudo;
  if (!arquivo || !(conteudo << arquivo.rdbuf()))
    throw EFOpenError("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\"");
  const int32_t antes = Count();
  // The mark goes before the declaration is looked for: a declaration put in
  // front of it would leave the mark inside the note.
  const bool ok =
      CarregarDeTexto(InserirDeclaracaoXMLSeNecessario(SemBOM(conteudo.str())), AGerarNFe);
  if (ok)
    for (int32_t i = antes; i < Count(); ++i) (*this)[i].NomeArquivo = CaminhoArquivo;
  return ok;
}

bool TNotasFiscais::CarregarDeTexto(const std::string& AXMLString, bool AGerarNFe) {
  std::string texto = ConverteXMLtoNativeString(SemBOM(AXMLString));
  while (FimDoElemento(texto, "NFe") != std::string::npos) {
    const size_t fim = FimDaPrimeiraNota(texto);
    const std::string nota = texto.substr(0, fim);
    texto = Trim(texto.substr(fim));
    NotaFiscal& n = NovaNota();
    n.LerXmlDaNota(nota);
    if (AGerarNFe) n.RegerarXml();
  }
  return Count() > 0;
}

}  // namespace orv
