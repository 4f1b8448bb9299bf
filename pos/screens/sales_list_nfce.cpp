// The sales list's NFC-e actions: reprint, the two-step cancellation with its
// justification box, the sale cancelled without a fiscal event (its pending
// note asked about), and the NFC-e of a sale issued afterwards.
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <exception>

#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"
#include "pos/nfce/nfce_reprint.h"
#include "pos/nfce/stored_sale_nfce.h"
#include "pos/screens/sales_form.h"
#include "pos/screens/sales_list_form.h"

namespace pdv {

namespace {

// Runs the sales list's NFC-e actions on the sale selected in DBGrid1, reading its fields through
// Campo and passing the issuer from Emissor, together with the data module, to the fiscal calls.
// Reprint and cancellation both pass through NFCeAutorizada first. NFCeAutorizada wraps the fiscal
// call in NaVenda, so the sale's row is shown again whether the call returns or throws.
// Cancellation takes two calls in order: btn_cancelar_nfceClick stores the sale number in
// Estado.NrVendaCancelamento and shows the justification box, and btn_OkClick later reads that
// number back. The array holds the justifications offered in cb_justificativa, in the order
// listed.
const char* const kJustificativas[] = {
    "CPF do consumidor informado errado.",
    "Produto ou serviço emitido incorretamente (descrição, quantidade ou valor).",
    "Divergência nos impostos calculados.",
    "O consumidor desistiu da compra antes de o pagamento ser finalizado, e a NFC-e já havia sido "
    "emitida.",
    "A mesma venda foi registrada mais de uma vez no sistema, resultando na emissão de NFC-e "
    "duplicadas.",
    "O consumidor identificou um erro na nota ou solicitou o cancelamento por razões justificáveis.",
    "Problemas técnicos no sistema de ponto de venda (PDV) ou na comunicação com o sistema emissor "
    "da NFC-e.",
    "A NFC-e foi emitida, mas o pagamento não foi concretizado, seja por desistência ou falha no "
    "pagamento.",
    "Foi registrada uma forma de pagamento errada, como cartão em vez de dinheiro, ou vice-versa.",
    "O cliente decide trocar o produto ou devolver a mercadoria imediatamente após a emissão da "
    "NFC-e.",
};

}  // namespace

// Builds the justification box hidden. The combo is editable, so the listed texts are suggestions
// and a typed text is taken too. Index -1 leaves it blank, so an Ok without a choice is refused by
// btn_OkClick.
void Tfrm_lista_vendas::MontarJustificativa() {
  gb_Justificativa = new QGroupBox("Justificativa", this);
  gb_Justificativa->setObjectName("gb_Justificativa");
  auto* linha = new QHBoxLayout(gb_Justificativa);
  cb_justificativa = new QComboBox(gb_Justificativa);
  cb_justificativa->setObjectName("cb_justificativa");
  cb_justificativa->setEditable(true);
  for (const char* texto : kJustificativas) cb_justificativa->addItem(QString::fromUtf8(texto));
  cb_justificativa->setCurrentIndex(-1);
  btn_Ok = new QPushButton("Ok", gb_Justificativa);
  btn_Ok->setObjectName("btn_Ok");
  btn_Ok->setAutoDefault(false);
  linha->addWidget(cb_justificativa, 1);
  linha->addWidget(btn_Ok);
  gb_Justificativa->hide();
}

// Catches the action's exception instead of letting it escape, so the row is still refreshed after
// a failure. A failure in that refresh is swallowed only when the action already failed, and the
// action's exception is then rethrown.
void Tfrm_lista_vendas::NaVenda(int32_t NrVenda, const std::function<void()>& acao) {
  std::exception_ptr falha;
  try {
    acao();
  } catch (...) {
    falha = std::current_exception();
  }
  if (!falha) {
    MostrarVendaAtualizada(NrVenda);
    return;
  }
  try {
    MostrarVendaAtualizada(NrVenda);
  } catch (const std::exception&) {
    // The road's own failure is the one to show.
  }
  std::rethrow_exception(falha);
}

bool Tfrm_lista_vendas::NFCeAutorizada(int32_t NrVenda, const std::string& semChave) {
  // A pending sale is recovered on the way, which may store its protocol.
  bool autorizada = false;
  NaVenda(NrVenda, [&] { autorizada = pdv::NFCeAutorizada(Emissor(), FModulo, NrVenda, semChave); });
  // Reached only when the check returned; a throw from it passes through NaVenda to the caller.
  return autorizada;
}

void Tfrm_lista_vendas::btn_imprimir_nfceClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  // A cancelled NFC-e is reprinted only after the warning and a yes to the question; any other
  // situation goes straight to the authorisation check.
  if (Campo("SITUACAO").toString() == "CANCELADA") {
    FModulo.MostrarMensagem("Atenção", "Não é indicado imprimir uma NFC-e que foi cancelada");
    if (!FModulo.Pergunta("Atenção", "Deseja imprimir essa NFC-e?")) return;
  }
  const int32_t NrVenda = Campo("NRVENDA").toInt();
  // A false answer stops the reprint before ReimprimirNFCe is reached.
  if (!NFCeAutorizada(NrVenda, "Essa venda é manual, e não fiscal")) return;
  ReimprimirNFCe(Emissor(), FModulo, NrVenda);
}

void Tfrm_lista_vendas::btn_cancelar_nfceClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  const int32_t NrVenda = Campo("NRVENDA").toInt();
  if (!NFCeAutorizada(NrVenda, "Não é um venda FISCAL")) return;
  // The sale stays as it is until the authority registers the event.
  FModulo.Estado.NrVendaCancelamento = NrVenda;
  // Nothing is sent yet: btn_OkClick reads NrVendaCancelamento back, so pressing here again with
  // another sale selected replaces the number before Ok.
  gb_Justificativa->show();
  cb_justificativa->setFocus();
}

void Tfrm_lista_vendas::btn_OkClick() {
  const std::string texto = cb_justificativa->currentText().toStdString();
  // Only a fully empty text is refused here; any other text, even one of spaces, goes on to
  // ProblemaDaJustificativa.
  if (texto.empty()) {
    ShowMessage("Voce precisa informar alguma justificativa para o cancelamento");
    return;
  }
  // The box stays for a justification the authority would refuse.
  if (const std::string problema = ProblemaDaJustificativa(texto); !problema.empty()) {
    ShowMessage(problema);
    return;
  }
  FModulo.Estado.JustificativaCancelamento = texto;
  // The box is hidden before the event is sent, so a failed cancellation leaves it closed; the
  // list is reset to every situation only when CancelarNFCeDaVenda returns true.
  gb_Justificativa->hide();
  if (CancelarNFCeDaVenda(Emissor(), FModulo, FModulo.Estado.NrVendaCancelamento, texto)) ListarSemFiltro();
}

// Uses the sales screen's issuer whenever frm_CadVendas exists; otherwise it creates a private one
// on first use, owned by FEmissor and destroyed with the form.
TEmissorNFCe& Tfrm_lista_vendas::Emissor() {
  if (frm_CadVendas) return frm_CadVendas->EmissorNFCe();
  if (!FEmissor) FEmissor = std::make_unique<TEmissorNFCe>(FModulo);
  return *FEmissor;
}

void Tfrm_lista_vendas::ListarSemFiltro() {
  // The blocker keeps cb_situacao from emitting change signals while it is cleared, so the list is
  // built once, by FiltrarVendas below, with no situation chosen.
  const QSignalBlocker bloqueio(cb_situacao);
  cb_situacao->setCurrentIndex(-1);
  cb_situacao->setEditText("");
  FiltrarVendas();
}

void Tfrm_lista_vendas::btn_cancelar_vendaClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  if (!FModulo.Pergunta("Atenção", "Deseja cancelar essa venda?")) return;
  // Only the sale's situation changes: no stock, no receivable, no fiscal
  // event; a note it sent without an answer is asked about.
  const int32_t NrVenda = Campo("NRVENDA").toInt();
  // Run through NaVenda so the row shows whatever CancelarVendaDAV stored, even if it throws
  // afterwards.
  NaVenda(NrVenda, [this, NrVenda] { CancelarVendaDAV(Emissor(), FModulo, NrVenda); });
}

void Tfrm_lista_vendas::btn_gerar_nfceClick() {
  if (!DBGrid1->currentIndex().isValid()) return;
  const int32_t NrVenda = Campo("NRVENDA").toInt();
  // Same wrapping as the DAV cancellation: the sale's row is shown again after GerarNFCeDaVenda,
  // on success or failure.
  NaVenda(NrVenda, [this, NrVenda] { GerarNFCeDaVenda(Emissor(), FModulo, NrVenda); });
}

}  // namespace pdv
