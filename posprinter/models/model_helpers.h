// posprinter/models/model_helpers.h - small helpers shared by the printer
// models of this folder.
#pragma once
#include <cstdint>
#include <string>

#include "posprinter/printer/printer_config.h"
#include "posprinter/printer/printer_types.h"

namespace orv {

class TStringList;

namespace modelos {

// The page-mode tags, which models without page mode list as unsupported.
inline constexpr const char* kTagsModoPagina[] = {
    "<mp>", "</mp>", "</mp_imprimir>", "<mp_direcao>", "<mp_esquerda>",
    "<mp_topo>", "<mp_largura>", "<mp_altura>", "<mp_espaco>", "</mp_configurar>"};

// The byte of n's low 8 bits.
inline std::string Byte(int32_t n) { return std::string(1, static_cast<char>(n & 0xFF)); }

// The two key-code characters read together as a decimal number ("0" and
// "5" give 5); ADefault when they are not one.
int32_t NumeroDosKeyCodes(const TOrvConfigLogo& ALogo, int32_t ADefault);

// Raises EPosPrinterException AMensagem unless KeyCode1 is 1 and KeyCode2 0.
void ExigirKeyCodes1e0(const TOrvConfigLogo& ALogo, const std::string& AMensagem);

// ESC ! for a font state on printers that also take italic (bit 6) in it;
// condensed is bit 0, and so is font B when FonteBComoCondensado.
std::string ModoImpressaoComItalico(const TOrvPosFonte& AFonte, bool FonteBComoCondensado);

// Takes ATag out of a model's unsupported tags, when it is there.
void RemoverTag(TStringList& ATags, const std::string& ATag);

// The value of the "name=value" line of AName, empty when there is none.
std::string ValorInfo(const TStringList& AInfo, const std::string& AName);

// Bit n (0 = least significant) of the first byte of a reply; false for an
// empty reply.
bool BitDaResposta(const std::string& AResposta, int32_t n);

}  // namespace modelos
}  // namespace orv
