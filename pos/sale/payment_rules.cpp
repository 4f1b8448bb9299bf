/*
 * Reads the payment method names the sales screen can offer from an INI file beside the program,
 * and checks a sale's payments before it is stored. LerFormasPagamento keeps only names whose
 * length the NFC-e accepts and reports the rest in one message. FaltaReceber compares the payments
 * with the total in whole cents. ConferirPagamentos runs the checks in order: method names, then
 * each amount and their sum against the limits, then the shortfall. The first failure shows a
 * message and calls Abort.
 */
#include "pos/sale/payment_rules.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "foundation/util/ini_file.h"
#include "foundation/util/number_format.h"
#include "foundation/util/text_utils.h"
#include "pos/data/abort.h"
#include "pos/data/amount_rules.h"
#include "pos/data/data_module.h"

namespace pdv {

namespace {

// Resolved beside the program by ArquivoDoPrograma, and named again in ConferirPagamentos' message
// so the operator knows which file to correct.
constexpr const char* kArquivo = "FormasPagamento.ini";

// An amount as FORMA_PAGAMENTO_NA_VENDA keeps it.
int64_t Centavos(double valor) { return std::llround(valor * 100); }

// Singular or plural wording follows the count: lines "A" and "B" give "As linhas \"A\", \"B\" de
// ... não foram oferecidas", and a single line takes "A linha" and "Corrija-a".
std::string LinhasRecusadas(const std::vector<std::string>& linhas, const std::string& arquivo) {
  std::string lista;
  for (const std::string& linha : linhas) lista += (lista.empty() ? "\"" : ", \"") + linha + "\"";
  const bool uma = linhas.size() == 1;
  return std::string(uma ? "A linha " : "As linhas ") + lista + " de \"" + arquivo + "\" não " +
         (uma ? "foi oferecida" : "foram oferecidas") + ": a NFC-e aceita nomes de forma de pagamento de " +
         std::to_string(kMenorNomeDeForma) + " a " + std::to_string(kMaiorNomeDeForma) + " caracteres. " +
         (uma ? "Corrija-a" : "Corrija-as") + " no arquivo.";
}

}  // namespace

std::optional<std::vector<std::string>> LerFormasPagamento(TModuloDadosVendas& m) {
  const std::string arquivo = m.ArquivoDoPrograma(kArquivo);
  if (!std::filesystem::exists(arquivo)) return std::nullopt;
  const orv::TMemIniFile ini(arquivo);
  std::vector<std::string> nomes, recusadas;
  for (const std::string& linha : ini.ReadSectionValues("FormasDePagamento")) {
    const size_t igual = linha.find('=');
    // "1=Dinheiro " yields "Dinheiro". A line without '=' is taken whole, and only the text after
    // the first '=' counts, so later '=' signs stay in the name.
    const std::string nome = orv::Trim(igual == std::string::npos ? linha : linha.substr(igual + 1));
    if (NomeDeFormaCabeNaNFCe(nome)) nomes.push_back(nome);
    else recusadas.push_back(linha);
  }
  // Shown once, after the loop, so several bad lines cost one dialog. The accepted names are still
  // returned.
  if (!recusadas.empty()) m.MostrarMensagem("Atenção", LinhasRecusadas(recusadas, arquivo));
  return nomes;
}

std::string FaltaReceber(double total, const std::vector<TPagamentoPendente>& pagamentos) {
  int64_t pago = 0;
  for (const TPagamentoPendente& p : pagamentos) pago += Centavos(p.VALOR);
  // Total 10.00 with payments 3.50 and 3.50 gives 1000 - 700 = 300 cents, which becomes "Falta
  // receber R$ 3,00.".
  const int64_t falta = Centavos(total) - pago;
  // An exact payment returns empty, and so does an overpayment (change).
  if (falta <= 0) return {};
  return "Falta receber R$ " + orv::FormatFloatBr(static_cast<double>(falta) / 100, "#,#0.00") + ".";
}

void ConferirPagamentos(TModuloDadosVendas& m) {
  // Names are checked before any amount, so a bad method is reported even when the amounts are
  // also wrong.
  for (const TPagamentoPendente& p : m.Estado.PagamentosPendentes)
    if (!NomeDeFormaCabeNaNFCe(p.FORMAPAGAMENTO)) {
      m.MostrarMensagem("Atenção", "A forma de pagamento \"" + p.FORMAPAGAMENTO +
                                       "\" não cabe na NFC-e, que aceita nomes de " +
                                       std::to_string(kMenorNomeDeForma) + " a " +
                                       std::to_string(kMaiorNomeDeForma) + " caracteres; corrija-a em " +
                                       kArquivo + ". A venda não foi gravada.");
      Abort();
    }
  const double total = m.TotalVendaTemporaria();
  // Beyond what a sale takes, the amounts could not be stored, nor counted in cents.
  try {
    // Each amount is checked against the total before it joins the sum. The sum is then checked in
    // doubles by ConferirTotalPago.
    double soma = 0;
    for (const TPagamentoPendente& p : m.Estado.PagamentosPendentes) {
      ConferirValorPago(p.VALOR, total);
      soma += p.VALOR;
    }
    ConferirTotalPago(soma, total);
  } catch (const EValorRecusado& e) {
    m.MostrarMensagem("Atenção", std::string(e.what()) + " A venda não foi gravada.");
    Abort();
  }
  // Reached only when every amount and their sum passed the limits above. FaltaReceber's
  // conversion to cents relies on this.
  const std::string falta = FaltaReceber(total, m.Estado.PagamentosPendentes);
  if (!falta.empty()) {
    m.MostrarMensagem("Atenção", falta + " A venda não foi gravada.");
    Abort();
  }
}

}  // namespace pdv
