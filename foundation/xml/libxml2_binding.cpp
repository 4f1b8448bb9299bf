// foundation/xml/libxml2_binding.cpp
#include "foundation/xml/libxml2_binding.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include <libxml/xmlIO.h>

namespace orv {
namespace {

// Every name resolved, in order. The types come from libxml2's headers
// through decltype, which does not link the library.
#define ORV_LIBXML2_ENTRADAS(X)                                                         \
  X(xmlInitCharEncodingHandlers) X(xmlInitGlobals) X(xmlInitThreads) X(xmlInitParser)   \
  X(xmlCleanupParser) X(xmlCleanupThreads)                                              \
  X(xmlParseDoc) X(xmlParseFile) X(xmlNewDoc) X(xmlSaveDoc) X(xmlSaveClose)             \
  X(xmlSaveToFilename) X(xmlDocGetRootElement) X(xmlDocSetRootElement)                  \
  X(xmlDocCopyNode) X(xmlNewDocNode) X(xmlNewCDataBlock) X(xmlDocDumpMemory)            \
  X(xmlAddChild) X(xmlAddChildList) X(xmlC14NDocDumpMemory) X(xmlCopyNode)              \
  X(xmlNodeGetContent) X(xmlNodeSetContent) X(xmlNodeAddContent) X(xmlNodeSetName)      \
  X(xmlNewNs) X(xmlSetNs) X(xmlGetNoNsProp) X(xmlFreeNs) X(xmlSetProp) X(xmlRemoveProp) \
  X(xmlUnsetNsProp) X(xmlUnlinkNode) X(xmlReadMemory) X(xmlFreeNode) X(xmlFreeDoc)      \
  X(xmlSAXUserParseMemory)                                                              \
  X(xmlSchemaNewParserCtxt) X(xmlSchemaParse) X(xmlSchemaNewValidCtxt)                  \
  X(xmlSchemaValidateDoc) X(xmlSchemaFreeParserCtxt) X(xmlSchemaFreeValidCtxt)          \
  X(xmlSchemaFree)                                                                      \
  X(xmlBufferCreate) X(xmlSaveToBuffer) X(xmlNodeDump) X(xmlBufferFree)                 \
  X(xmlGetLastError) X(xmlResetLastError) X(xmlSubstituteEntitiesDefault)              \
  X(xmlFree) X(__xmlLoadExtDtdDefaultValue) X(__xmlIndentTreeOutput)                    \
  X(__xmlSaveNoEmptyTags)                                                               \
  X(xmlSetExternalEntityLoader) X(xmlGetExternalEntityLoader)                           \
  X(xmlNoNetExternalEntityLoader)                                                       \
  X(xmlC14NExecute) X(xmlOutputBufferCreateIO) X(xmlOutputBufferClose) X(xmlAddPrevSibling)

// xmlFree is an exported variable: its entry holds the variable's address.
struct TEntradasLibXml2 {
// `::nome` names libxml2's global declaration rather than the orv forwarder of the same name, so
// each field gets the library's exact pointer type; nullptr means the entry is unbound.
#define ORV_CAMPO(nome) decltype(&::nome) nome = nullptr;
  ORV_LIBXML2_ENTRADAS(ORV_CAMPO)
#undef ORV_CAMPO
};

// The process-wide loader state. Every member except Carregada is read and written under Trava;
// Carregada is also read without the lock, on the forwarders' fast path.
struct TEstadoLibXml2 {
  std::mutex Trava;
  // Set only after every entry is bound and the library is initialised, and cleared only after the
  // table is emptied. A true read therefore guarantees a complete table.
  std::atomic<bool> Carregada{false};
  // The dlopen handle; nullptr whenever the library is not loaded.
  void* Handle = nullptr;
  TEntradasLibXml2 Entradas;
  // Names that dlsym could not find on the last load.
  std::vector<std::string> Ausentes;
  // Read only at the next load, so changing them has no effect on a library already loaded.
  std::string Pasta;
  std::string Nome = kNomeBibliotecaLibXml2;
  // The path the dynamic linker actually used, which can differ from the name asked for.
  std::string Caminho;
  // The library's own loader, put back when the library is released.
  xmlExternalEntityLoader CarregadorOriginal = nullptr;
  // Run before the library goes (AoLiberarLibXml2).
  std::vector<void (*)()> AntesDeLiberar;

  // Runs the AntesDeLiberar callbacks, restores the original entity loader, cleans the library up
  // and unmaps it. Does nothing when the library is not loaded.
  void Liberar();
  // The program's end frees the library.
  ~TEstadoLibXml2() { Liberar(); }
};

// A function-local static is built on first use with thread-safe initialisation, and its
// destructor runs at program exit.
TEstadoLibXml2& Estado() {
  static TEstadoLibXml2 estado;
  return estado;
}

// True while xmlSchemaParse of this thread runs: only then may files be read.
thread_local bool tLendoSchema = false;
// Where that parse lists the files it reads; nullptr when nobody asked.
thread_local std::vector<TArquivoLido>* tArquivosLidos = nullptr;

// Refuses every external DTD and entity. A schema being parsed may read its
// files (not the network).
xmlParserInputPtr CarregadorDeEntidades(const char* URL, const char* ID,
                                        xmlParserCtxtPtr ctxt) {
  // Reads the table without the lock. libxml2 calls this loader only while it is loaded, and the
  // table is complete then.
  const auto& e = Estado().Entradas;
  // Only inside orv::xmlSchemaParse on this thread does loading go through libxml2's loader that
  // refuses network URLs.
  if (tLendoSchema && e.xmlNoNetExternalEntityLoader != nullptr) {
    // Each file is recorded with its stamp before the loader opens it, so a later change to the
    // file shows as a different stamp.
    if (tArquivosLidos != nullptr && URL != nullptr)
      tArquivosLidos->push_back({URL, SeloDoArquivo(URL)});
    return e.xmlNoNetExternalEntityLoader(URL, ID, ctxt);
  }
  // With no input returned, the parser fails that DTD or entity load instead of reading anything.
  return nullptr;
}

std::string CaminhoDoHandle(void* handle) {
  // The link map's l_name holds the path the object was mapped from. Any failure gives an empty
  // string instead.
  link_map* mapa = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &mapa) != 0 || mapa == nullptr || mapa->l_name == nullptr)
    return "";
  return mapa->l_name;
}

// The table entry, after making sure the library is loaded; nullptr when the
// library or the entry point is missing.
template <typename T>
T Entrada(T TEntradasLibXml2::*campo) {
  // Every forwarder passes through here, so the first call to any of them loads the library.
  if (!InicializarLibXml2()) return nullptr;
  return Estado().Entradas.*campo;
}

// Scope guard for the two thread-local flags. The destructor clears them even when the parse ends
// by an exception.
struct TLendoSchema {
  explicit TLendoSchema(std::vector<TArquivoLido>* lidos = nullptr) {
    tLendoSchema = true;
    tArquivosLidos = lidos;
  }
  ~TLendoSchema() {
    tLendoSchema = false;
    tArquivosLidos = nullptr;
  }
};

}  // namespace

// Does not touch a library already loaded.
void DefinirBibliotecaLibXml2(const std::string& pasta, const std::string& nome) {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  e.Pasta = pasta;
  e.Nome = nome;
}

bool InicializarLibXml2() {
  auto& e = Estado();
  // Lock-free fast path. The acquire load pairs with the release store at the end of loading, so
  // the table written before that store is visible here.
  if (e.Carregada.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> trava(e.Trava);
  // Checked again under the lock, because another thread may have finished loading while this one
  // waited. The lock makes relaxed ordering enough.
  if (e.Carregada.load(std::memory_order_relaxed)) return true;

  std::string arquivo = e.Nome;
  // For example, Pasta "/opt/lib" or "/opt/lib/" with Nome "libxml2.so.2" both give
  // "/opt/lib/libxml2.so.2". An empty Pasta leaves the bare name, so dlopen uses the system search
  // order.
  if (!e.Pasta.empty()) arquivo = e.Pasta + (e.Pasta.back() == '/' ? "" : "/") + e.Nome;
  // RTLD_NOW binds every symbol of the library at once. RTLD_LOCAL keeps its symbols from
  // resolving references in libraries loaded later.
  e.Handle = dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Carregada stays false, so the next call tries the load again.
  if (e.Handle == nullptr) return false;
  e.Caminho = CaminhoDoHandle(e.Handle);

  auto& t = e.Entradas;
  // Cleared so that a reload lists only what the newly opened file lacks.
  e.Ausentes.clear();
#define ORV_RESOLVER(nome)                                                  \
  t.nome = reinterpret_cast<decltype(t.nome)>(dlsym(e.Handle, #nome));    \
  if (t.nome == nullptr) e.Ausentes.push_back(#nome);
  // Every name in the list is looked up. A missing one stays nullptr and its forwarder returns its
  // failure value.
  ORV_LIBXML2_ENTRADAS(ORV_RESOLVER)
#undef ORV_RESOLVER

  // Without a way to refuse external entities, documents are not parsed.
  if (t.xmlSetExternalEntityLoader == nullptr) {
    // These four are the entry points that read document text. Left null, they make their
    // forwarders fail with nullptr or -1.
    t.xmlParseDoc = nullptr;
    t.xmlParseFile = nullptr;
    t.xmlReadMemory = nullptr;
    t.xmlSAXUserParseMemory = nullptr;
  }

  // Each initialiser runs only when the file exports it.
  if (t.xmlInitCharEncodingHandlers) t.xmlInitCharEncodingHandlers();
  if (t.xmlInitGlobals) t.xmlInitGlobals();
  if (t.xmlInitThreads) t.xmlInitThreads();
  if (t.xmlInitParser) t.xmlInitParser();
  // Saved before the refusing loader replaces it, so that Liberar can put it back.
  if (t.xmlGetExternalEntityLoader) e.CarregadorOriginal = t.xmlGetExternalEntityLoader();
  if (t.xmlSetExternalEntityLoader) t.xmlSetExternalEntityLoader(CarregadorDeEntidades);

  // Stored last, so that no thread sees the library as loaded before its table is filled and its
  // loader installed.
  e.Carregada.store(true, std::memory_order_release);
  return true;
}

bool LibXml2Carregada() { return Estado().Carregada.load(std::memory_order_acquire); }

void LiberarLibXml2() { Estado().Liberar(); }

// A function already registered is not added again, so it runs once per release no matter how
// often it was registered.
void AoLiberarLibXml2(void (*antes)()) {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  if (std::find(e.AntesDeLiberar.begin(), e.AntesDeLiberar.end(), antes) == e.AntesDeLiberar.end())
    e.AntesDeLiberar.push_back(antes);
}

void TEstadoLibXml2::Liberar() {
  // Same double check as the load path. When the library is not loaded there is nothing to
  // release, and the lock is not taken.
  if (!Carregada.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> trava(Trava);
  if (!Carregada.load(std::memory_order_relaxed)) return;
  // They free through the forwarders, which need no lock once loaded.
  for (auto antes : AntesDeLiberar) antes();
  auto& t = Entradas;
  // The library may stay mapped when something else holds it: leave its
  // loader as the library had it.
  if (t.xmlSetExternalEntityLoader && CarregadorOriginal)
    t.xmlSetExternalEntityLoader(CarregadorOriginal);
  CarregadorOriginal = nullptr;
  // Cleanup runs while the code is still mapped and before the entries are dropped.
  if (t.xmlCleanupParser) t.xmlCleanupParser();
  if (t.xmlCleanupThreads) t.xmlCleanupThreads();
  // All entries become nullptr, so no forwarder can call into code that is about to be unmapped.
  t = TEntradasLibXml2{};
  dlclose(Handle);
  Handle = nullptr;
  Caminho.clear();
  Ausentes.clear();
  // Cleared last. The next forwarder call loads the library again, using the current Pasta and
  // Nome.
  Carregada.store(false, std::memory_order_release);
}

// Returns a copy taken under the lock, so it cannot change as a load or release runs in another
// thread.
std::string CaminhoLibXml2() {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  return e.Caminho;
}

std::vector<std::string> EntradasAusentesLibXml2() {
  auto& e = Estado();
  std::lock_guard<std::mutex> trava(e.Trava);
  return e.Ausentes;
}

// Forwarders: `f` is the bound entry point or nullptr.
#define ORV_ENCAMINHAR(nome, falha, ...)                \
  auto entrada = Entrada(&TEntradasLibXml2::nome);     \
  if (entrada == nullptr) return falha;                \
  return entrada(__VA_ARGS__);

// Each forwarder gets its bound pointer from Entrada, loading the library on first use. When the
// library or the entry is missing, it returns the failure value named in the macro call and calls
// nothing.
xmlDocPtr xmlParseDoc(const xmlChar* cur) { ORV_ENCAMINHAR(xmlParseDoc, nullptr, cur) }
xmlDocPtr xmlNewDoc(const xmlChar* version) { ORV_ENCAMINHAR(xmlNewDoc, nullptr, version) }
long xmlSaveDoc(xmlSaveCtxtPtr ctxt, xmlDocPtr doc) { ORV_ENCAMINHAR(xmlSaveDoc, -1, ctxt, doc) }
int xmlSaveClose(xmlSaveCtxtPtr ctxt) { ORV_ENCAMINHAR(xmlSaveClose, -1, ctxt) }
xmlNodePtr xmlDocGetRootElement(const xmlDoc* doc) {
  ORV_ENCAMINHAR(xmlDocGetRootElement, nullptr, doc)
}
xmlNodePtr xmlDocSetRootElement(xmlDocPtr doc, xmlNodePtr root) {
  ORV_ENCAMINHAR(xmlDocSetRootElement, nullptr, doc, root)
}
xmlNodePtr xmlDocCopyNode(xmlNodePtr node, xmlDocPtr doc, int recursive) {
  ORV_ENCAMINHAR(xmlDocCopyNode, nullptr, node, doc, recursive)
}
xmlNodePtr xmlNewDocNode(xmlDocPtr doc, xmlNsPtr ns, const xmlChar* name,
                         const xmlChar* content) {
  ORV_ENCAMINHAR(xmlNewDocNode, nullptr, doc, ns, name, content)
}
xmlNodePtr xmlNewCDataBlock(xmlDocPtr doc, const xmlChar* content, int len) {
  ORV_ENCAMINHAR(xmlNewCDataBlock, nullptr, doc, content, len)
}
// For void functions the failure value is void(), so a missing entry simply returns.
void xmlDocDumpMemory(xmlDocPtr cur, xmlChar** mem, int* size) {
  ORV_ENCAMINHAR(xmlDocDumpMemory, void(), cur, mem, size)
}
xmlDocPtr xmlReadMemory(const char* buffer, int size, const char* URL, const char* encoding,
                        int options) {
  ORV_ENCAMINHAR(xmlReadMemory, nullptr, buffer, size, URL, encoding, options)
}
void xmlFreeDoc(xmlDocPtr cur) { ORV_ENCAMINHAR(xmlFreeDoc, void(), cur) }
int xmlSAXUserParseMemory(xmlSAXHandlerPtr sax, void* user_data, const char* buffer, int size) {
  ORV_ENCAMINHAR(xmlSAXUserParseMemory, -1, sax, user_data, buffer, size)
}

xmlNodePtr xmlAddChild(xmlNodePtr parent, xmlNodePtr cur) {
  ORV_ENCAMINHAR(xmlAddChild, nullptr, parent, cur)
}
xmlNodePtr xmlAddChildList(xmlNodePtr parent, xmlNodePtr cur) {
  ORV_ENCAMINHAR(xmlAddChildList, nullptr, parent, cur)
}
xmlNodePtr xmlAddPrevSibling(xmlNodePtr cur, xmlNodePtr elem) {
  ORV_ENCAMINHAR(xmlAddPrevSibling, nullptr, cur, elem)
}
int xmlC14NDocDumpMemory(xmlDocPtr doc, xmlNodeSetPtr nodes, int mode,
                         xmlChar** inclusive_ns_prefixes, int with_comments,
                         xmlChar** doc_txt_ptr) {
  ORV_ENCAMINHAR(xmlC14NDocDumpMemory, -1, doc, nodes, mode, inclusive_ns_prefixes,
                 with_comments, doc_txt_ptr)
}
int xmlC14NExecute(xmlDocPtr doc, xmlC14NIsVisibleCallback is_visible_callback, void* user_data,
                   int mode, xmlChar** inclusive_ns_prefixes, int with_comments,
                   xmlOutputBufferPtr buf) {
  ORV_ENCAMINHAR(xmlC14NExecute, -1, doc, is_visible_callback, user_data, mode,
                 inclusive_ns_prefixes, with_comments, buf)
}
xmlNodePtr xmlCopyNode(xmlNodePtr node, int recursive) {
  ORV_ENCAMINHAR(xmlCopyNode, nullptr, node, recursive)
}
xmlChar* xmlNodeGetContent(const xmlNode* cur) { ORV_ENCAMINHAR(xmlNodeGetContent, nullptr, cur) }
void xmlNodeSetContent(xmlNodePtr cur, const xmlChar* content) {
  ORV_ENCAMINHAR(xmlNodeSetContent, void(), cur, content)
}
void xmlNodeAddContent(xmlNodePtr cur, const xmlChar* content) {
  ORV_ENCAMINHAR(xmlNodeAddContent, void(), cur, content)
}
xmlNsPtr xmlNewNs(xmlNodePtr node, const xmlChar* href, const xmlChar* prefix) {
  ORV_ENCAMINHAR(xmlNewNs, nullptr, node, href, prefix)
}
xmlChar* xmlGetNoNsProp(const xmlNode* node, const xmlChar* name) {
  ORV_ENCAMINHAR(xmlGetNoNsProp, nullptr, node, name)
}
void xmlFreeNs(xmlNsPtr cur) { ORV_ENCAMINHAR(xmlFreeNs, void(), cur) }
xmlAttrPtr xmlSetProp(xmlNodePtr node, const xmlChar* name, const xmlChar* value) {
  ORV_ENCAMINHAR(xmlSetProp, nullptr, node, name, value)
}
int xmlRemoveProp(xmlAttrPtr cur) { ORV_ENCAMINHAR(xmlRemoveProp, -1, cur) }
void xmlUnlinkNode(xmlNodePtr cur) { ORV_ENCAMINHAR(xmlUnlinkNode, void(), cur) }
void xmlFreeNode(xmlNodePtr cur) { ORV_ENCAMINHAR(xmlFreeNode, void(), cur) }

xmlSchemaParserCtxtPtr xmlSchemaNewParserCtxt(const char* URL) {
  ORV_ENCAMINHAR(xmlSchemaNewParserCtxt, nullptr, URL)
}
xmlSchemaPtr xmlSchemaParse(xmlSchemaParserCtxtPtr ctxt) {
  // The guard outlives the forwarded call, so the refusing loader lets schema files through only
  // for this parse.
  TLendoSchema lendo;
  ORV_ENCAMINHAR(xmlSchemaParse, nullptr, ctxt)
}
// Files read are appended to `lidos`; entries already there are kept.
xmlSchemaPtr xmlSchemaParse(xmlSchemaParserCtxtPtr ctxt, std::vector<TArquivoLido>& lidos) {
  TLendoSchema lendo(&lidos);
  ORV_ENCAMINHAR(xmlSchemaParse, nullptr, ctxt)
}
xmlSchemaValidCtxtPtr xmlSchemaNewValidCtxt(xmlSchemaPtr schema) {
  ORV_ENCAMINHAR(xmlSchemaNewValidCtxt, nullptr, schema)
}
int xmlSchemaValidateDoc(xmlSchemaValidCtxtPtr ctxt, xmlDocPtr instance) {
  ORV_ENCAMINHAR(xmlSchemaValidateDoc, -1, ctxt, instance)
}
void xmlSchemaFreeParserCtxt(xmlSchemaParserCtxtPtr ctxt) {
  ORV_ENCAMINHAR(xmlSchemaFreeParserCtxt, void(), ctxt)
}
void xmlSchemaFreeValidCtxt(xmlSchemaValidCtxtPtr ctxt) {
  ORV_ENCAMINHAR(xmlSchemaFreeValidCtxt, void(), ctxt)
}
void xmlSchemaFree(xmlSchemaPtr schema) { ORV_ENCAMINHAR(xmlSchemaFree, void(), schema) }

xmlBufferPtr xmlBufferCreate() { ORV_ENCAMINHAR(xmlBufferCreate, nullptr) }
xmlSaveCtxtPtr xmlSaveToBuffer(xmlBufferPtr buffer, const char* encoding, int options) {
  ORV_ENCAMINHAR(xmlSaveToBuffer, nullptr, buffer, encoding, options)
}
int xmlNodeDump(xmlBufferPtr buf, xmlDocPtr doc, xmlNodePtr cur, int level, int format) {
  ORV_ENCAMINHAR(xmlNodeDump, -1, buf, doc, cur, level, format)
}
void xmlBufferFree(xmlBufferPtr buf) { ORV_ENCAMINHAR(xmlBufferFree, void(), buf) }
xmlOutputBufferPtr xmlOutputBufferCreateIO(xmlOutputWriteCallback iowrite,
                                           xmlOutputCloseCallback ioclose, void* ioctx,
                                           xmlCharEncodingHandlerPtr encoder) {
  ORV_ENCAMINHAR(xmlOutputBufferCreateIO, nullptr, iowrite, ioclose, ioctx, encoder)
}
int xmlOutputBufferClose(xmlOutputBufferPtr out) { ORV_ENCAMINHAR(xmlOutputBufferClose, -1, out) }
const xmlError* xmlGetLastError() { ORV_ENCAMINHAR(xmlGetLastError, nullptr) }
void xmlResetLastError() { ORV_ENCAMINHAR(xmlResetLastError, void()) }
int xmlSubstituteEntitiesDefault(int val) { ORV_ENCAMINHAR(xmlSubstituteEntitiesDefault, -1, val) }

xmlExternalEntityLoader xmlGetExternalEntityLoader() {
  ORV_ENCAMINHAR(xmlGetExternalEntityLoader, nullptr)
}
void xmlSetExternalEntityLoader(xmlExternalEntityLoader carregador) {
  ORV_ENCAMINHAR(xmlSetExternalEntityLoader, void(), carregador)
}

#undef ORV_ENCAMINHAR

// The table entry holds the address of libxml2's xmlFree variable. Dereferencing it gives the free
// function currently installed, and nothing is freed when either one is missing.
void xmlFree(void* p) {
  auto variavel = Entrada(&TEntradasLibXml2::xmlFree);
  if (variavel != nullptr && *variavel != nullptr) (*variavel)(p);
}

namespace {
// The three accessors have the same signature, a function returning the calling thread's int
// setting by pointer, so one member-pointer type serves all three.
void DefinirPadrao(decltype(&::__xmlLoadExtDtdDefaultValue) TEntradasLibXml2::*campo, int v) {
  auto f = Entrada(campo);
  if (f == nullptr) return;
  if (int* padrao = f()) *padrao = v;
}
}  // namespace

// Where libxml2 exposes the per-thread setting as a pointer, this takes the value and writes it
// through that pointer.
void __xmlLoadExtDtdDefaultValue(int v) {
  DefinirPadrao(&TEntradasLibXml2::__xmlLoadExtDtdDefaultValue, v);
}
void __xmlIndentTreeOutput(int v) { DefinirPadrao(&TEntradasLibXml2::__xmlIndentTreeOutput, v); }
void __xmlSaveNoEmptyTags(int v) { DefinirPadrao(&TEntradasLibXml2::__xmlSaveNoEmptyTags, v); }

}  // namespace orv
