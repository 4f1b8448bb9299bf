/*
 * Builds and tears down the sales data module and reads its installation settings. The constructor
 * finds the program folder from the executable's link and points the connection at the base
 * folder's database. It creates the grid models as Qt children of the module and sets up the two
 * receipt printers. DataModuleCreate later replaces the database path with Config.INI's [BANCO]
 * LOCAL, sets the password and lock wait, connects, adds missing tables, reads the default issuer
 * and runs the update script. Every Config.INI read builds its path with ArquivoDoPrograma, so
 * changing DiretorioPrograma moves all of them.
 */
#include "pos/data/data_module.h"

#include <unistd.h>

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "foundation/util/ini_file.h"
#include "foundation/util/integer_text.h"
#include "pos/data/cart_model.h"
#include "pos/data/lock_wait.h"
#include "pos/data/operator.h"
#include "posprinter/printer/pos_printer.h"

namespace pdv {

TModuloDadosVendas* ModuloDadosVendas = nullptr;

namespace {

// Resolves the running binary's path through procfs. When that fails it falls back to the working
// directory, and to an empty string if that fails too.
std::string PastaDoExecutavel() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

constexpr const char* kSenhaPadrao = "quietgate";

// [BANCO] ESPERA_BLOQUEIO: seconds a transaction waits for a row another
// workstation holds; empty means the default.
int LerEsperaPorBloqueio(const orv::TMemIniFile& ini) {
  const std::string texto = ini.ReadString("BANCO", "ESPERA_BLOQUEIO", "");
  // A blank or whitespace-only value gives the default. "30" is accepted, while "0", "abc" or
  // anything above the maximum throws.
  if (texto.find_first_not_of(" \t") == std::string::npos) return kEsperaPorBloqueioPadrao;
  int32_t segundos = 0;
  if (!orv::TentarStrToInt(texto, segundos) || segundos < 1 || segundos > kEsperaPorBloqueioMaxima)
    throw orv::Exception("ESPERA_BLOQUEIO da seção BANCO do Config.INI deve ser um número inteiro de "
                         "segundos entre 1 e " + std::to_string(kEsperaPorBloqueioMaxima) + ": \"" +
                         texto + "\"");
  return segundos;
}

}  // namespace

// Transacao takes Conexao by reference, which works because Conexao is declared before it. The
// private topic members are declared later still, so they bind to both once both exist.
TModuloDadosVendas::TModuloDadosVendas(QObject* parent)
    : QObject(parent), DiretorioPrograma(PastaDoExecutavel()), Transacao(Conexao) {
  // This path is provisional: DataModuleCreate overwrites it with [BANCO] LOCAL before connecting.
  Conexao.DatabaseName = PastaBase() + "BANCO.FDB";
  Qry_Produtos = new QSqlQueryModel(this);
  qry_Clientes = new QSqlQueryModel(this);
  qry_ContasReceber = new QSqlQueryModel(this);
  Qry_Itens_da_Venda = new QSqlQueryModel(this);
  qry_Vendas_Impressao = new QSqlQueryModel(this);
  qry_formas_de_pagamento = new QSqlQueryModel(this);
  Qry_Resumo_Venda = new QSqlQueryModel(this);
  qry_Resumo_Itens_Vendidos = new QSqlQueryModel(this);
  // FCarrinho is already constructed here, because member initialisers run before the constructor
  // body.
  qry_Vendas_Temp = new TCarrinhoModelo(FCarrinho, Conexao, this);
  OrvPosPrinter1 = std::make_unique<orv::TOrvPosPrinter>();
  OrvPosPrinter2 = std::make_unique<orv::TOrvPosPrinter>();
  // Both printers get the same barcode and QR settings. Only printer 1 is widened to 80 columns
  // afterwards.
  for (orv::TOrvPosPrinter* impressora : {OrvPosPrinter1.get(), OrvPosPrinter2.get()}) {
    impressora->LinhasEntreCupons = 0;
    impressora->ConfigBarras = {false, 0, 0, 0};
    impressora->ConfigQRCode.SetTipo(2);
    impressora->ConfigQRCode.SetLarguraModulo(4);
    impressora->ConfigQRCode.SetErrorLevel(0);
  }
  OrvPosPrinter1->ColunasFonteNormal = 80;
}

TModuloDadosVendas::~TModuloDadosVendas() {
  // The models hold queries on the connection: release them before it closes.
  Qry_Produtos->clear();
  qry_Clientes->clear();
  qry_ContasReceber->clear();
  Qry_Itens_da_Venda->clear();
  for (QSqlQueryModel* m : {qry_Vendas_Impressao, qry_formas_de_pagamento, Qry_Resumo_Venda,
                            qry_Resumo_Itens_Vendidos})
    m->clear();
  // qry_ListaVendas is not created in the constructor, so closing it is left to FecharListaVendas.
  FecharListaVendas();
  qry_Vendas_Temp->Fechar();
  qry_Pesq2.reset();
  // Clears the global only when it points at this instance, so destroying another instance leaves
  // it alone.
  if (ModuloDadosVendas == this) ModuloDadosVendas = nullptr;
}

std::string TModuloDadosVendas::ArquivoDoPrograma(const std::string& nome) const {
  return (std::filesystem::path(DiretorioPrograma) / nome).string();
}

std::string TModuloDadosVendas::PastaBase() const {
  const orv::TMemIniFile ini(ArquivoDoPrograma("Config.INI"));
  std::string base = ini.ReadString("PASTAS", "BASE", "");
  if (base.empty()) base = ArquivoDoPrograma("NFE");
  // After the fallback, base is never empty, so back() is valid. For example, "/srv/nfe" becomes
  // "/srv/nfe/".
  if (base.back() != '/') base += '/';
  return base;
}

void TModuloDadosVendas::DataModuleCreate() {
  try {
    std::string local;
    // When Config.INI is missing, this yields "" after its own message, and ConferirConfigIni then
    // throws the missing-file error.
    LerConfigIni("BANCO", "LOCAL", local);
    ConferirConfigIni(local);
    Conexao.DatabaseName = local;
    {
      const orv::TMemIniFile ini(ArquivoDoPrograma("Config.INI"));
      Conexao.Password = ini.ReadString("BANCO", "SENHA", kSenhaPadrao);
      DefinirEsperaPorBloqueio(LerEsperaPorBloqueio(ini));
    }
    // The password and lock wait are set first so that they apply to this connection.
    Conexao.Connect();
    AtualizarEstrutura();

    TConfiguracoes emitentePadrao;
    LerParametro("EMITENTEPADRAONFCE", emitentePadrao);
    TEmitente emitente;
    // A default-issuer parameter that is not an integer throws here. The catch below then skips
    // ExecutarAtualizacao.
    LerEmitente(orv::StrToInt(emitentePadrao.valor), emitente);
    if (MostrarAvisoFornecedor) MostrarAvisoFornecedor(emitente.CNPJ);

    ExecutarAtualizacao();
  } catch (const std::exception& e) {
    ShowMessage(std::string("Ocorreu algum erro : ") + e.what());
  }
}

void TModuloDadosVendas::ConferirConfigIni(const std::string& local) const {
  const std::string arquivo = ArquivoDoPrograma("Config.INI");
  if (!std::filesystem::exists(arquivo))
    throw EDatabaseError("Nenhum banco de dados foi informado: \"" + arquivo + "\" não existe.");
  std::ifstream leitura(arquivo, std::ios::binary);
  char byte;
  // Reading one byte separates an unreadable file from an empty one. An empty file only reaches
  // eof and passes, while a directory fails is_regular_file.
  if (!std::filesystem::is_regular_file(arquivo) || !leitura || (!leitura.get(byte) && !leitura.eof()))
    throw EDatabaseError("Não foi possível ler o arquivo \"" + arquivo + "\".");
  if (local.empty())
    throw EDatabaseError("O arquivo \"" + arquivo +
                         "\" não informa o banco de dados (chave LOCAL da seção [BANCO]).");
}

void TModuloDadosVendas::LerConfigIni(const std::string& secao, const std::string& chave,
                                      std::string& valor) {
  // The vector form returns one entry per key even when the file is missing, so front() always
  // exists.
  valor = LerConfigIni({{secao, chave}}).front();
}

std::vector<std::string> TModuloDadosVendas::LerConfigIni(
    const std::vector<std::pair<std::string, std::string>>& chaves) {
  const std::string arquivo = ArquivoDoPrograma("Config.INI");
  if (!std::filesystem::exists(arquivo)) {
    ShowMessage("Não existe Config.INI");
    // Returns one empty value per key so that callers can still index results by position.
    return std::vector<std::string>(chaves.size());
  }
  const orv::TMemIniFile ini(arquivo);
  std::vector<std::string> valores;
  for (const auto& [secao, chave] : chaves) valores.push_back(ini.ReadString(secao, chave, ""));
  return valores;
}

void TModuloDadosVendas::MostrarMensagem(const std::string& titulo, const std::string& mensagem) {
  Operador().MostrarMensagem(titulo, mensagem);
}

bool TModuloDadosVendas::Pergunta(const std::string& titulo, const std::string& pergunta) {
  return Operador().Pergunta(titulo, pergunta);
}

void TModuloDadosVendas::CorrigirPreco(int32_t codigo, const std::string& precoAtual) {
  // The callback runs later, so it reads the code from Estado when it fires. A newer CorrigirPreco
  // call before then changes which product gets updated.
  Estado.CodigoProdutoPreco = codigo;
  Operador().CorrigirPreco(precoAtual, [this](double valor) {
    ConferirPrecoDeVenda(valor);  // refused before the question, the dialog open
    if (Pergunta("Atenção", "Deseja alterar o valor do produto ?"))
      AlterarPrecoVenda(Estado.CodigoProdutoPreco, valor);
  });
}

void TModuloDadosVendas::AlterarPrecoVenda(int32_t CDPRODUTO, double valor) {
  ConferirPrecoDeVenda(valor);
  char texto[64];
  // to_chars gives the shortest round-trip form with a '.' decimal point, regardless of locale.
  // For example, 12.5 becomes "12.5" and 0.1 becomes "0.1". Any double's shortest form fits in 64
  // bytes.
  const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;  // shortest form, "."
  ExecutarSQL("UPDATE", "PRODUTO", {"VLPRECOVENDA"}, {std::string(texto, fim)},
              {{"CDPRODUTO", std::to_string(CDPRODUTO)}});
}

}  // namespace pdv
