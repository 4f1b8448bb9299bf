// nfe/document/notes/notas_fiscais.cpp
#include "nfe/document/notes/notas_fiscais.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "foundation/xml/xml_tags.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/danfe_printer.h"
#include "nfe/document/reader/note_document.h"

namespace orv {

namespace {

std::string SemBOM(const std::string& texto) {
  return ComecaComBOMUTF8(texto) ? texto.substr(3) : texto;
}

// Where the next note of the text from `De` ends: the end of the first root
// element from there that holds an element named NFe (any prefix), found by
// following the depth of its tags, so an element of the same name inside it
// is no end. The text's end when that element never ends: the reader then
// names what it lacks (its closing tags, the end of a CDATA section). npos
// when no further root element holds an NFe.
size_t FimDaProximaNota(std::string_view texto, size_t De) {
  size_t profundidade = 0;
  bool temNFe = false;
  TMarcaXml marca;
  for (TMarcasXml marcas(texto, De); marcas.Proxima(marca);) {
    if (marca.Tipo == TMarcaXml::SemFim) break;
    if (marca.Tipo == TMarcaXml::Fechamento) {
      if (profundidade > 0 && --profundidade == 0 && temNFe) return marca.Fim;
      continue;
    }
    if (profundidade == 0) temNFe = false;  // another root element
    temNFe = temNFe || marca.NomeLocal() == "NFe";
    if (marca.Tipo == TMarcaXml::Abertura) ++profundidade;
    else if (profundidade == 0 && temNFe) return marca.Fim;
  }
  return profundidade > 0 && temNFe ? texto.size() : std::string_view::npos;
}

// Reads the file into `Conteudo` up to its end, or until it holds more than
// `Maximo` bytes: a file above the bound is known without reading it whole.
// False when reading fails.
bool LerAte(std::ifstream& arquivo, size_t Maximo, std::string& Conteudo) {
  char bloco[64 * 1024];
  Conteudo.clear();
  while (Conteudo.size() <= Maximo) {
    arquivo.read(bloco, sizeof bloco);
    Conteudo.append(bloco, static_cast<size_t>(arquivo.gcount()));
    if (!arquivo) break;
  }
  return !arquivo.bad();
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
  std::string conteudo;
  // An empty file is as unreadable as a missing one.
  if (!arquivo || !LerAte(arquivo, nfereader::kTamanhoMaximoNota, conteudo) || conteudo.empty())
    throw EFOpenError("Não foi possível abrir o arquivo \"" + CaminhoArquivo + "\"");
  nfereader::ConferirTamanhoDaNota(conteudo.size(), "O arquivo \"" + CaminhoArquivo + "\"");
  const int32_t antes = Count();
  // The mark goes before the declaration is looked for: a declaration put in
  // front of it would leave the mark inside the note.
  const bool ok =
      CarregarDeTexto(InserirDeclaracaoXMLSeNecessario(SemBOM(conteudo)), AGerarNFe);
  if (ok)
    for (int32_t i = antes; i < Count(); ++i) (*this)[i].NomeArquivo = CaminhoArquivo;
  return ok;
}

bool TNotasFiscais::CarregarDeTexto(const std::string& AXMLString, bool AGerarNFe) {
  const std::string texto = ConverteXMLtoNativeString(SemBOM(AXMLString));
  const std::string_view resto = texto;
  // Each note is read where it stands: nothing after it is copied or
  // searched again.
  for (size_t inicio = 0, fim; (fim = FimDaProximaNota(resto, inicio)) != std::string_view::npos;) {
    const std::string_view nota = resto.substr(inicio, fim - inicio);
    nfereader::ConferirTamanhoDaNota(nota.size(), "O XML da nota");
    NotaFiscal& n = NovaNota();
    n.LerXmlDaNota(std::string(nota));
    if (AGerarNFe) n.RegerarXml();
    inicio = resto.size() - TrimLeftView(resto.substr(fim)).size();
  }
  return Count() > 0;
}

}  // namespace orv
