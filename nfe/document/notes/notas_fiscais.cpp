// nfe/document/notes/notas_fiscais.cpp
#include "nfe/document/notes/notas_fiscais.h"

#include <fstream>
#include <sstream>

#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/nfe_exception.h"
#include "nfe/document/notes/danfe_printer.h"

namespace orv {

namespace {

std::string SemBOM(const std::string& texto) {
  return ComecaComBOMUTF8(texto) ? texto.substr(3) : texto;
}

// The end of the first note of the text: its nfeProc (or procNFe) when the
// text holds one, else its bare NFe; npos when none is closed.
size_t FimDaPrimeiraNota(const std::string& texto) {
  for (const char* fim : {"</nfeProc>", "</procNFe>", "</NFe>"}) {
    const size_t p = texto.find(fim);
    if (p != std::string::npos) return p + std::char_traits<char>::length(fim);
  }
  return std::string::npos;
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
  while (texto.find("</NFe>") != std::string::npos) {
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
