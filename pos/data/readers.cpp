// The readers of settings and rows, and the two searches of the lists.
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "dfe/configuration/ini_secrets.h"
#include "foundation/base/exceptions.h"
#include "pos/data/data_module.h"
#include "pos/data/field_reader.h"
#include "pos/data/latin1_text.h"

namespace pdv {

namespace {

// Text up to its first LIKE wildcard: the part STARTING WITH can take from the index.
QString PrefixoLiteral(const std::string& texto) {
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
  const std::string valor = CampoTexto(q, coluna);
  if (!orv::SegredoEstaCifrado(valor)) return valor;
  try {
    return orv::DecifrarSegredo(valor, "");
  } catch (const std::exception&) {
    throw orv::Exception(std::string("Não foi possível decifrar o campo ") + coluna +
                         " do emitente: ele foi gravado com a chave de outra instalação ou alterado.");
  }
}

}  // namespace

void TModuloDadosVendas::LerParametro(const std::string& nome, TConfiguracoes& configuracao) {
  QSqlQuery q(Conexao.Banco());
  std::string valor;
  if (AbrirPrimeiraLinha(q, "SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO=:NOPARAMETRO",
                         ":NOPARAMETRO", QString::fromStdString(nome)))
    valor = CampoTexto(q, "VALORPARAMETRO");
  configuracao.valor = valor;
}

std::string TModuloDadosVendas::Parametro(const std::string& nome) {
  TConfiguracoes c;
  LerParametro(nome, c);
  return c.valor;
}

void TModuloDadosVendas::LerEmitente(int32_t controle, TEmitente& emitente) {
  QSqlQuery q(Conexao.Banco());
  TEmitente e;
  if (AbrirPrimeiraLinha(q, "SELECT * FROM EMITENTE WHERE CONTROLE = :CONTROLE", ":CONTROLE",
                         controle)) {
    e.CONTROLE = CampoInteiro(q, "CONTROLE");
    e.RAZAOSOCIAL = CampoTexto(q, "RAZAOSOCIAL");
    e.FANTASIA = CampoTexto(q, "FANTASIA");
    e.CELULAR = CampoTexto(q, "CELULAR");
    e.CEP = CampoTexto(q, "CEP");
    e.LOGRADOURO = CampoTexto(q, "LOGRADOURO");
    e.NUMERO = CampoTexto(q, "NUMERO");
    e.COMPLEMENTO = CampoTexto(q, "COMPLEMENTO");
    e.BAIRRO = CampoTexto(q, "BAIRRO");
    e.CODIGO_CIDADE = CampoInteiro(q, "CODIGO_CIDADE");
    e.CIDADE = CampoTexto(q, "CIDADE");
    e.UF = CampoTexto(q, "UF");
    e.TIPO_EMPRESA = CampoTexto(q, "TIPO_EMPRESA");
    e.CNPJ = CampoTexto(q, "CNPJ");
    e.IE = CampoTexto(q, "IE");
    e.CODIGO_DO_TIPO_EMPRESA = CampoInteiro(q, "CODIGO_DO_TIPO_EMPRESA");
    e.NUMEROSERIECERTIFICADODIGITAL = CampoTexto(q, "NUMEROSERIECERTIFICADODIGITAL");
    e.SENHACERTIFICADO = CampoSecreto(q, "SENHACERTIFICADO");
    e.IDCSC = CampoTexto(q, "IDCSC");
    e.CSC = CampoSecreto(q, "CSC");
    e.SSLLIB = CampoInteiro(q, "SSLLIB");
    e.CRYPTLIB = CampoInteiro(q, "CRYPTLIB");
    e.HTTPLIB = CampoInteiro(q, "HTTPLIB");
    e.XMLSIGNLIB = CampoInteiro(q, "XMLSIGNLIB");
    e.SSLTYPE = CampoInteiro(q, "SSLTYPE");
    e.IDCSC_HOMOLOGACAO = CampoTexto(q, "IDCSC_HOMOLOGACAO");
    e.CSC_HOMOLOGACAO = CampoSecreto(q, "CSC_HOMOLOGACAO");
    e.MODELODOCFISCAL = CampoTexto(q, "MODELODOCFISCAL");
    e.EMAIL_HOST = CampoTexto(q, "EMAIL_HOST");
    e.EMAIL_PORTA = CampoTexto(q, "EMAIL_PORTA");
    e.EMAIL_USUARIO = CampoTexto(q, "EMAIL_USUARIO");
    e.EMAIL_SENHA = CampoSecreto(q, "EMAIL_SENHA");
    e.EMAIL_ORIGEM = CampoTexto(q, "EMAIL_ORIGEM");
    e.EMAIL_SSL = CampoInteiro(q, "EMAIL_SSL");
    e.EMAIL_AUTOTLS = CampoInteiro(q, "EMAIL_AUTOTLS");
    e.EMAIL_DEQUEM = CampoTexto(q, "EMAIL_DEQUEM");
  }
  emitente = e;
}

void TModuloDadosVendas::LerCliente(int32_t codigo, TCliente& cliente) {
  QSqlQuery q(Conexao.Banco());
  TCliente c;
  c.CDCLIENTE = codigo;
  c.NOME = "CONSUMIDOR FINAL";
  if (codigo != 0 && AbrirPrimeiraLinha(q, "SELECT * FROM CLIENTES WHERE CDCLIENTE=:CDCLIENTE",
                                        ":CDCLIENTE", codigo)) {
    c.NOME = CampoTexto(q, "NOME");
    c.ENDERECO = CampoTexto(q, "ENDERECO");
    c.BAIRRO = CampoTexto(q, "BAIRRO");
    c.CDCIDADE = CampoInteiro(q, "CDCIDADE");
    c.CEP = CampoTexto(q, "CEP");
    c.NACIONALIDADE = CampoTexto(q, "NACIONALIDADE");
    c.CONTATO = CampoTexto(q, "CONTATO");
    c.EMAIL = CampoTexto(q, "EMAIL");
    c.TELEFONE1 = CampoTexto(q, "TELEFONE1");
    c.TELEFONE2 = CampoTexto(q, "TELEFONE2");
    c.FAX = CampoTexto(q, "FAX");
    c.CPF = CampoTexto(q, "CPF");
    c.CNPJ = CampoTexto(q, "CNPJ");
    c.IE = CampoTexto(q, "IE");
    c.RG = CampoTexto(q, "RG");
    c.ESTADOCIVIL = CampoTexto(q, "ESTADOCIVIL");
    c.PROFISSAO = CampoTexto(q, "PROFISSAO");
    c.CDCLIENTE_EXTERNO = CampoInteiro(q, "CDCLIENTE_EXTERNO");
    c.CIDADE = CampoTexto(q, "CIDADE");
    c.UF1 = CampoTexto(q, "UF1");
    c.TIPO = CampoTexto(q, "TIPO");
    c.NUMERO_ENDERECO = CampoTexto(q, "NUMERO_ENDERECO");
    c.COMPLEMENTO = CampoTexto(q, "COMPLEMENTO");
  }
  cliente = c;
}

void TModuloDadosVendas::LerProduto(int32_t codigo, tProduto& produto) {
  QSqlQuery q(Conexao.Banco());
  tProduto p;
  if (AbrirPrimeiraLinha(q, "SELECT * FROM PRODUTO WHERE CDPRODUTO = :CDPRODUTO", ":CDPRODUTO",
                         codigo)) {
    p.CDPRODUTO = CampoInteiro(q, "CDPRODUTO");
    p.PRODUTO = CampoTexto(q, "PRODUTO");
    p.UNIDADE = CampoTexto(q, "UNIDADE");
    p.CODBARRAS = CampoTexto(q, "CODBARRAS");
    p.NCM = CampoTexto(q, "NCM");
    p.CFOP = CampoTexto(q, "CFOP");
    p.CEST = CampoTexto(q, "CEST");
    p.CSOSN = CampoTexto(q, "CSOSN");
    p.DESCRICAOCSOSN = CampoTexto(q, "DESCRICAOCSOSN");
    p.ORIGEM = CampoTexto(q, "ORIGEM");
    p.VLPRECOVENDA = CampoNumero(q, "VLPRECOVENDA");
    p.QTESTOQUE = CampoNumero(q, "QTESTOQUE");
    p.ALIQUOTAICMS = CampoNumero(q, "ALIQUOTAICMS");
    p.ALIQUOTAIPI = CampoNumero(q, "ALIQUOTAIPI");
    p.ALIQUOTAPIS = CampoNumero(q, "ALIQUOTAPIS");
    p.ALIQUOTACOFINS = CampoNumero(q, "ALIQUOTACOFINS");
    p.PERC_RED_BASE_ICMS = CampoNumero(q, "PERC_RED_BASE_ICMS");
    p.ALIQUOTA_FCP = CampoNumero(q, "ALIQUOTA_FCP");
    p.CODTRIBUTACAOIPI = CampoTexto(q, "CODTRIBUTACAOIPI");
    p.CODTRIBUTACAOPIS = CampoTexto(q, "CODTRIBUTACAOPIS");
    p.CODTRIBUTACAOCOFINS = CampoTexto(q, "CODTRIBUTACAOCOFINS");
    p.TRIBUTACAOIPI = CampoTexto(q, "TRIBUTACAOIPI");
    p.TRIBUTACAOPIS = CampoTexto(q, "TRIBUTACAOPIS");
    p.TRIBUTACAOCOFINS = CampoTexto(q, "TRIBUTACAOCOFINS");
    p.TIPOTRIBUTACAO = CampoTexto(q, "TIPOTRIBUTACAO");
    p.POSSUIICMSST = CampoTexto(q, "POSSUIICMSST");
    p.ISENTO = CampoTexto(q, "ISENTO");
    p.TRIBUTADO = CampoTexto(q, "TRIBUTADO");
    p.ATIVO = CampoTexto(q, "ATIVO");
    p.IAT = CampoTexto(q, "IAT");
    p.IPPT = CampoTexto(q, "IPPT");
    p.CODIGOENQUADRAMENTOIPI = CampoTexto(q, "CODIGOENQUADRAMENTOIPI");
    p.CODIMPOSTOMEDIO = CampoInteiro(q, "CODIMPOSTOMEDIO");
    p.CODCSTORIGEM = CampoInteiro(q, "CODCSTORIGEM");
    p.CODIGOCSTORIGEM = CampoInteiro(q, "CODIGOCSTORIGEM");
    p.EMITE_RECEITA = CampoTexto(q, "EMITE_RECEITA");
    p.CLASSE_PRODUTO = CampoTexto(q, "CLASSE_PRODUTO");
    p.CLASSE_TOXICOLOGICA = CampoTexto(q, "CLASSE_TOXICOLOGICA");
    p.GRUPO_QUIMICO = CampoTexto(q, "GRUPO_QUIMICO");
    p.INGREDIENTE_ATIVO = CampoTexto(q, "INGREDIENTE_ATIVO");
    p.CONCENTRACAO = CampoTexto(q, "CONCENTRACAO");
    p.FORMULACAO = CampoTexto(q, "FORMULACAO");
    p.CARENCIA = CampoTexto(q, "CARENCIA");
    p.ANTIDOTO_TRATAMENTO = CampoTexto(q, "ANTIDOTO_TRATAMENTO");
    p.MODALIDADE_APLICACAO = CampoTexto(q, "MODALIDADE_APLICACAO");
    p.EPOCA_APLICACAO = CampoTexto(q, "EPOCA_APLICACAO");
    p.EQUIPAMENTO_INDIVIDUAL = CampoTexto(q, "EQUIPAMENTO_INDIVIDUAL");
    p.APRESENTACAO = CampoTexto(q, "APRESENTACAO");
    p.QUANTIDADE = CampoTexto(q, "QUANTIDADE");
    p.TIPO_EMBALAGEM = CampoTexto(q, "TIPO_EMBALAGEM");
    p.CDAGROTOXICO_EXTERNO = CampoInteiro(q, "CDAGROTOXICO_EXTERNO");
  }
  produto = p;
}

bool TModuloDadosVendas::CabeNaColuna(const std::string& tabela, const std::string& coluna,
                                      const std::string& texto) {
  const auto& larguras = LarguraColunas(tabela);
  const auto largura = larguras.find(coluna);
  return largura == larguras.end() || ContarCaracteres(texto) <= static_cast<size_t>(largura->second);
}

void TModuloDadosVendas::BuscarProdutos(const std::string& descricao,
                                        const std::string& codigoBarras, int32_t codigo) {
  QSqlQuery q(Conexao.Banco());
  if (!descricao.empty() && !CabeNaColuna("PRODUTO", "PRODUTO", descricao)) {
    PrepararOuFalhar(q, kColunasProdutos + kNenhumaLinha);
  } else if (!descricao.empty()) {
    RecusarForaDoLatin1("PRODUTO", descricao);
    PrepararOuFalhar(q, kColunasProdutos + " WHERE PRODUTO STARTING WITH :LITERAL"
                                           " AND PRODUTO LIKE " + kPadraoLike + " ORDER BY PRODUTO");
    q.bindValue(":LITERAL", PrefixoLiteral(descricao));
    q.bindValue(":PADRAO", QString::fromStdString(descricao + "%"));
  } else if (!codigoBarras.empty()) {
    RecusarForaDoLatin1("CODBARRAS", codigoBarras);
    PrepararOuFalhar(q, kColunasProdutos + " WHERE CODBARRAS = :CODBARRAS");
    q.bindValue(":CODBARRAS", QString::fromStdString(codigoBarras));
  } else if (codigo > 0) {
    PrepararOuFalhar(q, kColunasProdutos + " WHERE CDPRODUTO = :CDPRODUTO");
    q.bindValue(":CDPRODUTO", codigo);
  } else {
    return;
  }
  ExecutarOuFalhar(q);
  Qry_Produtos->setQuery(std::move(q));
}

void TModuloDadosVendas::BuscarClientes(const std::string& nome) {
  RecusarForaDoLatin1("NOME", nome);
  QSqlQuery q(Conexao.Banco());
  const QString colunas = "SELECT CDCLIENTE, NOME, CONTATO, EMAIL, TELEFONE1 FROM CLIENTES";
  if (!CabeNaColuna("CLIENTES", "NOME", nome)) {
    PrepararOuFalhar(q, colunas + kNenhumaLinha);
  } else {
    PrepararOuFalhar(q, colunas + " WHERE NOME STARTING WITH :LITERAL AND NOME LIKE " + kPadraoLike +
                            " ORDER BY NOME");
    q.bindValue(":LITERAL", PrefixoLiteral(nome));
    q.bindValue(":PADRAO", QString::fromStdString(nome + "%"));
  }
  ExecutarOuFalhar(q);
  qry_Clientes->setQuery(std::move(q));
  const char* titulos[] = {"Código do cliente", "Nome", "Contato", "e-mail", "Telefone"};
  for (int i = 0; i < 5; ++i)
    qry_Clientes->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulos[i]));
}

}  // namespace pdv
