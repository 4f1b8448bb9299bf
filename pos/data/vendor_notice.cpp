/*
 * Reads the notice database's location from the [AVISO] configuration section, opens a one-use
 * MySQL connection under a unique name, fetches the first unread message for the given CNPJ and
 * shows it. LerConexaoAviso runs first, and an empty server stops MostrarAvisoDoFornecedor there.
 * Every error, whether from the configuration or the remote database, ends as one message shown to
 * the operator, and start-up continues.
 */
#include "pos/data/vendor_notice.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "foundation/base/exceptions.h"
#include "pos/data/data_module.h"
#include "pos/data/operator.h"

namespace pdv {

TConexaoAviso LerConexaoAviso(TModuloDadosVendas& modulo) {
  TConexaoAviso conexao;
  std::string valor;
  modulo.LerConfigIni("AVISO", "SERVIDOR", valor);
  conexao.Servidor = valor;
  // With no server the other keys are not read and the defaults stay.
  if (conexao.Servidor.empty()) return conexao;
  modulo.LerConfigIni("AVISO", "PORTA", valor);
  if (!valor.empty()) {
    bool ok = false;
    // The value is trimmed, so " 3307 " reads as 3307, while "33a" fails toInt and throws. An
    // empty value keeps 3306.
    conexao.Porta = QString::fromStdString(valor).trimmed().toInt(&ok);
    if (!ok) throw orv::Exception("Porta inválida: " + valor);
  }
  modulo.LerConfigIni("AVISO", "BANCO", valor);
  if (!valor.empty()) conexao.Banco = valor;
  modulo.LerConfigIni("AVISO", "USUARIO", valor);
  if (!valor.empty()) conexao.Usuario = valor;
  modulo.LerConfigIni("AVISO", "SENHA", valor);
  if (!valor.empty()) conexao.Senha = valor;
  return conexao;
}

std::string LerAvisoPendente(const TConexaoAviso& conexao, const std::string& cnpj) {
  // The unique name keeps each call from reusing or clashing with a connection already registered
  // with Qt.
  const QString nome = "aviso-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::string aviso, erro;
  {
    QSqlDatabase banco = QSqlDatabase::addDatabase("QMYSQL", nome);
    banco.setHostName(QString::fromStdString(conexao.Servidor));
    banco.setPort(conexao.Porta);
    banco.setDatabaseName(QString::fromStdString(conexao.Banco));
    banco.setUserName(QString::fromStdString(conexao.Usuario));
    banco.setPassword(QString::fromStdString(conexao.Senha));
    banco.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=3;MYSQL_OPT_WRITE_TIMEOUT=3");
    if (!banco.isValid()) {
      erro = banco.lastError().text().toStdString();
    } else if (!banco.open()) {
      erro = banco.lastError().text().toStdString();
    } else {
      QSqlQuery q(banco);
      q.prepare("SELECT mensagem FROM orvelin_acessos WHERE cnpj = :CNPJ  and mensagem_lida <> 'S' LIMIT 1");
      q.bindValue(":CNPJ", QString::fromStdString(cnpj));
      if (!q.exec()) erro = q.lastError().text().toStdString();
      else if (q.next()) aviso = q.value(0).toString().toStdString();
    }
    banco.close();
  }
  QSqlDatabase::removeDatabase(nome);
  // The error is thrown only after cleanup, so the named connection is removed on every path.
  if (!erro.empty()) throw orv::Exception(erro);
  return aviso;
}

void MostrarAvisoDoFornecedor(TModuloDadosVendas& modulo, const std::string& cnpj) {
  try {
    const TConexaoAviso conexao = LerConexaoAviso(modulo);
    // No server set: this installation reads no notice.
    if (conexao.Servidor.empty()) return;
    const std::string aviso = LerAvisoPendente(conexao, cnpj);
    if (!aviso.empty()) modulo.MostrarMensagem("Atenção", aviso);
  } catch (const std::exception& e) {
    ShowMessage(std::string("Erro ao acessar o banco de dados: ") + e.what());
  }
}

}  // namespace pdv
