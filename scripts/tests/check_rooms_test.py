#!/usr/bin/env python3
"""scripts/check-rooms on small trees of its own: each case writes one file
and says what the check must report about it (nothing, for a file that keeps
to its room)."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-rooms")

# (name, file, content, lines the check prints)
CASOS = [
    # Rooms that run without a screen.
    ("DadosIncluiTela", "pos/data/a.cpp",
     '#include "pos/data/a.h"\n#include "pos/screens/operator_dialogs.h"\n',
     ["pos/data/a.cpp:2: inclui pos/screens/operator_dialogs.h"]),
    ("RegraIncluiApp", "pos/sale/b.h",
     '#pragma once\n#include "pos/app/application.h"\n',
     ["pos/sale/b.h:2: inclui pos/app/application.h"]),
    ("ImpressaoIncluiWidget", "pos/printing/sub/c.cpp",
     "#include <QPainter>\n#include <QMessageBox>\n",
     ["pos/printing/sub/c.cpp:2: inclui QMessageBox, do Qt Widgets"]),
    ("WidgetPeloModulo", "pos/data/d.cpp",
     "#include <QtWidgets/QLabel>\n# include <QApplication>\n",
     ["pos/data/d.cpp:1: inclui QtWidgets/QLabel, do Qt Widgets",
      "pos/data/d.cpp:2: inclui QApplication, do Qt Widgets"]),
    ("DadosComCoreSqlEGui", "pos/data/e.cpp",
     "#include <QCoreApplication>\n#include <QSqlQuery>\n#include <QImage>\n"
     '#include "pos/data/connection.h"\n#include "foundation/base/exceptions.h"\n', []),
    ("IncludeEmComentario", "pos/data/f.cpp",
     '// #include "pos/screens/x.h"\n/* old:\n#include <QWidget>\n*/\nint x;\n', []),
    # Which rooms each room may include; start-up sits above them all.
    ("TelaIncluiApp", "pos/screens/g.cpp",
     '#include <QWidget>\n#include "pos/app/stop_signals.h"\n',
     ["pos/screens/g.cpp:2: inclui pos/app/stop_signals.h"]),
    ("TelaIncluiAsRegrasENFCe", "pos/screens/g2.cpp",
     '#include "pos/sale/item_entry.h"\n#include "pos/nfce/nfce_issuer.h"\n'
     '#include "pos/printing/dav_printing.h"\n#include "pos/screens/sales_form.h"\n', []),
    ("NFCeIncluiTelaRegraEApp", "pos/nfce/r.cpp",
     '#include "pos/nfce/nfce_issuer.h"\n#include "pos/data/data_module.h"\n'
     '#include "pos/printing/thermal_texts.h"\n#include "pos/screens/sales_form.h"\n'
     '#include "pos/sale/sale_closing.h"\n#include "pos/app/application.h"\n#include <QDialog>\n'
     '#include "nfe/danfe/danfce_fortes.h"\n',
     ["pos/nfce/r.cpp:4: inclui pos/screens/sales_form.h",
      "pos/nfce/r.cpp:5: inclui pos/sale/sale_closing.h",
      "pos/nfce/r.cpp:6: inclui pos/app/application.h",
      "pos/nfce/r.cpp:7: inclui QDialog, do Qt Widgets"]),
    ("RegraIncluiNFCe", "pos/sale/s.cpp", '#include "pos/nfce/nfce_issuer.h"\n',
     ["pos/sale/s.cpp:1: inclui pos/nfce/nfce_issuer.h"]),
    ("DadosIncluemOutrasSalas", "pos/data/t.cpp",
     '#include "pos/printing/receipts.h"\n#include "pos/nfce/folder_zip.h"\n',
     ["pos/data/t.cpp:1: inclui pos/printing/receipts.h",
      "pos/data/t.cpp:2: inclui pos/nfce/folder_zip.h"]),
    ("FerramentaIncluiApp", "pos/tools/u.cpp",
     '#include "pos/data/data_module.h"\n#include "pos/app/application.h"\n',
     ["pos/tools/u.cpp:2: inclui pos/app/application.h"]),
    ("InicioIncluiTudo", "pos/app/v.cpp",
     '#include "pos/app/stop_signals.h"\n#include "pos/screens/sales_form.h"\n#include <QApplication>\n', []),
    ("ProgramaIncluiInicio", "pos/main.cpp", '#include "pos/app/application.h"\n', []),
    # Rooms without SQL.
    ("TelaChamaExecutarSQL", "pos/screens/h.cpp",
     'void F(M& m) {\n  m.ExecutarSQL("UPDATE", "CONTAS_RECEBER", {"MARCADO"}, {""}, {});\n}\n',
     ["pos/screens/h.cpp:2: chama ExecutarSQL",
      'pos/screens/h.cpp:2: texto SQL: "UPDATE"']),
    ("NFCeMontaConsulta", "pos/nfce/w.cpp",
     'void F(M& m) {\n  m.ExecutarSQL("UPDATE", "VENDA", {}, {}, {});\n  auto s = "SELECT NRO_NFCE FROM VENDA";\n}\n',
     ["pos/nfce/w.cpp:2: chama ExecutarSQL", 'pos/nfce/w.cpp:2: texto SQL: "UPDATE"',
      'pos/nfce/w.cpp:3: texto SQL: "SELECT NRO_NFCE FROM VENDA"']),
    ("RegraChamaConsultaValor", "pos/sale/i.cpp",
     "double F(M& m) {\n  return m.ConsultaValor (sql).toDouble();\n}\n",
     ["pos/sale/i.cpp:2: chama ConsultaValor"]),
    ("ConsultaEmDuasLinhas", "pos/screens/j.cpp",
     'const char* k =\n    "SELECT A "\n    "FROM B";\n',
     ['pos/screens/j.cpp:2: texto SQL: "SELECT A FROM B"']),
    ("InsercaoNumQString", "pos/sale/k.cpp",
     'auto s = QString("insert into X (A) values (1)");\n',
     ['pos/sale/k.cpp:1: texto SQL: "insert into X (A) values (1)"']),
    ("ExclusaoEmTextoCru", "pos/screens/l.cpp",
     'auto s = R"(DELETE FROM COMANDA\n WHERE "X" = 1)";\n',
     ['pos/screens/l.cpp:1: texto SQL: "DELETE FROM COMANDA WHERE "X" = 1"']),
    ("ConsultaMontadaPorPartes", "pos/screens/m.cpp",
     'auto s = "SELECT " + campos + " FROM " + tabela;\n',
     ['pos/screens/m.cpp:1: texto SQL: "SELECT"']),
    ("TextosDoOperador", "pos/screens/n.cpp",
     '// DELETE FROM X runs in the data layer\n'
     'auto a = "Selecione o cliente desejado";\nauto b = "Atualize o preço: update pendente";\n'
     "char c = '\"'; auto d = \"Excluir a venda?\";\n/* SELECT A FROM B */\n", []),
    ("DadosGuardamSQL", "pos/data/o.cpp",
     'q.exec("SELECT A FROM B"); m.ExecutarSQL("DELETE", "X", {}, {}, {});\n', []),
    ("TestesDaRegraPreparamOBanco", "pos/sale/tests/p_test.cpp",
     '#include "pos/tests/sale_fixture.h"\nvoid F() { Executar("DELETE FROM COMANDA"); }\n', []),
    ("TestesDoInicioIncluemApp", "pos/tests/p2_test.cpp",
     '#include "pos/app/application.h"\n#include <QApplication>\n', []),
    ("PastaQueSoComecaComTests", "pos/sale/testsx/q.cpp", 'auto s = "DELETE FROM COMANDA";\n',
     ['pos/sale/testsx/q.cpp:1: texto SQL: "DELETE FROM COMANDA"']),
]


def conferir(arquivo, conteudo):
    with tempfile.TemporaryDirectory(prefix="orv-salas-") as raiz:
        caminho = os.path.join(raiz, arquivo)
        os.makedirs(os.path.dirname(caminho))
        with open(caminho, "w", encoding="utf-8") as f:
            f.write(conteudo)
        r = subprocess.run([sys.executable, CHECK, raiz], capture_output=True, text=True, timeout=60)
    return r.returncode, r.stdout


class ConferenciaDasSalas(unittest.TestCase):
    def test_casos(self):
        for nome, arquivo, conteudo, esperado in CASOS:
            with self.subTest(nome):
                codigo, saida = conferir(arquivo, conteudo)
                self.assertEqual(saida, "".join(linha + "\n" for linha in esperado))
                self.assertEqual(codigo, 1 if esperado else 0)

    def test_arvore_sem_pos(self):
        with tempfile.TemporaryDirectory(prefix="orv-salas-") as raiz:
            r = subprocess.run([sys.executable, CHECK, raiz], capture_output=True, text=True, timeout=60)
        self.assertEqual((r.returncode, r.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
