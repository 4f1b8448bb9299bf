// nfe/services/query/answer_events.h - the events (procEventoNFe) an
// answer of the authority shows, each cut from the answer as the authority
// wrote it, to be kept alone.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Each procEventoNFe of the NF-e namespace that is a child of the answer's
// root element, in order, whatever prefix spells it: its exact bytes, with
// only the namespace declarations it takes from its ancestors and uses
// added to its start tag, so that alone it means what it meant inside the
// answer; the signed event in it keeps its bytes. False, with `Erro` in
// Portuguese and no event, when `Xml` is not a well-formed document with
// its namespaces declared, or holds a DTD.
bool EventosDaResposta(std::string_view Xml, std::vector<std::string>& Eventos, std::string& Erro);

}  // namespace orv
