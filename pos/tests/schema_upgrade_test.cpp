// A database made before a table existed gets it when the program opens it.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

#include "pos/data/data_module.h"
#include "pos/tests/scripted_operator.h"
#include "pos/tests/test_database.h"

namespace pdv::teste {
namespace {

const std::string kFalhaDaCopia =
    "Não foi possível copiar para a tabela CHAVES_NFCE as chaves de NFC-e que as vendas já guardam";
const std::string kRemovida =
    ", e a tabela, nova, foi removida: o banco de dados ficou como estava. Até que isso seja corrigido (procure o "
    "suporte), nenhuma NFC-e pode ser emitida; o programa tenta de novo cada vez que é aberto.";
const std::string kComATabela =
    " As NFC-e continuam sendo emitidas e nenhuma chave se perde: a de uma venda é copiada para a tabela antes de a "
    "venda receber outra, e a NFC-e de uma venda cuja chave não pode ser copiada não é gerada de novo. Procure o "
    "suporte para corrigir isso; o programa tenta copiar as chaves de novo cada vez que é aberto.";

// The message of a copy that failed on a key too long for the table, the
// table then as `estado` says.
testing::Matcher<const std::string&> FalhaDaCopia(const std::string& estado) {
  return testing::AllOf(testing::StartsWith(kFalhaDaCopia + estado + "\nMensagem do banco de dados: "),
                        testing::HasSubstr("truncation"));
}

class AtualizacaoDaEstruturaTest : public BancoDeTesteTest {
 protected:
  void Executar(TModuloDadosVendas& m, const std::string& sql) {
    QSqlQuery q(m.Conexao.Banco());
    ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << TextoErro(q.lastError());
    q.finish();
    m.Transacao.Commit();
  }
  // The source of every trigger of the program's own tables, in one text.
  std::string FontesDosGatilhos(TModuloDadosVendas& m) {
    return m.ConsultaValor("SELECT LIST(TRIM(RDB$TRIGGER_NAME) || ':' || RDB$TRIGGER_SOURCE, '|')"
                           " FROM (SELECT * FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                           " ORDER BY RDB$TRIGGER_NAME)",
                           {})
        .toString()
        .toStdString();
  }
  // Columns, types, widths, nullability and primary key of a table, in one text.
  std::string Estrutura(TModuloDadosVendas& m, const std::string& tabela) {
    return m.ConsultaValor(
                "SELECT LIST(TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' ||"
                " COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ':' || COALESCE(RF.RDB$NULL_FLAG, 0), ' ')"
                " || ' ' || (SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$RELATION_CONSTRAINTS C"
                " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME"
                " WHERE C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY')"
                " FROM (SELECT * FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :TABELA"
                " ORDER BY RDB$FIELD_POSITION) RF"
                " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE",
                {tabela})
        .toString()
        .toStdString();
  }
  // A module opened while the keys cannot be copied: the operator is told
  // what became of the table, as `mensagem` says (FalhaDaCopia).
  std::unique_ptr<TModuloDadosVendas> AbertoComFalhaDaCopia(
      const testing::Matcher<const std::string&>& mensagem = FalhaDaCopia(kRemovida)) {
    TOperadorRoteirizado operador({Mensagem("Atenção", mensagem)});
    auto aberto = std::make_unique<TModuloDadosVendas>();
    aberto->DiretorioPrograma = Pasta().string();
    aberto->DataModuleCreate();
    return aberto;
  }
  // The keeper of the sales' keys dropped, as an earlier version left the
  // database: without it the keys the sales hold were never known copied.
  void SemAGuardaDasChaves(TModuloDadosVendas& m) {
    m.Conexao.EsquecerComandos();  // they may read the table whose trigger goes
    Executar(m, "DROP TRIGGER VENDAMANUAL_AU");
  }
  bool ComAGuardaDasChaves(TModuloDadosVendas& m) {
    const bool com =
        m.ConsultaValor("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'VENDAMANUAL_AU'", {}).toInt() > 0;
    m.Transacao.Commit();
    return com;
  }
  // Rows of `tabela` the module's connection has read so far, by the
  // engine's own count (through an index and in table order).
  int64_t LinhasLidas(TModuloDadosVendas& m, const std::string& tabela) {
    const QVariant lidas = m.ConsultaValor(
        "SELECT COALESCE(SUM(R.MON$RECORD_IDX_READS + R.MON$RECORD_SEQ_READS), 0) FROM MON$TABLE_STATS T"
        " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID"
        " JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = T.MON$STAT_ID"
        " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = :TABELA",
        {tabela});
    m.Transacao.Commit();
    return lidas.toLongLong();
  }
  // A sale's key leaves its row by writes that copy nothing (an earlier
  // version's, the module's GravarChaveNFCe): the key stays among the
  // sale's keys with its file, once, its note kept. A write that leaves the
  // key keeps nothing.
  void ConferirChavesGuardadas(TModuloDadosVendas& m) {
    struct TCaso {
      const char* nome;
      std::function<void(int32_t nr)> gravar;
      bool guardada;  // the key is kept
      bool jaGuardada = false;  // kept with its note before the write
    };
    const std::string outra(44, '9');
    const auto sql = [&](const std::string& set) {
      return [&m, set, this](int32_t nr) {
        Executar(m, "UPDATE VENDAMANUAL SET " + set + " WHERE NRVENDA = " + std::to_string(nr));
      };
    };
    const TCaso casos[] = {
        {"outra chave e outro arquivo", sql("CHAVENFCE = '" + outra + "', ARQUIVOXML = '/notas/outra.xml'"), true},
        {"sem chave", sql("CHAVENFCE = NULL"), true},
        {"chave vazia", sql("CHAVENFCE = ''"), true},
        {"GravarChaveNFCe", [&m, &outra](int32_t nr) { m.GravarChaveNFCe(nr, outra); }, true},
        {"já guardada", sql("CHAVENFCE = '" + outra + "'"), true, true},
        {"a chave fica", sql("SITUACAO = 'FECHADA', ARQUIVOXML = '/notas/outra.xml'"), false},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
      const TCaso& c = casos[i];
      SCOPED_TRACE(c.nome);
      const int32_t nr = 910000 + static_cast<int32_t>(i);
      const std::string chave = std::string(38, '3') + std::to_string(nr);
      const std::string arquivo = "/notas/" + chave + "-nfe.xml";
      Executar(m, "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE, ARQUIVOXML) VALUES (" +
                      std::to_string(nr) + ", " + std::to_string(nr) + ", " + std::to_string(nr) + ", '" + chave +
                      "', '" + arquivo + "')");
      if (c.jaGuardada)
        Executar(m, "INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, ARQUIVOXML, XML) VALUES (" + std::to_string(nr) +
                        ", '" + chave + "', '" + arquivo + "', '<NFe>assinada</NFe>')");
      c.gravar(nr);
      const auto chaves = m.ChavesNFCeDaVenda(nr);
      if (!c.guardada) {
        EXPECT_TRUE(chaves.empty());
        continue;
      }
      ASSERT_EQ(chaves.size(), 1u);
      EXPECT_EQ(chaves[0].CHAVE, chave);
      EXPECT_EQ(chaves[0].ARQUIVOXML, arquivo);
      EXPECT_EQ(m.NotaAssinadaDaVenda(nr, chave), c.jaGuardada ? "<NFe>assinada</NFe>" : "");
    }
  }
  // Every index of the program's tables with its table, kind and columns, in one text.
  std::string Indices(TModuloDadosVendas& m) {
    return m.ConsultaValor(
                "SELECT LIST(TRIM(I.RDB$INDEX_NAME) || ':' || TRIM(I.RDB$RELATION_NAME) || ':' ||"
                " COALESCE(I.RDB$UNIQUE_FLAG, 0) || COALESCE(I.RDB$INDEX_TYPE, 0) || ':' ||"
                " COALESCE((SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM (SELECT * FROM RDB$INDEX_SEGMENTS"
                "  WHERE RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY RDB$FIELD_POSITION) S),"
                "  CAST(I.RDB$EXPRESSION_SOURCE AS VARCHAR(200))), ' ')"
                " FROM (SELECT * FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                " ORDER BY RDB$INDEX_NAME) I",
                {})
        .toString()
        .toStdString();
  }
};

TEST_F(AtualizacaoDaEstruturaTest, BancoAntigoGanhaAReservaDeNumeros) {
  const std::string esperada = Estrutura(Modulo(), "NUMERO_VENDA_RESERVADO");
  ASSERT_NE(esperada.find("NRVENDA"), std::string::npos) << esperada;
  Executar(Modulo(), "DROP TABLE NUMERO_VENDA_RESERVADO");
  ASSERT_FALSE(Modulo().TabelaExiste("NUMERO_VENDA_RESERVADO"));

  auto aberto = NovoModulo();  // any dialog of the opening fails the test
  ASSERT_TRUE(aberto->Conexao.Connected());
  EXPECT_TRUE(aberto->TabelaExiste("NUMERO_VENDA_RESERVADO"));
  EXPECT_EQ(Estrutura(*aberto, "NUMERO_VENDA_RESERVADO"), esperada);
  ModuloDadosVendas = aberto.get();
  EXPECT_EQ(aberto->ProximoNumeroVenda(), 1);
  EXPECT_EQ(aberto->ConsultaValor("SELECT COUNT(*) FROM NUMERO_VENDA_RESERVADO", {}).toInt(), 1);
  ModuloDadosVendas = &Modulo();
}

// The sales' NFC-e keys of a database made before they were kept: the table
// comes with the keys the sales hold, their files named, so that none is
// lost when its sale's note is built again. Also when an opening stopped
// after making the table and before filling it.
TEST_F(AtualizacaoDaEstruturaTest, BancoAntigoGanhaAsChavesDasVendas) {
  const std::string esperada = Estrutura(Modulo(), "CHAVES_NFCE");
  ASSERT_NE(esperada.find("SITUACAO"), std::string::npos) << esperada;
  const std::string chave(44, '7');
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE, ARQUIVOXML)"
                     " VALUES (900001, 900001, 42, '" + chave + "', '/notas/" + chave + "-nfe.xml')");
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA) VALUES (900002, 900002)");

  for (const bool paradaAntesDaCopia : {false, true}) {
    SCOPED_TRACE(paradaAntesDaCopia ? "feita e não preenchida" : "sem a tabela");
    SemAGuardaDasChaves(Modulo());
    Executar(Modulo(), "DROP TABLE CHAVES_NFCE");
    if (paradaAntesDaCopia) {
      Executar(Modulo(), "CREATE TABLE CHAVES_NFCE (NRVENDA INTEGER NOT NULL, CHAVE VARCHAR(44) NOT NULL,"
                         " ARQUIVOXML VARCHAR(1000), XML BLOB SUB_TYPE TEXT, SITUACAO VARCHAR(15),"
                         " PRIMARY KEY (NRVENDA, CHAVE))");
      Executar(Modulo(), "COMMENT ON TABLE CHAVES_NFCE IS 'EM PREENCHIMENTO'");
    }

    auto aberto = NovoModulo();  // any dialog of the opening fails the test
    EXPECT_EQ(Estrutura(*aberto, "CHAVES_NFCE"), esperada);
    const auto chaves = aberto->ChavesNFCeDaVenda(900001);
    ASSERT_EQ(chaves.size(), 1u);
    EXPECT_EQ(chaves[0].CHAVE, chave);
    EXPECT_EQ(chaves[0].ARQUIVOXML, "/notas/" + chave + "-nfe.xml");
    EXPECT_EQ(chaves[0].SITUACAO, "");
    EXPECT_EQ(aberto->NotaAssinadaDaVenda(900001, chave), "");  // its note is still its file
    EXPECT_TRUE(aberto->ChavesNFCeDaVenda(900002).empty());
    EXPECT_EQ(aberto->ConsultaValor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CHAVES_NFCE'"
                                    " AND RDB$DESCRIPTION IS NULL",
                                    {})
                  .toInt(),
              1)
        << "filled once";
    EXPECT_TRUE(ComAGuardaDasChaves(*aberto));
    aberto.reset();
    Modulo().Conexao.EsquecerComandos();  // they may read the table dropped
  }
}

// A key the new table cannot take: no table is left behind, the operator is
// told why at each opening, and once the key is set right the next opening
// copies them all.
TEST_F(AtualizacaoDaEstruturaTest, ChavesQueNaoPodemSerCopiadasNaoDeixamATabela) {
  SemAGuardaDasChaves(Modulo());
  Executar(Modulo(), "DROP TABLE CHAVES_NFCE");
  const std::string chave(44, '7');
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE)"
                     " VALUES (900001, 900001, 42, '" + chave + "')");
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE)"
                     " VALUES (900002, 900002, 43, 'NFe" + chave + "')");
  GravarArquivo(Pasta() / "Atualiza.sql",
                "INSERT INTO CONFIGURACOES (NOPARAMETRO, VALORPARAMETRO) VALUES ('ATUALIZADO', 'S');");

  for (int abertura = 1; abertura <= 2; ++abertura) {
    SCOPED_TRACE(abertura);
    const auto aberto = AbertoComFalhaDaCopia();
    ASSERT_TRUE(aberto->Conexao.Connected());
    EXPECT_FALSE(aberto->TabelaExiste("CHAVES_NFCE"));
    EXPECT_EQ(aberto->Parametro("ATUALIZADO"), "S") << "the rest of the opening ran";
  }

  Executar(Modulo(), "UPDATE VENDAMANUAL SET CHAVENFCE = '" + chave.substr(1) + "8' WHERE NRVENDA = 900002");
  auto corrigido = NovoModulo();
  EXPECT_EQ(corrigido->ChavesNFCeDaVenda(900001).size(), 1u);
  EXPECT_EQ(corrigido->ChavesNFCeDaVenda(900002).size(), 1u);
}

// Sales' keys that no CHAVES_NFCE row holds, as in a database an earlier
// version upgraded without the copy, or wrote before the table was there:
// the next opening copies them, and only them, with no dialog. The openings
// after it read no sale: the copy is known done.
TEST_F(AtualizacaoDaEstruturaTest, ChaveSemLinhaNaTabelaCopiadaNaProximaAbertura) {
  const std::string chave(44, '7'), guardada(44, '5');
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE, ARQUIVOXML)"
                     " VALUES (900001, 900001, 42, '" + chave + "', '/notas/" + chave + "-nfe.xml')");
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE)"
                     " VALUES (900003, 900003, 44, '" + guardada + "')");
  Executar(Modulo(), "INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, XML) VALUES (900003, '" + guardada +
                         "', '<NFe>assinada</NFe>')");
  for (int32_t nr = 900010; nr < 900020; ++nr)
    Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE) VALUES (" +
                           std::to_string(nr) + ", " + std::to_string(nr) + ", " + std::to_string(nr - 899900) +
                           ", '" + std::string(38, '1') + std::to_string(nr) + "')");
  SemAGuardaDasChaves(Modulo());

  auto aberto = NovoModulo();  // any dialog of the opening fails the test
  EXPECT_GT(LinhasLidas(*aberto, "VENDAMANUAL"), 0) << "the copy read the sales";
  const auto chaves = aberto->ChavesNFCeDaVenda(900001);
  ASSERT_EQ(chaves.size(), 1u);
  EXPECT_EQ(chaves[0].CHAVE, chave);
  EXPECT_EQ(chaves[0].ARQUIVOXML, "/notas/" + chave + "-nfe.xml");
  ASSERT_EQ(aberto->ChavesNFCeDaVenda(900003).size(), 1u);
  EXPECT_EQ(aberto->NotaAssinadaDaVenda(900003, guardada), "<NFe>assinada</NFe>");
  for (int32_t nr = 900010; nr < 900020; ++nr) EXPECT_EQ(aberto->ChavesNFCeDaVenda(nr).size(), 1u) << nr;
  aberto.reset();

  auto seguinte = NovoModulo();
  EXPECT_EQ(LinhasLidas(*seguinte, "VENDAMANUAL"), 0);
  EXPECT_EQ(LinhasLidas(*seguinte, "CHAVES_NFCE"), 0);
}

// A key is kept before it leaves its sale's row whoever writes it: also a
// version that knows nothing of the sales' keys, sharing the database.
TEST_F(AtualizacaoDaEstruturaTest, ChaveQueSaiDaVendaFicaGuardadaPorQualquerEscrita) {
  ConferirChavesGuardadas(Modulo());
}

// The copy fails (a sale's key too long for the table) and the table stays:
// marked, because a workstation wrote a key into it meanwhile (its note as
// signed) or because it cannot be dropped; or as it was, filled by an
// earlier opening. The operator reads which, and that notes go on; a key
// not copied is never lost when its sale's note is built again, refused or
// authorised: each write copies it first. Once the key is set right the
// next opening copies them all and the mark goes.
TEST_F(AtualizacaoDaEstruturaTest, TabelaQueFicaDizPorQueENenhumaChaveSePerde) {
  const std::string ficouMarcada = ". A tabela, nova, ficou no banco de dados marcada como em preenchimento, porque ";
  struct TEstado {
    const char* nome;
    std::vector<std::string> preparo;  // the table's state, from an empty one
    testing::Matcher<const std::string&> mensagem;
    bool marcada;
    bool comGuardada;  // holds the key `guardada` with its note
    std::vector<std::string> desfazer;
  };
  const std::string guardada(44, '5');
  const TEstado estados[] = {
      {"marcada, com uma chave gravada depois",
       {"COMMENT ON TABLE CHAVES_NFCE IS 'EM PREENCHIMENTO'",
        "INSERT INTO CHAVES_NFCE (NRVENDA, CHAVE, XML) VALUES (900003, '" + guardada + "', '<NFe>assinada</NFe>')"},
       FalhaDaCopia(ficouMarcada + "já guarda dados gravados depois de criada." + kComATabela), true, true, {}},
      {"marcada, presa a uma visão",
       {"COMMENT ON TABLE CHAVES_NFCE IS 'EM PREENCHIMENTO'",
        "CREATE VIEW V_CHAVES_TESTE AS SELECT CHAVE FROM CHAVES_NFCE"},
       testing::AllOf(testing::StartsWith(kFalhaDaCopia + ficouMarcada + "não pôde ser removida ("),
                      testing::HasSubstr("dependencies"),
                      testing::HasSubstr(")." + kComATabela + "\nMensagem do banco de dados: "),
                      testing::HasSubstr("truncation")),
       true, false, {"DROP VIEW V_CHAVES_TESTE"}},
      {"já preenchida", {}, FalhaDaCopia(". A tabela ficou como estava, sem o que falta copiar." + kComATabela), false,
       false, {}},
  };
  // What builds a sale's note again, refuses it or authorises it, on the
  // sale's key; the key's situation among the sale's keys afterwards.
  struct TEscrita {
    const char* nome;
    std::function<void(TModuloDadosVendas&, int32_t, const std::string& chave)> gravar;
    std::string situacao;
  };
  const TEscrita escritas[] = {
      {"gerada de novo",
       [](TModuloDadosVendas& m, int32_t nr, const std::string& chave) {
         m.GravarNotaDaVenda(nr, chave, "", std::string(43, '6') + chave.back(), "<NFe>nova</NFe>");
       },
       ""},
      {"recusada",
       [](TModuloDadosVendas& m, int32_t nr, const std::string& chave) {
         m.GravarRecusaNFCe(nr, chave, "Rejeição: CPF do destinatário inválido", false);
       },
       "NAO AUTORIZADA"},
      {"autorizada",
       [](TModuloDadosVendas& m, int32_t nr, const std::string& chave) {
         m.GravarRespostaNFCe(nr, chave,
                              {chave, "", "135260000000001", "<nfeProc/>", "Autorizado o uso da NF-e", "AUTORIZADA"});
       },
       "AUTORIZADA"},
  };
  const std::string longa = "NFe" + std::string(44, '7');

  for (const TEstado& e : estados) {
    SCOPED_TRACE(e.nome);
    Executar(Modulo(), "DELETE FROM VENDAMANUAL WHERE NRVENDA >= 900000");
    Executar(Modulo(), "DELETE FROM CHAVES_NFCE");
    SemAGuardaDasChaves(Modulo());
    for (const std::string& sql : e.preparo) Executar(Modulo(), sql);
    Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE)"
                       " VALUES (900002, 900002, 43, '" + longa + "')");
    // Pending sales whose keys are in no row of the table.
    for (int32_t i = 0; i < 3; ++i) {
      const std::string nr = std::to_string(900010 + i);
      Executar(Modulo(), "INSERT INTO VENDAMANUAL (CDCONTROLE, NRVENDA, NRO_NFCE, CHAVENFCE) VALUES (" + nr + ", " +
                             nr + ", " + std::to_string(50 + i) + ", '" + std::string(43, '1') +
                             std::to_string(i) + "')");
    }

    auto aberto = AbertoComFalhaDaCopia(e.mensagem);
    ASSERT_TRUE(aberto->TabelaExiste("CHAVES_NFCE"));
    EXPECT_FALSE(ComAGuardaDasChaves(*aberto)) << "the next opening copies again";
    EXPECT_EQ(aberto->ConsultaValor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CHAVES_NFCE'"
                                    " AND RDB$DESCRIPTION IS NOT NULL",
                                    {})
                  .toInt(),
              e.marcada ? 1 : 0);
    for (int32_t i = 0; i < 3; ++i) {
      const TEscrita& w = escritas[i];
      SCOPED_TRACE(w.nome);
      const int32_t nr = 900010 + i;
      const std::string chave = std::string(43, '1') + std::to_string(i);
      ASSERT_TRUE(Modulo().ChavesNFCeDaVenda(nr).empty());
      w.gravar(Modulo(), nr, chave);
      bool achada = false;
      for (const TChaveNFCe& c : Modulo().ChavesNFCeDaVenda(nr))
        if (c.CHAVE == chave) {
          achada = true;
          EXPECT_EQ(c.SITUACAO, w.situacao);
        }
      EXPECT_TRUE(achada) << chave;
    }
    if (e.comGuardada) {
      EXPECT_EQ(Modulo().NotaAssinadaDaVenda(900003, guardada), "<NFe>assinada</NFe>");
    }
    aberto.reset();

    Executar(Modulo(), "UPDATE VENDAMANUAL SET CHAVENFCE = '" + std::string(44, '7') + "' WHERE NRVENDA = 900002");
    auto corrigido = NovoModulo();  // any dialog of the opening fails the test
    EXPECT_EQ(corrigido->ChavesNFCeDaVenda(900002).size(), 1u);
    EXPECT_EQ(corrigido->ConsultaValor("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CHAVES_NFCE'"
                                       " AND RDB$DESCRIPTION IS NULL",
                                       {})
                  .toInt(),
              1);
    EXPECT_TRUE(ComAGuardaDasChaves(*corrigido));
    if (e.comGuardada) {
      EXPECT_EQ(corrigido->NotaAssinadaDaVenda(900003, guardada), "<NFe>assinada</NFe>");
    }
    corrigido.reset();
    for (const std::string& sql : e.desfazer) Executar(Modulo(), sql);
  }
}

TEST_F(AtualizacaoDaEstruturaTest, BancoAtualNaoMuda) {
  Executar(Modulo(), "INSERT INTO NUMERO_VENDA_RESERVADO (NRVENDA, COMPUTADOR) VALUES (7, 'PDV-02')");
  const std::string gatilhos = FontesDosGatilhos(Modulo());
  auto aberto = NovoModulo();
  EXPECT_EQ(aberto->ConsultaValor("SELECT COUNT(*) FROM NUMERO_VENDA_RESERVADO", {}).toInt(), 1);
  // The triggers of schema.sql are taken as they are, not written again.
  EXPECT_EQ(FontesDosGatilhos(*aberto), gatilhos);
}

// A database of an older version: the cart's line totals in four decimals,
// nothing against two sales holding one NFC-e number, a sale's items and
// payments indexed by the sale alone, the payment groups by workstation only,
// no count of the sales beside them, no column for a cancellation's event,
// nothing keeping the sales' keys and no index of the notes' months.
class BancoAntigoTest : public AtualizacaoDaEstruturaTest {
 protected:
  void SetUp() override {
    AtualizacaoDaEstruturaTest::SetUp();
    FIndicesDeUmBancoNovo = Indices(Modulo());
    Executar(Modulo(), "DROP INDEX IX_ITENS_VENDA_CDVENDA_ORDEM");
    Executar(Modulo(), "CREATE INDEX IX_ITENS_VENDA_CDVENDA ON ITENS_VENDA_MANUAL (CDVENDA)");
    Executar(Modulo(), "DROP INDEX IX_FORMA_PAGAMENTO_VENDA_ORDEM");
    Executar(Modulo(), "CREATE INDEX IX_FORMA_PAGAMENTO_NRVENDA ON FORMA_PAGAMENTO_NA_VENDA (NRVENDA)");
    Modulo().Conexao.EsquecerComandos();  // they may read the table dropped
    Executar(Modulo(), "DROP TRIGGER VENDAMANUAL_AID");
    Executar(Modulo(), "DROP TRIGGER VENDAMANUAL_AU");
    Executar(Modulo(), "DROP TABLE VENDAS_CONTADAS");
    Executar(Modulo(), "DROP INDEX IX_CODIGO_FORMA_COMP_CONTROLE");
    Executar(Modulo(), "CREATE INDEX IX_CODIGO_FORMA_COMPUTADOR ON CODIGO_FORMA_PAGAMENTO (COMPUTADOR)");
    Executar(Modulo(), "DROP INDEX IX_VENDAMANUAL_MES_EMITENTE");
    Executar(Modulo(), "ALTER TABLE VENDAMANUAL DROP CONSTRAINT UQ_VENDAMANUAL_NRO_NFCE");
    Executar(Modulo(), "ALTER TABLE VENDAMANUAL DROP XMLCANCELAMENTO");
    Executar(Modulo(), "CREATE OR ALTER TRIGGER TEMP_VENDA_BI FOR TEMP_VENDA BEFORE INSERT AS BEGIN"
                       " IF (NEW.CDCONTROLE IS NULL) THEN NEW.CDCONTROLE = NEXT VALUE FOR GEN_TEMP_VENDA;"
                       " IF (NEW.VALORTOTAL IS NULL) THEN NEW.VALORTOTAL = NEW.QTDE * NEW.VALORUNITARIO; END");
    Executar(Modulo(), "CREATE OR ALTER TRIGGER TEMP_VENDA_BU FOR TEMP_VENDA BEFORE UPDATE AS BEGIN"
                       " NEW.VALORTOTAL = NEW.QTDE * NEW.VALORUNITARIO; END");
  }
  // A weighed item entered, then edited: its total as the database keeps it.
  std::string TotaisDoCarrinho(TModuloDadosVendas& m) {
    m.InserirItemTemporario(9, "QUEIJO", "KG", 0.101, 9.95);
    const std::string inserido = TotalDoCarrinho(m);
    Executar(m, "UPDATE TEMP_VENDA SET QTDE = 0.205");
    const std::string editado = TotalDoCarrinho(m);
    m.LimparVendaTemporaria();
    return inserido + " " + editado;
  }
  std::string TotalDoCarrinho(TModuloDadosVendas& m) {
    return m.ConsultaValor("SELECT CAST(SUM(VALORTOTAL) AS VARCHAR(30)) FROM TEMP_VENDA", {})
        .toString()
        .toStdString();
  }
  void Venda(int32_t nrVenda, int32_t nrNFCe) {
    Executar(Modulo(), "INSERT INTO VENDAMANUAL (NRVENDA, NRO_NFCE) VALUES (" + std::to_string(nrVenda) +
                           ", " + std::to_string(nrNFCe) + ")");
  }
  bool AceitaNumeroRepetido(TModuloDadosVendas& m) {
    QSqlQuery q(m.Conexao.Banco());
    const bool aceito = q.exec("INSERT INTO VENDAMANUAL (NRVENDA, NRO_NFCE) VALUES (99, 1)") &&
                        q.exec("INSERT INTO VENDAMANUAL (NRVENDA, NRO_NFCE) VALUES (98, 1)");
    EXPECT_TRUE(q.exec("DELETE FROM VENDAMANUAL WHERE NRVENDA IN (98, 99)"));
    q.finish();
    m.Transacao.Commit();
    return aceito;
  }
  std::string FIndicesDeUmBancoNovo;
};

// Alone, the opening replaces the old indexes by the new ones. With another
// workstation using the old ones it adds the new and leaves the old to a
// later opening: an index in use cannot be dropped.
TEST_F(BancoAntigoTest, GanhaOsIndicesDeUmBancoNovo) {
  ASSERT_NE(Indices(Modulo()), FIndicesDeUmBancoNovo);
  Modulo().ItensDaVenda(1);
  Modulo().FormasPagamentoDaVenda(1);
  auto comOutra = NovoModulo();  // any dialog of the opening fails the test
  const std::string ambos = Indices(*comOutra);
  for (const char* indice : {"IX_ITENS_VENDA_CDVENDA_ORDEM:", "IX_FORMA_PAGAMENTO_VENDA_ORDEM:",
                             "IX_CODIGO_FORMA_COMP_CONTROLE:", "IX_VENDAMANUAL_MES_EMITENTE:", "IX_ITENS_VENDA_CDVENDA:",
                             "IX_FORMA_PAGAMENTO_NRVENDA:", "IX_CODIGO_FORMA_COMPUTADOR:"})
    EXPECT_NE(ambos.find(indice), std::string::npos) << indice << " em " << ambos;
  comOutra.reset();
  Modulo().Conexao.Disconnect();
  auto sozinha = NovoModulo();
  EXPECT_EQ(Indices(*sozinha), FIndicesDeUmBancoNovo);
  auto deNovo = NovoModulo();
  EXPECT_EQ(Indices(*deNovo), FIndicesDeUmBancoNovo);
}

TEST_F(BancoAntigoTest, GanhaTotaisEmCentavosENumeroDeNFCeUnico) {
  ASSERT_EQ(TotaisDoCarrinho(Modulo()), "1.0050 2.0398");
  ASSERT_TRUE(AceitaNumeroRepetido(Modulo()));
  auto aberto = NovoModulo();  // any dialog of the opening fails the test
  EXPECT_EQ(TotaisDoCarrinho(*aberto), "1.0000 2.0400");
  EXPECT_FALSE(AceitaNumeroRepetido(*aberto));
}

// The cancellation goes with its event, in one write that checks the note.
TEST_F(BancoAntigoTest, GanhaOEventoDoCancelamento) {
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (NRVENDA, SITUACAO, CHAVENFCE, PROTOCOLO) VALUES (1, 'FECHADA',"
                     " '35261211222333000181650010000000421000000427', '135260000000001')");
  auto aberto = NovoModulo();
  const std::string chave = "35261211222333000181650010000000421000000427";
  // Of another protocol: the sale's note is not that one, nothing is written.
  EXPECT_THROW(aberto->GravarCancelamentoNFCe(1, {chave, "135260000000002", "128", "135260000000009", "<a/>"}),
               EDatabaseError);
  EXPECT_EQ(aberto->ConsultaValor("SELECT SITUACAO FROM VENDAMANUAL", {}).toString(), "FECHADA");
  aberto->GravarCancelamentoNFCe(1, {chave, "135260000000001", "128", "135260000000009", "<procEventoNFe/>"});
  EXPECT_EQ(aberto->ConsultaValor("SELECT SITUACAO || ' ' || EVENTO || ' ' || RETORNOEVENTOCANCELAMENTO || ' ' ||"
                                  " XMLCANCELAMENTO FROM VENDAMANUAL", {})
                .toString(),
            "CANCELADA 128 135260000000009 <procEventoNFe/>");
}

// The keys its sales hold are copied once, and kept from then on: the
// openings after it read no sale.
TEST_F(BancoAntigoTest, GanhaAGuardaDasChaves) {
  const std::string chave = "35261211222333000181650010000000421000000427";
  Executar(Modulo(), "INSERT INTO VENDAMANUAL (NRVENDA, NRO_NFCE, CHAVENFCE, PROTOCOLO) VALUES (1, 42, '" + chave +
                         "', '135260000000001')");
  auto aberto = NovoModulo();  // any dialog of the opening fails the test
  ASSERT_EQ(aberto->ChavesNFCeDaVenda(1).size(), 1u);
  EXPECT_EQ(aberto->ChavesNFCeDaVenda(1)[0].CHAVE, chave);
  ConferirChavesGuardadas(*aberto);
  aberto.reset();
  auto seguinte = NovoModulo();
  EXPECT_EQ(LinhasLidas(*seguinte, "VENDAMANUAL"), 0);
}

TEST_F(BancoAntigoTest, GanhaAContagemDasVendas) {
  Venda(1, 1);
  Venda(2, 2);
  Venda(5, 3);
  auto aberto = NovoModulo();
  ModuloDadosVendas = aberto.get();
  EXPECT_EQ(aberto->ProximoNumeroVenda(), 4);  // the three sales stored before the count
  aberto->LiberarNumeroVenda(4);
  Venda(4, 4);
  auto reaberto = NovoModulo();  // counted once only
  ModuloDadosVendas = reaberto.get();
  EXPECT_EQ(reaberto->ProximoNumeroVenda(), 6);
  ModuloDadosVendas = &Modulo();
}

// The count's trigger and its start go together: an opening that cannot
// start the count leaves no trigger, so a sale stored before the next
// opening is counted by that opening's start, not on a count never started.
TEST_F(BancoAntigoTest, GatilhoDaContagemSoComOInicioDaContagem) {
  Venda(1, 1);
  Venda(2, 2);
  Venda(5, 3);
  // Made by an earlier opening, and for now refusing the start of the count.
  Executar(Modulo(), "CREATE TABLE VENDAS_CONTADAS (QTDE INTEGER NOT NULL, CONSTRAINT CK_TESTE CHECK (QTDE <= 1))");
  {
    TOperadorRoteirizado operador({Caixa(testing::StartsWith("Ocorreu algum erro : "))});
    TModuloDadosVendas recusado;
    recusado.DiretorioPrograma = Pasta().string();
    recusado.DataModuleCreate();
  }
  EXPECT_EQ(Modulo().ConsultaValor("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'VENDAMANUAL_AID'", {})
                .toInt(),
            0);
  Modulo().Transacao.Commit();
  Venda(7, 4);  // another workstation
  Executar(Modulo(), "ALTER TABLE VENDAS_CONTADAS DROP CONSTRAINT CK_TESTE");

  auto aberto = NovoModulo();
  EXPECT_EQ(aberto->ConsultaValor("SELECT SUM(QTDE) FROM VENDAS_CONTADAS", {}).toInt(), 4);
  Venda(8, 5);
  EXPECT_EQ(aberto->ConsultaValor("SELECT SUM(QTDE) FROM VENDAS_CONTADAS", {}).toInt(), 5);
}

// Sales that already share a number are named, and the program opens all
// the same; once they are set right the next opening adds the rule.
TEST_F(BancoAntigoTest, NumerosRepetidosSaoMostradosSemImpedirAAbertura) {
  Venda(7, 42);
  Venda(9, 42);
  Venda(11, 50);
  Venda(12, 50);
  Venda(13, 50);
  Venda(14, 51);
  GravarArquivo(Pasta() / "Atualiza.sql",
                "INSERT INTO CONFIGURACOES (NOPARAMETRO, VALORPARAMETRO) VALUES ('ATUALIZADO', 'S');");
  std::unique_ptr<TModuloDadosVendas> aberto;
  {
    TOperadorRoteirizado operador({Mensagem(
        "Atenção",
        "Há vendas com o mesmo número de NFC-e: nº 42 nas vendas 7 e 9; nº 50 nas vendas 11, 12 e 13."
        " Cada número de NFC-e deve pertencer a uma só venda; até que essas vendas sejam corrigidas"
        " (procure o suporte), o banco de dados não impede que um número se repita.")});
    aberto = std::make_unique<TModuloDadosVendas>();
    aberto->DiretorioPrograma = Pasta().string();
    aberto->DataModuleCreate();
  }
  ASSERT_TRUE(aberto->Conexao.Connected());
  EXPECT_EQ(aberto->Parametro("ATUALIZADO"), "S") << "the rest of the opening ran";
  EXPECT_EQ(TotaisDoCarrinho(*aberto), "1.0000 2.0400");
  EXPECT_TRUE(AceitaNumeroRepetido(*aberto));

  Executar(*aberto, "UPDATE VENDAMANUAL SET NRO_NFCE = NULL WHERE NRVENDA IN (9, 12, 13)");
  auto corrigido = NovoModulo();
  EXPECT_FALSE(AceitaNumeroRepetido(*corrigido));
}

}  // namespace
}  // namespace pdv::teste
