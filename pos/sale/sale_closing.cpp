#include "pos/sale/sale_closing.h"

#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "foundation/util/date_time.h"
#include "foundation/util/number_format.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"
#include "pos/screens/payment_form.h"
#include "pos/screens/receipt_memo.h"
#include "pos/screens/sales_form.h"

namespace pdv {

namespace {

constexpr int kTentativas = 5;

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

std::string DataDoBanco(double data) {
  uint16_t ano = 0, mes = 0, dia = 0;
  orv::DecodeDate(data, ano, mes, dia);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02u.%02u.%04u", dia, mes, ano);
  return texto;
}

// The store-credit part of the payments taken: the first "PRAZO" row, as the
// database will give it back once stored.
double ValorAPrazoPendente(const TModuloDadosVendas& m) {
  for (const auto& p : m.PagamentosPendentes)
    if (p.FORMAPAGAMENTO == "PRAZO") return p.VALOR;
  return 0;
}

// Payments, sale, items, cart, "FECHADA", stock, receivable and tickets: one
// transaction.
void GravarNaTransacao(TModuloDadosVendas& m, int32_t nrVenda, int32_t cliente, bool consumidor,
                       const std::string& cpf, const std::string& nome) {
  TTransacaoGuard transacao(m.Transacao);
  Etapa([&] { m.GravarFormasPagamento(); }, "Atenção", "Ocorreu falha ao salvar a Forma de Pagamento ");
  std::string pc;
  m.NomeMaquina(pc);
  Etapa([&] { m.GravarVendaSemMensagem(nrVenda, cliente, "ABERTA", pc, m.Troco); }, "",
        "Ocorreu uma falha : ", true);
  // Kept with the sale, so that an NFC-e issued later names this consumer.
  if (!cpf.empty() || !nome.empty())
    Etapa([&] { m.GravarConsumidorDaVenda(nrVenda, cpf, nome); }, "Atenção", "");

  Etapa([&] {
    const double prazo = m.ValorAPrazoDaVenda(nrVenda);
    if (prazo <= 0) return;
    TFormaPagamento primeira;
    m.LerFormaPagamentoDaVenda(nrVenda, primeira);
    m.ExecutarSQL("INSERT", "CONTAS_RECEBER",
                  {"CDCLIENTE", "DATA_COMPRA", "VALOR_DEVEDOR", "CODVENDA", "DESCRICAOLANCAMENTO"},
                  {std::to_string(cliente), DataDoBanco(primeira.DATA), orv::FloatToString(prazo, '.'),
                   std::to_string(nrVenda), "VENDA_LOCAL_PRAZO"},
                  {});
  }, consumidor ? "ERRO de chave primária:" : "Atenção", consumidor ? "" : "Ocorreu a falha: ");

  for (const std::string& comanda : m.ComandasNoCarrinho) {
    // A ticket closed meanwhile on another workstation: its items would be sold twice.
    if (!m.ComandaAberta(comanda))
      throw TFalhaDoFechamento{"Atenção", "A comanda " + comanda +
                                              " já foi encerrada em outro terminal. A venda não foi gravada."};
    Etapa([&] { m.ExecutarSQL("DELETE", "COMANDA", {}, {}, {{"NRCOMANDA", comanda}}); }, "Atenção", "");
  }
  Etapa([&] { transacao.Commit(); }, "", "Ocorreu uma falha : ", true);
}

}  // namespace

void GravarFechamento(int32_t nrVenda, int32_t cliente, bool consumidor, const std::string& cpf,
                      const std::string& nome) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  for (int tentativa = 1;; ++tentativa) {
    try {
      GravarNaTransacao(m, nrVenda, cliente, consumidor, cpf, nome);
      return;
    } catch (const TFalhaDoFechamento& falha) {
      m.Transacao.Rollback();
      if (falha.conflito && tentativa < kTentativas) {
        // A short pause of random length, so that two workstations that
        // collided do not meet again on the very next try.
        std::random_device sorteio;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(10, 60 * tentativa)(sorteio)));
        continue;
      }
      if (falha.caixaSimples) ShowMessage(falha.texto);
      else m.MostrarMensagem(falha.titulo, falha.texto);
      Abort();
    }
  }
}

namespace {

// The payment form for the sale; false when the program is ending.
bool FormaPagamento(int32_t nrVenda, double total) {
  auto forma = std::make_unique<Tfrm_cadforma_pagamento>();
  forma->ValorTotal = total;
  forma->NrVenda = nrVenda;
  forma->exec();
  return !forma->Encerrando;
}

}  // namespace

void ConfirmarVenda(const TTelaDoFechamento& tela) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  const int32_t nrVenda = m.ProximoNumeroVenda();
  try {
    if (tela.DefinirNrVenda) tela.DefinirNrVenda(nrVenda);
    m.Troco = 0;
    m.PagamentosPendentes.clear();
    m.NrVendaPagamentos = nrVenda;
    if (!FormaPagamento(nrVenda, m.TotalVendaTemporaria())) Abort();
    if (m.Pergunta("Atenção", "Confirma essa venda ?")) {
      FinalizarVenda(tela, nrVenda);
    } else {
      m.PagamentosPendentes.clear();
      m.LiberarNumeroVenda(nrVenda);
      tela.NovaVenda();
    }
  } catch (...) {
    m.PagamentosPendentes.clear();
    try {
      m.LiberarNumeroVenda(nrVenda);
    } catch (const std::exception&) {
      // The reservation goes with this workstation's next closing.
    }
    throw;
  }
}

void FinalizarVenda(const TTelaDoFechamento& tela, int32_t NrVenda) {
  TModuloDadosVendas& m = *ModuloDadosVendas;
  const bool consumidor = tela.Cliente() == "CONSUMIDOR FINAL";
  const double prazo = ValorAPrazoPendente(m);
  if (consumidor && prazo <= 0) {
    m.CodigoCliente = 0;
  } else if (consumidor) {
    m.MostrarMensagem("Atenção", "Você deve indicar o cliente para vendas à prazo");
    m.CodigoCliente = 0;
    tela.BuscarCliente();
    if (m.CodigoCliente == 0) {
      m.MostrarMensagem("Atenção", "Nenhum cliente foi indicado. A venda não foi gravada.");
      Abort();
    }
  }
  GravarFechamento(NrVenda, m.CodigoCliente, consumidor,
                   tela.CPFConsumidor ? tela.CPFConsumidor() : std::string(),
                   tela.NomeConsumidor ? tela.NomeConsumidor() : std::string());
  m.PagamentosPendentes.clear();

  if (consumidor) {
    if (prazo > 0) {
      try {
        TConfiguracoes imprime;
        m.LerParametro("IMPRIMECONFISSAODIVIDA", imprime);
        if (imprime.valor == "S") {
          TCliente cliente;
          m.LerCliente(m.CodigoCliente, cliente);
          m.ImprimirConfissaoDivida(cliente.NOME, m.ValorAPrazoDaVenda(NrVenda));
        }
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        m.MostrarMensagem("ERRO de chave primária:", e.what());
      }
    }
    ImprimirDAV(NrVenda, VisorDaTelaDeVendas());
    // Its silent stop (no last number configured) also skips the reset below.
    if (tela.ImprimirNFCe) tela.ImprimirNFCe(NrVenda);
  }
  tela.NovaVenda();
}

void ConfirmarVenda(Tfrm_CadVendas& vendas) {
  TTelaDoFechamento tela;
  tela.Cliente = [&vendas] { return vendas.edt_Cliente->text().toStdString(); };
  tela.BuscarCliente = [&vendas] { vendas.edt_ClienteDblClick(); };
  tela.NovaVenda = [&vendas] { vendas.lbl_fechar_vendaClick(); };
  tela.DefinirNrVenda = [&vendas](int32_t nr) { vendas.NrVenda = nr; };
  tela.CPFConsumidor = [&vendas] { return vendas.edt_cpf->text().toStdString(); };
  tela.NomeConsumidor = [&vendas] { return vendas.edt_Nome_do_consumidor->text().toStdString(); };
  tela.ImprimirNFCe = [&vendas](int32_t nr) { vendas.ImprimirNFCe(nr); };
  ConfirmarVenda(tela);
}

}  // namespace pdv
