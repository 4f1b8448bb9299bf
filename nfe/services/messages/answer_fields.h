// nfe/services/messages/answer_fields.h - the child elements of an answer's
// element read by local name; a missing one reads as empty or zero.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/util/date_time.h"

namespace orv {

class TOrvXmlNode;

std::string TextoDoFilho(const TOrvXmlNode& No, const std::string& Nome);
int32_t InteiroDoFilho(const TOrvXmlNode& No, const std::string& Nome);
// Raises EConvertError for a date the reader rejects.
TDateTime DataHoraDoFilho(const TOrvXmlNode& No, const std::string& Nome);
TDateTime DataDoFilho(const TOrvXmlNode& No, const std::string& Nome);
// The trimmed value of the element's own attribute.
std::string AtributoDoNo(const TOrvXmlNode& No, const std::string& Nome);

// Parses an answer and hands its root to Ler; false for an empty text, a
// text without root or any failure while parsing or reading (what Ler read
// before the failure stays), with the reason in Erro (empty after a reading
// that went well).
bool LerRaizDaResposta(const std::string& Xml, std::string& Erro,
                       const std::function<void(const TOrvXmlNode&)>& Ler);

}  // namespace orv
