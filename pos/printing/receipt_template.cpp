/*
 * Builds an orv::TReport from a line-based text template over named query models. Carregar reads
 * the template line by line: pagina and fonte set the page and default font, banda opens a band,
 * and texto, linha and caixa add controls to the latest band. Dividir splits each line into a
 * command, bare words, name=value attributes and one quoted text. Bands tied to a dataset go into
 * one detail sub-report per dataset, whose record event sets that dataset's current row in
 * linhaAtual, and text controls expand their parsed fields from those rows each time they print.
 * Every template error raises EOrvReportException naming the template and the line.
 */
#include "pos/printing/receipt_template.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTime>
#include <QVariant>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "foundation/util/date_text.h"
#include "foundation/util/date_time.h"
#include "foundation/util/number_format.h"
#include "report/report_error.h"
#include "report/report_text.h"

namespace pdv {

namespace {

// One line of a template: its command, its bare words, its name=value
// attributes and its quoted text.
struct TLinhaModelo {
  // The first bare word of the line, even when attributes stand before it.
  std::string comando;
  std::vector<std::string> palavras;
  std::map<std::string, std::string> atributos;
  // At most one quoted text per line; Dividir rejects a second one.
  std::optional<std::string> texto;
};

// A quoted text from position i (at the opening quote); "" inside is one quote.
std::string LerAspas(const std::string& s, size_t& i, bool& fechado) {
  std::string out;
  fechado = false;
  // On return, i is just past the closing quote, and fechado tells whether a closing quote was
  // found. From the first quote of "a""b" x, the text is a"b and i stops on the blank before x.
  for (++i; i < s.size(); ++i) {
    if (s[i] != '"') {
      out += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      ++i;
      fechado = true;
      break;
    }
  }
  return out;
}

// A field of a text: "[CAMPO]", "[CAMPO|máscara]", "[DataSet.CAMPO|máscara]".
struct TCampo {
  // An index into the datasets. It starts as the band's dataset and changes only with a DataSet.
  // prefix.
  size_t dataset = 0;
  std::string coluna, mascara;
};

// A text with its fields: literal pieces and fields, alternating.
struct TTextoComCampos {
  std::vector<std::string> literais;  // one more than campos
  std::vector<TCampo> campos;
  // A field with a number's mask ("#,#0.00"): an amount, never to be cut.
  bool TemValor() const {
    // Any mask holding # or 0 counts as numeric; the default date and time masks hold neither.
    for (const TCampo& c : campos)
      if (c.mascara.find_first_of("#0") != std::string::npos) return true;
    return false;
  }
};

// An invalid date, or one the encoder refuses, becomes 0 rather than failing.
orv::TDateTime ParaDataHora(const QDate& d) {
  orv::TDateTime t = 0;
  return d.isValid() && orv::TryEncodeDate(static_cast<uint16_t>(d.year()), static_cast<uint16_t>(d.month()),
                                          static_cast<uint16_t>(d.day()), t)
             ? t
             : 0;
}

orv::TDateTime ParaHora(const QTime& h) {
  orv::TDateTime t = 0;
  // Milliseconds are dropped.
  return h.isValid() && orv::TryEncodeTime(static_cast<uint16_t>(h.hour()), static_cast<uint16_t>(h.minute()),
                                          static_cast<uint16_t>(h.second()), 0, t)
             ? t
             : 0;
}

// A value as the receipt shows it: dates "dd/mm/yyyy", times "hh:nn:ss",
// numbers with the Brazilian separators, each unless the mask says otherwise.
std::string Formatar(const QVariant& v, const std::string& mascara) {
  // Null and invalid values print as empty text, whatever the mask.
  if (v.isNull() || !v.isValid()) return "";
  switch (v.typeId()) {
    case QMetaType::QDate:
      return orv::FormatDateBr(ParaDataHora(v.toDate()), mascara.empty() ? "dd/mm/yyyy" : mascara);
    case QMetaType::QTime:
      return orv::FormatDateTimeBr(ParaHora(v.toTime()), mascara.empty() ? "hh:nn:ss" : mascara);
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      return orv::FormatDateTimeBr(ParaDataHora(dt.date()) + ParaHora(dt.time()),
                                   mascara.empty() ? "dd/mm/yyyy hh:nn:ss" : mascara);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      // Integers without a mask print as plain digits, with no thousands separator.
      if (mascara.empty()) return v.toString().toStdString();
      return orv::FormatFloatBr(v.toDouble(), mascara);
    case QMetaType::Double:
    case QMetaType::Float:
      // Floating values without a mask keep their digits, with a comma as the decimal separator.
      return mascara.empty() ? orv::FloatToString(v.toDouble(), ',') : orv::FormatFloatBr(v.toDouble(), mascara);
    default:
      // Strings and any other type print as text and ignore the mask.
      return v.toString().toStdString();
  }
}

}  // namespace

struct TRelatorioModelo::TEstado {
  // The datasets as given at construction; every band's and field's dataset is an index into this
  // list.
  std::vector<TDataSetModelo> dados;
  std::vector<int> linhaAtual;  // per dataset
  std::unique_ptr<orv::TReport> relatorio;
  // One sub-report per dataset name, created by the first data band that names it.
  std::map<std::string, orv::TReportSubReport*> grupos;

  std::string origem;
  // The template line being read, counted from 1, which Falhar puts in its message.
  int numeroLinha = 0;

  [[noreturn]] void Falhar(const std::string& motivo) const {
    throw orv::EOrvReportException("Modelo \"" + origem + "\", linha " + std::to_string(numeroLinha) +
                                   ": " + motivo);
  }

  // Compares names case-insensitively and returns the first match, or -1 when no dataset has the
  // name.
  int IndiceDados(const std::string& nome) const {
    for (size_t i = 0; i < dados.size(); ++i)
      if (QString::fromStdString(dados[i].Nome).compare(QString::fromStdString(nome), Qt::CaseInsensitive) == 0)
        return static_cast<int>(i);
    return -1;
  }

  // For texto x=5 y=2 negrito "Total [VALOR]" this gives comando texto, attributes x and y, the
  // word negrito and the quoted text. A word ends at a blank or '=', an unquoted value runs to the
  // next blank, and a repeated attribute keeps its last value.
  TLinhaModelo Dividir(const std::string& s) const {
    TLinhaModelo l;
    size_t i = 0;
    while (i < s.size()) {
      if (std::isspace(static_cast<unsigned char>(s[i]))) {
        ++i;
        continue;
      }
      bool fechado = true;
      if (s[i] == '"') {
        if (l.texto) Falhar("mais de um texto entre aspas");
        l.texto = LerAspas(s, i, fechado);
        if (!fechado) Falhar("aspas não fechadas");
        continue;
      }
      size_t fim = i;
      while (fim < s.size() && !std::isspace(static_cast<unsigned char>(s[fim])) && s[fim] != '=') ++fim;
      std::string palavra = s.substr(i, fim - i);
      i = fim;
      if (i < s.size() && s[i] == '=') {
        std::string valor;
        ++i;
        if (i < s.size() && s[i] == '"') {
          valor = LerAspas(s, i, fechado);
          if (!fechado) Falhar("aspas não fechadas");
        } else {
          while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) valor += s[i++];
        }
        l.atributos[palavra] = valor;
      } else if (l.comando.empty()) {
        l.comando = palavra;
      } else {
        l.palavras.push_back(palavra);
      }
    }
    return l;
  }

  // Accepts only a whole non-negative number: "12.5" passes, while "12mm" and "-1" fail. The empty
  // check is needed because strtod on "" returns 0 with fim already at the end.
  double Numero(const TLinhaModelo& l, const std::string& nome, std::optional<double> padrao = {}) const {
    const auto it = l.atributos.find(nome);
    if (it == l.atributos.end()) {
      // Without a default the attribute is required.
      if (!padrao) Falhar("falta " + nome + "=");
      return *padrao;
    }
    char* fim = nullptr;
    const double v = std::strtod(it->second.c_str(), &fim);
    if (it->second.empty() || *fim != '\0' || v < 0) Falhar(nome + "=" + it->second + " não é uma medida válida");
    return v;
  }

  std::string Texto(const TLinhaModelo& l, const std::string& nome, const std::string& padrao = "") const {
    const auto it = l.atributos.find(nome);
    return it == l.atributos.end() ? padrao : it->second;
  }

  // A flag is a bare word, and its presence alone turns it on.
  bool Marca(const TLinhaModelo& l, const std::string& nome) const {
    for (const auto& p : l.palavras)
      if (p == nome) return true;
    return false;
  }

  // Checks every field of the text against the datasets.
  TTextoComCampos Campos(const std::string& texto, size_t dadosDaBanda) const {
    // "Total [VALOR|#,#0.00] R$" gives the literals "Total " and " R$" and one field, VALOR of the
    // band's dataset, with that mask.
    TTextoComCampos t;
    std::string literal;
    size_t i = 0;
    while (i < texto.size()) {
      const size_t abre = texto.find('[', i);
      const size_t fecha = abre == std::string::npos ? std::string::npos : texto.find(']', abre);
      // A '[' with no later ']', and any text after the last field, stay literal.
      if (fecha == std::string::npos) {
        literal += texto.substr(i);
        break;
      }
      literal += texto.substr(i, abre - i);
      if (texto.compare(abre, 2, "[[") == 0) {  // "[[" writes one "["
        literal += '[';
        i = abre + 2;
        continue;
      }
      std::string dentro = texto.substr(abre + 1, fecha - abre - 1);
      TCampo c;
      c.dataset = dadosDaBanda;
      // The mask is split off first at '|', so a '.' inside the mask is never taken for a dataset
      // prefix.
      const size_t barra = dentro.find('|');
      if (barra != std::string::npos) {
        c.mascara = dentro.substr(barra + 1);
        dentro.resize(barra);
      }
      const size_t ponto = dentro.find('.');
      if (ponto != std::string::npos) {
        const int d = IndiceDados(dentro.substr(0, ponto));
        if (d < 0) Falhar("conjunto de dados desconhecido \"" + dentro.substr(0, ponto) + "\"");
        c.dataset = static_cast<size_t>(d);
        dentro = dentro.substr(ponto + 1);
      }
      c.coluna = dentro;
      const QSqlQueryModel* m = dados[c.dataset].Dados;
      // Columns are checked against the model's record when the template loads, so Expandir never
      // meets an unknown one. The models must already have their columns at that point.
      if (c.coluna.empty() || m->record().indexOf(QString::fromStdString(c.coluna)) < 0)
        Falhar("campo desconhecido \"" + c.coluna + "\" em " + dados[c.dataset].Nome);
      t.literais.push_back(literal);
      literal.clear();
      t.campos.push_back(c);
      i = fecha + 1;
    }
    t.literais.push_back(literal);
    return t;
  }

  // Fills each field from its dataset's current row. When that row lies past the model's rows, as
  // with an empty model, the field prints empty while its literals still print.
  std::string Expandir(const TTextoComCampos& t) const {
    std::string out = t.literais[0];
    for (size_t i = 0; i < t.campos.size(); ++i) {
      const TCampo& c = t.campos[i];
      const QSqlQueryModel& m = *dados[c.dataset].Dados;
      const int linha = linhaAtual[c.dataset];
      if (linha < m.rowCount()) out += Formatar(m.record(linha).value(QString::fromStdString(c.coluna)), c.mascara);
      out += t.literais[i + 1];
    }
    return out;
  }

  // The header, detail and footer bands of one dataset share this sub-report, so all three walk
  // the dataset together. Sub-reports follow each other in the order of each dataset's first band.
  orv::TReportSubReport& Grupo(size_t d) {
    const std::string& nome = dados[d].Nome;
    if (auto it = grupos.find(nome); it != grupos.end()) return *it->second;
    orv::TReportSubReport& g = relatorio->AddSubReport(orv::btDetail, "grupo_" + nome);
    g.OnDataRecord = [this, d](int n, bool& eof) {
      // n counts records from 1, so row n - 1 is current while n <= rowCount.
      eof = n > dados[d].Dados->rowCount();
      // Outside its rows a dataset shows its first row again.
      linhaAtual[d] = eof ? 0 : n - 1;
    };
    grupos[nome] = &g;
    return g;
  }

  orv::TReportBand& NovaBanda(const TLinhaModelo& l, size_t& dadosDaBanda) {
    if (l.palavras.size() != 1) Falhar("banda sem tipo");
    const std::string& tipo = l.palavras[0];
    const std::string nomeDados = Texto(l, "dados");
    dadosDaBanda = 0;
    // The template line number keeps band names unique.
    const std::string nome = "banda" + std::to_string(numeroLinha);
    orv::TReportBand* banda = nullptr;
    if (tipo == "cabecalho" || tipo == "detalhe" || tipo == "rodape") {
      if (nomeDados.empty()) Falhar("a banda " + tipo + " precisa de dados=");
      const int d = IndiceDados(nomeDados);
      if (d < 0) Falhar("conjunto de dados desconhecido \"" + nomeDados + "\"");
      dadosDaBanda = static_cast<size_t>(d);
      // cabecalho, detalhe and rodape become the sub-report's title, detail and summary bands.
      const orv::TReportBandKind tipos[] = {orv::btTitle, orv::btDetail, orv::btSummary};
      const int k = tipo == "cabecalho" ? 0 : tipo == "detalhe" ? 1 : 2;
      banda = &Grupo(dadosDaBanda).AddBand(tipos[k], nome);
    } else {
      // Page-level bands go to the main report and take no dataset.
      if (!nomeDados.empty()) Falhar("a banda " + tipo + " não aceita dados=");
      const std::map<std::string, orv::TReportBandKind> tipos = {{"cabecalho_pagina", orv::btPageHeader},
                                                                {"titulo", orv::btTitle},
                                                                {"sumario", orv::btSummary},
                                                                {"rodape_pagina", orv::btPageFooter}};
      const auto it = tipos.find(tipo);
      if (it == tipos.end()) Falhar("tipo de banda desconhecido \"" + tipo + "\"");
      banda = &relatorio->AddBand(it->second, nome);
    }
    // altura has no default, so every band must give its height in millimetres.
    banda->Height = orv::MMToReportPixels(Numero(l, "altura"));
    return *banda;
  }

  void NovoTexto(const TLinhaModelo& l, orv::TReportBand& banda, size_t dadosDaBanda) {
    if (!l.texto) Falhar("texto sem conteúdo entre aspas");
    // Parsed once at load and shared with the print handler below, which keeps it alive together
    // with the control.
    auto campos = std::make_shared<TTextoComCampos>(Campos(*l.texto, dadosDaBanda));
    const std::string nome = Texto(l, "nome", "texto" + std::to_string(numeroLinha));
    const std::string alinhamento = Texto(l, "alinhamento", "esquerda");
    orv::TReportAlignment a = orv::taLeftJustify;
    if (alinhamento == "centro") a = orv::taCenter;
    else if (alinhamento == "direita") a = orv::taRightJustify;
    else if (alinhamento != "esquerda") Falhar("alinhamento desconhecido \"" + alinhamento + "\"");

    orv::TReportControl* c = nullptr;
    orv::TReportLabel* rotulo = nullptr;
    // quebra makes a memo so long text wraps, and its lines are rebuilt from the fields at each
    // print. Otherwise a fixed-size label is used.
    if (Marca(l, "quebra")) {
      auto& memo = banda.Add<orv::TReportMemo>(nome);
      memo.Alignment = a;
      memo.BeforePrint = [this, campos, &memo](bool&) {
        memo.Lines.Clear();
        memo.Lines.Add(Expandir(*campos));
      };
      c = &memo;
    } else {
      rotulo = &banda.Add<orv::TReportLabel>(nome);
      rotulo->Alignment = a;
      rotulo->AutoSize = false;
      c = rotulo;
    }
    c->Left = orv::MMToReportPixels(Numero(l, "x"));
    c->Top = orv::MMToReportPixels(Numero(l, "y"));
    c->Width = orv::MMToReportPixels(Numero(l, "largura"));
    // Starts from the band's effective font and overrides only the name and size given on the
    // line.
    orv::TReportFont fonte = banda.EffectiveFont();
    if (l.atributos.count("fonte")) fonte.Name = Texto(l, "fonte");
    if (l.atributos.count("tamanho")) fonte.Size = orv::PointsToReportPixels(Numero(l, "tamanho"));
    // Bold and italic come only from the flags, never from the inherited font.
    fonte.Bold = Marca(l, "negrito");
    fonte.Italic = Marca(l, "italico");
    c->Font = fonte;
    // Without altura the height follows the font: a 10-pixel font gives 12.5 pixels.
    c->Height = l.atributos.count("altura") ? orv::MMToReportPixels(Numero(l, "altura")) : fonte.Size * 1.25;
    // Fields of a template sit edge to edge: an amount gets a blank's room
    // beside it even when it would fit its field alone.
    if (rotulo)
      rotulo->BeforePrint = [this, campos, rotulo, fonte](bool&) {
        rotulo->Caption = Expandir(*campos);
        // Only texts with a numeric field shrink their font to the width. Any other text keeps the
        // chosen font whatever its length.
        rotulo->Font = campos->TemValor() ? orv::FontToFit(fonte, {rotulo->Caption}, rotulo->Width) : fonte;
      };
    // Only negrito, italico and quebra are accepted as bare words on a texto line.
    for (const auto& p : l.palavras)
      if (p != "negrito" && p != "italico" && p != "quebra") Falhar("opção desconhecida \"" + p + "\"");
  }

  void NovaForma(const TLinhaModelo& l, orv::TReportBand& banda, bool caixa) {
    auto& forma = banda.Add<orv::TReportShape>("forma" + std::to_string(numeroLinha));
    forma.Shape = caixa ? orv::skRectangle : orv::skHorizontalLine;
    forma.Left = orv::MMToReportPixels(Numero(l, "x"));
    forma.Top = orv::MMToReportPixels(Numero(l, "y"));
    forma.Width = orv::MMToReportPixels(Numero(l, "largura"));
    // A line is 1 pixel high and needs no altura; a box requires it.
    forma.Height = caixa ? orv::MMToReportPixels(Numero(l, "altura")) : 1;
    // espessura defaults to 1 and is used as the pen width as given, with no millimetre
    // conversion.
    forma.Pen.Width = Numero(l, "espessura", 1.0);
  }

  // Rebuilds the report from nothing, so a second load drops the bands and sub-reports of the
  // first one, and every row position restarts at 0.
  void Carregar(const std::string& texto) {
    relatorio = std::make_unique<orv::TReport>();
    grupos.clear();
    linhaAtual.assign(dados.size(), 0);
    orv::TReport& r = *relatorio;
    r.Creator = "Orvelin";
    orv::TReportBand* banda = nullptr;
    size_t dadosDaBanda = 0;
    std::istringstream entrada(texto);
    std::string s;
    numeroLinha = 0;
    while (std::getline(entrada, s)) {
      ++numeroLinha;
      // Strips a trailing carriage return so files with CRLF line ends parse the same.
      if (!s.empty() && s.back() == '\r') s.pop_back();
      const size_t inicio = s.find_first_not_of(" \t");
      // Blank lines, and lines whose first non-blank character is '#', are skipped.
      if (inicio == std::string::npos || s[inicio] == '#') continue;
      const TLinhaModelo l = Dividir(s);
      if (l.comando == "pagina") {
        r.PageWidthMM = Numero(l, "largura");
        // An altura of 0, or none at all, gives a roll page of unlimited height.
        r.PageHeightMM = Numero(l, "altura", 0);
        r.UnlimitedHeight = r.PageHeightMM == 0;
        // One margin value, 10 mm by default, applies to all four sides.
        const double m = Numero(l, "margens", 10);
        r.Margins = {m, m, m, m};
        r.Title = Texto(l, "titulo");
      } else if (l.comando == "fonte") {
        // nome defaults to the current font's name, and tamanho to 10.
        r.Font = orv::TReportFont::Pt(Texto(l, "nome", r.Font.Name), Numero(l, "tamanho", 10));
      } else if (l.comando == "banda") {
        banda = &NovaBanda(l, dadosDaBanda);
      } else if (l.comando == "texto" || l.comando == "linha" || l.comando == "caixa") {
        // Controls go into the most recent banda; a control before any band fails.
        if (!banda) Falhar(l.comando + " fora de uma banda");
        if (l.comando == "texto") NovoTexto(l, *banda, dadosDaBanda);
        else NovaForma(l, *banda, l.comando == "caixa");
      } else {
        Falhar("comando desconhecido \"" + l.comando + "\"");
      }
    }
    // Checked once the whole template is read, so a pagina line anywhere in it counts.
    if (r.PageWidthMM <= r.Margins.Left + r.Margins.Right) Falhar("página mais estreita que as margens");
  }
};

// Starts with an empty report so PrepareReport works before any template is loaded.
TRelatorioModelo::TRelatorioModelo(std::vector<TDataSetModelo> dados) : F(std::make_unique<TEstado>()) {
  F->dados = std::move(dados);
  F->linhaAtual.assign(F->dados.size(), 0);
  F->relatorio = std::make_unique<orv::TReport>();
}

TRelatorioModelo::~TRelatorioModelo() = default;

void TRelatorioModelo::LoadFromFile(const std::string& arquivo) {
  // Read in binary; Carregar strips the carriage returns itself.
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw orv::EOrvReportException("Não foi possível ler o modelo \"" + arquivo + "\".");
  std::ostringstream texto;
  texto << entrada.rdbuf();
  LoadFromText(texto.str(), arquivo);
}

void TRelatorioModelo::LoadFromText(const std::string& texto, const std::string& origem) {
  // Set before loading so every error names this file or the given origin.
  F->origem = origem;
  F->Carregar(texto);
}

orv::TPreparedReport TRelatorioModelo::PrepareReport() {
  // Every dataset starts again from row 0 on each preparation, and the prepared report is returned
  // whatever Prepare reports.
  F->linhaAtual.assign(F->dados.size(), 0);
  orv::TPreparedReport p;
  F->relatorio->Prepare(p);
  return p;
}

}  // namespace pdv
