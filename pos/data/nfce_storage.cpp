// What the NFC-e of a sale writes: the NFC-e number taken and stored with
// the sale, the sale's last event and its consumer.
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>
#include <random>
#include <thread>

#include "foundation/util/integer_text.h"
#include "pos/data/cart.h"
#include "pos/data/connection.h"
#include "pos/data/field_reader.h"
#include "pos/data/readers.h"
#include "pos/data/sales.h"
#include "pos/data/statement_builder.h"

namespace pdv {

int32_t TVendas::ConsumirNumeroNFCe() {
  // Compare and set: the update only counts when the value is still the one
  // read, so two workstations never take the same number; the one that lost
  // (or waited on the other's lock and then conflicted) reads again.
  constexpr int kTentativas = 50;
  for (int tentativa = 1;; ++tentativa) {
    const std::string ultima = FLeitores.Parametro("NRULTIMANFCE");
    FTransacao.Commit();
    const int32_t numero = orv::StrToInt(ultima) + 1;
    QSqlQuery q(FConexao.Banco());
    PrepararOuFalhar(q, "UPDATE CONFIGURACOES SET VALORPARAMETRO = :NOVO"
                        " WHERE NOPARAMETRO = 'NRULTIMANFCE' AND VALORPARAMETRO = :ANTIGO");
    q.bindValue(":NOVO", QString::number(numero));
    q.bindValue(":ANTIGO", QString::fromStdString(ultima));
    const bool feito = q.exec() && q.numRowsAffected() == 1;
    const std::string erro = feito ? "" : TextoErro(q.lastError());
    q.finish();
    if (feito) {
      FTransacao.Commit();
      return numero;
    }
    FTransacao.Rollback();
    if (tentativa == kTentativas)
      throw EDatabaseError("Não foi possível reservar o número da NFC-e: " + erro);
    std::random_device sorteio;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 40)(sorteio)));
  }
}

void TVendas::GravarNumeroNFCe(int32_t NRVENDA, int32_t numero) {
  FConstrutor.ExecutarSQL("UPDATE", "VENDAMANUAL", {"NRO_NFCE"}, {std::to_string(numero)},
              {{"NRVENDA", std::to_string(NRVENDA)}});
}

void TVendas::GravarEventoDaVenda(int32_t NRVENDA, const std::string& EVENTO) {
  FConstrutor.ExecutarSQL("UPDATE", "VENDAMANUAL", {"EVENTO"}, {EVENTO}, {{"NRVENDA", std::to_string(NRVENDA)}});
}

void TVendas::GravarConsumidorDaVenda(int32_t NRVENDA, const std::string& CPF,
                                      const std::string& NOME) {
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "CPF_CONSUMIDOR", CPF);
  FConstrutor.VerificarTextoParaColuna("VENDAMANUAL", "NOME_CONSUMIDOR", NOME);
  TEscrita escrita(FTransacao);
  QSqlQuery q(FConexao.Banco());
  PrepararOuFalhar(q, "UPDATE VENDAMANUAL SET CPF_CONSUMIDOR = :CPF, NOME_CONSUMIDOR = :NOME"
                      " WHERE NRVENDA = :NRVENDA");
  q.bindValue(":CPF", QString::fromStdString(CPF));
  q.bindValue(":NOME", QString::fromStdString(NOME));
  q.bindValue(":NRVENDA", NRVENDA);
  ExecutarOuFalhar(q);
  q.finish();
  escrita.Concluir();
}

}  // namespace pdv
