/*
 * Exercises the JSON layer built on nlohmann::json. FromJSONText parses text that must be an
 * array, and ObjectAtIndex hands out an object wrapper for each item. The wrappers read members
 * leniently: numeric text counts as an integer, booleans read as "True" or 1, and null or absent
 * members give defaults, but a wrong type raises EConvertError. Further tests fix the errors for
 * bad syntax, type and index, the depth limit, duplicate keys, number formatting, round trips and
 * damaged input.
 */
#include <gtest/gtest.h>

#include <random>

#include "foundation/base/exceptions.h"
#include "foundation/json/orv_json.h"

#include <nlohmann/json.hpp>

using namespace orv;

namespace {

// The shape of the IBGE localities answer.
const char* const kMunicipios = R"([
  {"id": 3550308, "nome": "São Paulo",
   "microrregiao": {"id": 35061, "nome": "São Paulo",
                    "mesorregiao": {"id": 3515, "nome": "Metropolitana de São Paulo",
                                    "UF": {"id": 35, "sigla": "SP", "nome": "São Paulo"}}}},
  {"id": "3304557", "nome": "Rio de Janeiro", "microrregiao": null, "area": 1200.27,
   "capital": true, "vazio": "", "lista": [1, 2]}
])";

TEST(TOrvJSONArray, LeOsMembrosTipados) {
  auto lista = TOrvJSONArray::FromJSONText(kMunicipios);
  ASSERT_EQ(lista->ItemCount(), 2);
  TOrvJSONObject& sp = lista->ObjectAtIndex(0);
  EXPECT_EQ(sp.IntegerByName("id"), 3550308);
  EXPECT_EQ(sp.GetAsString("nome"), "São Paulo");
  // An integer member reads as its decimal text.
  EXPECT_EQ(sp.GetAsString("id"), "3550308");
  TOrvJSONObject* micro = sp.ChildObjectByName("microrregiao");
  ASSERT_NE(micro, nullptr);
  TOrvJSONObject* meso = micro->ChildObjectByName("mesorregiao");
  ASSERT_NE(meso, nullptr);
  TOrvJSONObject* uf = meso->ChildObjectByName("UF");
  ASSERT_NE(uf, nullptr);
  EXPECT_EQ(uf->GetAsString("sigla"), "SP");
  EXPECT_EQ(uf->IntegerByName("id"), 35);

  TOrvJSONObject& rj = lista->ObjectAtIndex(1);
  EXPECT_EQ(rj.IntegerByName("id"), 3304557);  // a text holding a number
  EXPECT_EQ(rj.GetAsString("area"), "1200.27");
  // A fractional number is cut to its integer part: 1200.27 gives 1200.
  EXPECT_EQ(rj.IntegerByName("area"), 1200);
  EXPECT_EQ(rj.GetAsString("capital"), "True");
  EXPECT_EQ(rj.IntegerByName("capital"), 1);
  EXPECT_EQ(rj.ChildObjectByName("microrregiao"), nullptr);  // null
  EXPECT_EQ(rj.ChildObjectByName("inexistente"), nullptr);
  EXPECT_EQ(rj.ChildObjectByName("nome"), nullptr);  // not an object
  EXPECT_EQ(rj.ChildObjectByName("lista"), nullptr);
}

TEST(TOrvJSONObject, DefaultsDeMembrosAusentesOuNulos) {
  TJSONValue valor = TJSONValue::parse(R"({"nulo": null, "vazio": "", "Nome": "x"})");
  TOrvJSONObject obj(&valor);
  // Lookup is case-sensitive: "nome" is absent while "Nome" is found.
  for (const char* nome : {"ausente", "nulo", "vazio", "nome"}) {
    EXPECT_EQ(obj.GetAsString(nome), "") << nome;
  }
  EXPECT_EQ(obj.IntegerByName("ausente"), 0);
  EXPECT_EQ(obj.IntegerByName("nulo"), 0);
  EXPECT_EQ(obj.GetAsString("Nome"), "x");

  // A wrapper over nullptr behaves as an empty object.
  TOrvJSONObject semObjeto(nullptr);
  EXPECT_EQ(semObjeto.GetAsString("a"), "");
  EXPECT_EQ(semObjeto.IntegerByName("a"), 0);
  EXPECT_EQ(semObjeto.ChildObjectByName("a"), nullptr);
  EXPECT_EQ(semObjeto.ToJSON(), "{}");
}

TEST(TOrvJSONObject, MembroDoTipoErradoLevantaErroDeConversao) {
  TJSONValue valor =
      TJSONValue::parse(R"({"texto": "abc", "quase": "12a", "lista": [1], "obj": {}, "grande": 1e300})");
  TOrvJSONObject obj(&valor);
  EXPECT_THROW(obj.IntegerByName("texto"), EConvertError);
  EXPECT_THROW(obj.IntegerByName("quase"), EConvertError);
  EXPECT_THROW(obj.IntegerByName("lista"), EConvertError);
  EXPECT_THROW(obj.GetAsString("obj"), EConvertError);
  // 1e300 is outside the integer range, so it raises like the non-numeric texts.
  EXPECT_THROW(obj.IntegerByName("grande"), EConvertError);
}

// At every depth the first of repeated keys wins, and the later ones vanish from the written text.
TEST(TOrvJSONObject, PrimeiroMembroRepetidoVale) {
  auto lista = TOrvJSONArray::FromJSONText(
      R"([{"a": 1, "b": {"a": 10, "a": 20}, "a": 2, "c": [{"a": 5, "a": 6}]}])");
  TOrvJSONObject& obj = lista->ObjectAtIndex(0);
  EXPECT_EQ(obj.IntegerByName("a"), 1);
  EXPECT_EQ(obj.ChildObjectByName("b")->IntegerByName("a"), 10);
  EXPECT_EQ(lista->ToJSON(), R"([{"a":1,"b":{"a":10},"c":[{"a":5}]}])");
}

// Each call gives a separate wrapper, at a different address, with the same content.
TEST(TOrvJSONArray, CadaPedidoDaUmaCopiaPropria) {
  auto lista = TOrvJSONArray::FromJSONText(R"([{"n": 1}])");
  TOrvJSONObject& a = lista->ObjectAtIndex(0);
  TOrvJSONObject& b = lista->ObjectAtIndex(0);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.ToJSON(), b.ToJSON());
}

// The top level must be an array (EInvalidCast otherwise). Syntax errors and trailing text raise
// EJSONParserError, and an index outside the list on either side raises EListError.
TEST(TOrvJSONArray, ErrosDeTipoEIndice) {
  EXPECT_EQ(TOrvJSONArray::FromJSONText("[]")->ItemCount(), 0);
  EXPECT_EQ(TOrvJSONArray::FromJSONText(" [ ] ")->ToJSON(), "[]");
  EXPECT_THROW(TOrvJSONArray::FromJSONText(R"({"a": 1})"), EInvalidCast);
  EXPECT_THROW(TOrvJSONArray::FromJSONText("12"), EInvalidCast);
  for (const char* ruim : {"", "[", "[1,]", "{\"a\" 1}", "[\"sem fim]", "[1] lixo", "nul"}) {
    EXPECT_THROW(TOrvJSONArray::FromJSONText(ruim), EJSONParserError) << ruim;
  }
  auto lista = TOrvJSONArray::FromJSONText(R"([1, "x", {"a": 1}])");
  EXPECT_THROW(lista->ObjectAtIndex(0), EInvalidCast);
  EXPECT_THROW(lista->ObjectAtIndex(1), EInvalidCast);
  EXPECT_NO_THROW(lista->ObjectAtIndex(2));
  EXPECT_THROW(lista->ObjectAtIndex(3), EListError);
  EXPECT_THROW(lista->ObjectAtIndex(-1), EListError);
}

// 100000 levels are refused with a parse error, while 100 are accepted and written back unchanged.
TEST(TOrvJSONArray, AninhamentoProfundoEhRecusado) {
  const std::string fundo = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(TOrvJSONArray::FromJSONText(fundo), EJSONParserError);
  const std::string raso = std::string(100, '[') + std::string(100, ']');
  EXPECT_EQ(TOrvJSONArray::FromJSONText(raso)->ToJSON(), raso);
}

// A wrapper built from a pointer does not take the value, so valor still holds its item after the
// wrapper is gone.
TEST(TOrvJSONArray, EnvolveSemPossuir) {
  TJSONValue valor = TJSONValue::parse(R"([{"a": "b"}])");
  {
    TOrvJSONArray lista(&valor);
    EXPECT_EQ(lista.ItemCount(), 1);
    EXPECT_EQ(lista.ObjectAtIndex(0).GetAsString("a"), "b");
  }
  EXPECT_EQ(valor.size(), 1u);  // still ours
  TOrvJSONArray vazia(nullptr);
  EXPECT_EQ(vazia.ItemCount(), 0);
  TJSONValue objeto = TJSONValue::object();
  EXPECT_THROW(TOrvJSONArray lista(&objeto), EInvalidCast);
}

struct CasoNumero {
  double valor;
  const char* texto;
};

// Up to 15 significant digits with a point as separator, and exponents written as "E" with no plus
// sign: 1e20 gives "1E20". At 15 digits, 0.1 + 0.2 rounds to "0.3".
TEST(TJSONFloat4Number, QuinzeDigitosEPonto) {
  const CasoNumero casos[] = {
      {0.1, "0.1"}, {1.0, "1"}, {-2.5, "-2.5"}, {1200.27, "1200.27"},
      {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"}, {123456789012345678.0, "1.23456789012346E17"},
      {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {0.0001, "0.0001"}, {0.0, "0"},
  };
  for (const auto& c : casos) EXPECT_EQ(TJSONFloat4Number(c.valor).GetAsString(), c.texto) << c.valor;
}

TEST(TOrvJSONArray, IdaEVolta) {
  const std::string texto =
      R"([{"s":"a\"b\\c\n\u00e9","i":-42,"u":18446744073709551615,"f":-0.5,"t":true,"n":null,"o":{"x":[1,2.5,"três"]}}])";
  auto lista = TOrvJSONArray::FromJSONText(texto);
  const std::string escrito = lista->ToJSON();
  EXPECT_EQ(escrito,
            "[{\"s\":\"a\\\"b\\\\c\\né\",\"i\":-42,\"u\":18446744073709551615,\"f\":-0.5,"
            "\"t\":true,\"n\":null,\"o\":{\"x\":[1,2.5,\"três\"]}}]");
  EXPECT_EQ(TOrvJSONArray::FromJSONText(escrito)->ToJSON(), escrito);
  TOrvJSONObject& obj = lista->ObjectAtIndex(0);
  EXPECT_EQ(obj.GetAsString("s"), "a\"b\\c\né");
  EXPECT_EQ(obj.IntegerByName("i"), -42);
  EXPECT_EQ(obj.GetAsString("f"), "-0.5");
  EXPECT_EQ(obj.ChildObjectByName("o")->ToJSON(), R"({"x":[1,2.5,"três"]})");
}

// Cut and bit-flipped texts either parse or raise one of the layer's
// errors; run under AddressSanitizer this also shows no invalid access.
TEST(TOrvJSONArray, TextosCortadosEAlteradosNuncaQuebram) {
  const std::string original = kMunicipios;
  // A fixed seed makes every run flip the same bits.
  std::mt19937 aleatorio(2024);
  auto tentar = [](const std::string& texto) {
    try {
      auto lista = TOrvJSONArray::FromJSONText(texto);
      for (int32_t i = 0; i < lista->ItemCount(); ++i) {
        TOrvJSONObject& obj = lista->ObjectAtIndex(i);
        obj.GetAsString("nome");
        obj.IntegerByName("id");
        obj.ChildObjectByName("microrregiao");
      }
      lista->ToJSON();
    } catch (const Exception&) {
    }
  };
  // Every prefix, from empty to whole.
  for (size_t n = 0; n <= original.size(); ++n) tentar(original.substr(0, n));
  for (int i = 0; i < 2000; ++i) {
    std::string alterado = original;
    // Flips one random bit at one random position.
    alterado[aleatorio() % alterado.size()] ^= static_cast<char>(1 << (aleatorio() % 8));
    tentar(alterado);
  }
}

}  // namespace
