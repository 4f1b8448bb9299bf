// foundation/dfe/dfe_xml_text.h - text-level helpers of the fiscal XML: the
// filter the generator runs over the values it writes, the entity decoding of
// the values the reader takes, a search from a position and a fixed-width
// number. Nothing here raises.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// In order: accented letters replaced (RemoverAcentos), the XML special
// characters encoded as entities, runs of blanks collapsed to one
// (ColapsarEspacos), line breaks made SubstituicaoQuebraLinha
// (SubstituirQuebraLinha; an empty replacement removes them), trimmed.
std::string LimparTextoParaXML(bool ColapsarEspacos, const std::string& Texto,
                               bool RemoverAcentos, bool SubstituirQuebraLinha,
                               const std::string& SubstituicaoQuebraLinha);

// A text holding "<![CDATA[" loses its first "<![CDATA[" and its first "]]>"
// and nothing else changes. Otherwise, in one pass from left to right,
// "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;" are decoded and every
// "&#x..;" reference becomes the bytes its pairs of hexadecimal digits write
// (each byte read as Windows-1252, so "&#xE9;" is "é"; digits that are not
// hexadecimal stay as they are, without "&#x" and ";"). What a reference
// produces is not decoded again: "&amp;lt;" gives "&lt;". Other decimal
// references are kept. The result is trimmed.
std::string DecodificarEntidadesXML(const std::string& Texto);

// 1-based position of the first SubTexto in Texto at or after Inicio (below 1
// counts as 1); 0 when there is none or SubTexto is empty.
int32_t PosicaoAPartirDe(const std::string& SubTexto, const std::string& Texto, int32_t Inicio);

// The decimal text of Valor, zero-filled on the left and cut to exactly
// Largura characters, keeping the rightmost (123456 in 4 is "3456"); empty
// for Largura 0 or below.
std::string NumeroComZerosFixos(int64_t Valor, int32_t Largura);

}  // namespace orv
