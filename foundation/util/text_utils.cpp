/*
 * Byte-string helpers for trimming, padding, case, filtering and classifying text. The padding
 * functions ending in A and the character tests work on single bytes. The other padding and
 * cutting functions count characters by stepping with TamanhoCaractereUtf8, so they move over
 * whole UTF-8 sequences. AnsiUpperCase and AnsiLowerCase also handle the Latin-1 letters in their
 * two-byte UTF-8 form, and TiraAcentos goes through Windows-1252 to reduce text to ASCII.
 */
#include "foundation/util/text_utils.h"

#include <string.h>

#include "foundation/util/windows1252.h"

namespace orv {
namespace {

// Blanks and control bytes up to 0x20 are trimmed; bytes of multi-byte UTF-8 sequences, 0x80 and
// above, are kept.
bool EhBrancoOuControle(char c) { return static_cast<uint8_t>(c) <= 0x20; }

template <typename Pred>
std::string Filtrar(const std::string& s, Pred manter) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (manter(c)) out += c;
  }
  return out;
}

template <typename Pred>
bool Todos(const std::string& s, Pred teste) {
  for (char c : s) {
    if (!teste(c)) return false;
  }
  return true;
}

// Byte count of the first `n` characters (n >= 0).
size_t BytesDosPrimeiros(const std::string& s, int32_t n) {
  size_t pos = 0;
  // Stops at the end of the text, so a count beyond the characters held gives the full byte
  // length.
  for (int32_t i = 0; i < n && pos < s.size(); ++i) pos += TamanhoCaractereUtf8(s, pos);
  return pos;
}

// Latin-1 letters in UTF-8: C3 80..C3 9E (upper) <-> C3 A0..C3 BE (lower),
// except × (C3 97) and ÷ (C3 B7); ÿ (C3 BF) <-> Ÿ (C5 B8).
std::string TrocarCaixa(const std::string& s, bool paraMaiusculas) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<uint8_t>(out[i]);
    if (b < 0x80) {
      if (paraMaiusculas && b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 32);
      if (!paraMaiusculas && b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 32);
      continue;
    }
    // Only two-byte sequences can change, and each change keeps the byte count, so the copy is
    // edited in place.
    const size_t n = TamanhoCaractereUtf8(out, i);
    if (n == 2) {
      auto b1 = static_cast<uint8_t>(out[i + 1]);
      if (b == 0xC3) {
        if (paraMaiusculas && b1 >= 0xA0 && b1 <= 0xBE && b1 != 0xB7) {
          out[i + 1] = static_cast<char>(b1 - 0x20);
        } else if (!paraMaiusculas && b1 >= 0x80 && b1 <= 0x9E && b1 != 0x97) {
          out[i + 1] = static_cast<char>(b1 + 0x20);
        } else if (paraMaiusculas && b1 == 0xBF) {
          out[i] = static_cast<char>(0xC5);
          out[i + 1] = static_cast<char>(0xB8);
        }
      } else if (!paraMaiusculas && b == 0xC5 && b1 == 0xB8) {
        out[i] = static_cast<char>(0xC3);
        out[i + 1] = static_cast<char>(0xBF);
      }
    }
    // Skips the rest of the sequence so its continuation bytes are not read as lead bytes.
    i += n - 1;
  }
  return out;
}

// TiraAcentos: Windows-1252 0xC0..0xFF to plain ASCII.
constexpr char kSemAcento[65] =
    "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"   // C0..DF
    "aaaaaaaceeeeiiiionooooo/0uuuuyby";  // E0..FF

}  // namespace

TSetOfChars ConjuntoDeCaracteres(const std::string& chars) {
  TSetOfChars set;
  // Iterating as unsigned char gives each byte its 0..255 position in the set.
  for (unsigned char c : chars) set.set(c);
  return set;
}

std::string_view TrimLeftView(std::string_view s) {
  while (!s.empty() && EhBrancoOuControle(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRightView(std::string_view s) {
  while (!s.empty() && EhBrancoOuControle(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimView(std::string_view s) { return TrimRightView(TrimLeftView(s)); }

std::string TrimLeft(const std::string& s) { return std::string(TrimLeftView(s)); }
std::string TrimRight(const std::string& s) { return std::string(TrimRightView(s)); }
std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

std::string UpperCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = MaiusculaAscii(c);
  return out;
}

std::string LowerCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    // Only ASCII letters change; other bytes, including UTF-8 sequences, stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string AnsiUpperCase(const std::string& s) { return TrocarCaixa(s, true); }
std::string AnsiLowerCase(const std::string& s) { return TrocarCaixa(s, false); }

int32_t TamanhoNativeString(const std::string& AString) {
  int32_t n = 0;
  // Counts steps of TamanhoCaractereUtf8, so 'ação' in UTF-8 counts 4 while holding 6 bytes.
  for (size_t pos = 0; pos < AString.size(); pos += TamanhoCaractereUtf8(AString, pos)) ++n;
  return n;
}

std::string LeftStrNativeString(const std::string& AString, int32_t ALen) {
  // A negative length returns the whole text.
  if (ALen < 0) return AString;
  return AString.substr(0, BytesDosPrimeiros(AString, ALen));
}

std::string PadRight(const std::string& AString, int32_t nLen, char Caracter) {
  const int32_t tam = TamanhoNativeString(AString);
  if (tam < nLen) return AString + std::string(static_cast<size_t>(nLen - tam), Caracter);
  // A text as long as nLen or longer is cut to its first nLen characters, so the start is kept;
  // PadLeft and PadCenter do the same.
  return LeftStrNativeString(AString, nLen);
}

std::string PadLeft(const std::string& AString, int32_t nLen, char Caracter) {
  const int32_t tam = TamanhoNativeString(AString);
  if (tam < nLen) return std::string(static_cast<size_t>(nLen - tam), Caracter) + AString;
  return LeftStrNativeString(AString, nLen);
}

std::string PadCenter(const std::string& AString, int32_t nLen, char Caracter) {
  const int32_t tam = TamanhoNativeString(AString);
  if (tam < nLen) {
    // The odd unit of fill goes behind the text, so 'ab' centred in 5 gets one fill character in
    // front and two behind.
    const auto antes = static_cast<size_t>((nLen - tam) / 2);
    return PadRight(std::string(antes, Caracter) + AString, nLen, Caracter);
  }
  return LeftStrNativeString(AString, nLen);
}

std::string PadRightA(const std::string& AAnsiString, int32_t nLen, char Caracter) {
  // The A variants count bytes and return an empty text for a length of zero or less.
  if (nLen <= 0) return {};
  const auto n = static_cast<size_t>(nLen);
  if (AAnsiString.size() < n) return AAnsiString + std::string(n - AAnsiString.size(), Caracter);
  return AAnsiString.substr(0, n);
}

std::string PadLeftA(const std::string& AAnsiString, int32_t nLen, char Caracter) {
  if (nLen <= 0) return {};
  const auto n = static_cast<size_t>(nLen);
  if (AAnsiString.size() < n) return std::string(n - AAnsiString.size(), Caracter) + AAnsiString;
  return AAnsiString.substr(0, n);
}

std::string PadCenterA(const std::string& AAnsiString, int32_t nLen, char Caracter) {
  if (nLen <= 0) return {};
  const auto n = static_cast<size_t>(nLen);
  if (AAnsiString.size() < n) {
    const size_t antes = (n - AAnsiString.size()) / 2;
    return PadRightA(std::string(antes, Caracter) + AAnsiString, nLen, Caracter);
  }
  return AAnsiString.substr(0, n);
}

std::string PadSpace(const std::string& AString, int32_t nLen, const std::string& Separador,
                     char Caracter, bool RemoverEspacos) {
  // Cut in characters, not bytes, so that no character is split in half.
  std::string result = LeftStrNativeString(AString, nLen < 0 ? 0 : nLen);
  std::string sep = Separador;
  if (Separador == std::string(1, Caracter)) {
    // The fill inserted below must never be taken for a separator; 0xFF
    // cannot occur in UTF-8.
    sep = "\xFF";
    for (size_t p = result.find(Separador); p != std::string::npos;
         p = result.find(Separador, p + 1)) {
      result.replace(p, Separador.size(), sep);
    }
  }
  const int32_t n = ContarOcorrencias(result, sep);
  if (n <= 0) return PadRight(result, nLen, Caracter);
  if (RemoverEspacos) result = Trim(result);

  const int32_t visiveis = TamanhoNativeString(result) - n;
  // Spreads nLen minus the visible characters over the n separators, which are not written. per is
  // the even share and extra is what remains. For example, 'a|b|c' with nLen 10 and fill ' ' has 3
  // visible characters, per 3 and extra 1, giving 'a   b    c'.
  const int32_t per = (nLen - visiveis) / n;
  const int32_t extra = nLen - (n * per + visiveis);
  std::string out;
  out.reserve(result.size() + static_cast<size_t>(nLen > 0 ? nLen : 0));
  int32_t k = n;
  size_t inicio = 0;
  for (size_t p = result.find(sep); p != std::string::npos; p = result.find(sep, inicio)) {
    out.append(result, inicio, p - inicio);
    // k counts down from n, so only the last extra separators get one more fill character. A
    // negative share writes no fill.
    int32_t copias = per + (k <= extra ? 1 : 0);
    if (copias > 0) out.append(static_cast<size_t>(copias), Caracter);
    inicio = p + sep.size();
    --k;
  }
  out.append(result, inicio, std::string::npos);
  return out;
}

std::string Space(int32_t Tamanho) {
  return Tamanho > 0 ? std::string(static_cast<size_t>(Tamanho), ' ') : std::string();
}

std::string Poem_Zeros(const std::string& Texto, int32_t Tamanho) {
  // Trims first, so surrounding blanks do not count toward the width.
  return PadLeft(Trim(Texto), Tamanho, '0');
}

std::string Poem_Zeros(int64_t NumInteiro, int32_t Tamanho) {
  return Poem_Zeros(std::to_string(NumInteiro), Tamanho);
}

std::string IntToStrZero(int64_t NumInteiro, int32_t Tamanho) {
  return Poem_Zeros(NumInteiro, Tamanho);
}

std::string RemoveZerosEsquerda(const std::string& ANumStr) {
  size_t i = 0;
  while (i + 1 < ANumStr.size() && ANumStr[i] == '0') ++i;
  return ANumStr.substr(i);
}

std::string OnlyNumber(const std::string& AValue) { return Filtrar(AValue, CaractereEhDigito); }

std::string OnlyAlphaNum(const std::string& AValue) {
  return Filtrar(AValue, CaractereEhLetraOuDigito);
}

std::string OnlyCharsInSet(const std::string& AValue, const TSetOfChars& SetOfChars) {
  return Filtrar(AValue, [&](char c) { return SetOfChars.test(static_cast<uint8_t>(c)); });
}

std::string TiraAcentos(const std::string& AString) {
  std::string ansi = OrvStrToAnsi(AString);
  for (char& c : ansi) {
    const auto b = static_cast<uint8_t>(c);
    // Bytes from 0xC0 take the kSemAcento entry at b - 0xC0. Other bytes outside 8, 10, 13 and
    // printable ASCII become blanks.
    if (b >= 0xC0) {
      c = kSemAcento[b - 0xC0];
    } else if (!(b == 8 || b == 10 || b == 13 || (b >= 32 && b <= 126))) {
      c = ' ';
    }
  }
  return ansi;  // pure ASCII now, so OrvStr would change nothing
}

bool TextoVazio(const std::string& AValue) { return AValue.empty(); }
bool TextoNaoVazio(const std::string& AValue) { return !AValue.empty(); }

bool TextoDigitosNaoVazio(const std::string& AValue) {
  return !AValue.empty() && TextoSoDigitos(AValue);
}

bool TextoSoDigitos(const std::string& AValue) { return Todos(AValue, CaractereEhDigito); }

bool TextoSoLetrasEDigitos(const std::string& AValue) {
  return Todos(AValue, CaractereEhLetraOuDigito);
}

bool TextoSoHexadecimal(const std::string& AValue) {
  return Todos(AValue, CaractereEhHexadecimal);
}

bool TextoSoBinario(const std::string& AValue) { return Todos(AValue, CaractereEhBinario); }

bool TextoEhBase64(const std::string& AValue) {
  const size_t n = AValue.size();
  // Base64 text comes in whole groups of four.
  if (n == 0 || n % 4 != 0) return false;
  size_t fim = n;
  while (fim > n - 2 && AValue[fim - 1] == '=') --fim;
  for (size_t i = 0; i < fim; ++i) {
    if (!CaractereEhBase64(AValue[i])) return false;
  }
  return true;
}

bool CaractereEhLetra(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool CaractereEhDigito(char C) { return C >= '0' && C <= '9'; }
bool CaractereEhLetraOuDigito(char C) { return CaractereEhLetra(C) || CaractereEhDigito(C); }

bool CaractereEhHexadecimal(char C) {
  return CaractereEhDigito(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}

bool CaractereEhBinario(char C) { return C == '0' || C == '1'; }

bool CaractereEhBase64(char C) { return CaractereEhLetraOuDigito(C) || C == '+' || C == '/'; }

std::string IfEmptyThen(const std::string& AValue, const std::string& DefaultValue, bool DoTrim) {
  const bool vazio = DoTrim ? Trim(AValue).empty() : AValue.empty();
  return vazio ? DefaultValue : AValue;
}

int32_t ContarOcorrencias(const std::string& Texto, const std::string& SubTexto) {
  if (SubTexto.empty()) return 0;
  int32_t n = 0;
  // Each search restarts one byte after the last match, so overlapping matches count: 'aa' occurs
  // twice in 'aaa'.
  for (size_t p = Texto.find(SubTexto); p != std::string::npos; p = Texto.find(SubTexto, p + 1)) {
    ++n;
  }
  return n;
}

int32_t PosicaoUltimaOcorrencia(const std::string& SubTexto, const std::string& Texto) {
  if (SubTexto.empty()) return 0;
  const size_t p = Texto.rfind(SubTexto);
  // The result is 1-based, with 0 meaning the text is absent or SubTexto is empty.
  return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

size_t ProcurarTexto(std::string_view Texto, std::string_view Padrao, size_t De) {
  // A start equal to the length is allowed and searches an empty range.
  if (De > Texto.size()) return std::string::npos;
  // memmem compares raw bytes, so zero bytes inside either view are matched like any other.
  const void* p = memmem(Texto.data() + De, Texto.size() - De, Padrao.data(), Padrao.size());
  if (p == nullptr) return std::string::npos;
  return static_cast<size_t>(static_cast<const char*>(p) - Texto.data());
}

std::string ByteComoCaractere(uint8_t AByte) { return std::string(1, static_cast<char>(AByte)); }

}  // namespace orv
