# Writes a C++ source that holds the bytes of a file as a named resource.
#   cmake -DNOME=<resource> -DFUNCAO=<function> -DENTRADA=<file> -DSAIDA=<source> -P embed_resource.cmake
# The function returns the bytes; embedded_resources.cpp finds it by name.
file(READ "${ENTRADA}" hex HEX)
string(LENGTH "${hex}" tamanho_hex)
math(EXPR tamanho "${tamanho_hex} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
file(WRITE "${SAIDA}.tmp"
"// Generated from ${ENTRADA} - do not edit.
#include <string_view>

namespace orv {

namespace {
const unsigned char kDados[] = {
    ${bytes}0x00};
}  // namespace

// Resource \"${NOME}\", ${tamanho} bytes.
std::string_view ${FUNCAO}() {
  return std::string_view(reinterpret_cast<const char*>(kDados), ${tamanho});
}

}  // namespace orv
")
# Keeps the source's time when the bytes did not change, so nothing recompiles.
file(COPY_FILE "${SAIDA}.tmp" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.tmp")
