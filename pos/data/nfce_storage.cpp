// What the NFC-e of a sale writes: the NFC-e number taken and stored with
// the sale, the signed note's file and key, the authority's answer, the
// sale's last event and its consumer. Each is one transaction.
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/dfe/access_key.h"
#include "foundation/util/integer_text.h"
#include "pos/data/connection.h"
#include "pos/data/nfce_cancellation_outcome.h"
#include "pos/data/sales.h"
#include "pos/data/statement_builder.h"

namespace pdv {

namespace {

int32_t Linhas(QSqlQuery& q) {
  const int32_t linhas = q.numRowsAffected();
  q.finish();
  return linhas;
}

// The sale's NFC-e number in the transaction `executar` runs its statements
// in: the one it has, else the next one, taken and stored with it. Compare
// and set: the number counts only when NRULTIMANFCE is still the value read.
// 0 (with the database's text in `erro`) when another workstation got in the
// way; the caller then rolls back and tries again. A counter behind a number
// a sale holds (set back by hand, a database put back) gives the first
// number above it that no sale holds, and `atrasado` its value.
template <class Executar>
int32_t TomarNumero(Executar&& executar, int32_t NRVENDA, std::string& erro, int32_t& atrasado) {
  atrasado = -1;
  QSqlQuery q = executar("SELECT NRO_NFCE FROM VENDAMANUAL WHERE NRVENDA = ?", {NRVENDA});
  if (!q.next()) throw EDatabaseError("A venda " + std::to_string(NRVENDA) + " não foi encontrada.");
  const int32_t atual = q.value(0).isNull() ? 0 : q.value(0).toInt();
  if (atual > 0) return atual;
  q = executar("SELECT VALORPARAMETRO FROM CONFIGURACOES WHERE NOPARAMETRO = 'NRULTIMANFCE'", {});
  const std::string ultima = q.next() ? q.value(0).toString().toStdString() : "";
  int32_t numero = orv::StrToInt(ultima) + 1;
  // Through the number's unique index: one look-up, and only when the
  // counter is behind a walk over the run of held numbers above it.
  if (executar("SELECT 1 FROM VENDAMANUAL WHERE NRO_NFCE = ?", {numero}).next()) {
    q = executar("SELECT MIN(V.NRO_NFCE) + 1 FROM VENDAMANUAL V WHERE V.NRO_NFCE >= ?"
                 " AND NOT EXISTS (SELECT 1 FROM VENDAMANUAL W WHERE W.NRO_NFCE = V.NRO_NFCE + 1)",
                 {numero});
    if (!q.next()) throw EDatabaseError("O próximo número de NFC-e livre não foi encontrado.");
    atrasado = numero - 1;
    numero = q.value(0).toInt();
  }
  try {
    q = executar("UPDATE CONFIGURACOES SET VALORPARAMETRO = ?"
                 " WHERE NOPARAMETRO = 'NRULTIMANFCE' AND VALORPARAMETRO = ?",
                 {QString::number(numero), QString::fromStdString(ultima)});
    if (q.numRowsAffected() != 1) return 0;
    executar("UPDATE VENDAMANUAL SET NRO_NFCE = ? WHERE NRVENDA = ?", {numero, NRVENDA});
  } catch (const EDatabaseError& e) {
    erro = e.what();  // a conflict with another workstation's lock
    return 0;
  }
  return numero;
}

}  // namespace

int32_t TVendas::NumeroNFCeDaVenda(int32_t NRVENDA, int32_t* contadorAtrasado) {
  int32_t atrasado = -1;
  if (contadorAtrasado) *contadorAtrasado = -1;
  // A sale already numbered keeps its number: read without a write
  // transaction, which with forced writes waits for the disk even unchanged.
  if (!FTransacao.Active()) {
    QSqlQuery q = FTransacao.Executar("SELECT NRO_NFCE FROM VENDAMANUAL WHERE NRVENDA = ?", {NRVENDA});
    if (q.next() && q.value(0).toInt() > 0) return q.value(0).toInt();
  }
  // The number is never taken without being the sale's: both in one
  // transaction, the shared one when open, else one of its own whose
  // statements stay prepared. The workstation that lost (or waited on the
  // other's lock and then conflicted) tries again.
  constexpr int kTentativas = 50;
  for (int tentativa = 1;; ++tentativa) {
    std::string erro;
    if (FTransacao.Active()) {
      TEscrita escrita(FTransacao);
      auto executar = [&](const char* sql, const std::vector<QVariant>& p) { return FTransacao.Executar(sql, p); };
      if (const int32_t numero = TomarNumero(executar, NRVENDA, erro, atrasado)) {
        escrita.Concluir();
        if (contadorAtrasado) *contadorAtrasado = atrasado;
        return numero;
      }
    } else {
      TTransacaoPropria propria(FConexao);
      auto executar = [&](const char* sql, const std::vector<QVariant>& p) { return propria.Executar(sql, p); };
      if (const int32_t numero = TomarNumero(executar, NRVENDA, erro, atrasado)) {
        propria.Commit();
        if (contadorAtrasado) *contadorAtrasado = atrasado;
        return numero;
      }
    }  // rolled back
    if (tentativa == kTentativas)
      throw EDatabaseError("Não foi possível reservar o número da NFC-e: " + erro);
    std::random_device sorteio;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 40)(sorteio)));
  }
}

std::string TVendas::NotaDaVenda(int32_t NRVENDA) {
  QSqlQuery q = FTransacao.Executar("SELECT XML FROM VENDAMANUAL WHERE NRVENDA = ?", {NRVENDA});
  return q.next() ? q.value(0).toString().toStdString() : "";
}

namespace {

// The notes of the month's archive: the key holds the state (2), year and
// month (4), the issuer's CNPJ (14), ... A month's are found by the index on
// the key's year, month and CNPJ (IX_VENDAMANUAL_MES_EMITENTE), whose
// expression this must repeat as it stands.
std::string NotasDoArquivo(bool doMes) {
  return std::string(" FROM VENDAMANUAL V WHERE V.PROTOCOLO <> '' AND ") +
         (doMes ? "SUBSTRING(V.CHAVENFCE FROM 3 FOR 18) = ?" : "SUBSTRING(V.CHAVENFCE FROM 7 FOR 14) = ?");
}

}  // namespace

void TVendas::PercorrerNotasDoArquivo(const std::string& cnpj, const std::string& anoMes,
                                      const std::function<void(const TNotaDoArquivo&)>& nota, int notasPorPagina) {
  // Read row by row, as a month holds tens of thousands of notes, and in
  // pages, each in a transaction of its own: the engine keeps some memory
  // for each text BLOB a transaction reads (about 300 bytes on our UTF8
  // connection) until the transaction ends.
  notasPorPagina = std::max(notasPorPagina, 1);
  const std::string selecao = "SELECT FIRST " + std::to_string(notasPorPagina) +
                              " V.NRVENDA, V.CHAVENFCE, V.PROTOCOLO, V.ARQUIVOXML, V.XML,"
                              " V.RETORNOEVENTOCANCELAMENTO, V.XMLCANCELAMENTO, IIF(" +
                              std::string(kCancelamentoSemDesfecho) + ", 1, 0)" + NotasDoArquivo(!anoMes.empty());
  std::optional<int32_t> ultima;
  for (int lidas = notasPorPagina; lidas == notasPorPagina;) {
    lidas = 0;
    std::vector<QVariant> parametros{QString::fromStdString(anoMes + cnpj)};
    if (ultima) parametros.emplace_back(*ultima);
    FConexao.PercorrerLinhas(
        QString::fromStdString(selecao + (ultima ? " AND V.NRVENDA > ?" : "") + " ORDER BY V.NRVENDA"), parametros,
        [&](const std::vector<QVariant>& linha) {
          const auto texto = [&linha](size_t coluna) { return linha[coluna].toString().toStdString(); };
          ++lidas;
          ultima = linha[0].toInt();
          nota({*ultima, texto(1), texto(2), texto(3), texto(4), texto(5), texto(6), linha[7].toInt() == 1});
        });
  }
}

namespace {

// Sets columns of the sale's row in one write, each text checked against its
// column first and bound to a '?' of `sql` in order, NRVENDA last. The rows
// it changed. Alone it runs kept prepared and commits at once; with the
// shared transaction open it joins it, which then commits unless a guard
// holds it.
int32_t AtualizarVenda(TTransacao& transacao, TConstrutorSQL& construtor, const char* sql,
                       const std::vector<std::pair<std::string, std::string>>& colunas, int32_t NRVENDA) {
  for (const auto& [coluna, valor] : colunas) construtor.VerificarTextoParaColuna("VENDAMANUAL", coluna, valor);
  std::vector<QVariant> valores;
  for (const auto& [coluna, valor] : colunas) valores.emplace_back(QString::fromStdString(valor));
  valores.emplace_back(NRVENDA);
  const QString texto = QString::fromLatin1(sql);
  if (!transacao.Active()) return transacao.Executar(texto, valores).numRowsAffected();
  TEscrita escrita(transacao);
  QSqlQuery q = transacao.Executar(texto, valores);
  const int32_t linhas = Linhas(q);
  escrita.Concluir();
  return linhas;
}

}  // namespace

namespace {

using TExecutar = std::function<QSqlQuery(const char* sql, const std::vector<QVariant>& parametros)>;

// Runs `passo` (its statements through the function it gets) in one
// transaction: the shared one when open, which then commits unless a guard
// holds it, else one of its own whose statements stay prepared. A
// conflict with another workstation's write rolls back and tries again,
// when the conditions of the writes see what the other committed.
void NumaTransacao(TConexao& conexao, TTransacao& transacao, const std::function<void(const TExecutar&)>& passo) {
  constexpr int kTentativas = 3;
  for (int tentativa = 1;; ++tentativa) {
    try {
      if (transacao.Active()) {
        TEscrita escrita(transacao);
        passo([&](const char* sql, const std::vector<QVariant>& p) {
          return transacao.Executar(QString::fromLatin1(sql), p);
        });
        escrita.Concluir();
      } else {
        TTransacaoPropria propria(conexao);
        passo([&](const char* sql, const std::vector<QVariant>& p) {
          return propria.Executar(QString::fromLatin1(sql), p);
        });
        propria.Commit();
      }
      return;
    } catch (const ENFCeDaVendaMudou&) {
      throw;
    } catch (const EDatabaseError&) {
      if (tentativa == kTentativas || transacao.Retida()) throw;
    }
  }
}

QVariant Texto(const std::string& texto) { return QString::fromStdString(texto); }

// The write of the sale's row changed it, or else raises: the row holds
// other than the key `chave` without a protocol.
void ExigirVenda(QSqlQuery q, int32_t NRVENDA, const std::string& chave) {
  if (Linhas(q) == 1) return;
  throw ENFCeDaVendaMudou("A venda " + std::to_string(NRVENDA) +
                          (chave.empty() ? " já não está sem NFC-e" : " já não está com a chave " + chave) +
                          " à espera da resposta da SEFAZ; nada foi gravado.");
}

// The key the sale's row holds kept among the sale's keys before it leaves
// the row: one stored before they were kept, that no opening could copy
// yet, is never lost.
void GuardarChaveDaLinha(const TExecutar& executar, int32_t NRVENDA) {
  QSqlQuery q = executar("INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML)"
                         " SELECT V.NRVENDA, V.CHAVENFCE, V.ARQUIVOXML FROM VENDAMANUAL V"
                         " WHERE V.NRVENDA = ? AND V.CHAVENFCE <> '' AND NOT EXISTS"
                         " (SELECT 1 FROM CHAVES_NFCE C WHERE C.NRVENDA = V.NRVENDA AND C.CHAVE = V.CHAVENFCE)",
                         {NRVENDA});
  q.finish();
}

// The row's condition: no protocol, and the key the writer read (none for an empty one).
constexpr const char* kVendaComAChave = " WHERE NRVENDA = ? AND PROTOCOLO IS NULL AND COALESCE(CHAVENFCE, '') = ?";

void VerificarCancelamento(TConstrutorSQL& construtor, const TCancelamentoNFCe& c) {
  construtor.VerificarTextoParaColuna("VENDAMANUAL", "EVENTO", c.EVENTO);
  construtor.VerificarTextoParaColuna("VENDAMANUAL", "RETORNOEVENTOCANCELAMENTO", c.PROTOCOLOEVENTO);
  construtor.VerificarTextoParaColuna("VENDAMANUAL", "XMLCANCELAMENTO", c.XML);
}

// The registered cancellation's statements, in the caller's transaction.
void GravarCancelamento(const TExecutar& executar, int32_t NRVENDA, const TCancelamentoNFCe& c) {
  QSqlQuery venda = executar(
      "UPDATE VENDAMANUAL SET SITUACAO = 'CANCELADA', EVENTO = ?, RETORNOEVENTOCANCELAMENTO = ?,"
      " XMLCANCELAMENTO = ?, CANCELAMENTOENVIADO = NULL WHERE NRVENDA = ? AND CHAVENFCE = ? AND PROTOCOLO = ?",
      {Texto(c.EVENTO), Texto(c.PROTOCOLOEVENTO), Texto(c.XML), NRVENDA, Texto(c.CHAVE), Texto(c.PROTOCOLO)});
  if (Linhas(venda) != 1)
    throw ENFCeDaVendaMudou("A venda " + std::to_string(NRVENDA) + " já não está com a NFC-e da chave " + c.CHAVE +
                            ", protocolo " + c.PROTOCOLO + "; nada foi gravado.");
  QSqlQuery q = executar("UPDATE CHAVES_NFCE SET SITUACAO = 'CANCELADA' WHERE NRVENDA = ? AND CHAVE = ?",
                         {NRVENDA, Texto(c.CHAVE)});
  q.finish();
}

}  // namespace

void TVendas::GravarNotaDaVenda(int32_t NRVENDA, const std::string& chaveAnterior, const std::string& arquivo,
                                const std::string& chave, const std::string& assinada) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "ARQUIVOXML", arquivo);
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "CHAVENFCE", chave);
  NumaTransacao(FConexao, FTransacao, [&](const TExecutar& executar) {
    GuardarChaveDaLinha(executar, NRVENDA);
    ExigirVenda(executar((std::string("UPDATE VENDAMANUAL SET ARQUIVOXML = ?, CHAVENFCE = ?") + kVendaComAChave).c_str(),
                         {Texto(arquivo), Texto(chave), NRVENDA, Texto(chaveAnterior)}),
                NRVENDA, chaveAnterior);
    // The note as signed, so that it never depends on its file.
    QSqlQuery q = executar("INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML, XML) VALUES (?, ?, ?, ?)",
                           {NRVENDA, Texto(chave), Texto(arquivo), QByteArray::fromStdString(assinada)});
    q.finish();
  });
}

void TVendas::GravarRespostaNFCe(int32_t NRVENDA, const std::string& chaveDaVenda, const TRespostaNFCe& r,
                                 const TCancelamentoNFCe* cancelamento) {
  for (const auto& [coluna, valor] : {std::pair<const char*, const std::string&>{"PROTOCOLO", r.PROTOCOLO},
                                      {"CHAVENFCE", r.CHAVE},
                                      {"XML", r.XML},
                                      {"EVENTO", r.EVENTO},
                                      {"ARQUIVOXML", r.ARQUIVOXML}})
    FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", coluna, valor);
  if (cancelamento) VerificarCancelamento(FConstrutor, *cancelamento);
  // The note's number is its key's: an earlier key may carry another.
  const int32_t nNF = orv::NumeroDaChaveAcesso(r.CHAVE);
  const QVariant numero = nNF > 0 ? QVariant(nNF) : QVariant();
  NumaTransacao(FConexao, FTransacao, [&](const TExecutar& executar) {
    GuardarChaveDaLinha(executar, NRVENDA);
    ExigirVenda(executar((std::string("UPDATE VENDAMANUAL SET PROTOCOLO = ?, CHAVENFCE = ?, XML = ?, EVENTO = ?,"
                                      " ARQUIVOXML = ?, NRO_NFCE = COALESCE(?, NRO_NFCE)") +
                          kVendaComAChave)
                             .c_str(),
                         {Texto(r.PROTOCOLO), Texto(r.CHAVE), Texto(r.XML), Texto(r.EVENTO), Texto(r.ARQUIVOXML),
                          numero, NRVENDA, Texto(chaveDaVenda)}),
                NRVENDA, chaveDaVenda);
    // The number is this note's: no other key of the sale can be authorised.
    QSqlQuery q = executar("UPDATE CHAVES_NFCE SET SITUACAO = IIF(CHAVE = ?, ?, 'NAO AUTORIZADA') WHERE NRVENDA = ?",
                           {Texto(r.CHAVE), Texto(r.SITUACAO), NRVENDA});
    q.finish();
    if (cancelamento) {
      GravarCancelamento(executar, NRVENDA, *cancelamento);
    } else if (r.SITUACAO == "CANCELADA") {
      // Cancelled, and the answer did not show the event: an open question.
      q = executar("UPDATE VENDAMANUAL SET CANCELAMENTOENVIADO = ? WHERE NRVENDA = ?",
                   {Texto(IdDoCancelamento(r.CHAVE)), NRVENDA});
      q.finish();
    }
  });
}

void TVendas::GravarRecusaNFCe(int32_t NRVENDA, const std::string& chave, const std::string& evento,
                               bool liberarNumero) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "EVENTO", evento);
  NumaTransacao(FConexao, FTransacao, [&](const TExecutar& executar) {
    GuardarChaveDaLinha(executar, NRVENDA);
    ExigirVenda(executar((std::string(liberarNumero ? "UPDATE VENDAMANUAL SET CHAVENFCE = NULL, NRO_NFCE = NULL, EVENTO = ?"
                                                    : "UPDATE VENDAMANUAL SET CHAVENFCE = NULL, EVENTO = ?") +
                          kVendaComAChave)
                             .c_str(),
                         {Texto(evento), NRVENDA, Texto(chave)}),
                NRVENDA, chave);
    QSqlQuery q = executar("UPDATE CHAVES_NFCE SET SITUACAO = 'NAO AUTORIZADA' WHERE NRVENDA = ? AND CHAVE = ?",
                           {NRVENDA, Texto(chave)});
    q.finish();
  });
}

void TVendas::GravarCancelamentoNFCe(int32_t NRVENDA, const TCancelamentoNFCe& c) {
  VerificarCancelamento(FConstrutor, c);
  NumaTransacao(FConexao, FTransacao,
                [&](const TExecutar& executar) { GravarCancelamento(executar, NRVENDA, c); });
}

void TVendas::GravarCancelamentoEnviado(int32_t NRVENDA, const std::string& chave, const std::string& protocolo) {
  NumaTransacao(FConexao, FTransacao, [&](const TExecutar& executar) {
    QSqlQuery venda = executar("UPDATE VENDAMANUAL SET CANCELAMENTOENVIADO = ?"
                               " WHERE NRVENDA = ? AND CHAVENFCE = ? AND PROTOCOLO = ?",
                               {Texto(IdDoCancelamento(chave)), NRVENDA, Texto(chave), Texto(protocolo)});
    if (Linhas(venda) != 1)
      throw ENFCeDaVendaMudou("A venda " + std::to_string(NRVENDA) + " já não está com a NFC-e da chave " + chave +
                              ", protocolo " + protocolo + "; nada foi enviado.");
  });
}

void TVendas::LimparCancelamentoEnviado(int32_t NRVENDA, const std::string& chave) {
  NumaTransacao(FConexao, FTransacao, [&](const TExecutar& executar) {
    QSqlQuery q = executar("UPDATE VENDAMANUAL SET CANCELAMENTOENVIADO = NULL WHERE NRVENDA = ? AND CHAVENFCE = ?",
                           {NRVENDA, Texto(chave)});
    q.finish();
  });
}

bool TVendas::CancelamentoSemDesfecho(int32_t NRVENDA) {
  QSqlQuery q = FTransacao.Executar(
      QString("SELECT 1 FROM VENDAMANUAL V WHERE V.NRVENDA = ? AND ") + kCancelamentoSemDesfecho, {NRVENDA});
  const bool aberta = q.next();
  q.finish();
  return aberta;
}

std::vector<TChaveNFCe> TVendas::ChavesNFCeDaVenda(int32_t NRVENDA) {
  QSqlQuery q = FTransacao.Executar("SELECT CHAVE, ARQUIVOXML, SITUACAO FROM CHAVES_NFCE WHERE NRVENDA = ?", {NRVENDA});
  std::vector<TChaveNFCe> chaves;
  while (q.next())
    chaves.push_back({q.value(0).toString().toStdString(), q.value(1).toString().toStdString(),
                      q.value(2).toString().toStdString()});
  return chaves;
}

std::string TVendas::NotaAssinadaDaVenda(int32_t NRVENDA, const std::string& chave) {
  QSqlQuery q = FTransacao.Executar("SELECT XML FROM CHAVES_NFCE WHERE NRVENDA = ? AND CHAVE = ?",
                                    {NRVENDA, QString::fromStdString(chave)});
  return q.next() ? q.value(0).toByteArray().toStdString() : "";
}

void TVendas::GravarConsumidorDaVenda(int32_t NRVENDA, const std::string& CPF,
                                      const std::string& NOME) {
  AtualizarVenda(FTransacao, FConstrutor,
                 "UPDATE VENDAMANUAL SET CPF_CONSUMIDOR = ?, NOME_CONSUMIDOR = ? WHERE NRVENDA = ?",
                 {{"CPF_CONSUMIDOR", CPF}, {"NOME_CONSUMIDOR", NOME}}, NRVENDA);
}

}  // namespace pdv
