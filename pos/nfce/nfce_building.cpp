// The NFC-e of a stored sale, field by field in the NF-e model.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "foundation/base/exceptions.h"
#include "foundation/conversions/nfe_tax_codes.h"
#include "foundation/dfe/access_key.h"
#include "foundation/util/date_time.h"
#include "foundation/util/integer_text.h"
#include "foundation/util/text_utils.h"
#include "nfe/services/component/orv_nfe.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_note_settings.h"

namespace pdv {

namespace {

using orv::Currency;

// Rounded to cents, half away from zero, as the writer prints two places:
// the items then add up to the printed totals.
Currency EmCentavos(Currency valor) {
  const int64_t bruto = valor.Raw();
  const int64_t centavos = (bruto >= 0 ? bruto + 50 : bruto - 50) / 100;
  return Currency::FromRaw(centavos * 100);
}

// base x rate / 100, rounded to cents (half away from zero) in integers.
Currency ValorDoImposto(Currency base, Currency aliquota) {
  const __int128 produto = static_cast<__int128>(base.Raw()) * aliquota.Raw();  // 1e-8 units x 100
  const __int128 divisor = 100000000;  // to cents of the percentage
  const __int128 centavos = (produto >= 0 ? produto + divisor / 2 : produto - divisor / 2) / divisor;
  return Currency::FromRaw(static_cast<int64_t>(centavos) * 100);
}

struct TPagamentoNaNota {
  orv::TMeioPagamento tPag;
  std::string xPag;
  Currency vPag;
};

struct TMeioConhecido {
  const char* nome;
  orv::TMeioPagamento tPag;
  const char* xPag;
};

constexpr TMeioConhecido kMeiosDePagamento[] = {
    {"DINHEIRO", orv::mpDinheiro, ""},
    {"CHEQUE", orv::mpCheque, ""},
    {"PIX", orv::mpPixDinamico, "PIX"},
    {"CARTAO DE CREDITO", orv::mpCartaoCredito, ""},
    {"CARTAO DE DEBITO", orv::mpCartaoDebito, ""},
    {"PRAZO", orv::mpOutro, "CADERNETA"},
};

// A shop's own method ("VALE") goes as "other" under its own name, which
// the note takes with 2 to 60 characters.
TPagamentoNaNota PagamentoNaNota(const TFormaPagamento& forma) {
  const std::string& nome = forma.FORMAPAGAMENTO;
  const Currency valor = Currency::FromDouble(forma.VALOR);
  for (const auto& meio : kMeiosDePagamento)
    if (nome == meio.nome) return {meio.tPag, meio.xPag, valor};
  if (!NomeDeFormaCabeNaNFCe(nome))
    throw orv::Exception("A forma de pagamento \"" + nome +
                         "\" não cabe na NFC-e, que aceita nomes de 2 a 60 caracteres; "
                         "renomeie-a em FormasPagamento.ini. A nota não foi gerada.");
  return {orv::mpOutro, nome, valor};
}

// The sale's payments as the note takes them, in their order; raises at the
// first one it cannot take.
std::vector<TPagamentoNaNota> PagamentosNaNota(const std::vector<TFormaPagamento>& formas) {
  std::vector<TPagamentoNaNota> pagamentos;
  for (const TFormaPagamento& forma : formas) pagamentos.push_back(PagamentoNaNota(forma));
  return pagamentos;
}

void LimparLocal(orv::TRetirada& local) { local = orv::TRetirada{}; }

const tProduto kSemProduto;

}  // namespace

void ConferirFormasDePagamentoDaNFCe(TModuloDadosVendas& m, int32_t NrVenda) {
  PagamentosNaNota(m.FormasPagamentoDaVenda(NrVenda));
}

void TEmissorNFCe::GerarNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes) {
  NovaNFCe(NrVenda, ajustes);
  FNFe->ListaNotas().GerarTodas();
}

void TEmissorNFCe::NovaNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes) {
  FNFe->ListaNotas().Clear();
  FNFe->Configuracoes().Geral().SetModeloDF(orv::moNFCe);
  // The sale, its items, products and payments: a few reads in one
  // read-only transaction, not one each.
  const TLeiturasJuntas leituras(FModulo.Conexao);
  MontarNFCe(NrVenda, ajustes);
}

void TEmissorNFCe::MontarEmitente(orv::TNFe& nfe, const TEmitente& e) {
  nfe.emit.CNPJCPF = e.CNPJ;
  nfe.emit.IE = e.IE;
  nfe.emit.xNome = e.RAZAOSOCIAL;
  nfe.emit.xFant = e.FANTASIA;
  auto& ender = nfe.emit.enderEmit;
  ender.fone = e.CELULAR;
  ender.CEP = orv::StrToInt(e.CEP);
  ender.xLgr = e.LOGRADOURO;
  ender.nro = e.NUMERO;
  ender.xCpl = e.COMPLEMENTO;
  ender.xBairro = e.BAIRRO;
  ender.cMun = e.CODIGO_CIDADE;
  ender.xMun = e.CIDADE;
  ender.UF = e.UF;
  ender.cPais = 1058;
  ender.xPais = "BRASIL";
  nfe.emit.IEST = "";
  bool ok = false;
  nfe.emit.CRT = orv::CodigoParaRegimeTributario(ok, std::to_string(e.CODIGO_DO_TIPO_EMPRESA));
  if (!ok)
    throw orv::Exception("Código do tipo de empresa do emitente inválido: " +
                         std::to_string(e.CODIGO_DO_TIPO_EMPRESA));
}

void TEmissorNFCe::MontarNFCe(int32_t NrVenda, const TAjustesNFCe& ajustes) {
  TModuloDadosVendas& m = FModulo;
  orv::TNFe& nfe = FNFe->ListaNotas().NovaNota().NFe;
  TVendaManual venda;
  m.LerVendaManual(NrVenda, venda);
  const TEmitente& e = ajustes.Emitente;

  // The sale's own number; taken now (and stored with it) when it has none:
  // issued from the sales list, or its number was found to be another note's.
  // A payment the note cannot take is refused before that.
  const std::vector<TPagamentoNaNota> pagamentos = PagamentosNaNota(m.FormasPagamentoDaVenda(NrVenda));
  const int32_t numero = venda.NRO_NFCE > 0 ? venda.NRO_NFCE : NumeroDaVenda(NrVenda);

  auto& ide = nfe.ide;
  ide.natOp = "VENDA";
  ide.indPag = orv::ipVista;
  ide.mod = 65;
  ide.serie = 1;
  ide.nNF = numero;
  ide.cNF = orv::SortearCodigoNumericoDFe(numero, 8);
  ide.dhEmi = Agora();
  ide.dhSaiEnt = ide.dhEmi;
  ide.tpNF = orv::tnSaida;
  ide.tpEmis = static_cast<orv::TpcnTipoEmissao>(orv::StrToInt(ajustes.FormaEmissao));
  ide.tpAmb = AmbienteNFCe(ajustes);
  ide.cUF = orv::SiglaUFParaCodigoIBGE(e.UF);
  ide.cMunFG = e.CODIGO_CIDADE;
  ide.finNFe = orv::fnNormal;
  ide.tpImp = orv::tiNFCe;
  ide.indFinal = orv::ocfConsumidorFinal;
  ide.indPres = orv::presPresencial;
  ide.indIntermed = orv::iiSemOperacao;

  MontarEmitente(nfe, e);

  // The consumer typed at the closing. A name alone is left out: the layout
  // accepts no dest without a document.
  const std::string cpf = orv::OnlyNumber(venda.CPF_CONSUMIDOR);
  if (!cpf.empty()) {
    nfe.dest.indIEDest = orv::cdNaoContribuinte;
    nfe.dest.CNPJCPF = cpf;
    nfe.dest.xNome = venda.NOME_CONSUMIDOR;
  }
  LimparLocal(nfe.retirada);
  LimparLocal(nfe.entrega);

  const bool regimeNormal = nfe.emit.CRT == orv::rtSimplesExcessoSublimite ||
                            nfe.emit.CRT == orv::rtRegimeNormal;
  auto& tot = nfe.total.ICMSTot;
  int32_t nItem = 0;
  const std::vector<TItemVenda> itens = m.ItensDaVenda(NrVenda);
  const std::map<int32_t, tProduto> produtos = m.ProdutosDaVenda(NrVenda);
  for (const TItemVenda& item : itens) {
    const auto achado = produtos.find(item.CDPRODUTO);
    // A product no longer there reads empty, as read alone.
    const tProduto& p = achado != produtos.end() ? achado->second : kSemProduto;
    orv::TDetCollectionItem& det = nfe.det.IncluirItem();
    auto& prod = det.prod;
    prod.nItem = ++nItem;
    prod.cProd = std::to_string(p.CDPRODUTO);
    prod.cEAN = p.CODBARRAS;
    prod.xProd = p.PRODUTO;
    prod.NCM = p.NCM;
    prod.EXTIPI = "";
    prod.AtribuirCFOP(p.CFOP);
    prod.uCom = p.UNIDADE;
    prod.qCom = item.QTDE;
    prod.vUnCom = item.VALORUNITARIO;
    // The line's total as the cart rounded it: the note adds what was paid.
    prod.vProd = EmCentavos(Currency::FromDouble(item.VALORTOTAL));
    prod.cEANTrib = p.CODBARRAS;
    prod.uTrib = p.UNIDADE;
    prod.qTrib = item.QTDE;
    prod.vUnTrib = item.VALORUNITARIO;
    prod.cBarra = p.CODBARRAS;
    prod.cBarraTrib = p.CODBARRAS;

    auto& icms = det.imposto.ICMS;
    icms.orig = orv::orig0;
    icms.modBC = orv::mbValorOperacao;
    icms.modBCST = orv::mstMargemValorAgregado;
    const Currency aliquota = p.ALIQUOTAICMS > 0 ? Currency::FromDouble(p.ALIQUOTAICMS) : Currency();
    if (regimeNormal) {
      // The item's own amount at the product's rate (a percentage).
      icms.CST = orv::cst00;
      icms.vBC = prod.vProd;
      icms.pICMS = aliquota;
      icms.vICMS = ValorDoImposto(icms.vBC, icms.pICMS);
    } else {
      icms.CSOSN = p.CFOP == "5405" ? orv::csosn500 : orv::csosn900;
      icms.pICMS = aliquota;
    }
    det.imposto.PIS.CST = orv::pis99;
    det.imposto.COFINS.CST = orv::cof99;

    tot.vBC += icms.vBC;
    tot.vICMS += icms.vICMS;
    tot.vProd += prod.vProd;
  }
  // The row read above holds it: taking the number rewrites the row, but its
  // trigger only sums the items again, which is what the row held.
  m.Estado.TotalVenda = venda.TOTALDAVENDA;
  tot.vNF = EmCentavos(Currency::FromDouble(m.Estado.TotalVenda));

  nfe.transp.modFrete = orv::mfSemFrete;

  for (const TPagamentoNaNota& pagamento : pagamentos) {
    orv::TpagCollectionItem& pag = nfe.pag.IncluirItem();
    pag.tPag = pagamento.tPag;
    pag.xPag = pagamento.xPag;
    pag.vPag = pagamento.vPag;
  }
  nfe.pag.vTroco = Currency::FromDouble(venda.TROCO);

  nfe.infAdic.infCpl = "";
  nfe.infAdic.infAdFisco = "";
  auto& obsCont = nfe.infAdic.obsCont.IncluirItem();
  obsCont.xCampo = "QRCODE da Venda";
  obsCont.xTexto = "_";
  auto& obsFisco = nfe.infAdic.obsFisco.IncluirItem();
  obsFisco.xCampo = "ObsFisco";
  obsFisco.xTexto = "Texto";
  nfe.infIntermed = orv::TinfIntermed{};
}

}  // namespace pdv
