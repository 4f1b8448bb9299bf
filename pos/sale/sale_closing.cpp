#include "pos/sale/sale_closing.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/printing/dav_printing.h"
#include "pos/sale/payment_rules.h"

namespace pdv {

namespace {

// A collision with another workstation (both selling the same product at
// the same moment) is tried again at least this many times and for at least
// this long, so that a busy moment does not reach the operator.
constexpr int kTentativasMinimas = 5;
constexpr std::chrono::seconds kInsistencia{5};

// Said first when the collision outlasted the tries.
constexpr const char* kConflitoPersistente =
    "A venda não foi gravada porque outro terminal estava gravando os mesmos dados ao mesmo tempo. "
    "Nada foi gravado e a venda continua na tela: finalize-a de novo.\n\n";

// A failed step of the storage, with the dialog that tells it.
struct TFalhaDoFechamento {
  std::string titulo, texto;
  bool caixaSimples = false;  // the toolkit's plain message box
  bool conflito = false;      // another workstation held a row: worth trying again
};

bool ConflitoEntreEstacoes(const std::string& erro) {
  for (const char* sinal : {"update conflicts with concurrent update", "deadlock",
                            "lock conflict", "concurrent transaction"})
    if (erro.find(sinal) != std::string::npos) return true;
  return false;
}

template <typename F>
void Etapa(F&& etapa, const std::string& titulo, const std::string& prefixo,
           bool caixaSimples = false) {
  try {
    etapa();
  } catch (const TFalhaDoFechamento&) {
    throw;
  } catch (const std::exception& e) {
    throw TFalhaDoFechamento{titulo, prefixo + e.what(), caixaSimples, ConflitoEntreEstacoes(e.what())};
  }
}

// The store-credit part of the payments taken: the first "PRAZO" row, as the
// database will give it back once stored.
double ValorAPrazoPendente(const TEstadoCompartilhado& estado) {
  for (const auto& p : estado.PagamentosPendentes)
    if (p.FORMAPAGAMENTO == "PRAZO") return p.VALOR;
  return 0;
}

// What the closing tells of a ticket it sold that stays open.
std::string AvisoDaComanda(const std::string& comanda, EBaixaDeComanda baixa) {
  if (baixa == EBaixaDeComanda::FicouComNovos)
    return "A comanda " + comanda + " recebeu novos itens depois de carregada nesta venda e continua aberta com eles.";
  if (baixa == EBaixaDeComanda::FicouComRetirados)
    return "A comanda " + comanda + " continua aberta com os itens retirados desta venda.";
  return "";
}

// The sold items off their tickets, refusing tickets another workstation
// closed or took items from meanwhile: those items would be sold twice.
std::vector<std::string> BaixarComandas(TModuloDadosVendas& m) {
  std::vector<std::string> avisos;
  for (const std::string& comanda : m.Estado.ComandasNoCarrinho) {
    EBaixaDeComanda baixa{};
    Etapa([&] { baixa = m.BaixarComandaVendida(comanda); }, "Atenção", "");
    if (baixa == EBaixaDeComanda::FechadaEmOutro)
      throw TFalhaDoFechamento{"Atenção", "A comanda " + comanda +
                                              " já foi encerrada em outro terminal. A venda não foi gravada."};
    if (baixa == EBaixaDeComanda::ItensSumiram)
      throw TFalhaDoFechamento{"Atenção", "Itens da comanda " + comanda +
                                              " foram retirados em outro terminal. A venda não foi gravada."};
    const std::string aviso = AvisoDaComanda(comanda, baixa);
    if (!aviso.empty()) avisos.push_back(aviso);
  }
  return avisos;
}

// Tickets, payments, sale, items, cart, "FECHADA", stock and receivable: one
// transaction. Gives what the operator is to be told of the tickets.
std::vector<std::string> GravarNaTransacao(TModuloDadosVendas& m, int32_t nrVenda, int32_t cliente,
                                           bool consumidor, const std::string& cpf, const std::string& nome) {
  TTransacaoGuard transacao(m.Transacao);
  // First, while the cart still holds the rows that tell which ticket items are sold.
  std::vector<std::string> avisos = BaixarComandas(m);
  Etapa([&] { m.GravarFormasPagamento(); }, "Atenção", "Ocorreu falha ao salvar a Forma de Pagamento ");
  std::string pc;
  m.NomeMaquina(pc);
  Etapa([&] { m.GravarVendaSemMensagem(nrVenda, cliente, "ABERTA", pc, m.Estado.Troco); }, "",
        "Ocorreu uma falha : ", true);
  // Kept with the sale, so that an NFC-e issued later names this consumer.
  if (!cpf.empty() || !nome.empty())
    Etapa([&] { m.GravarConsumidorDaVenda(nrVenda, cpf, nome); }, "Atenção", "");

  Etapa([&] {
    const double prazo = m.ValorAPrazoDaVenda(nrVenda);
    if (prazo <= 0) return;
    TFormaPagamento primeira;
    m.LerFormaPagamentoDaVenda(nrVenda, primeira);
    m.GravarContaAPrazo(cliente, primeira.DATA, prazo, nrVenda);
  }, consumidor ? "ERRO de chave primária:" : "Atenção", consumidor ? "" : "Ocorreu a falha: ");
  Etapa([&] { transacao.Commit(); }, "", "Ocorreu uma falha : ", true);
  return avisos;
}

}  // namespace

void GravarFechamento(int32_t nrVenda, int32_t cliente, bool consumidor, const std::string& cpf,
                      const std::string& nome) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  ConferirPagamentos(m);
  const auto inicio = std::chrono::steady_clock::now();
  for (int tentativa = 1;; ++tentativa) {
    try {
      const std::vector<std::string> avisos = GravarNaTransacao(m, nrVenda, cliente, consumidor, cpf, nome);
      for (const std::string& aviso : avisos) m.MostrarMensagem("Atenção", aviso);
      return;
    } catch (const TFalhaDoFechamento& falha) {
      m.Transacao.Rollback();
      if (falha.conflito && (tentativa < kTentativasMinimas ||
                             std::chrono::steady_clock::now() - inicio < kInsistencia)) {
        // A pause of random length, growing up to a second, so that two
        // workstations that collided do not meet again on the next try.
        std::random_device sorteio;
        const int teto = std::min(1000, 40 << std::min(tentativa, 5));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(10, teto)(sorteio)));
        continue;
      }
      const std::string texto = (falha.conflito ? kConflitoPersistente : "") + falha.texto;
      if (falha.caixaSimples) ShowMessage(texto);
      else m.MostrarMensagem(falha.titulo, texto);
      Abort();
    }
  }
}

void ConfirmarVenda(const TTelaDoFechamento& tela) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  const int32_t nrVenda = m.ProximoNumeroVenda();
  try {
    if (tela.DefinirNrVenda) tela.DefinirNrVenda(nrVenda);
    m.Estado.Troco = 0;
    m.Estado.PagamentosPendentes.clear();
    m.Estado.NrVendaPagamentos = nrVenda;
    if (!tela.FormaPagamento(nrVenda, m.TotalVendaTemporaria())) Abort();
    if (m.Pergunta("Atenção", "Confirma essa venda ?")) {
      FinalizarVenda(tela, nrVenda);
    } else {
      m.Estado.PagamentosPendentes.clear();
      m.LiberarNumeroVenda(nrVenda);
      tela.NovaVenda();
    }
  } catch (...) {
    m.Estado.PagamentosPendentes.clear();
    try {
      m.LiberarNumeroVenda(nrVenda);
    } catch (const std::exception&) {
      // The reservation goes with this workstation's next closing.
    }
    throw;
  }
}

void EsquecerVendaAnterior(TModuloDadosVendas& m) {
  m.LimparVendaTemporaria();
  m.FecharVendaTemporaria();
  m.Estado.CodigoCliente = 0;
}

void FinalizarVenda(const TTelaDoFechamento& tela, int32_t NrVenda) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  // The payment form closed by Esc, or nothing above zero typed in it.
  if (m.Estado.NrVendaPagamentos != NrVenda || m.Estado.PagamentosPendentes.empty()) {
    m.MostrarMensagem("Atenção", "Nenhuma forma de pagamento foi informada. A venda não foi gravada.");
    Abort();
  }
  const bool consumidor = tela.Cliente() == "CONSUMIDOR FINAL";
  const double prazo = ValorAPrazoPendente(m.Estado);
  if (consumidor && prazo <= 0) {
    m.Estado.CodigoCliente = 0;
  } else if (consumidor || (prazo > 0 && m.Estado.CodigoCliente == 0)) {
    // A debt needs a customer; a name typed by hand is none.
    m.MostrarMensagem("Atenção", "Você deve indicar o cliente para vendas à prazo");
    m.Estado.CodigoCliente = 0;
    tela.BuscarCliente();
    if (m.Estado.CodigoCliente == 0) {
      m.MostrarMensagem("Atenção", "Nenhum cliente foi indicado. A venda não foi gravada.");
      Abort();
    }
  }
  GravarFechamento(NrVenda, m.Estado.CodigoCliente, consumidor,
                   tela.CPFConsumidor ? tela.CPFConsumidor() : std::string(),
                   tela.NomeConsumidor ? tela.NomeConsumidor() : std::string());
  m.Estado.PagamentosPendentes.clear();

  if (consumidor) {
    if (prazo > 0) {
      try {
        TConfiguracoes imprime;
        m.LerParametro("IMPRIMECONFISSAODIVIDA", imprime);
        if (imprime.valor == "S") {
          TCliente cliente;
          m.LerCliente(m.Estado.CodigoCliente, cliente);
          m.ImprimirConfissaoDivida(cliente.NOME, m.ValorAPrazoDaVenda(NrVenda));
        }
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        m.MostrarMensagem("ERRO de chave primária:", e.what());
      }
    }
    ImprimirDAV(NrVenda, tela.VisorCupom);
    // Its silent stop (no last number configured) also skips the reset below.
    if (tela.ImprimirNFCe) tela.ImprimirNFCe(NrVenda);
  }
  tela.NovaVenda();
}

}  // namespace pdv
