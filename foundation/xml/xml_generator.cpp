// foundation/xml/xml_generator.cpp
#include "foundation/xml/xml_generator.h"

#include <set>

#include "foundation/dfe/dfe_xml_text.h"
#include "foundation/util/fast_replace.h"
#include "foundation/util/text_splitting.h"
#include "foundation/util/text_utils.h"
#include "foundation/validation/validator.h"

namespace orv {
namespace {

constexpr char kMarcaCampoTXT[] = "\xC2\xA8";  // "¨" closes a TXT placeholder
constexpr char kCRLF[] = "\r\n";

std::string Juntar(const std::vector<std::string>& linhas) {
  std::string s;
  // Lines are joined with CRLF between them and no CRLF after the last.
  for (size_t i = 0; i < linhas.size(); ++i) s += (i ? kCRLF : "") + linhas[i];
  return s;
}

// Every "|name¨" of the template lines.
std::set<std::string> MarcadoresDoModelo(const TStringList& modelo) {
  std::set<std::string> marcadores;
  for (const std::string& linha : modelo.Strings) {
    // The marker is taken from each '|' through the two bytes of kMarcaCampoTXT. For "A|xNome¨", p
    // points at '|' and the substring runs to fim + 2, giving "|xNome¨".
    for (size_t p = linha.find('|'); p != std::string::npos; p = linha.find('|', p + 1)) {
      const size_t fim = linha.find(kMarcaCampoTXT, p + 1);
      if (fim == std::string::npos) break;
      // A later '|' before the mark means this '|' opens no marker, so the search moves to that
      // next '|'.
      if (linha.find('|', p + 1) < fim) continue;
      marcadores.insert(linha.substr(p, fim + 2 - p));
    }
  }
  return marcadores;
}

}  // namespace

std::string TGerador::Identacao() const {
  // Indentation is Nivel × TamanhoIdentacao spaces, e.g. level 2 with size 3 gives 6.
  return Opcoes.IdentarXML ? Space(Opcoes.Nivel * Opcoes.TamanhoIdentacao) : "";
}

std::string TGerador::FimDeLinha() const { return Opcoes.IdentarXML ? kCRLF : ""; }

void TGerador::EscreverTagGrupo(const std::string& Tag, const std::string& ID, bool AlterarNivel) {
  const bool fechamento = !Tag.empty() && Tag[0] == '/';
  // The prefix goes after the slash: "/det" with Prefixo "nfe:" becomes "/nfe:det".
  const std::string tag = fechamento ? "/" + Prefixo + Tag.substr(1) : Prefixo + Tag;

  // IDNivel is kept so PreencherCampoTXT fills only lines of this group.
  IDNivel = UpperCase(ID);
  AbrirRegistroTXT(IDNivel);
  // For a tag carrying an attribute, the text between a blank and '=' and the text between the
  // first pair of quotes are written to the TXT record.
  if (tag.find("=\"") != std::string::npos || tag.find("= \"") != std::string::npos)
    PreencherCampoTXT(RetornarConteudoEntre(tag, " ", "="), RetornarConteudoEntre(tag, "\"", "\""));

  if (!fechamento) {
    // TagNivel accumulates the open tags and is passed into each alert line.
    TagNivel += "<" + tag + ">";
  } else {
    const std::string nome = tag.substr(1);
    // The item group carries an attribute, so its opening text is not the
    // bare name.
    if (nome.rfind("det", 0) == 0) {
      // Everything from "<det" to the end is erased, taking any tags opened after it too.
      const size_t p = TagNivel.find("<det");
      if (p != std::string::npos) TagNivel.erase(p);
    } else {
      TagNivel = FastStringReplace(TagNivel, "<" + nome + ">", "");
    }
  }

  // A closing tag steps the level down before it is written, and an opening tag steps it up after.
  // An opening and its closing therefore share one indentation. Tags in ListaTagsMesmoNivel are
  // written one level further out.
  if (fechamento && AlterarNivel) --Opcoes.Nivel;
  if (ItemDaListaNoTexto(tag, ListaTagsMesmoNivel)) --Opcoes.Nivel;
  ArquivoFormatoXML += Identacao() + "<" + tag + ">" + FimDeLinha();
  if (!fechamento && AlterarNivel) ++Opcoes.Nivel;
}

void TGerador::EscreverCampo(TpcnFormatoCampo Tipo, const std::string& ID, const std::string& TAG,
                             int32_t Min, int32_t Max, int32_t Ocorrencias,
                             const TValorCampo& Valor, const std::string& Descricao,
                             bool ParseTextoXML, const std::string& Atributo) {
  // A negative count writes nothing and records no alert.
  if (Ocorrencias < 0) return;
  const std::string id = Trim(ID);
  const std::string tag = Prefixo + Trim(TAG);
  const std::string atributo = Trim(Atributo);

  const TRegrasCampo regras{Opcoes.DecimalChar, Opcoes.SuprimirDecimais, 1};
  const TCampoFormatado campo = FormatarCampo(Tipo, Valor, Min, Max, Ocorrencias, regras);
  // Alerts are recorded even in SomenteValidar mode, which returns only after them.
  for (const std::string& alerta : campo.Alertas) RegistrarAlerta(id, tag, Descricao, alerta);
  if (Opcoes.SomenteValidar) return;

  PreencherCampoTXT(tag, campo.Vazio ? "" : campo.Conteudo);
  const std::string inicio = "<" + tag + (atributo.empty() ? "" : " " + atributo);
  std::string elemento;
  // There are three cases. A required empty field gives an empty element, in short or long form. A
  // non-empty field gives a full element. An optional empty field writes nothing.
  if (Ocorrencias == 1 && campo.Vazio) {
    elemento = Opcoes.TagVaziaNoFormatoResumido ? inicio + "/>" : inicio + "></" + tag + ">";
  } else if (!campo.Vazio) {
    const std::string valor =
        ParseTextoXML ? LimparTextoParaXML(Opcoes.RetirarEspacos, campo.Conteudo,
                                           Opcoes.RetirarAcentos, true, Opcoes.QuebraLinha)
                      : campo.Conteudo;
    elemento = inicio + ">" + valor + "</" + tag + ">";
  } else {
    return;
  }
  ArquivoFormatoXML += Identacao() + elemento + FimDeLinha();
}

void TGerador::EscreverCampoCNPJouCPF(const std::string& IDCNPJ, const std::string& IDCPF,
                                      const std::string& Valor, bool Obrigatorio,
                                      bool PreencherZeros) {
  const TDocumentoCNPJouCPF doc = DecidirCNPJouCPF(Valor, Obrigatorio, PreencherZeros);
  const std::string& id = doc.EhCPF ? IDCPF : IDCNPJ;
  // Obrigatorio maps to Ocorrencias 1 (required) or 0 (optional).
  EscreverCampo(fcTexto, id, doc.Tag, 0, doc.Max, Obrigatorio ? 1 : 0, doc.Digitos, "");
  if (doc.Invalido) RegistrarAlerta(id, doc.Tag, doc.Tag, err_msg_invalido);
  if (doc.QuantidadeInvalida)
    RegistrarAlerta(IDCNPJ + "-" + IDCPF, "CNPJ-CPF", "CNPJ/CPF", err_msg_invalido);
}

void TGerador::EscreverCampoCNPJ(const std::string& ID, const std::string& Valor,
                                 int32_t CodigoPais, bool Obrigatorio) {
  // For any other CodigoPais, a required CNPJ element with an empty value is written and no digits
  // are checked.
  if (CodigoPais != 1058) {
    EscreverCampo(fcTexto, ID, "CNPJ", 0, 0, 1, "", "CNPJ(MF)");
    return;
  }
  const std::string digitos = OnlyNumber(Trim(Valor));
  EscreverCampo(fcDigitos, ID, "CNPJ", 14, 14, Obrigatorio ? 1 : 0, digitos, "CNPJ(MF)");
  // A non-empty result from ValidarCNPJ adds an alert after the element is already written.
  if (!ValidarCNPJ(digitos).empty()) RegistrarAlerta(ID, "CNPJ", "CNPJ(MF)", err_msg_invalido);
}

// Texto is written as given, with no escaping, indentation or line end.
void TGerador::EscreverTextoLivre(const std::string& Texto) { ArquivoFormatoXML += Texto; }

void TGerador::RegistrarAlerta(const std::string& ID, const std::string& TAG,
                               const std::string& Descricao, const std::string& Alerta) {
  // Blank alerts are dropped.
  if (Trim(Alerta).empty()) return;
  ListaDeAlertas.Add(MontarLinhaAlerta(Opcoes.FormatoAlerta, TagNivel, TAG, ID, Alerta, Descricao));
}

void TGerador::AbrirRegistroTXT(const std::string& ID) {
  // Without a TXT layout the TXT side is inactive; each TXT method below returns early in that
  // case.
  if (LayoutArquivoTXT.Count() == 0) return;
  const std::string grupo = "<" + ID + ">";
  // Every template line holding "<ID>" (compared in upper case) is appended, each ending in "\r".
  for (const std::string& linha : LayoutArquivoTXT.Strings)
    if (UpperCase(linha).find(grupo) != std::string::npos) ArquivoFormatoTXT += linha + "\r";
}

void TGerador::PreencherCampoTXT(const std::string& TAG, const std::string& Valor) {
  if (LayoutArquivoTXT.Count() == 0) return;
  // The marker is "|TAG¨", matched case-insensitively and only in lines of the current group. For
  // example "|xNome¨" with value ACME becomes "|ACME".
  const std::string marcador = "|" + Trim(TAG) + kMarcaCampoTXT;
  const std::string marcadorMaiusculo = UpperCase(marcador);
  const std::string grupo = "<" + IDNivel + ">";
  TStringList linhas;
  linhas.SetText(ArquivoFormatoTXT);
  for (std::string& linha : linhas.Strings) {
    const std::string maiuscula = UpperCase(linha);
    if (maiuscula.find(grupo) != std::string::npos &&
        maiuscula.find(marcadorMaiusculo) != std::string::npos)
      linha = FastStringReplace(linha, marcador, "|" + Valor, {rfIgnoreCase});
  }
  ArquivoFormatoTXT = linhas.Text();
}

void TGerador::FinalizarArquivoTXT(const std::string& ID) {
  if (LayoutArquivoTXT.Count() == 0) return;
  const std::set<std::string> marcadores = MarcadoresDoModelo(LayoutArquivoTXT);
  TStringList linhas;
  linhas.SetText(ArquivoFormatoTXT);
  std::vector<std::string> saida;
  for (std::string linha : linhas.Strings) {
    // A record that received nothing is still its template line.
    if (linha.find(kMarcaCampoTXT) != std::string::npos && LayoutArquivoTXT.IndexOf(linha) >= 0)
      continue;
    if (linha.size() > 1)
      linha = linha.substr(0, 1) + FastStringReplace(linha.substr(1), "^ID^", ID, {rfReplaceAll});
    // Markers never filled are reduced to a bare "|".
    for (const std::string& m : marcadores) linha = FastStringReplace(linha, m, "|", {rfReplaceAll});
    const size_t fimGrupo = linha.find('>');
    // The group prefix up to the first '>' is removed.
    if (fimGrupo != std::string::npos) linha.erase(0, fimGrupo + 1);
    linha = Trim(linha);
    const std::string registro = linha.substr(0, linha.find('|'));
    // The record name is the text before the first '|'. When it is longer than 2 characters, is
    // not "NOTA FISCAL" and does not end in a digit, its last letter is lowercased: "ABC|x"
    // becomes "ABc|x".
    if (registro.size() > 2 && registro != "NOTA FISCAL" && !CaractereEhDigito(registro.back())) {
      const size_t p = UpperCase(linha).find(UpperCase(registro));
      char& ultimo = linha[p + registro.size() - 1];
      ultimo = LowerCase(std::string(1, ultimo))[0];
    }
    saida.push_back(linha);
  }
  // The result is joined with CRLF between lines.
  ArquivoFormatoTXT = Juntar(saida);
}

}  // namespace orv
