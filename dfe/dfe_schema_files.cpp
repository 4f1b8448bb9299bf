// dfe/dfe_schema_files.cpp - TOrvDFe: finding a schema file by name and
// version.
#include <algorithm>

#include "dfe/configuration/arquivos_conf.h"
#include "dfe/configuration/configuracoes.h"
#include "dfe/dfe_component.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"

namespace orv {

std::string TOrvDFe::NomeSchema(const std::string&) { return ""; }

// Returns the text between the first SeparadorVersaoSchema and the ".xsd" that follows it, or
// everything after the separator when no ".xsd" follows. A name without the separator gives "",
// which LerVersao turns into 0, so LocalizarArquivoSchema skips that file.
std::string TOrvDFe::VersaoDoNomeSchema(const std::string& NomeArquivo) {
  const size_t inicio = NomeArquivo.find(SeparadorVersaoSchema);
  if (inicio == std::string::npos) return "";
  const size_t depois = inicio + SeparadorVersaoSchema.size();
  const size_t fim = NomeArquivo.find(".xsd", depois);
  return NomeArquivo.substr(depois, fim == std::string::npos ? std::string::npos : fim - depois);
}

// Versions are written with two decimals, so 4 becomes "4.00" and matches the version part of a
// file name. Zero or a negative version gives "", meaning no version.
std::string TOrvDFe::FormatarVersao(double Versao) {
  return Versao > 0 ? FloatToString(Versao, '.', "0.00") : "";
}

// Text that is not a number reads as 0, which the callers treat as "no version".
double TOrvDFe::LerVersao(const std::string& Versao) { return TextoParaFloatPadrao(Versao, 0); }

// Versao is both input and output. An exact match leaves it unchanged. With Versao > 0 and no
// exact match, it becomes the version of the file taken, or 0 when there is none. An empty return
// means no file was found.
std::string TOrvDFe::LocalizarArquivoSchema(const std::string& NomeSchema, double& Versao) {
  if (NomeSchema.empty()) return "";

  // The listing is cached per folder, so a changed PathSchemas empties it and the next lines read
  // the new folder.
  const std::string pasta = FConfiguracoes->Arquivos().PathSchemas();
  if (PastaArquivosSchema != pasta) {
    ArquivosSchema.Clear();
    PastaArquivosSchema = pasta;
  }
  if (ArquivosSchema.Count() == 0) {
    // PathSchemas is joined directly to the mask, so it is expected to end with a path separator.
    ListarArquivosDaMascara(pasta + "*.xsd", ArquivosSchema, false);
    if (ArquivosSchema.Count() == 0)
      throw EOrvDFeException("Nenhum arquivo de Schema encontrado na pasta: \n" + pasta);
    std::sort(ArquivosSchema.Strings.begin(), ArquivosSchema.Strings.end());
  }

  // The official files are in lower case ("nfe_v4.00.xsd") where the
  // schema's name is not ("Nfe"): names compare without regard to case.
  const std::string desejado =
      UpperCase(Versao != 0 ? NomeSchema + SeparadorVersaoSchema + FormatarVersao(Versao) + ".xsd"
                            : NomeSchema + ".xsd");
  std::string resultado;
  for (const std::string& arquivo : ArquivosSchema.Strings)
    if (UpperCase(arquivo) == desejado) {
      resultado = arquivo;
      break;
    }

  // Fallback: among the files named NomeSchema plus the separator, take the highest version that
  // is not above the one asked for. For example, asking for 4.01 with 3.10 and 4.00 on disk gives
  // the 4.00 file and sets Versao to 4.00.
  if (resultado.empty() && Versao > 0) {
    const std::string prefixo = UpperCase(NomeSchema + SeparadorVersaoSchema);
    double melhor = 0;
    for (const std::string& arquivo : ArquivosSchema.Strings) {
      if (UpperCase(arquivo).rfind(prefixo, 0) != 0) continue;
      const double v = LerVersao(VersaoDoNomeSchema(arquivo));
      if (v > 0 && v <= Versao && v > melhor) {
        melhor = v;
        resultado = arquivo;
      }
    }
    Versao = melhor;
  }

  return resultado.empty() ? "" : pasta + resultado;
}

}  // namespace orv
