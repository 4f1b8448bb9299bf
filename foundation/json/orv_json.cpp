/*
 * Parses text, via Analisar, into an ordered nlohmann value, keeping only the first of repeated
 * member names and refusing nesting deeper than kProfundidadeMaxima. TOrvJSONArray owns or borrows
 * such a value, and TOrvJSONObject reads its members by name through the TOrvJSONValueAs
 * conversions. Wrappers handed out by ChildObjectByName or ObjectAtIndex are stored in the giver's
 * FEntregues and freed in its destructor. A returned pointer or reference therefore lives only as
 * long as the wrapper it came from. Serialisation walks the tree in Escrever so that floats take
 * the TJSONFloat4Number form.
 */
#include "foundation/json/orv_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/util/integer_text.h"

namespace orv {
namespace {

// Deeper nesting is refused, so that no recursive walk can exhaust the stack.
constexpr int kProfundidadeMaxima = 512;

[[noreturn]] void ErroDeConversao(const std::string& tipo) {
  throw EConvertError("Não é possível converter um valor JSON do tipo " + tipo);
}

// The tree is walked here instead of dumped whole so that each float goes through
// TJSONFloat4Number: 1e20 is written as 1E20 and a non-finite value as null. Keys and other
// scalars are dumped compactly, without ASCII escaping, and invalid UTF-8 is replaced rather than
// raising.
void Escrever(const TJSONValue& v, std::string& out) {
  switch (v.type()) {
    case TJSONValue::value_t::object: {
      out += '{';
      bool primeiro = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!primeiro) out += ',';
        primeiro = false;
        out += TJSONValue(it.key()).dump(-1, ' ', false, TJSONValue::error_handler_t::replace);
        out += ':';
        Escrever(it.value(), out);
      }
      out += '}';
      break;
    }
    case TJSONValue::value_t::array: {
      out += '[';
      for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out += ',';
        Escrever(v[i], out);
      }
      out += ']';
      break;
    }
    case TJSONValue::value_t::number_float:
      out += TJSONFloat4Number(v.get<double>()).GetAsString();
      break;
    default:
      out += v.dump(-1, ' ', false, TJSONValue::error_handler_t::replace);
      break;
  }
}

// Parses with the first of repeated member names kept, as the original
// library's look-up finds the first one.
TJSONValue Analisar(const std::string& texto) {
  // Holds, for each depth, the names already seen in the object being read at that depth.
  std::vector<std::vector<std::string>> chavesPorNivel;
  auto filtro = [&chavesPorNivel](int nivel, TJSONValue::parse_event_t evento,
                                  TJSONValue& valor) -> bool {
    using E = TJSONValue::parse_event_t;
    if (evento == E::object_start || evento == E::array_start) {
      if (nivel >= kProfundidadeMaxima)
        throw EJSONParserError("JSON inválido: aninhamento maior que " +
                               std::to_string(kProfundidadeMaxima) + " níveis");
      // The keys of an object that starts at `nivel` arrive at nivel + 1.
      if (chavesPorNivel.size() < static_cast<size_t>(nivel) + 2) chavesPorNivel.resize(nivel + 2);
      // Each new container clears the slot of its own members, so that sibling objects don't share
      // names. In [{"a":1},{"a":2}] the second object_start empties the slot, and its "a" is kept.
      chavesPorNivel[nivel + 1].clear();
    } else if (evento == E::key) {
      std::vector<std::string>& chaves = chavesPorNivel[nivel];
      const std::string& nome = valor.get_ref<const std::string&>();
      for (const std::string& c : chaves)
        if (c == nome) return false;
      chaves.push_back(nome);
    }
    return true;
  };
  try {
    // The depth error is not a TJSONValue::exception, so it passes the catch below unchanged.
    return TJSONValue::parse(texto, filtro);
  } catch (const TJSONValue::exception& e) {
    throw EJSONParserError(std::string("JSON inválido: ") + e.what());
  }
}

}  // namespace

std::string TJSONFloat4Number::GetAsString() const {
  if (!std::isfinite(Value)) return "null";
  char buf[64];
  // The precision of 15 significant digits prints 0.1 as "0.1" rather than with the full binary
  // expansion. to_chars ignores the locale.
  const auto fim = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15).ptr;
  std::string s(buf, fim);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  // "1.5e-07" -> "1.5E-7", "1e+20" -> "1E20"
  std::string expoente = s.substr(e + 1);
  const bool negativo = expoente[0] == '-';
  expoente.erase(0, expoente.find_first_not_of("+-"));
  // Leading zeros are stripped but at least one digit is kept. Example: "1.5e-07" gives exponent
  // "-07", then negativo is set, "07" is left after the signs go, and "7" after the zeros, giving
  // "1.5E-7".
  expoente.erase(0, std::min(expoente.find_first_not_of('0'), expoente.size() - 1));
  return s.substr(0, e) + "E" + (negativo ? "-" : "") + expoente;
}

void TOrvJSON::LiberarEntregues() {
  while (!FEntregues.empty()) FEntregues.pop_back();
}

TOrvJSONObject::TOrvJSONObject(TJSONValue* AJSONObject) : FJSON(AJSONObject) {}

TOrvJSONObject::TOrvJSONObject(std::unique_ptr<TJSONValue> APropria)
    : FJSON(APropria.get()), FPropria(std::move(APropria)) {}

TOrvJSONObject::~TOrvJSONObject() { LiberarEntregues(); }

const TJSONValue* TOrvJSONObject::Membro(const std::string& AName) const {
  if (FJSON == nullptr || !FJSON->is_object()) return nullptr;
  const auto it = FJSON->find(AName);
  return it == FJSON->end() ? nullptr : &*it;
}

std::string TOrvJSONObject::GetAsString(const std::string& AName) const {
  return TOrvJSONValueAs::AsString(Membro(AName));
}

int32_t TOrvJSONObject::IntegerByName(const std::string& AName) const {
  return TOrvJSONValueAs::AsInteger(Membro(AName));
}

TOrvJSONObject* TOrvJSONObject::ChildObjectByName(const std::string& AName) {
  const TJSONValue* membro = Membro(AName);
  if (membro == nullptr || !membro->is_object()) return nullptr;
  // The wrapper borrows a member inside this wrapper's value, so it is valid only while this
  // object lives. Each call appends a new wrapper, even for the same name.
  FEntregues.push_back(std::make_unique<TOrvJSONObject>(const_cast<TJSONValue*>(membro)));
  return static_cast<TOrvJSONObject*>(FEntregues.back().get());
}

std::string TOrvJSONObject::ToJSON() const {
  std::string out;
  if (FJSON != nullptr && FJSON->is_object())
    Escrever(*FJSON, out);
  else
    out = "{}";
  return out;
}

TOrvJSONArray::TOrvJSONArray()
    : FPropria(std::make_unique<TJSONValue>(TJSONValue::array())) {
  FJSON = FPropria.get();
}

TOrvJSONArray::TOrvJSONArray(TJSONValue* AJSONArray) : TOrvJSONArray() {
  if (AJSONArray == nullptr) return;
  if (!AJSONArray->is_array()) throw EInvalidCast("Conversão de tipo inválida: o JSON não é uma lista");
  // A borrowed array replaces the owned empty one, which is released here.
  FPropria.reset();
  FJSON = AJSONArray;
}

TOrvJSONArray::~TOrvJSONArray() { LiberarEntregues(); }

std::unique_ptr<TOrvJSONArray> TOrvJSONArray::FromJSONText(const std::string& AJSONText) {
  auto valor = std::make_unique<TJSONValue>(Analisar(AJSONText));
  if (!valor->is_array()) throw EInvalidCast("Conversão de tipo inválida: o JSON não é uma lista");
  auto lista = std::make_unique<TOrvJSONArray>();
  lista->FPropria = std::move(valor);
  lista->FJSON = lista->FPropria.get();
  return lista;
}

int32_t TOrvJSONArray::ItemCount() const { return static_cast<int32_t>(FJSON->size()); }

TOrvJSONObject& TOrvJSONArray::ObjectAtIndex(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ItemCount())
    throw EListError("Índice de lista fora dos limites (" + std::to_string(AIndex) + ")");
  const TJSONValue& item = (*FJSON)[static_cast<size_t>(AIndex)];
  if (!item.is_object()) throw EInvalidCast("Conversão de tipo inválida: o item não é um objeto");
  // The constructor taking ownership is private, so make_unique cannot reach it and new is used
  // here. The wrapper holds its own copy of the item, so later changes to the array don't reach
  // it.
  FEntregues.push_back(
      std::unique_ptr<TOrvJSON>(new TOrvJSONObject(std::make_unique<TJSONValue>(item))));
  return static_cast<TOrvJSONObject&>(*FEntregues.back());
}

std::string TOrvJSONArray::ToJSON() const {
  std::string out;
  Escrever(*FJSON, out);
  return out;
}

std::string TOrvJSONValueAs::AsString(const TJSONValue* AValue) {
  if (AValue == nullptr || AValue->is_null()) return "";
  switch (AValue->type()) {
    case TJSONValue::value_t::string: return AValue->get<std::string>();
    case TJSONValue::value_t::boolean: return AValue->get<bool>() ? "True" : "False";
    case TJSONValue::value_t::number_float:
      return TJSONFloat4Number(AValue->get<double>()).GetAsString();
    case TJSONValue::value_t::number_integer:
    case TJSONValue::value_t::number_unsigned: return AValue->dump();
    default: ErroDeConversao(AValue->type_name());
  }
}

int32_t TOrvJSONValueAs::AsInteger(const TJSONValue* AValue) {
  if (AValue == nullptr || AValue->is_null()) return 0;
  switch (AValue->type()) {
    case TJSONValue::value_t::number_integer:
      // Casts to int32 with no range check.
      return static_cast<int32_t>(AValue->get<int64_t>());
    case TJSONValue::value_t::number_unsigned:
      return static_cast<int32_t>(AValue->get<uint64_t>());
    case TJSONValue::value_t::boolean: return AValue->get<bool>() ? 1 : 0;
    case TJSONValue::value_t::number_float: {
      const double arredondado = std::nearbyint(AValue->get<double>());
      // Written as a negation so that NaN, for which every comparison is false, is also refused.
      // The accepted range is ±2147483647. Example: 2.5 rounds to 2 and 3e9 raises.
      if (!(std::fabs(arredondado) <= std::numeric_limits<int32_t>::max()))
        throw EConvertError("Número fora da faixa de um inteiro: " + AsString(AValue));
      return static_cast<int32_t>(arredondado);
    }
    case TJSONValue::value_t::string: return StrToInt(AValue->get_ref<const std::string&>());
    default: ErroDeConversao(AValue->type_name());
  }
}

}  // namespace orv
