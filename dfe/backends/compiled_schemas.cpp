// dfe/backends/compiled_schemas.cpp
#include "dfe/backends/compiled_schemas.h"

#include <map>
#include <mutex>

#include "dfe/backends/libxml2_sign_tree.h"

namespace orv::libxml2sign {
namespace {

// The parser context is freed on every return path of SchemaCompilado, including when parsing
// fails.
struct TLiberarContexto {
  void operator()(xmlSchemaParserCtxt* c) const { orv::xmlSchemaFreeParserCtxt(c); }
};

// Compiled schemas are keyed by schema path under one mutex. A shared_ptr lets a caller keep a
// schema alive after its entry is erased or cleared.
struct TSchemasGuardados {
  std::mutex Trava;
  std::map<std::string, std::shared_ptr<const TSchemaCompilado>> PorArquivo;
};

void EsquecerSchemas();

// Never destroyed: the library's release, at the program's end too, frees
// what it holds while the library is still there.
TSchemasGuardados& Guardados() {
  // The hook is registered once, on the first call, along with the map's creation.
  static TSchemasGuardados* guardados = [] {
    AoLiberarLibXml2(EsquecerSchemas);
    return new TSchemasGuardados;
  }();
  return *guardados;
}

void EsquecerSchemas() {
  TSchemasGuardados& g = Guardados();
  std::lock_guard<std::mutex> trava(g.Trava);
  // Schemas already handed to callers stay alive until the callers let them go.
  g.PorArquivo.clear();
}

}  // namespace

TSchemaCompilado::TSchemaCompilado(xmlSchemaPtr Schema, std::vector<TArquivoLido> Lidos)
    : FSchema(Schema), FLidos(std::move(Lidos)) {}

TSchemaCompilado::~TSchemaCompilado() { orv::xmlSchemaFree(FSchema); }

// Every file read while compiling keeps the stamp it had then. Any file whose stamp differs now
// makes the whole schema stale.
bool TSchemaCompilado::Atual() const {
  for (const TArquivoLido& lido : FLidos)
    if (SeloDoArquivo(lido.Caminho) != lido.Selo) return false;
  return true;
}

std::shared_ptr<const TSchemaCompilado> SchemaCompilado(const std::string& ArquivoSchema,
                                                        std::string& Mensagem) {
  TSchemasGuardados& g = Guardados();
  std::lock_guard<std::mutex> trava(g.Trava);
  auto guardado = g.PorArquivo.find(ArquivoSchema);
  // The lock is held through compilation, so concurrent callers wait, even for other files. No
  // other thread can insert the same key before the emplace below.
  if (guardado != g.PorArquivo.end()) {
    if (guardado->second->Atual()) return guardado->second;
    g.PorArquivo.erase(guardado);
  }

  std::unique_ptr<xmlSchemaParserCtxt, TLiberarContexto> contexto(
      orv::xmlSchemaNewParserCtxt(ArquivoSchema.c_str()));
  if (contexto == nullptr) {
    Mensagem =
        DetalheErroLibXml2("Error: não foi possivel criar um contexto de validação para o Schema");
    return nullptr;
  }
  std::vector<TArquivoLido> lidos;
  // Parsing fills lidos with the files it read, which Atual checks later.
  xmlSchemaPtr schema = orv::xmlSchemaParse(contexto.get(), lidos);
  if (schema == nullptr) {
    Mensagem = DetalheErroLibXml2("Erro: Schema inválido");
    return nullptr;
  }
  auto compilado = std::make_shared<const TSchemaCompilado>(schema, std::move(lidos));
  g.PorArquivo.emplace(ArquivoSchema, compilado);
  return compilado;
}

}  // namespace orv::libxml2sign
