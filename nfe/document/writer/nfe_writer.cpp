// nfe/document/writer/nfe_writer.cpp - the document frame: key, declaration,
// nfeProc/NFe/infNFe, the group order, infNFeSupl, Signature and protNFe.
#include "nfe/document/writer/nfe_writer.h"

#include "foundation/dfe/access_key.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "foundation/util/time_zone.h"
#include "foundation/util/xml_html_text.h"
#include "nfe/document/writer/txt_layout.h"

namespace orv {

namespace {
// The namespace attribute shared by the nfeProc and NFe openings.
constexpr char kNamespaceNFe[] = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// Builds one element with its value escaped by ParseText. protNFe is written with this as free
// text, so none of its fields get the size checks or alerts of Campo.
std::string Elemento(const std::string& Tag, const std::string& Valor) {
  return "<" + Tag + ">" + ParseText(Valor, false) + "</" + Tag + ">";
}
}  // namespace

// The writer keeps a reference and writes Id, cDV and cNF back into the note, so the note must
// outlive the writer.
TNFeW::TNFeW(TNFe& ANFe) : NFe(ANFe) {
  // Line breaks inside escaped texts are written as "|".
  Gerador.Opcoes.QuebraLinha = "|";
}

bool TNFeW::WriteNFeXml() {
  // Marks the saved end of infNFe as unset, so ReescreverAposInfNFe falls back to a full write if
  // this one stops before that point.
  FimInfNFe.TamanhoXml = std::string::npos;
  Gerador.ListaDeAlertas.Clear();
  Gerador.TagNivel.clear();

  // The version text uses two decimals. From 3.10 percentages use four decimals, and earlier ones
  // use two. From 2.00 unit values use ten decimals, otherwise four: 1.23456789 becomes
  // 1.2345678900 or 1.2346.
  VersaoTexto = FloatToString(Versao(), '.', "0.00");
  PercentualQuatroDecimais = Versao() >= 3.10;
  FormatoPercentual = PercentualQuatroDecimais ? fcDecimal4 : fcDecimal2;
  FormatoValorUnitario = Versao() >= 2.00 ? fcDecimal10 : fcDecimal4;

  // The stamped-form issuer's CNPJ, when there is one, identifies the note.
  const std::string documento = NFe.avulsa.CNPJ.empty() ? NFe.emit.CNPJCPF : NFe.avulsa.CNPJ;
  const TIde& ide = NFe.ide;
  // The emission type becomes its code text and then an integer for the key.
  const int32_t tipoEmissao = DigitosComoInteiro(TipoEmissaoParaCodigo(ide.tpEmis));
  ChaveGerada = MontarChaveAcessoDFe(ide.cUF, ide.dhEmi, documento, ide.mod, ide.serie, ide.nNF,
                                     tipoEmissao, ide.cNF, -1);
  NFe.infNFe.Id = "NFe" + ChaveGerada;
  // cDV and cNF are read back from the built Id, so the model matches the key written and any cNF
  // given beforehand is overwritten.
  NFe.ide.cDV = DigitoDaChaveAcesso(NFe.infNFe.Id);
  NFe.ide.cNF = CodigoNumericoDaChave(NFe.infNFe.Id);

  // When TXT is written alongside, the layout text is split at each "\n\r" pair into lines. Any
  // text after the last pair is not added.
  Gerador.LayoutArquivoTXT.Clear();
  if (Opcoes.GerarTXTSimultaneamente) {
    const std::string modelo = LoadTxtLayout(VersaoTexto);
    size_t inicio = 0;
    for (size_t fim; (fim = modelo.find("\n\r", inicio)) != std::string::npos; inicio = fim + 2)
      Gerador.LayoutArquivoTXT.Add(modelo.substr(inicio, fim - inicio));
  }
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ArquivoFormatoTXT.clear();

  // The declaration is written without changing the tag path or the nesting level.
  AbrirGrupoForaDoCaminho("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  // Only a note with a protocol number is wrapped in nfeProc and later gets protNFe. The flag is
  // saved in FimInfNFe, so the closing tags match the opening.
  const bool processada = !NFe.procNFe.nProt.empty();
  if (processada)
    Gerador.EscreverTagGrupo("nfeProc " + AtributoVersao() + " " + kNamespaceNFe, "");
  // The NFe and infNFe openings raise the nesting level but leave TagNivel as it was.
  AbrirGrupoForaDoCaminho(std::string("NFe ") + kNamespaceNFe, "B");
  AbrirGrupoForaDoCaminho("infNFe " + AtributoVersao() + " Id=\"" + NFe.infNFe.Id + "\"", "A01");
  WriteInfNFeGroups();
  Gerador.EscreverTagGrupo("/infNFe", "");
  // A snapshot taken right after </infNFe>: the XML length, the alert count, the path, the level
  // and the processed flag. ReescreverAposInfNFe needs exactly these to cut back and write only
  // the tail.
  FimInfNFe = {Gerador.ArquivoFormatoXML.size(), Gerador.ListaDeAlertas.Count(), Gerador.TagNivel,
               Gerador.Opcoes.Nivel, processada};
  GerarAposInfNFe();
  Gerador.FinalizarArquivoTXT(NFe.infNFe.Id);
  return Gerador.ListaDeAlertas.Count() == 0;
}

// Writes again only what follows infNFe (the QR group, the signature and the protocol) when the
// snapshot still fits the current text. Otherwise it does a full write.
bool TNFeW::ReescreverAposInfNFe() {
  // The generator may have been emptied or given another text since.
  const std::string& xml = Gerador.ArquivoFormatoXML;
  const size_t tamanho = FimInfNFe.TamanhoXml;
  const std::string fim =
      "</" + Gerador.Prefixo + "infNFe>" + (Gerador.Opcoes.IdentarXML ? "\r\n" : "");
  // Requires a snapshot that was taken, a text long enough that still ends at that point with the
  // closing tag (plus CRLF when indenting), no fewer alerts, and an unchanged processed state. If
  // nProt was filled after the first write, nfeProc was never opened, so a full write is needed.
  const bool aMao = tamanho != std::string::npos && tamanho >= fim.size() &&
                    tamanho <= xml.size() &&
                    xml.compare(tamanho - fim.size(), fim.size(), fim) == 0 &&
                    FimInfNFe.Alertas <= Gerador.ListaDeAlertas.Count() &&
                    FimInfNFe.Processada == !NFe.procNFe.nProt.empty();
  // A loaded TXT layout forces a full write, because the TXT output is finished only inside
  // WriteNFeXml.
  if (!aMao || Gerador.LayoutArquivoTXT.Count() > 0) return WriteNFeXml();
  Gerador.ArquivoFormatoXML.resize(tamanho);
  // Drops the alerts raised after infNFe in the earlier write, so they are not counted twice.
  Gerador.ListaDeAlertas.Strings.resize(static_cast<size_t>(FimInfNFe.Alertas));
  Gerador.TagNivel = FimInfNFe.TagNivel;
  Gerador.Opcoes.Nivel = FimInfNFe.Nivel;
  GerarAposInfNFe();
  return Gerador.ListaDeAlertas.Count() == 0;
}

// infNFeSupl comes only with a QR code, and Signature goes before NFe is closed. protNFe follows
// the flag saved in the snapshot, not the note's current state.
void TNFeW::GerarAposInfNFe() {
  if (!NFe.infNFeSupl.qrCode.empty()) GerarInfNFeSupl();
  GerarSignature();
  Gerador.EscreverTagGrupo("/NFe", "");
  if (FimInfNFe.Processada) {
    GerarProtNFe();
    Gerador.EscreverTagGrupo("/nfeProc", "");
  }
}

void TNFeW::WriteInfNFeGroups() {
  GerarIde();
  GerarEmit();
  GerarAvulsa();
  const TDest& dest = NFe.dest;
  if (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty() || dest.enderDest.UF == "EX" ||
      NFe.ide.mod != 65)
    GerarDest();
  GerarRetirada();
  GerarEntrega();
  GerarAutXML();
  for (int32_t i = 0; i < NFe.det.Count(); ++i) GerarDet(i);
  if (NFe.det.Count() > 990)
    Gerador.RegistrarAlerta("H02", "nItem", "Numero do item",
                            "Número de ocorrências maior que o máximo permitido - Máximo 990");
  GerarTotal();
  GerarTransp();
  GerarCobr();
  if ((Versao() >= 3.00 && NFe.ide.mod != 55) || Versao() >= 4.00) GerarPag();
  if (Versao() >= 4.00) GerarInfIntermed();
  GerarInfAdic();
  GerarExporta();
  GerarCompra();
  GerarCana();
  if (Versao() >= 4.00) GerarInfRespTec();
  GerarAgropecuario();
}

void TNFeW::GerarInfNFeSupl() {
  Gerador.EscreverTagGrupo("infNFeSupl", "ZX01");
  // A text already in the address form ("?p=") goes as it is; the size
  // limits apply to what is written.
  const std::string& qrCode = NFe.infNFeSupl.qrCode;
  // The 100 to 600 size check applies to the text written, so the CDATA wrapper counts toward it.
  const std::string valor =
      qrCode.find("?p=") != std::string::npos ? qrCode : "<![CDATA[" + qrCode + "]]>";
  Campo(fcTexto, "ZX02", "qrCode", 100, 600, 1, valor,
        "Texto com o QR-Code impresso no DANFE NFC-e.", false);
  if (Versao() >= 4.00)
    Campo(fcTexto, "ZX03", "urlChave", 21, 85, 1, NFe.infNFeSupl.urlChave,
          "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
  Gerador.EscreverTagGrupo("/infNFeSupl", "");
}

void TNFeW::GerarSignature() {
  TSignature& assinatura = NFe.Signature;
  // A partly filled signature is neither empty nor complete, so both of the "somente" modes skip
  // it.
  const bool vazia = assinatura.DigestValue.empty() && assinatura.SignatureValue.empty() &&
                     assinatura.X509Certificate.empty();
  const bool completa = !assinatura.DigestValue.empty() && !assinatura.SignatureValue.empty() &&
                        !assinatura.X509Certificate.empty();
  bool gerar = false;
  switch (Opcoes.GerarTagAssinatura) {
    case taSempre: gerar = true; break;
    case taNunca: gerar = false; break;
    case taSomenteSeAssinada: gerar = completa; break;
    case taSomenteParaNaoAssinada: gerar = vazia; break;
  }
  if (!gerar) return;
  // The URI keeps only the digits of the Id behind "#NFe". Copying the indent setting makes the
  // signature's layout match the rest of the XML.
  assinatura.URI = "#NFe" + OnlyNumber(NFe.infNFe.Id);
  assinatura.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
  assinatura.MontarXMLAssinatura();
  Gerador.EscreverTextoLivre(assinatura.Gerador.ArquivoFormatoXML);
}

void TNFeW::GerarProtNFe() {
  const TProcNFe& prot = NFe.procNFe;
  // From 3.10 the receipt time carries the UF's time zone. Earlier versions use the dh form after
  // DataHoraDoCodigoUF.
  const std::string dhRecbto =
      Versao() >= 3.10 ? DateTimeWithTimeZone(prot.dhRecbto, NFe.ide.cUF)
                       : DateTimeTodh(DataHoraDoCodigoUF(NFe.ide.cUF, prot.dhRecbto));
  std::string texto = "<protNFe " + AtributoVersao() + "><infProt>" +
                      Elemento("tpAmb", TipoAmbienteParaCodigo(prot.tpAmb)) +
                      Elemento("verAplic", prot.verAplic) + Elemento("chNFe", prot.chNFe) +
                      Elemento("dhRecbto", dhRecbto) + Elemento("nProt", prot.nProt) +
                      Elemento("digVal", prot.digVal) +
                      Elemento("cStat", std::to_string(prot.cStat)) +
                      Elemento("xMotivo", prot.xMotivo);
  // cMsg and xMsg are written together, and only when either one is set.
  if (prot.cMsg > 0 || !prot.xMsg.empty())
    texto += Elemento("cMsg", std::to_string(prot.cMsg)) + Elemento("xMsg", prot.xMsg);
  Gerador.EscreverTextoLivre(texto + "</infProt></protNFe>");
}

// --- Shorthands ---------------------------------------------------------------

void TNFeW::Campo(TpcnFormatoCampo Tipo, const std::string& ID, const std::string& TAG,
                  int32_t Min, int32_t Max, int32_t Ocorrencias, const TValorCampo& Valor,
                  const std::string& Descricao, bool ParseTextoXML) {
  Gerador.EscreverCampo(Tipo, ID, TAG, Min, Max, Ocorrencias, Valor, Descricao, ParseTextoXML);
}

void TNFeW::Percentual(const std::string& ID, const std::string& TAG, int32_t Ocorrencias,
                       const TValorCampo& Valor, const std::string& Descricao) {
  // The maximum length follows the decimals in use: 7 with four decimals, 5 with two.
  Campo(FormatoPercentual, ID, TAG, 1, PercentualQuatroDecimais ? 7 : 5, Ocorrencias, Valor,
        Descricao);
}

void TNFeW::Alerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                   const std::string& Mensagem) {
  Gerador.RegistrarAlerta(ID, TAG, Descricao, Mensagem);
}

void TNFeW::AlertaLimite(const std::string& ID, const std::string& TAG,
                         const std::string& Descricao, int32_t Quantidade, int32_t Limite) {
  // A count equal to the limit passes. Two med groups against a limit of 1 give "Máximo 1".
  if (Quantidade > Limite)
    Alerta(ID, TAG, Descricao,
           "Número de ocorrências maior que o máximo permitido - Máximo " +
               std::to_string(Limite));
}

void TNFeW::AbrirGrupoForaDoCaminho(const std::string& Tag, const std::string& ID,
                                    bool AlterarNivel) {
  // Saves the path and restores it after the write, so the group is written without entering
  // TagNivel.
  const std::string caminho = Gerador.TagNivel;
  Gerador.EscreverTagGrupo(Tag, ID, AlterarNivel);
  Gerador.TagNivel = caminho;
}

void TNFeW::GerarObservacao(const std::string& Grupo, const std::string& IDGrupo,
                            const std::string& IDAlerta, const std::string& IDTexto,
                            const std::string& xCampo, const std::string& xTexto) {
  // xCampo is escaped into the attribute. The length check uses the trimmed native length: over
  // 20, or 0, raises an alert, but the group is still written as given.
  AbrirGrupoForaDoCaminho(Grupo + " xCampo=\"" + ParseText(xCampo, false) + "\"", IDGrupo, false);
  const int32_t tamanho = TamanhoNativeString(Trim(xCampo));
  if (tamanho > 20)
    Alerta(IDAlerta, "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
  else if (tamanho == 0)
    Alerta(IDAlerta, "xCampo", "Identificação do Campo", "Nenhum valor informado");
  Campo(fcTexto, IDTexto, "xTexto", 1, 60, 1, xTexto, "Conteúdo do Campo");
  Gerador.EscreverTagGrupo("/" + Grupo, "", false);
}

}  // namespace orv
