// posprinter/printer/tag_processor.cpp
#include "posprinter/printer/tag_processor.h"

#include <map>

#include "foundation/util/text_utils.h"
#include "foundation/util/xml_html_text.h"

namespace orv {

namespace {

// This is compared with the lower-cased tag; a block under this tag is passed through undecoded.
constexpr const char* kTagIgnorarTags = "<ignorar_tags>";

// Lowers the nesting level when the decoding ends, also by an exception.
class TNivelGuard {
 public:
  // FNivel counts active decodings; the outermost call sees 1.
  explicit TNivelGuard(int32_t& nivel) : FNivel(nivel) { ++FNivel; }
  ~TNivelGuard() { --FNivel; }
  TNivelGuard(const TNivelGuard&) = delete;
  TNivelGuard& operator=(const TNivelGuard&) = delete;

 private:
  int32_t& FNivel;
};

// The next tag at or after the 0-based position; false when none.
bool ProximaTag(const std::string& texto, size_t inicio, std::string& tag, size_t& pos) {
  int32_t p = 0;
  // The search routine counts positions from 1 and reports 0 or less when no tag remains, hence
  // the shifts in both directions.
  LocalizarProximaTagHTML(texto, static_cast<int32_t>(inicio) + 1, tag, p);
  if (p <= 0) return false;
  pos = static_cast<size_t>(p) - 1;
  return true;
}

}  // namespace

void TOrvTag::SetNome(const std::string& AValue) {
  std::string nome = LowerCase(Trim(AValue));
  // Wraps the trimmed, lower-cased name in angle brackets where they are missing: " CE " and "ce>"
  // both become "<ce>".
  if (nome.empty() || nome.front() != '<') nome.insert(0, 1, '<');
  if (nome.back() != '>') nome += '>';
  FNome = std::move(nome);
}

TOrvTag& TOrvTags::New() {
  FItems.push_back(std::make_unique<TOrvTag>());
  return *FItems.back();
}

const TOrvTag* TOrvTags::AcharTag(const std::string& NomeTag) const {
  // Names are stored lower-case, so the lookup ignores case; with duplicates the first one added
  // wins.
  const std::string nome = LowerCase(NomeTag);
  for (const auto& t : FItems)
    if (t->Nome() == nome) return t.get();
  return nullptr;
}

void TOrvTags::AdicionarTags(const std::vector<std::string>& ArrayTags,
                             const std::vector<std::string>& ArrayHelpTags, bool TagEhBloco) {
  for (size_t i = 0; i < ArrayTags.size(); ++i) {
    TOrvTag& t = New();
    t.SetNome(ArrayTags[i]);
    // Tags past the end of the help list keep an empty Ajuda.
    if (i < ArrayHelpTags.size()) t.Ajuda = ArrayHelpTags[i];
    t.EhBloco = TagEhBloco;
  }
}

std::string TOrvTagProcessor::DecodificarTagsFormatacao(const std::string& ABinaryString) {
  if (!TraduzirTags) return ABinaryString;
  TNivelGuard guard(FNivel);
  // Only the outermost call reports pieces, so a block's content decoded by the recursive call is
  // reported once, inside its translated block.
  const bool topo = FNivel == 1;

  std::string result;
  result.reserve(ABinaryString.size() + ABinaryString.size() / 2);  // tags often grow
  auto adicionar = [&](const std::string& trecho) {
    if (trecho.empty()) return;
    result += trecho;
    if (topo && OnAdicionarTrecho) OnAdicionarTrecho(trecho);
  };

  // Where a search for a closing tag already ran to the end of the text; a
  // later search for it from further on cannot succeed, so unclosed blocks
  // cost one scan each, not one per opening.
  std::map<std::string, size_t> semFechamentoDesde;

  size_t fimAnterior = 0;  // first byte not yet consumed
  std::string tag;
  size_t pos = 0;
  bool achou = ProximaTag(ABinaryString, 0, tag, pos);
  while (achou) {
    adicionar(ABinaryString.substr(fimAnterior, pos - fimAnterior));
    size_t fim = pos + tag.size();
    std::string traducao;
    const TOrvTag* registrada = Tags.AcharTag(tag);
    if (!registrada) {
      // Unregistered tags pass through verbatim.
      traducao = tag;
    } else if (registrada->EhBloco) {
      // For example, "<ce>" closes with "</ce>".
      const std::string fechamento = "</" + tag.substr(1);
      const auto falha = semFechamentoDesde.find(fechamento);
      bool fechou = false;
      size_t posFecha = 0;
      // A failed search from an earlier or equal position already covered everything from fim
      // onward, so it is not repeated.
      if (falha == semFechamentoDesde.end() || fim < falha->second) {
        std::string outra;
        size_t p = fim;
        // Tags are walked one by one and the first matching closing tag ends the block, so in
        // <ce>a<ce>b</ce></ce> the content is a<ce>b.
        while (ProximaTag(ABinaryString, p, outra, posFecha)) {
          if (outra == fechamento) {
            fechou = true;
            break;
          }
          p = posFecha + outra.size();
        }
        if (!fechou) semFechamentoDesde[fechamento] = fim;
      }
      // When no closing tag exists, traducao stays empty and fim stays after the opening tag, so
      // the opening tag is dropped and the following text is decoded normally.
      if (fechou) {
        traducao = TraduzirTagBloco(tag, ABinaryString.substr(fim, posFecha - fim));
        fim = posFecha + fechamento.size();
      }
    } else {
      traducao = TraduzirTag(tag);
    }
    adicionar(traducao);
    fimAnterior = fim;
    achou = ProximaTag(ABinaryString, fimAnterior, tag, pos);
  }
  // This is the tail after the last tag; adicionar skips it when empty.
  adicionar(ABinaryString.substr(fimAnterior));
  return result;
}

std::string TOrvTagProcessor::TraduzirTag(const std::string& ATag) {
  std::string result;
  // With IgnorarTags set or no handler the result is empty and the tag disappears from the output.
  if (!IgnorarTags && OnTraduzirTag) OnTraduzirTag(ATag, result);
  return result;
}

std::string TOrvTagProcessor::TraduzirTagBloco(const std::string& ATag,
                                               const std::string& ConteudoBloco) {
  std::string result = ConteudoBloco;
  if (!IgnorarTags && LowerCase(ATag) != kTagIgnorarTags) {
    const std::string decodificado = DecodificarTagsFormatacao(ConteudoBloco);
    // The handler gets the decoded content and may overwrite result; without a handler the raw,
    // undecoded content is returned.
    if (OnTraduzirTagBloco) OnTraduzirTagBloco(ATag, decodificado, result);
  }
  return result;
}

}  // namespace orv
