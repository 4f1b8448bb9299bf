// pos/tests/scripted_operator.h - the operator of the tests. Each dialog the
// code shows is recorded word for word and answered by the next step of the
// test's script; a dialog that is not the next step, or a step still waiting
// when the operator is destroyed, fails the test. It installs itself while it
// lives.
//
//   TOperadorRoteirizado operador({
//       Preco("6,50", 12.5),
//       Pergunta("Atenção", "Deseja alterar o valor do produto ?", true),
//   });
//   Modulo().CorrigirPreco(1, "6,50");
//
// Texts are compared with a gmock matcher: a plain text must be equal,
// StartsWith("Ocorreu uma falha : ") takes a database's message.
#pragma once
#include <gmock/gmock.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pos/data/operator.h"
#include "report/report_output.h"

namespace pdv::teste {

enum TTipoDialogo : uint8_t {
  tdMensagem,       // MostrarMensagem, "OK"
  tdPergunta,       // Pergunta, "&Sim" or "Não"
  tdShowMessage,    // the toolkit's message box
  tdPerguntaSimNao, // the system's question box
  tdErro,           // the application's error dialog
  tdInputBox,       // title, prompt (as the text) and the typed text
  tdPreco,          // "Informe o Valor", the current price as the text
  tdRelatorio,      // a report previewed, its title
};

// A dialog as the operator saw it and what it answered ("&Sim", "Não", "OK",
// the text typed, "Fechar").
struct TDialogo {
  TTipoDialogo tipo;
  std::string titulo, texto, resposta;
};

struct TPasso {
  TPasso(TTipoDialogo t = tdMensagem, testing::Matcher<const std::string&> ti = testing::_,
         testing::Matcher<const std::string&> te = testing::_)
      : tipo(t), titulo(std::move(ti)), texto(std::move(te)) {}
  TTipoDialogo tipo;
  testing::Matcher<const std::string&> titulo, texto;
  bool sim = false;                     // questions
  std::optional<std::string> digitado;  // input box; none: cancelled
  std::optional<double> valor;          // price dialog; none: closed
};

TPasso Mensagem(const testing::Matcher<const std::string&>& titulo,
                const testing::Matcher<const std::string&>& texto);
TPasso Pergunta(const testing::Matcher<const std::string&>& titulo,
                const testing::Matcher<const std::string&>& texto, bool sim);
TPasso Caixa(const testing::Matcher<const std::string&>& texto);
TPasso SimNao(const testing::Matcher<const std::string&>& titulo,
              const testing::Matcher<const std::string&>& texto, bool sim);
TPasso Erro(const testing::Matcher<const std::string&>& texto);
// The input box titled `titulo` asking `prompt`, answered with `digitado`
// (none: cancelled, the caller gets its default text).
TPasso Digitar(const std::string& titulo, const std::string& prompt,
               std::optional<std::string> digitado);
// The price dialog holding `precoAtual`; `valor` is confirmed (none: the
// dialog is closed). A confirmation that fails shows its message in the
// toolkit's box and keeps the dialog open for the next Preco step.
TPasso Preco(const std::string& precoAtual, std::optional<double> valor);
TPasso Relatorio(const testing::Matcher<const std::string&>& titulo);

class TOperadorRoteirizado : public TOperador {
 public:
  explicit TOperadorRoteirizado(std::vector<TPasso> roteiro = {});
  ~TOperadorRoteirizado() override;
  TOperadorRoteirizado(const TOperadorRoteirizado&) = delete;
  TOperadorRoteirizado& operator=(const TOperadorRoteirizado&) = delete;

  // More steps, after those still waiting.
  void Roteiro(std::vector<TPasso> passos);
  // Fails the test for each step not reached yet, and drops them.
  void Conferir();

  const std::vector<TDialogo>& Vistos() const { return FVistos; }
  // The reports previewed, in order.
  const std::vector<orv::TPreparedReport>& Relatorios() const { return FRelatorios; }
  // Nesting of the busy cursor now (0: the normal cursor).
  int Ocupado() const { return FOcupado; }

  void MostrarMensagem(const std::string& titulo, const std::string& mensagem) override;
  bool Pergunta(const std::string& titulo, const std::string& pergunta) override;
  void ShowMessage(const std::string& mensagem) override;
  bool PerguntaSimNao(const std::string& titulo, const std::string& pergunta) override;
  void MostrarErro(const std::string& mensagem) override;
  std::string InputBox(const std::string& titulo, const std::string& prompt,
                       const std::string& padrao) override;
  void CorrigirPreco(const std::string& precoAtual,
                     const std::function<void(double valor)>& confirmar) override;
  void VisualizarRelatorio(const orv::TPreparedReport& relatorio, const std::string& titulo) override;
  void CursorOcupado(bool ocupado) override;

 private:
  // The step that answers the dialog just seen, recorded; none when the
  // script did not expect it (the test has failed).
  std::optional<TPasso> Passo(TTipoDialogo tipo, const std::string& titulo, const std::string& texto);
  void Responder(const std::string& resposta) { FVistos.back().resposta = resposta; }

  std::vector<TPasso> FRoteiro;
  size_t FProximo = 0;
  std::vector<TDialogo> FVistos;
  std::vector<orv::TPreparedReport> FRelatorios;
  int FOcupado = 0;
  TOperador* FAnterior;
};

}  // namespace pdv::teste
