// The shared print settings: clamped decimal places, copies, the PDF folder
// and name rules, and the formatting of quantities, unit values and rates.
#include <gtest/gtest.h>

#include "foundation/util/files.h"
#include "nfe/danfe/danfe_report.h"

namespace orv {
namespace {

// Setters clamp: quantity decimals to 0..4, unit-value decimals to 0..10, rate decimals to 0..4;
// negatives become 0 and values in range are kept.
TEST(CasasDecimais, LimitesDasCasas) {
  struct {
    int qCom, vUnCom, aliquota;
    int esperadoQCom, esperadoVUnCom, esperadoAliquota;
  } casos[] = {
      {7, 12, 5, 4, 10, 4},
      {-2, -1, -3, 0, 0, 0},
      {3, 10, 4, 3, 10, 4},
  };
  for (const auto& c : casos) {
    TOrvDFeDANFeReport r;
    r.CasasDecimais().SetqCom(c.qCom);
    r.CasasDecimais().SetvUnCom(c.vUnCom);
    r.CasasDecimais().SetAliquota(c.aliquota);
    EXPECT_EQ(r.CasasDecimais().qCom(), c.esperadoQCom) << c.qCom;
    EXPECT_EQ(r.CasasDecimais().vUnCom(), c.esperadoVUnCom) << c.vUnCom;
    EXPECT_EQ(r.CasasDecimais().Aliquota(), c.esperadoAliquota) << c.aliquota;
  }
}

TEST(DFeReport, NovoRelatorioEsubcomponentes) {
  TOrvDFeDANFeReport r;
  EXPECT_EQ(r.NumCopias(), 1);
  EXPECT_TRUE(r.MostraPreview);
  EXPECT_TRUE(r.MostraStatus);
  EXPECT_FALSE(r.MostraSetup);
  EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
  // The two subcomponents are the decimal-places and expanded-logo settings, each named after its
  // accessor.
  EXPECT_EQ(r.ComponentCount(), 2);
  EXPECT_EQ(r.CasasDecimais().Name, "CasasDecimais");
  EXPECT_EQ(r.ExpandeLogoMarcaConfig().Name, "ExpandeLogoMarcaConfig");
  EXPECT_TRUE(r.ExpandeLogoMarcaConfig().Esticar);
}

TEST(DFeReport, NumeroDeCopiasNegativoEhIgnorado) {
  TOrvDFeDANFeReport r;
  r.SetNumCopias(3);
  // A negative copy count leaves the previous one, but zero is accepted.
  r.SetNumCopias(-1);
  EXPECT_EQ(r.NumCopias(), 3);
  r.SetNumCopias(0);
  EXPECT_EQ(r.NumCopias(), 0);
}

TEST(DFeReport, FormatacaoDeQuantidadesValoresEAliquotas) {
  TOrvDFeDANFeReport r;
  // A whole quantity prints without decimals unless forced; a fractional one uses the quantity
  // decimals with thousands grouping, and zero decimals rounds 1234.5 to 1235.
  EXPECT_EQ(r.QuantidadeFormatada(3), "3");
  EXPECT_EQ(r.QuantidadeFormatada(3, true), "3,00");
  EXPECT_EQ(r.QuantidadeFormatada(1234.5), "1.234,50");
  EXPECT_EQ(r.QuantidadeFormatada(-2), "-2");
  EXPECT_EQ(r.ValorUnitarioFormatado(10), "10,00");
  EXPECT_EQ(r.AliquotaFormatada(18), "18,00");
  r.CasasDecimais().SetqCom(0);
  EXPECT_EQ(r.QuantidadeFormatada(3, true), "3");
  EXPECT_EQ(r.QuantidadeFormatada(1234.5), "1235");

  // In mask mode each value follows its own mask instead of the decimal counts.
  r.CasasDecimais().Formato = tdetMascara;
  r.CasasDecimais().MaskvUnCom = ",0.000";
  r.CasasDecimais().MaskqCom = "###,###,###,##0.00";
  r.CasasDecimais().MaskAliquota = "0.0";
  EXPECT_EQ(r.ValorUnitarioFormatado(10), "10,000");
  EXPECT_EQ(r.QuantidadeFormatada(1234.5), "1.234,50");
  EXPECT_EQ(r.AliquotaFormatada(7), "7,0");
}

TEST(DFeReport, PastaEnomeDoPdf) {
  struct {
    const char* pathPDF;  // set first, when not null
    const char* nome;     // then, when not null
    std::string pasta, documento;
  } casos[] = {
      {nullptr, nullptr, ApplicationPath() + "pdf/", ""},
      {"/srv/notas", nullptr, "/srv/notas/", ""},
      {"/srv/notas/nota.pdf", nullptr, "/srv/notas/", "nota.pdf"},
      {"/srv/Dados.2024", nullptr, "/srv/", "Dados.2024"},
      {nullptr, "nota", ApplicationPath() + "pdf/", "nota.pdf"},
      {"/srv/notas", "/srv/outra/nota", "/srv/outra/", "nota.pdf"},
      {"/srv/notas", "  ", "/srv/notas/", ""},
      {"/srv/notas", " nota.PDF ", "/srv/notas/", "nota.PDF"},
  };
  // The default folder is the application path plus "pdf/"; a trailing separator is always added;
  // a last segment holding a dot is split off as the document name; a name gets ".pdf" when it has
  // no extension, replaces the folder when it carries one, is trimmed, and is ignored when blank.
  for (const auto& c : casos) {
    TOrvDFeDANFeReport r;
    if (c.pathPDF) r.SetPathPDF(c.pathPDF);
    if (c.nome) r.SetNomeDocumento(c.nome);
    EXPECT_EQ(r.PathPDF(), c.pasta) << (c.pathPDF ? c.pathPDF : "-") << " " << (c.nome ? c.nome : "-");
    EXPECT_EQ(r.NomeDocumento(), c.documento) << (c.pathPDF ? c.pathPDF : "-");
  }
}

TEST(DFeReport, ValorEmBrancoMantemOanterior) {
  TOrvDFeDANFeReport r;
  // A blank path or name keeps the value set before, including the name split from the earlier
  // path.
  r.SetPathPDF("/srv/notas/nota.pdf");
  r.SetPathPDF("   ");
  r.SetNomeDocumento("");
  EXPECT_EQ(r.PathPDF(), "/srv/notas/");
  EXPECT_EQ(r.NomeDocumento(), "nota.pdf");
}

}  // namespace
}  // namespace orv
