/*
 * Answers every dialog through a script of steps. Each dialog call first records what was shown in
 * FVistos. Passo then takes the next step from FRoteiro and matches its type, title and text.
 * Responder stores the answer given. A mismatch or an unexpected dialog adds a non-fatal failure
 * and falls back to a default answer: "no", the default text, or closing the dialog. Construction
 * installs the object as the operator and remembers the one before. Destruction puts the previous
 * one back, then reports steps never reached and a busy cursor left unbalanced.
 */
#include "pos/tests/scripted_operator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pos/data/abort.h"

namespace pdv::teste {

namespace {

using TTexto = testing::Matcher<const std::string&>;

// The array is indexed by the enum value, so its order must follow the declaration order of
// TTipoDialogo.
const char* NomeDoTipo(TTipoDialogo tipo) {
  static const char* const nomes[] = {"MostrarMensagem", "Pergunta", "ShowMessage", "PerguntaSimNao",
                                      "MostrarErro",     "InputBox", "CorrigirPreco", "VisualizarRelatorio"};
  return nomes[tipo];
}

// Describes an expected step through its matchers' own descriptions, for example: Pergunta (título
// is equal to "Atenção", texto ...).
std::string Descrever(const TPasso& passo) {
  std::ostringstream s;
  s << NomeDoTipo(passo.tipo) << " (título ";
  passo.titulo.DescribeTo(&s);
  s << ", texto ";
  passo.texto.DescribeTo(&s);
  s << ")";
  return s.str();
}

// Describes a dialog actually shown, quoting its title and text exactly.
std::string Descrever(TTipoDialogo tipo, const std::string& titulo, const std::string& texto) {
  return std::string(NomeDoTipo(tipo)) + " (título \"" + titulo + "\", texto \"" + texto + "\")";
}

}  // namespace

TPasso Mensagem(const TTexto& titulo, const TTexto& texto) { return {tdMensagem, titulo, texto}; }

TPasso Pergunta(const TTexto& titulo, const TTexto& texto, bool sim) {
  TPasso passo{tdPergunta, titulo, texto};
  passo.sim = sim;
  return passo;
}

// The title matches anything, because ShowMessage records an empty title.
TPasso Caixa(const TTexto& texto) { return {tdShowMessage, testing::_, texto}; }

TPasso SimNao(const TTexto& titulo, const TTexto& texto, bool sim) {
  TPasso passo{tdPerguntaSimNao, titulo, texto};
  passo.sim = sim;
  return passo;
}

TPasso Erro(const TTexto& texto) { return {tdErro, testing::_, texto}; }

// Plain strings become equality matchers.
TPasso Digitar(const std::string& titulo, const std::string& prompt, std::optional<std::string> digitado) {
  TPasso passo{tdInputBox, titulo, prompt};
  passo.digitado = std::move(digitado);
  return passo;
}

TPasso Preco(const std::string& precoAtual, std::optional<double> valor) {
  // The title must equal the one CorrigirPreco passes to Passo.
  TPasso passo{tdPreco, std::string("Informe o Valor"), precoAtual};
  passo.valor = valor;
  return passo;
}

// The text matches anything, because VisualizarRelatorio records an empty text.
TPasso Relatorio(const TTexto& titulo) { return {tdRelatorio, titulo, testing::_}; }

TOperadorRoteirizado::TOperadorRoteirizado(std::vector<TPasso> roteiro)
    : FRoteiro(std::move(roteiro)), FAnterior(InstalarOperador(this)) {}

TOperadorRoteirizado::~TOperadorRoteirizado() {
  InstalarOperador(FAnterior);
  Conferir();
  // Every CursorOcupado(true) must be matched by a CursorOcupado(false) before the end.
  if (FOcupado != 0) ADD_FAILURE() << "o cursor ficou ocupado (" << FOcupado << ")";
}

void TOperadorRoteirizado::Roteiro(std::vector<TPasso> passos) {
  for (auto& p : passos) FRoteiro.push_back(std::move(p));
}

// FProximo moves to the end, so a later call, such as the destructor's, does not report the same
// steps again.
void TOperadorRoteirizado::Conferir() {
  for (; FProximo < FRoteiro.size(); ++FProximo)
    ADD_FAILURE() << "diálogo esperado e não mostrado: " << Descrever(FRoteiro[FProximo]);
}

std::optional<TPasso> TOperadorRoteirizado::Passo(TTipoDialogo tipo, const std::string& titulo,
                                                  const std::string& texto) {
  // The dialog is recorded before it is matched, so even an unexpected dialog appears in Vistos
  // with its answer.
  FVistos.push_back({tipo, titulo, texto, ""});
  if (FProximo >= FRoteiro.size()) {
    ADD_FAILURE() << "diálogo inesperado: " << Descrever(tipo, titulo, texto);
    return std::nullopt;
  }
  // The step is used up even when it does not match, so one wrong dialog does not shift the rest
  // of the script.
  const TPasso& passo = FRoteiro[FProximo++];
  if (passo.tipo != tipo || !passo.titulo.Matches(titulo) || !passo.texto.Matches(texto)) {
    ADD_FAILURE() << "diálogo mostrado: " << Descrever(tipo, titulo, texto)
                  << "\nesperado: " << Descrever(passo);
    return std::nullopt;
  }
  return passo;
}

void TOperadorRoteirizado::MostrarMensagem(const std::string& titulo, const std::string& mensagem) {
  Passo(tdMensagem, titulo, mensagem);
  Responder("OK");
}

bool TOperadorRoteirizado::Pergunta(const std::string& titulo, const std::string& pergunta) {
  // A failed match gives a default TPasso, whose `sim` is false, so the answer is "Não".
  const bool sim = Passo(tdPergunta, titulo, pergunta).value_or(TPasso{}).sim;
  Responder(sim ? "&Sim" : "Não");
  return sim;
}

void TOperadorRoteirizado::ShowMessage(const std::string& mensagem) {
  Passo(tdShowMessage, "", mensagem);
  Responder("OK");
}

bool TOperadorRoteirizado::PerguntaSimNao(const std::string& titulo, const std::string& pergunta) {
  const bool sim = Passo(tdPerguntaSimNao, titulo, pergunta).value_or(TPasso{}).sim;
  Responder(sim ? "Yes" : "No");
  return sim;
}

void TOperadorRoteirizado::MostrarErro(const std::string& mensagem) {
  Passo(tdErro, "", mensagem);
  Responder("OK");
}

std::string TOperadorRoteirizado::InputBox(const std::string& titulo, const std::string& prompt,
                                           const std::string& padrao) {
  const auto passo = Passo(tdInputBox, titulo, prompt);
  // A text is returned only when the step matched and carries one. Otherwise "Cancelar" is
  // recorded and `padrao` is returned; for example, Digitar with nullopt and a default of "1"
  // returns "1".
  const bool digitou = passo && passo->digitado;
  Responder(digitou ? *passo->digitado : "Cancelar");
  return digitou ? *passo->digitado : padrao;
}

void TOperadorRoteirizado::CorrigirPreco(const std::string& precoAtual,
                                         const std::function<void(double)>& confirmar) {
  // The dialog stays open while a confirmation fails.
  for (;;) {
    const auto passo = Passo(tdPreco, "Informe o Valor", precoAtual);
    if (!passo || !passo->valor) {
      Responder("Fechar");
      return;
    }
    // std::to_string records 7.25 as "7.250000".
    Responder(std::to_string(*passo->valor));
    try {
      confirmar(*passo->valor);
      return;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      ShowMessage(e.what());
    }
  }
}

void TOperadorRoteirizado::VisualizarRelatorio(const orv::TPreparedReport& relatorio,
                                               const std::string& titulo) {
  Passo(tdRelatorio, titulo, "");
  Responder("Fechar");
  // The report is kept even when the dialog was not expected.
  FRelatorios.push_back(relatorio);
}

void TOperadorRoteirizado::CursorOcupado(bool ocupado) {
  // A nesting counter: each true adds one and each false takes one away.
  FOcupado += ocupado ? 1 : -1;
  if (FOcupado < 0) ADD_FAILURE() << "cursor devolvido sem ter sido ocupado";
}

}  // namespace pdv::teste
