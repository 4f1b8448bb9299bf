// posprinter/printer/tag_processor.h - the tag language's vocabulary and its
// decoder. Tags are found in the text, looked up in the vocabulary and
// handed to callbacks that return their bytes; unknown tags stay as text.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TOrvTag {
 public:
  // Trimmed, lower-cased, with "<" and ">" put where missing.
  const std::string& Nome() const { return FNome; }
  void SetNome(const std::string& AValue);
  std::string Ajuda;
  bool EhBloco = false;  // takes content up to its closing tag

 private:
  std::string FNome;
};

// The vocabulary, in registration order.
class TOrvTags {
 public:
  TOrvTag& New();
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TOrvTag& operator[](int32_t i) const { return *FItems.at(static_cast<size_t>(i)); }
  // The first tag whose name equals the lower-cased text; nullptr when none.
  const TOrvTag* AcharTag(const std::string& NomeTag) const;
  // One tag per name, with the help text of the same position when there
  // is one (help texts are UTF-8).
  void AdicionarTags(const std::vector<std::string>& ArrayTags,
                     const std::vector<std::string>& ArrayHelpTags, bool TagEhBloco);

 private:
  std::vector<std::unique_ptr<TOrvTag>> FItems;
};

using TOrvAdicionarTrecho = std::function<void(const std::string& ATrecho)>;
using TOrvTraduzirTag = std::function<void(const std::string& ATag, std::string& TagTraduzida)>;
using TOrvTraduzirTagBloco = std::function<void(
    const std::string& ATag, const std::string& ConteudoBloco, std::string& BlocoTraduzido)>;

class TOrvTagProcessor {
 public:
  bool IgnorarTags = false;  // known tags vanish instead of being translated
  TOrvAdicionarTrecho OnAdicionarTrecho;  // each piece of top-level output
  TOrvTraduzirTag OnTraduzirTag;
  TOrvTraduzirTagBloco OnTraduzirTagBloco;
  TOrvTags Tags;
  bool TraduzirTags = true;  // false: text passes through untouched

  // The text with its tags translated. Never fails by itself: unknown tags
  // print lower-cased, an unclosed block loses only its opening tag.
  std::string DecodificarTagsFormatacao(const std::string& ABinaryString);
  // Empty when IgnorarTags is on or no handler is set.
  std::string TraduzirTag(const std::string& ATag);
  // The raw content, or (unless IgnorarTags or "<ignorar_tags>") the
  // handler's translation of the decoded content.
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& ConteudoBloco);

 private:
  int32_t FNivel = 0;
};

}  // namespace orv
