// pos/data/records.h - plain row records filled by the data module's readers.
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

// One parameter of CONFIGURACOES; LerParametro fills only `valor`.
struct TConfiguracoes {
  std::string nome;
  std::string valor;
};

// The issuer's row of EMITENTE (CPF, ULTIMANOTAEMITIDA, CFOP_PADRAO and
// CSOSN_PADRAO are not read).
struct TEmitente {
  int32_t CONTROLE = 0;
  std::string RAZAOSOCIAL, FANTASIA, CELULAR, CEP, LOGRADOURO, NUMERO, COMPLEMENTO, BAIRRO;
  int32_t CODIGO_CIDADE = 0;
  std::string CIDADE, UF, TIPO_EMPRESA, CNPJ, IE;
  int32_t CODIGO_DO_TIPO_EMPRESA = 0;
  std::string NUMEROSERIECERTIFICADODIGITAL, SENHACERTIFICADO, IDCSC, CSC;
  int32_t SSLLIB = 0, CRYPTLIB = 0, HTTPLIB = 0, XMLSIGNLIB = 0, SSLTYPE = 0;
  std::string IDCSC_HOMOLOGACAO, CSC_HOMOLOGACAO;
  std::string MODELODOCFISCAL;  // the integer column read as text
  std::string EMAIL_HOST, EMAIL_PORTA, EMAIL_USUARIO, EMAIL_SENHA, EMAIL_ORIGEM;
  int32_t EMAIL_SSL = 0, EMAIL_AUTOTLS = 0;
  std::string EMAIL_DEQUEM;
};

// A customer; CDCLIENTE is the code asked for, NOME "CONSUMIDOR FINAL" for
// code 0 or a code without a row.
struct TCliente {
  int32_t CDCLIENTE = 0;
  std::string NOME, ENDERECO, BAIRRO;
  int32_t CDCIDADE = 0;
  std::string CEP, NACIONALIDADE, CONTATO, EMAIL, TELEFONE1, TELEFONE2, FAX, CPF, CNPJ, IE, RG,
      ESTADOCIVIL, PROFISSAO;
  int32_t CDCLIENTE_EXTERNO = 0;
  std::string CIDADE, UF1, TIPO, NUMERO_ENDERECO, COMPLEMENTO;
};

// A product; CDPRODUTO is 0 when the code has no row.
struct tProduto {
  int32_t CDPRODUTO = 0;
  std::string PRODUTO, UNIDADE, CODBARRAS, NCM, CFOP, CEST, CSOSN, DESCRICAOCSOSN, ORIGEM;
  double VLPRECOVENDA = 0, QTESTOQUE = 0, ALIQUOTAICMS = 0, ALIQUOTAIPI = 0, ALIQUOTAPIS = 0,
         ALIQUOTACOFINS = 0, PERC_RED_BASE_ICMS = 0, ALIQUOTA_FCP = 0;
  std::string CODTRIBUTACAOIPI, CODTRIBUTACAOPIS, CODTRIBUTACAOCOFINS, TRIBUTACAOIPI,
      TRIBUTACAOPIS, TRIBUTACAOCOFINS, TIPOTRIBUTACAO, POSSUIICMSST, ISENTO, TRIBUTADO, ATIVO, IAT,
      IPPT, CODIGOENQUADRAMENTOIPI;
  int32_t CODIMPOSTOMEDIO = 0, CODCSTORIGEM = 0, CODIGOCSTORIGEM = 0;
  std::string EMITE_RECEITA;
  std::string CLASSE_PRODUTO, CLASSE_TOXICOLOGICA, GRUPO_QUIMICO, INGREDIENTE_ATIVO, CONCENTRACAO,
      FORMULACAO, CARENCIA, ANTIDOTO_TRATAMENTO, MODALIDADE_APLICACAO, EPOCA_APLICACAO,
      EQUIPAMENTO_INDIVIDUAL, APRESENTACAO, QUANTIDADE, TIPO_EMBALAGEM;
  int32_t CDAGROTOXICO_EXTERNO = 0;
};

// Rows of the ticket items window.
struct TGrupoComanda {
  int32_t CDGRUPO = 0;
  std::string NOGRUPO;
};
struct TProdutoComanda {
  int32_t cdproduto = 0;
  std::string produto;
  double vlprecovenda = 0;
};
struct TLinhaItemComanda {
  int32_t CDCONTROLE = 0;
  std::string PRODUTO;
  double QTDE = 0, VALORUNITARIO = 0, VALORTOTAL = 0;
};

// A sale's row of VENDAMANUAL.
struct TVendaManual {
  int32_t CDCONTROLE = 0;
  double DATAVENDA = 0;
  int32_t CDCLIENTE = 0;
  std::string SITUACAO, PC, ARQUIVOXML, CHAVENFCE, PROTOCOLO;
  std::string EVENTO;  // the NFC-e's last answer or failure, or the cancellation's batch status
  int32_t NRO_NFCE = 0;
  double TROCO = 0;
  double TOTALDAVENDA = 0;  // the sum of the items, kept by the database
  std::string CPF_CONSUMIDOR, NOME_CONSUMIDOR;  // as typed at the closing
};

// A key the sale's NFC-e had (CHAVES_NFCE), without its note.
struct TChaveNFCe {
  std::string CHAVE, ARQUIVOXML;
  std::string SITUACAO;  // empty while the authority's word is not known
};

// A sale's note stored with the authority's protocol, as the month's archive
// takes it: the note (XML) and, once cancelled, the event's protocol
// (RETORNOEVENTOCANCELAMENTO) and the event with the authority's answer
// (XMLCANCELAMENTO, empty otherwise, and for a cancellation kept by an
// earlier version, whose event is only in its file).
struct TNotaDoArquivo {
  int32_t NRVENDA = 0;
  std::string CHAVE, PROTOCOLO, ARQUIVOXML, XML, PROTOCOLOCANCELAMENTO, XMLCANCELAMENTO;
  bool CANCELAMENTOSEMDESFECHO = false;  // kCancelamentoSemDesfecho
};

// A cancellation the authority registered for the note of CHAVE authorised
// under PROTOCOLO: the batch's status (EVENTO), the event's protocol and the
// event with the authority's answer (procEventoNFe).
struct TCancelamentoNFCe {
  std::string CHAVE, PROTOCOLO, EVENTO, PROTOCOLOEVENTO, XML;
};

// The authority's last word on a key of the sale, stored with the sale: the
// protocol of the note it authorised, denied or (after authorising it)
// cancelled, the note with that protocol and the answer's text. SITUACAO is
// "AUTORIZADA", "DENEGADA" or "CANCELADA".
struct TRespostaNFCe {
  std::string CHAVE, ARQUIVOXML, PROTOCOLO, XML, EVENTO, SITUACAO;
};

// An item of a stored sale (ITENS_VENDA_MANUAL).
struct TItemVenda {
  int32_t CDCONTROLE = 0, CDVENDA = 0, CDPRODUTO = 0;
  double QTDE = 0, VALORUNITARIO = 0, VALORTOTAL = 0;
  std::string UN;
};

// A payment of a sale (FORMA_PAGAMENTO_NA_VENDA).
struct TFormaPagamento {
  std::string FORMAPAGAMENTO;
  double VALOR = 0;
  double DATA = 0;
  double HORA = 0;  // the time of day, as a fraction
};

// A receivable (CONTAS_RECEBER).
struct TContaReceber {
  int32_t CDCONTROLE = 0, CDCLIENTE = 0;
  double DATA_COMPRA = 0, VALOR_DEVIDO = 0, VALOR_PAGO = 0, DATA_PAGAMENTO = 0;
  int32_t CODVENDA = 0;
  double DATA_VENCIMENTO = 0;
};

}  // namespace pdv
