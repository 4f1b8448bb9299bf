// nfe/services/messages/answer_fields.h - the child elements of an answer's
// element read by local name; a missing one reads as empty or zero.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/util/date_time.h"

namespace orv {

class TOrvXmlNode;

std::string TextoDoFilho(const TOrvXmlNode& No, const std::string& Nome);
int32_t InteiroDoFilho(const TOrvXmlNode& No, const std::string& Nome);
// Raises EConvertError for a date the reader rejects.
TDateTime DataHoraDoFilho(const TOrvXmlNode& No, const std::string& Nome);
// The trimmed value of the element's own attribute.
std::string AtributoDoNo(const TOrvXmlNode& No, const std::string& Nome);

}  // namespace orv
