// pos/nfce/nfce_issuer.h - the NFC-e of a sale, the sales screen's fiscal
// side: the NF-e component and the 80 mm DANFCe set afresh from the settings
// before each note; the note built from the stored sale, signed, saved
// beside its key in the sale's row, loaded back, sent, its protocol stored,
// printed; a refused note built again, a pending one asked about by its key.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/util/date_time.h"
#include "pos/data/records.h"

namespace orv {
class TOrvNFe;
class TNFe;
class NotaFiscal;
class TOrvNFeDANFCeFortes;
class TNFeWebService;
class TRetConsSitNFe;
}  // namespace orv

namespace pdv {

class TModuloDadosVendas;
struct TAjustesNFCe;
struct TDesfechoNFCe;

// Raises, naming it, when a payment of the sale cannot go in the note: a
// method the road does not know goes as "other" (99) under its own name,
// which must have 2 to 60 characters.
void ConferirFormasDePagamentoDaNFCe(TModuloDadosVendas& m, int32_t NrVenda);

// The authority's answers that deny a note (110, 301, 302): the number is
// used, the sale gets no note.
bool UsoDenegado(int32_t cStat);
// The authority never got the key it is asked about.
inline constexpr int32_t kNaoConsta = 217;

class TEmissorNFCe {
 public:
  explicit TEmissorNFCe(TModuloDadosVendas& m);
  ~TEmissorNFCe();

  // The components with their design-time values until ConfigurarNFCe.
  orv::TOrvNFe& OrvNFe1() const { return *FNFe; }
  orv::TOrvNFeDANFCeFortes& OrvNFeDANFCeFortes1() const { return *FDANFCe; }
  // Prints the loaded note; empty: through the bound DANFCe (ImprimirTodas).
  std::function<void()> ImprimirDANFCe;
  // Prints the loaded note with the decimals its quantities have.
  void ImprimirNotaCarregada();

  // Sets the component and the DANFCe from CONFIGURACOES, the issuer of
  // EMITENTEPADRAONFCE and "Config.INI", read now (LerAjustesNFCe) or as the
  // note read them.
  void ConfigurarNFCe();
  void ConfigurarNFCe(const TAjustesNFCe& ajustes);
  // Clears the note list, builds the sale's note in it (MontarNFCe) and
  // generates its XML.
  void GerarNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes);
  // The note of the stored sale: its items, payments and consumer; the
  // number is the sale's NRO_NFCE, taken now (and stored) when it has none.
  void MontarNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes);
  // Configures, builds, signs and saves the note; stores its file name, key
  // and signed text with the sale (before anything is sent, so a lost answer
  // can be recovered by the key), which must have no key yet; loads the note
  // back from that text. The settings are read now.
  void PrepararNFCe(int32_t NrVenda);

  // The closing's step: asks "Deseja gerar NFC-e ?", takes the number
  // (NumeroNFCe) and issues. Without NRULTIMANFCE it says so and stops the
  // caller silently (EAbort); any other failure is shown and the road goes on.
  void ImprimirNFCe(int32_t NrVenda, int32_t& NumeroNFCe);
  // Issues the stored sale's note, whatever happened before: a sale without
  // a key gets its note built (with its number, or a new one); a pending sale
  // (key, no answer) is asked about first, then sent again or built again; a
  // sale with the authority's protocol is left alone. Every failure is shown
  // here, saying what happened and what comes next. The settings are read
  // once for the note.
  void EmitirNFCe(int32_t NrVenda);

  // The sale's note alone in the list, as the database holds it: with the
  // authority's protocol once answered, else as signed; its file written
  // again when missing or changed. Raises when the sale has none.
  void CarregarNotaDaVenda(int32_t NrVenda);

  // What asking about a sale that gets no note found (ConsultarSemEmitir).
  enum class TConsultaSemEmissao {
    NadaPorConsultar,  // no key of the sale waits for the authority's word
    Autorizada,        // the sale now holds its authorised note
    Dita,              // what the authority said, or why it could not be asked, was shown
  };
  // A sale that gets no note built or sent (a cancelled one) but whose key
  // was sent without an answer, or whose earlier keys' fate is not known:
  // asks the authority about them and stores its word as the issue does
  // (never printing), and never builds, numbers or sends a note. The
  // settings are read now.
  TConsultaSemEmissao ConsultarSemEmitir(int32_t NrVenda);

  // Before a request of `servico`: what the transport and the service kept
  // of an earlier one forgotten, so that CausaSemResposta speaks of this one.
  void AntesDoPedido(orv::TNFeWebService& servico);
  // Why the request of `servico` (since AntesDoPedido) got no answer the road
  // could read: the network's cause (CausaDaFalha), or that the request could
  // not be made, or that its answer could not be read; `erro` is its text.
  std::string CausaSemResposta(const orv::TNFeWebService& servico, const std::string& erro) const;

  // The clock of the emission time and of the authority's window for it;
  // empty: the machine's.
  std::function<orv::TDateTime()> Relogio;

 private:
  // What the transport said when a request got no answer.
  struct TFalhaDeRede {
    bool Houve = false;
    int32_t CodigoHttp = 0, CodigoInterno = 0;
  };

  // The sale's number (NumeroNFCeDaVenda); the operator is told when the
  // counter was behind numbers other sales hold.
  int32_t NumeroDaVenda(int32_t NrVenda);
  // GerarNFCe without the XML, for a note that signing generates anyway.
  void NovaNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes);
  void MontarEmitente(orv::TNFe& nfe, const TEmitente& e);
  orv::TDateTime Agora() const;
  // Builds, signs and stores the note in place of the key FChaveDaVenda.
  void PrepararNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes);
  // `lidos`: the note's settings when the caller read them; null: read here.
  void EmitirNFCe(int32_t NrVenda, const TAjustesNFCe* lidos);
  // The pending sale: false when asking about its key settled it or showed
  // why not; true with the note to send loaded (the same or a new one).
  bool RetomarPendente(int32_t NrVenda, const TVendaManual& venda, const TAjustesNFCe& ajustes);
  // Loads the pending note when the authority still takes it; false (the
  // list empty) when it must be built again.
  bool CarregarDentroDaJanela(int32_t NrVenda, const TVendaManual& venda);
  // The note of one of the sale's keys, as signed, alone in the list, from
  // the database (from its file for a key kept before the notes were); its
  // file written again when missing or changed (unless not `copia`). Raises
  // when neither holds it.
  void CarregarNotaDaChave(int32_t NrVenda, const std::string& chave, const std::string& arquivo,
                           bool copia = true);
  // Removes from the notes' folder, the first time this run writes there,
  // the new files a write stopped half-way left.
  void LimparPasta(const std::string& pasta);
  // Writes the note's file, the archive's copy of what the database holds;
  // a failure is shown and stops nothing.
  void GuardarCopia(orv::NotaFiscal& nota);
  // Asks the authority about the key; when its word is final (authorised,
  // denied, cancelled) stores it with the sale, and when the number is held
  // by another key takes that road; true then (a failure to store is shown).
  // `situacao` is the query's cStat. Raises when the query got no answer.
  bool ResolverPelaChave(int32_t NrVenda, const std::string& chave, int32_t& situacao);
  enum class TAnteriores { Nenhuma, Adotada, Pendente };
  // Asks about the sale's keys (but `atual`) whose fate is not known, and
  // `citada` when it is one of them: the first the authority authorised,
  // denied or cancelled becomes the sale's note (Adotada; an answer about
  // another note is shown and nothing stored). Nenhuma only when the
  // authority says of each that it never authorised it; Pendente (shown)
  // when a query got no answer or one that does not say.
  TAnteriores ResolverAnteriores(int32_t NrVenda, const std::vector<TChaveNFCe>& chaves, const std::string& atual,
                                 const std::string& citada);
  // The query just answered about `chave` is final (`situacao`): the key's
  // note, from the database, stored with its protocol; failures shown.
  void GuardarResposta(int32_t NrVenda, const TChaveNFCe& chave, const std::string& situacao);
  // The loaded note with the authority's protocol (authorised, denied or
  // cancelled): its nfeProc stored with the sale at once, then its file
  // written; then printed, or the denial or cancellation shown. A protocol
  // that is not the note's (another key, another digest) is shown, and
  // nothing stored.
  void GuardarComProtocolo(int32_t NrVenda, orv::TNFeWebService& servico, const orv::TRetConsSitNFe& resposta,
                           const std::string& situacao);
  // The authority says the number of the note of `chave` is another key's:
  // an earlier key of the sale it authorised is the sale's note; the sale
  // waits while the named key is one of its own not confirmed yet; else the
  // number leaves the sale, which takes a new one on the next try.
  void TratarNumeroDeOutraChave(int32_t NrVenda, const std::string& chave, int32_t numero, int32_t cStat,
                                const std::string& motivo);
  // Sends the loaded note and acts on the answer.
  void AutorizarNota(int32_t NrVenda);
  void TratarFalhaDoEnvio(int32_t NrVenda, const std::string& erro);
  // A request that got no answer the road could read: why, from the
  // transport's codes, the answer that came (`servico`'s) and its text.
  void MostrarSemResposta(const TFalhaDeRede& rede, const orv::TNFeWebService& servico, int32_t numero,
                          const std::string& erro);
  // The same while asking only (ConsultarSemEmitir): the note's fate is not
  // known yet, and the sale still gets no note.
  void MostrarDestinoDesconhecido(const TFalhaDeRede& rede, const orv::TNFeWebService& servico, int32_t numero,
                                  const std::string& erro);
  static std::string CausaSemResposta(const TFalhaDeRede& rede, const orv::TNFeWebService& servico,
                                      const std::string& erro);
  // The sale's word stored by ConsultarSemEmitir: its note authorised or not.
  TConsultaSemEmissao DesfechoSemEmissao(int32_t NrVenda);
  // Runs a write of the authority's answer: false when it failed, which is
  // shown (another workstation's change read again and said).
  // `desfecho`: what is being stored, said as it is should storing fail.
  bool GravarOuDizer(int32_t NrVenda, const TDesfechoNFCe& desfecho, const std::function<void()>& gravar);
  // Another workstation changed the sale's NFC-e: read again and said.
  void DizerQueMudou(int32_t NrVenda);
  void Imprimir();

  TModuloDadosVendas& FModulo;
  std::unique_ptr<orv::TOrvNFe> FNFe;
  std::unique_ptr<orv::TOrvNFeDANFCeFortes> FDANFCe;
  TFalhaDeRede FFalhaDeRede;  // of the last request, kept by the component's hook
  std::set<std::string> FPastasLimpas;  // by LimparPasta
  std::string FChaveDaVenda;  // the key the sale's row holds, as this road last read or wrote it
  // Asking only (ConsultarSemEmitir), about a cancelled sale: nothing
  // printed, and the messages send the operator only to asking again.
  bool FSemEmissao = false;
};

}  // namespace pdv
