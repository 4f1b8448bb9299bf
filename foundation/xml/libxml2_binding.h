// foundation/xml/libxml2_binding.h - libxml2 loaded at run time.
//
// The program never links libxml2: the library is opened with dlopen on the
// first call that needs it, so everything else works without it. Each
// forwarding function below bears the name of the libxml2 function it calls
// and takes its C parameters; when the library or that entry point is missing
// it calls nothing and returns the failure value given beside it.
//
// libxml2's own declarations come along with these headers, and their names
// clash with ours: always call the forwarders qualified (orv::xmlFreeDoc).
// Calling the library's own functions would link it, which the build refuses.
//
// On loading, an external-entity loader that refuses every URL and file is
// installed: no document can make the program read a local file or the
// network through an external DTD or entity, whatever parser defaults are set.
// Only the schema files handed to xmlSchemaParse are read (no network).
#pragma once
#include <string>
#include <vector>

#include "foundation/util/file_stamp.h"

#include <libxml/c14n.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

namespace orv {

// The file asked for when nothing else is set.
inline constexpr const char* kNomeBibliotecaLibXml2 = "libxml2.so.2";

// Where the library is looked for: `pasta` empty uses the system's search
// order. Takes effect on the next load (after LiberarLibXml2 when loaded).
void DefinirBibliotecaLibXml2(const std::string& pasta,
                              const std::string& nome = kNomeBibliotecaLibXml2);

// Loads, binds and initialises once (under a lock); true when usable. A
// failed load leaves nothing loaded and is tried again on the next call.
bool InicializarLibXml2();
// True once loaded and initialised; never tries to load.
bool LibXml2Carregada();
// Cleans the library up and unloads it; nothing when not loaded. Runs by
// itself when the program ends.
void LiberarLibXml2();
// Runs `antes` (once for each registration of that function) while the
// library is still loaded, just before LiberarLibXml2 or the program's end
// unloads it: what a caller keeps from the library is freed there.
void AoLiberarLibXml2(void (*antes)());
// Full path of the loaded file; empty when not loaded.
std::string CaminhoLibXml2();
// Entry points the loaded file does not export (they stay unbound).
std::vector<std::string> EntradasAusentesLibXml2();

// Documents. Failure value: nullptr, or -1 for xmlSaveDoc / xmlSaveClose.
xmlDocPtr xmlParseDoc(const xmlChar* cur);
xmlDocPtr xmlNewDoc(const xmlChar* version);
long xmlSaveDoc(xmlSaveCtxtPtr ctxt, xmlDocPtr doc);
int xmlSaveClose(xmlSaveCtxtPtr ctxt);
xmlNodePtr xmlDocGetRootElement(const xmlDoc* doc);
xmlNodePtr xmlDocSetRootElement(xmlDocPtr doc, xmlNodePtr root);
xmlNodePtr xmlDocCopyNode(xmlNodePtr node, xmlDocPtr doc, int recursive);
xmlNodePtr xmlNewDocNode(xmlDocPtr doc, xmlNsPtr ns, const xmlChar* name, const xmlChar* content);
xmlNodePtr xmlNewCDataBlock(xmlDocPtr doc, const xmlChar* content, int len);
void xmlDocDumpMemory(xmlDocPtr cur, xmlChar** mem, int* size);
xmlDocPtr xmlReadMemory(const char* buffer, int size, const char* URL, const char* encoding,
                        int options);
void xmlFreeDoc(xmlDocPtr cur);
// Parses the text with the handler's events and no tree: 0 when it is well
// formed.
int xmlSAXUserParseMemory(xmlSAXHandlerPtr sax, void* user_data, const char* buffer, int size);

// Nodes. Failure value: nullptr, or -1 for the int results.
xmlNodePtr xmlAddChild(xmlNodePtr parent, xmlNodePtr cur);
xmlNodePtr xmlAddChildList(xmlNodePtr parent, xmlNodePtr cur);
xmlNodePtr xmlAddPrevSibling(xmlNodePtr cur, xmlNodePtr elem);
int xmlC14NDocDumpMemory(xmlDocPtr doc, xmlNodeSetPtr nodes, int mode,
                         xmlChar** inclusive_ns_prefixes, int with_comments,
                         xmlChar** doc_txt_ptr);
// The canonical form of the nodes that the callback shows (every node when
// it is null), written to `buf`: the way to canonicalise part of a document
// with the namespaces and xml: attributes it inherits.
int xmlC14NExecute(xmlDocPtr doc, xmlC14NIsVisibleCallback is_visible_callback, void* user_data,
                   int mode, xmlChar** inclusive_ns_prefixes, int with_comments,
                   xmlOutputBufferPtr buf);
xmlNodePtr xmlCopyNode(xmlNodePtr node, int recursive);
xmlChar* xmlNodeGetContent(const xmlNode* cur);
void xmlNodeSetContent(xmlNodePtr cur, const xmlChar* content);
void xmlNodeAddContent(xmlNodePtr cur, const xmlChar* content);
xmlNsPtr xmlNewNs(xmlNodePtr node, const xmlChar* href, const xmlChar* prefix);
xmlChar* xmlGetNoNsProp(const xmlNode* node, const xmlChar* name);
void xmlFreeNs(xmlNsPtr cur);
xmlAttrPtr xmlSetProp(xmlNodePtr node, const xmlChar* name, const xmlChar* value);
int xmlRemoveProp(xmlAttrPtr cur);
void xmlUnlinkNode(xmlNodePtr cur);
void xmlFreeNode(xmlNodePtr cur);

// Schemas. Failure value: nullptr, or -1 for xmlSchemaValidateDoc.
xmlSchemaParserCtxtPtr xmlSchemaNewParserCtxt(const char* URL);
// The schema file and those it includes or imports are read from disk or
// through a catalog, never from the network.
xmlSchemaPtr xmlSchemaParse(xmlSchemaParserCtxtPtr ctxt);
// A file the parse of a schema read, stamped just before it was read.
struct TArquivoLido {
  std::string Caminho;
  TSeloArquivo Selo;
};
// xmlSchemaParse that also lists in `lidos` every file it read (the schema
// and those it includes or imports), so that a caller keeping the schema
// can tell when one of them changes.
xmlSchemaPtr xmlSchemaParse(xmlSchemaParserCtxtPtr ctxt, std::vector<TArquivoLido>& lidos);
xmlSchemaValidCtxtPtr xmlSchemaNewValidCtxt(xmlSchemaPtr schema);
int xmlSchemaValidateDoc(xmlSchemaValidCtxtPtr ctxt, xmlDocPtr instance);
void xmlSchemaFreeParserCtxt(xmlSchemaParserCtxtPtr ctxt);
void xmlSchemaFreeValidCtxt(xmlSchemaValidCtxtPtr ctxt);
void xmlSchemaFree(xmlSchemaPtr schema);

// Buffers and errors. Failure value: nullptr, or -1 for the int results.
xmlBufferPtr xmlBufferCreate();
xmlSaveCtxtPtr xmlSaveToBuffer(xmlBufferPtr buffer, const char* encoding, int options);
int xmlNodeDump(xmlBufferPtr buf, xmlDocPtr doc, xmlNodePtr cur, int level, int format);
void xmlBufferFree(xmlBufferPtr buf);
// An output buffer that hands every write to `iowrite`; closing it flushes
// and frees it (-1 when the flush failed).
xmlOutputBufferPtr xmlOutputBufferCreateIO(xmlOutputWriteCallback iowrite,
                                           xmlOutputCloseCallback ioclose, void* ioctx,
                                           xmlCharEncodingHandlerPtr encoder);
int xmlOutputBufferClose(xmlOutputBufferPtr out);
const xmlError* xmlGetLastError();
// Forgets the last error, so that a later failure without one is not
// reported with an old message.
void xmlResetLastError();
int xmlSubstituteEntitiesDefault(int val);

// Releases memory that libxml2 handed out (xmlC14NDocDumpMemory,
// xmlDocDumpMemory, xmlNodeGetContent, ...) through the library's xmlFree.
void xmlFree(void* p);

// Setters of the calling thread's library defaults of these names: whether
// external DTDs are loaded (and IDs and default attributes taken from them),
// whether saved trees are indented, whether empty elements are saved as a
// start and an end tag.
void __xmlLoadExtDtdDefaultValue(int v);
void __xmlIndentTreeOutput(int v);
void __xmlSaveNoEmptyTags(int v);

// The external-entity loader in force; nullptr without the library. Setting
// one replaces the refusing loader until it is set back.
xmlExternalEntityLoader xmlGetExternalEntityLoader();
void xmlSetExternalEntityLoader(xmlExternalEntityLoader f);

}  // namespace orv
