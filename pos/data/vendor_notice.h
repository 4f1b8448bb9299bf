// pos/data/vendor_notice.h - the maker's notice for this installation's
// issuer, read at start-up from a remote MariaDB table.
#pragma once
#include <string>

namespace pdv {

class TModuloDadosVendas;

// Where the notice table lives: section [AVISO] of "Config.INI" (SERVIDOR,
// PORTA, BANCO, USUARIO, SENHA). An empty server means no notice is read.
struct TConexaoAviso {
  std::string Servidor;
  int Porta = 3306;
  std::string Banco = "orvelin";
  std::string Usuario = "orvelin";
  std::string Senha = "Bravowaterfalls9083";  // never logged or shown
};

TConexaoAviso LerConexaoAviso(TModuloDadosVendas& modulo);

// The first pending notice of the CNPJ ("" when none). Connecting and each
// read give up after 3 seconds. Raises orv::Exception with the driver's text.
std::string LerAvisoPendente(const TConexaoAviso& conexao, const std::string& cnpj);

// Shows the pending notice titled "Atenção"; any failure shows "Erro ao
// acessar o banco de dados: " and the start-up goes on.
void MostrarAvisoDoFornecedor(TModuloDadosVendas& modulo, const std::string& cnpj);

}  // namespace pdv
