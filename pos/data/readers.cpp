/*
 * TLeitores reads configuration parameters and the issuer, customer and product rows through the
 * shared transaction's Executar with '?' parameters, copying columns onto record fields through
 * the TCampos tables with LerCampos or LerRegistros. Issuer secrets pass through CampoSecreto on
 * the way. The two searches fill a QSqlQueryModel. A description or name prefix prepares a new
 * query on the connection that combines STARTING WITH and LIKE, while a bar code or product code
 * goes through the transaction's Executar. A prefix that does not fit its column opens the query
 * with WHERE 1 = 0 instead.
 */
#include "pos/data/readers.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

#include "dfe/configuration/ini_secrets.h"
#include "foundation/base/exceptions.h"
#include "foundation/util/text_utils.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/latin1_text.h"
#include "pos/data/row_record.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

// Text up to its first LIKE wildcard: the part STARTING WITH can take from the index.
QString PrefixoLiteral(const std::string& texto) {
  // When there is no wildcard, find_first_of gives npos and substr(0, npos) keeps the whole text.
  // For example, "CAF%E" gives "CAF", and "_AB" gives an empty prefix.
  const size_t curinga = texto.find_first_of("%_");
  return QString::fromStdString(texto.substr(0, curinga));
}

// A prefix longer than its column can start no value of it (the engine
// would refuse the comparison); such a search lists nothing.
const QString kNenhumaLinha = " WHERE 1 = 0";
// The LIKE pattern is the prefix and "%": one character more than a prefix
// that fills the column.
const QString kPadraoLike = "CAST(:PADRAO AS VARCHAR(8000))";

// The columns of the product query: those the product list shows. The
// amounts come as DOUBLE PRECISION because the driver looks up every NUMERIC
// column of a result in the catalogue each time the query opens, which cost
// milliseconds per item typed.
const QString kColunasProdutos =
    "SELECT CDPRODUTO, PRODUTO, CODBARRAS, CAST(VLPRECOVENDA AS DOUBLE PRECISION) AS VLPRECOVENDA,"
    " CAST(QTESTOQUE AS DOUBLE PRECISION) AS QTESTOQUE FROM PRODUTO";

// A secret column of the issuer: stored enciphered under the installation's
// key; a row written before that holds the clear text.
std::string CampoSecreto(const QSqlQuery& q, const char* coluna) {
  // A value that SegredoEstaCifrado does not mark as enciphered is returned as read, so older rows
  // holding clear text still load.
  const std::string valor = CampoTexto(q, coluna);
  if (!orv::SegredoEstaCifrado(valor)) return valor;
  try {
    return orv::DecifrarSegredo(valor, "");
  } catch (const std::exception&) {
    throw orv::Exception(std::string("Não foi possível decifrar o campo ") + coluna +
                         " do emitente: ele foi gravado com a chave de outra instalação ou alterado.");
  }
}

// Each entry pairs a column with the member it fills, and may add a reader that replaces
// CampoTexto. Four entries use CampoSecreto: SENHACERTIFICADO, CSC, CSC_HOMOLOGACAO and
// EMAIL_SENHA.
const TCampos<TEmitente> kCamposEmitente = {
    {"CONTROLE", &TEmitente::CONTROLE}, {"RAZAOSOCIAL", &TEmitente::RAZAOSOCIAL},
    {"FANTASIA", &TEmitente::FANTASIA}, {"CELULAR", &TEmitente::CELULAR}, {"CEP", &TEmitente::CEP},
    {"LOGRADOURO", &TEmitente::LOGRADOURO}, {"NUMERO", &TEmitente::NUMERO},
    {"COMPLEMENTO", &TEmitente::COMPLEMENTO}, {"BAIRRO", &TEmitente::BAIRRO},
    {"CODIGO_CIDADE", &TEmitente::CODIGO_CIDADE}, {"CIDADE", &TEmitente::CIDADE},
    {"UF", &TEmitente::UF}, {"TIPO_EMPRESA", &TEmitente::TIPO_EMPRESA}, {"CNPJ", &TEmitente::CNPJ},
    {"IE", &TEmitente::IE}, {"CODIGO_DO_TIPO_EMPRESA", &TEmitente::CODIGO_DO_TIPO_EMPRESA},
    {"NUMEROSERIECERTIFICADODIGITAL", &TEmitente::NUMEROSERIECERTIFICADODIGITAL},
    {"SENHACERTIFICADO", &TEmitente::SENHACERTIFICADO, CampoSecreto}, {"IDCSC", &TEmitente::IDCSC},
    {"CSC", &TEmitente::CSC, CampoSecreto}, {"SSLLIB", &TEmitente::SSLLIB},
    {"CRYPTLIB", &TEmitente::CRYPTLIB}, {"HTTPLIB", &TEmitente::HTTPLIB},
    {"XMLSIGNLIB", &TEmitente::XMLSIGNLIB}, {"SSLTYPE", &TEmitente::SSLTYPE},
    {"IDCSC_HOMOLOGACAO", &TEmitente::IDCSC_HOMOLOGACAO},
    {"CSC_HOMOLOGACAO", &TEmitente::CSC_HOMOLOGACAO, CampoSecreto},
    {"MODELODOCFISCAL", &TEmitente::MODELODOCFISCAL}, {"EMAIL_HOST", &TEmitente::EMAIL_HOST},
    {"EMAIL_PORTA", &TEmitente::EMAIL_PORTA}, {"EMAIL_USUARIO", &TEmitente::EMAIL_USUARIO},
    {"EMAIL_SENHA", &TEmitente::EMAIL_SENHA, CampoSecreto},
    {"EMAIL_ORIGEM", &TEmitente::EMAIL_ORIGEM}, {"EMAIL_SSL", &TEmitente::EMAIL_SSL},
    {"EMAIL_AUTOTLS", &TEmitente::EMAIL_AUTOTLS}, {"EMAIL_DEQUEM", &TEmitente::EMAIL_DEQUEM}
};

// CDCLIENTE is not in this table, because LerCliente sets it from the code asked for before any
// row is read.
const TCampos<TCliente> kCamposCliente = {
    {"NOME", &TCliente::NOME}, {"ENDERECO", &TCliente::ENDERECO}, {"BAIRRO", &TCliente::BAIRRO},
    {"CDCIDADE", &TCliente::CDCIDADE}, {"CEP", &TCliente::CEP},
    {"NACIONALIDADE", &TCliente::NACIONALIDADE}, {"CONTATO", &TCliente::CONTATO},
    {"EMAIL", &TCliente::EMAIL}, {"TELEFONE1", &TCliente::TELEFONE1},
    {"TELEFONE2", &TCliente::TELEFONE2}, {"FAX", &TCliente::FAX}, {"CPF", &TCliente::CPF},
    {"CNPJ", &TCliente::CNPJ}, {"IE", &TCliente::IE}, {"RG", &TCliente::RG},
    {"ESTADOCIVIL", &TCliente::ESTADOCIVIL}, {"PROFISSAO", &TCliente::PROFISSAO},
    {"CDCLIENTE_EXTERNO", &TCliente::CDCLIENTE_EXTERNO}, {"CIDADE", &TCliente::CIDADE},
    {"UF1", &TCliente::UF1}, {"TIPO", &TCliente::TIPO},
    {"NUMERO_ENDERECO", &TCliente::NUMERO_ENDERECO}, {"COMPLEMENTO", &TCliente::COMPLEMENTO}
};

// LerProduto and ProdutosDaVenda both use this table, so a product reads the same fields whichever
// way it is loaded.
const TCampos<tProduto> kCamposProduto = {
    {"CDPRODUTO", &tProduto::CDPRODUTO}, {"PRODUTO", &tProduto::PRODUTO},
    {"UNIDADE", &tProduto::UNIDADE}, {"CODBARRAS", &tProduto::CODBARRAS}, {"NCM", &tProduto::NCM},
    {"CFOP", &tProduto::CFOP}, {"CEST", &tProduto::CEST}, {"CSOSN", &tProduto::CSOSN},
    {"DESCRICAOCSOSN", &tProduto::DESCRICAOCSOSN}, {"ORIGEM", &tProduto::ORIGEM},
    {"VLPRECOVENDA", &tProduto::VLPRECOVENDA}, {"QTESTOQUE", &tProduto::QTESTOQUE},
    {"ALIQUOTAICMS", &tProduto::ALIQUOTAICMS}, {"ALIQUOTAIPI", &tProduto::ALIQUOTAIPI},
    {"ALIQUOTAPIS", &tProduto::ALIQUOTAPIS}, {"ALIQUOTACOFINS", &tProduto::ALIQUOTACOFINS},
    {"PERC_RED_BASE_ICMS", &tProduto::PERC_RED_BASE_ICMS},
    {"ALIQUOTA_FCP", &tProduto::ALIQUOTA_FCP}, {"CODTRIBUTACAOIPI", &tProduto::CODTRIBUTACAOIPI},
    {"CODTRIBUTACAOPIS", &tProduto::CODTRIBUTACAOPIS},
    {"CODTRIBUTACAOCOFINS", &tProduto::CODTRIBUTACAOCOFINS},
    {"TRIBUTACAOIPI", &tProduto::TRIBUTACAOIPI}, {"TRIBUTACAOPIS", &tProduto::TRIBUTACAOPIS},
    {"TRIBUTACAOCOFINS", &tProduto::TRIBUTACAOCOFINS},
    {"TIPOTRIBUTACAO", &tProduto::TIPOTRIBUTACAO}, {"POSSUIICMSST", &tProduto::POSSUIICMSST},
    {"ISENTO", &tProduto::ISENTO}, {"TRIBUTADO", &tProduto::TRIBUTADO}, {"ATIVO", &tProduto::ATIVO},
    {"IAT", &tProduto::IAT}, {"IPPT", &tProduto::IPPT},
    {"CODIGOENQUADRAMENTOIPI", &tProduto::CODIGOENQUADRAMENTOIPI},
    {"CODIMPOSTOMEDIO", &tProduto::CODIMPOSTOMEDIO}, {"CODCSTORIGEM", &tProduto::CODCSTORIGEM},
    {"CODIGOCSTORIGEM", &tProduto::CODIGOCSTORIGEM}, {"EMITE_RECEITA", &tProduto::EMITE_RECEITA},
    {"CLASSE_PRODUTO", &tProduto::CLASSE_PRODUTO},
    {"CLASSE_TOXICOLOGICA", &tProduto::CLASSE_TOXICOLOGICA},
    {"GRUPO_QUIMICO", &tProduto::GRUPO_QUIMICO},
    {"INGREDIENTE_ATIVO", &tProduto::INGREDIENTE_ATIVO}, {"CONCENTRACAO", &tProduto::CONCENTRACAO},
    {"FORMULACAO", &tProduto::FORMULACAO}, {"CARENCIA", &tProduto::CARENCIA},
    {"ANTIDOTO_TRATAMENTO", &tProduto::ANTIDOTO_TRATAMENTO},
    {"MODALIDADE_APLICACAO", &tProduto::MODALIDADE_APLICACAO},
    {"EPOCA_APLICACAO", &tProduto::EPOCA_APLICACAO},
    {"EQUIPAMENTO_INDIVIDUAL", &tProduto::EQUIPAMENTO_INDIVIDUAL},
    {"APRESENTACAO", &tProduto::APRESENTACAO}, {"QUANTIDADE", &tProduto::QUANTIDADE},
    {"TIPO_EMBALAGEM", &tProduto::TIPO_EMBALAGEM},
    {"CDAGROTOXICO_EXTERNO", &tProduto::CDAGROTOXICO_EXTERNO}
};

}  // namespace

void TLeitores::LerParametro(const std::string& nome, TConfiguracoes& configuracao) {
  QSqlQuery q = FTransacao.Executar("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = ?",
                                   {QString::fromStdString(nome)});
  std::string valor;
  // Only the first row is read. With no row the value stays empty, and so does the result of
  // Parametro.
  if (q.next()) valor = CampoTexto(q, "VALORPARAMETRO");
  // Only valor is assigned; the other members of `configuracao` keep what the caller left in them.
  configuracao.valor = valor;
}

std::string TLeitores::Parametro(const std::string& nome) {
  TConfiguracoes c;
  LerParametro(nome, c);
  return c.valor;
}

std::vector<std::string> TLeitores::Parametros(const std::vector<std::string>& nomes) {
  QString sql = "SELECT NOPARAMETRO, VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO IN (";
  std::vector<QVariant> valores;
  for (const std::string& nome : nomes) {
    // Adds one placeholder per name, so {"A", "B"} builds "... IN (?, ?)", bound in the same
    // order.
    sql += valores.empty() ? "?" : ", ?";
    valores.push_back(QString::fromStdString(nome));
  }
  QSqlQuery q = FTransacao.Executar(sql + ")", valores);
  // There is one empty slot per name asked for. A slot whose name has no row stays empty, which
  // keeps the results aligned with `nomes`.
  std::vector<std::string> lidos(nomes.size());
  while (q.next()) {
    // Compared as the database compares them: trailing blanks do not count.
    const std::string nome = orv::TrimRight(CampoTexto(q, "NOPARAMETRO"));
    // Every slot is checked, so a name asked for twice, as "X" and "X ", gets the row's value in
    // both slots.
    for (size_t i = 0; i < nomes.size(); ++i)
      if (orv::TrimRight(nomes[i]) == nome) lidos[i] = CampoTexto(q, "VALORPARAMETRO");
  }
  return lidos;
}

void TLeitores::LerEmitente(int32_t controle, TEmitente& emitente) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM EMITENTE WHERE CONTROLE = ?", {controle});
  // The row is read into a fresh record and then assigned, so a missing CONTROLE leaves `emitente`
  // default-built rather than holding its earlier contents.
  TEmitente e;
  if (q.next()) LerCampos(q, kCamposEmitente, e);
  emitente = e;
}

void TLeitores::LerCliente(int32_t codigo, TCliente& cliente) {
  TCliente c;
  c.CDCLIENTE = codigo;
  c.NOME = "CONSUMIDOR FINAL";
  // Code 0 never queries and keeps the "CONSUMIDOR FINAL" default. A nonzero code with no row also
  // keeps that name, together with the code asked for.
  if (codigo != 0) {
    QSqlQuery q = FTransacao.Executar("SELECT * FROM CLIENTES WHERE CDCLIENTE = ?", {codigo});
    if (q.next()) LerCampos(q, kCamposCliente, c);
  }
  cliente = c;
}

void TLeitores::LerProduto(int32_t codigo, tProduto& produto) {
  QSqlQuery q = FTransacao.Executar("SELECT * FROM PRODUTO WHERE CDPRODUTO = ?", {codigo});
  tProduto p;
  if (q.next()) LerCampos(q, kCamposProduto, p);
  produto = p;
}

std::map<int32_t, tProduto> TLeitores::ProdutosDaVenda(int32_t NRVENDA) {
  // From the items through their index, each product by its key; an item
  // without a product looks for code 0, as its record reads it. A product
  // on several items comes once for each: the same row.
  QSqlQuery q = FTransacao.Executar("SELECT P.* FROM ITENS_VENDA_MANUAL I"
                                    " JOIN PRODUTO P ON P.CDPRODUTO = COALESCE(I.CDPRODUTO, 0)"
                                    " WHERE I.CDVENDA = ?",
                                    {NRVENDA});
  std::map<int32_t, tProduto> produtos;
  for (tProduto& p : LerRegistros(q, kCamposProduto)) {
    const int32_t codigo = p.CDPRODUTO;
    // emplace leaves an existing key in place, so a product sold on several items is stored once,
    // from the first row read.
    produtos.emplace(codigo, std::move(p));
  }
  return produtos;
}

void TLeitores::BuscarProdutos(QSqlQueryModel& produtos, const std::string& descricao,
                               const std::string& codigoBarras, int32_t codigo) {
  QSqlQuery q(FConexao.Banco());
  // The length check comes before RecusarForaDoLatin1. An over-long description therefore lists
  // nothing, even when it holds characters outside Latin-1.
  if (!descricao.empty() && !FConstrutor.CabeNaColuna("PRODUTO", "PRODUTO", descricao)) {
    PrepararOuFalhar(q, kColunasProdutos + kNenhumaLinha);
  } else if (!descricao.empty()) {
    RecusarForaDoLatin1("PRODUTO", descricao);
    // STARTING WITH takes the literal prefix so the index can narrow the rows, and LIKE then
    // applies the typed wildcards. For example, "CAF%E" binds LITERAL "CAF" and PADRAO "CAF%E%".
    // The pattern is cast wider than the column so that the extra "%" still binds.
    PrepararOuFalhar(q, kColunasProdutos + " WHERE PRODUTO STARTING WITH :LITERAL"
                                           " AND PRODUTO LIKE " + kPadraoLike + " ORDER BY PRODUTO");
    q.bindValue(":LITERAL", PrefixoLiteral(descricao));
    q.bindValue(":PADRAO", QString::fromStdString(descricao + "%"));
  } else if (!codigoBarras.empty()) {
    // A bar code or a code is looked up at every item typed: kept prepared.
    RecusarForaDoLatin1("CODBARRAS", codigoBarras);
    // Executar has already run the statement, so this branch returns before ExecutarOuFalhar,
    // which only the prepared description query needs.
    produtos.setQuery(FTransacao.Executar(kColunasProdutos + " WHERE CODBARRAS = ?",
                                              {QString::fromStdString(codigoBarras)}));
    return;
  } else if (codigo > 0) {
    produtos.setQuery(FTransacao.Executar(kColunasProdutos + " WHERE CDPRODUTO = ?", {codigo}));
    return;
  } else {
    // With no criterion the model is left untouched and keeps the rows of its last search.
    return;
  }
  // Only the two description branches reach this point: the prefix search and the empty WHERE 1 =
  // 0 query.
  ExecutarOuFalhar(q);
  produtos.setQuery(std::move(q));
}

void TLeitores::BuscarClientes(QSqlQueryModel& clientes, const std::string& nome) {
  // Here the Latin-1 check runs before the length check, the reverse of BuscarProdutos, so an
  // over-long name with a character outside Latin-1 raises instead of listing nothing.
  RecusarForaDoLatin1("NOME", nome);
  QSqlQuery q(FConexao.Banco());
  const QString colunas = "SELECT CDCLIENTE, NOME, CONTATO, EMAIL, TELEFONE1 FROM CLIENTES";
  // There is no empty-name branch. An empty `nome` still runs the prefix query, with LITERAL ""
  // and PADRAO "%".
  if (!FConstrutor.CabeNaColuna("CLIENTES", "NOME", nome)) {
    PrepararOuFalhar(q, colunas + kNenhumaLinha);
  } else {
    PrepararOuFalhar(q, colunas + " WHERE NOME STARTING WITH :LITERAL AND NOME LIKE " + kPadraoLike +
                            " ORDER BY NOME");
    q.bindValue(":LITERAL", PrefixoLiteral(nome));
    q.bindValue(":PADRAO", QString::fromStdString(nome + "%"));
  }
  ExecutarOuFalhar(q);
  clientes.setQuery(std::move(q));
  // The five titles follow the five columns of the SELECT above, in order: CDCLIENTE, NOME,
  // CONTATO, EMAIL and TELEFONE1.
  const char* titulos[] = {"Código do cliente", "Nome", "Contato", "e-mail", "Telefone"};
  for (int i = 0; i < 5; ++i)
    clientes.setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulos[i]));
}

}  // namespace pdv
