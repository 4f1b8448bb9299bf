/*
 * Tests for component ownership and free notifications, the sorted flag and binary search of the
 * object list, two string lists and the exception hierarchy. Comp writes each destruction and each
 * dropped link into a vector the test owns, so the tests can check both what happened and in what
 * order. The object-list tests build lists through New and must call Sort before BuscaBinaria,
 * because the list refuses to search when it is not flagged as sorted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/component.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/object_list.h"
#include "foundation/base/string_list.h"

using namespace orv;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

struct Registro {
  std::vector<std::string>* log;
};

// Component that appends "free <Name>" to the shared log when destroyed and clears Link when told
// that the linked component is being removed.
class Comp : public TOrvComponent {
 public:
  // The log is not owned; it must outlive every Comp that points to it, because the destructor
  // still writes to it.
  Comp(TComponent* owner, std::string nome, std::vector<std::string>* log)
      : TOrvComponent(owner), FLog(log) {
    Name = std::move(nome);
  }
  // This body runs before the base destructor frees the owned components, so an owner's entry
  // lands in the log ahead of its children's entries.
  ~Comp() override { FLog->push_back("free " + Name); }
  TComponent* Link = nullptr;

 protected:
  // Only an opRemove for the exact component held in Link clears it and logs "<Name> soltou
  // <other>"; any other notification is ignored.
  void Notification(TComponent* c, TOperation op) override {
    if (op == opRemove && c == Link) {
      Link = nullptr;
      FLog->push_back(Name + " soltou " + c->Name);
    }
  }

 private:
  std::vector<std::string>* FLog;
};

}  // namespace

// Expected order "free dono", "free b", "free b1", "free a": the owner logs first, then its
// children are freed from last added (b) to first (a), and b frees b1 before a is reached.
// ComponentCount counts direct children only, so it is 2, not 3.
TEST(Componente, DonoLiberaOsSeusNaOrdemInversa) {
  std::vector<std::string> log;
  auto* dono = new Comp(nullptr, "dono", &log);
  new Comp(dono, "a", &log);
  auto* b = new Comp(dono, "b", &log);
  new Comp(b, "b1", &log);
  EXPECT_EQ(dono->ComponentCount(), 2);
  delete dono;
  EXPECT_EQ(log, (std::vector<std::string>{"free dono", "free b", "free b1", "free a"}));
}

// Deleting a child removes it from its owner's list (count 1 to 0), so the owner will not free it
// a second time when it goes out of scope.
TEST(Componente, LiberarUmFilhoSaiDaListaDoDono) {
  std::vector<std::string> log;
  Comp dono(nullptr, "dono", &log);
  auto* a = new Comp(&dono, "a", &log);
  delete a;
  EXPECT_EQ(dono.ComponentCount(), 0);
}

TEST(Componente, NotificacaoLimpaOLigacaoAoComponenteLiberado) {
  std::vector<std::string> log;
  Comp relatorio(nullptr, "relatorio", &log);
  auto* impressora = new Comp(nullptr, "impressora", &log);
  relatorio.Link = impressora;
  // Without this registration relatorio would never hear of the deletion and Link would dangle.
  relatorio.FreeNotification(impressora);
  delete impressora;
  EXPECT_EQ(relatorio.Link, nullptr);
  EXPECT_THAT(log, ::testing::Contains("relatorio soltou impressora"));
}

TEST(Componente, NotificacaoNosDoisSentidos) {
  std::vector<std::string> log;
  auto* a = new Comp(nullptr, "a", &log);
  auto* b = new Comp(nullptr, "b", &log);
  a->Link = b;
  b->Link = a;
  // Only a registers for b, yet deleting a must still clear b->Link, so the registration has to
  // work in both directions.
  a->FreeNotification(b);
  delete a;  // b must not keep a dangling link nor notify a later
  EXPECT_EQ(b->Link, nullptr);
  delete b;
}

namespace {
// Three-way comparator giving -1, 0 or 1, the form Sort and BuscaBinaria take.
int32_t CompararInt(const int& a, const int& b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Adds the values with New in the given order, so the list is not flagged as sorted afterwards.
TOrvObjectList<int> Lista(std::initializer_list<int> v) {
  TOrvObjectList<int> l;
  for (int i : v) l.New(i);
  return l;
}
}  // namespace

// A new list is not sorted, Sort sets the flag and a later New clears it; each unsorted search
// raises the same Exception message.
TEST(ListaDeObjetos, BuscaBinariaRecusaListaNaoOrdenada) {
  const char* msg = "Lista de Objetos não foi ordenada por chamada ao método \"Sort\"";
  TOrvObjectList<int> nova;
  EXPECT_THAT([&] { nova.BuscaBinaria(1, CompararInt); }, ThrowsMessage<Exception>(StrEq(msg)));
  auto l = Lista({3, 1});
  EXPECT_THAT([&] { l.BuscaBinaria(1, CompararInt); }, ThrowsMessage<Exception>(StrEq(msg)));
  l.Sort(CompararInt);
  EXPECT_EQ(l.BuscaBinaria(1, CompararInt), 0);
  l.New(9);
  EXPECT_THAT([&] { l.BuscaBinaria(1, CompararInt); }, ThrowsMessage<Exception>(StrEq(msg)));
}

// Exchange turns {1, 2} into {2, 1} and Insert makes {5, 2, 1}, yet the flag stays set after both
// calls.
TEST(ListaDeObjetos, InserirETrocarMantemOFlag) {
  auto l = Lista({1, 2});
  l.Sort(CompararInt);
  l.Exchange(0, 1);
  EXPECT_TRUE(l.Sorted());
  l.Insert(0, std::make_unique<int>(5));
  EXPECT_TRUE(l.Sorted());
}

// Row: value sought, whether an absent value yields its insertion point, and the expected index.
struct CasoBusca {
  int procurado;
  bool proximo;
  int32_t esperado;
};

// Sorted, the list is {1, 3, 3, 3, 7}: 3 gives its first index 1; 5 gives -1, or its insertion
// point 4 when proximo is set; 9 gives 5 (past the end), 0 gives 0 and 7 gives 4.
TEST(ListaDeObjetos, BuscaBinariaAchaOPrimeiroDosIguaisEOPontoDeInsercao) {
  auto l = Lista({7, 3, 1, 3, 3});
  l.Sort(CompararInt);
  const CasoBusca casos[] = {{3, false, 1}, {5, false, -1}, {5, true, 4},
                             {9, true, 5},  {0, true, 0},   {7, false, 4}};
  for (const auto& c : casos)
    EXPECT_EQ(l.BuscaBinaria(c.procurado, CompararInt, c.proximo), c.esperado) << c.procurado;

  // On an empty sorted list an absent value gives -1, or insertion point 0.
  TOrvObjectList<int> vazia;
  vazia.Sort(CompararInt);
  EXPECT_EQ(vazia.BuscaBinaria(3, CompararInt), -1);
  EXPECT_EQ(vazia.BuscaBinaria(3, CompararInt, true), 0);
}

// GetText joins the items with no separator and keeps embedded NUL bytes: "ab" plus "c\0d" makes 5
// bytes.
TEST(ListasDeTexto, AnsiStringListJuntaSemSeparador) {
  TAnsiStringList l;
  EXPECT_EQ(l.GetText(), "");
  l.Add("ab");
  l.Add(std::string("c\0d", 3));
  EXPECT_EQ(l.ItemCount(), 2);
  EXPECT_EQ(l.GetText(), std::string("abc\0d", 5));
}

// Lookup by name trims the spaces and tab around the value; by index, a line with no colon and any
// index out of range give "". Name lookup is case-sensitive.
TEST(ListasDeTexto, CabecalhoHttp) {
  THttpHeader h;
  h.Add("Content-Type:   text/xml \t");
  h.Add("SemDoisPontos");
  EXPECT_EQ(h.GetHeaderValue("Content-Type"), "text/xml");
  EXPECT_EQ(h.GetHeaderValue(1), "");
  EXPECT_EQ(h.GetHeaderValue(-1), "");
  EXPECT_EQ(h.GetHeaderValue(2), "");
  EXPECT_EQ(h.IndiceDoCabecalho("content-type"), -1);  // case-sensitive

  // The second call replaces the SOAPAction line instead of adding one, so there are 3 lines,
  // written as "Name: value".
  h.IncluirOuTrocarCabecalho("SOAPAction", "a");
  h.IncluirOuTrocarCabecalho("SOAPAction", "b");
  EXPECT_EQ(h.Count(), 3);
  EXPECT_EQ(h[2], "SOAPAction: b");
  // A name that is a prefix of an earlier header matches it.
  EXPECT_EQ(h.IncluirOuTrocarCabecalho("Content", "x"), 0);
  EXPECT_EQ(h[0], "Content: x");
}

// Create converts a Windows-1252 message to UTF-8 while CreateSemOrvStr keeps the bytes;
// EOrvDFeExceptionNoPrivateKey can be caught as EOrvException, and both EOrvDFeException and
// EConvertError as Exception.
TEST(Excecoes, HierarquiaEMensagens) {
  const std::string ansi = "Opera\xE7\xE3o";  // Windows-1252 "Operação"
  EXPECT_EQ(std::string(EOrvDFeException::Create(ansi).what()), "Operação");
  EXPECT_EQ(std::string(EOrvDFeException::CreateSemOrvStr(ansi).what()), ansi);

  try {
    throw EOrvDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
  } catch (const EOrvException& e) {
    EXPECT_STREQ(e.what(), "Certificado não permite Exportar Chave Privada.");
  }
  EXPECT_THROW(throw EOrvDFeException("x"), Exception);
  EXPECT_THROW(throw EConvertError("x"), Exception);
}
