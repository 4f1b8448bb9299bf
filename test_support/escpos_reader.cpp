// test_support/escpos_reader.cpp
#include "test_support/escpos_reader.h"

#include <cstdint>
#include <cstdio>
#include <functional>

namespace orv::teste {
namespace {

// Reads the parameters of a command whose prefix ends before `p`; moves `p`
// past them or returns an error text.
using TLeitor = std::function<std::string(const std::string& b, size_t& p)>;

// Casts through uint8_t so bytes from 0x80 up read as 128 to 255 and not as negative values; there
// is no bounds check, so callers test the size first.
uint8_t U8(const std::string& b, size_t i) { return static_cast<uint8_t>(b[i]); }

// Takes exactly n parameter bytes of any value; for "1B 21" at the end of the stream, p is 2 and 2
// + 1 > 2 gives "comando incompleto".
TLeitor Fixo(size_t n) {
  return [n](const std::string& b, size_t& p) -> std::string {
    if (p + n > b.size()) return "comando incompleto";
    p += n;
    return "";
  };
}

// A little-endian length of `bytesTamanho` bytes, then that many bytes; the
// optional check sees the framed bytes.
TLeitor Quadro(size_t bytesTamanho, std::function<std::string(const std::string&)> verificar = nullptr) {
  // For "1D 28 6B 03 00 31 41 00", p is 3 after the prefix and the length bytes give 3. Only the
  // body "31 41 00" reaches the check.
  return [bytesTamanho, verificar](const std::string& b, size_t& p) -> std::string {
    if (p + bytesTamanho > b.size()) return "comando incompleto";
    size_t n = 0;
    for (size_t i = 0; i < bytesTamanho; ++i) n |= static_cast<size_t>(U8(b, p + i)) << (8 * i);
    p += bytesTamanho;
    if (p + n > b.size()) return "dados menores que o tamanho anunciado";
    const std::string corpo = b.substr(p, n);
    p += n;
    return verificar ? verificar(corpo) : "";
  };
}

// Low byte first: "08 00" is 8 and "00 01" is 256.
size_t LE16(const std::string& b, size_t i) { return U8(b, i) | (static_cast<size_t>(U8(b, i + 1)) << 8); }

// GS ( k, cn 49: fixed sizes of the QR functions.
std::string VerificarQr(const std::string& c) {
  if (c.size() < 2 || U8(c, 0) != 49) return "GS ( k sem cn 49";
  switch (U8(c, 1)) {
    // Some variants give function 65 one parameter and use 66 (alignment or
    // module size).
    case 65: return c.size() == 3 || c.size() == 4 ? "" : "GS ( k 65 com tamanho errado";
    case 66: case 67: case 69: case 81: return c.size() == 3 ? "" : "GS ( k com tamanho errado";
    case 80: return c.size() >= 3 ? "" : "GS ( k 80 incompleto";
    default: return "função de GS ( k desconhecida";
  }
}

// GS ( L and GS 8 L, m 48: graphics functions.
std::string VerificarGrafico(const std::string& c) {
  if (c.size() < 2 || U8(c, 0) != 48) return "GS ( L sem m 48";
  switch (U8(c, 1)) {
    case 50: return c.size() == 2 ? "" : "GS ( L 50 com tamanho errado";
    case 66: return c.size() == 4 ? "" : "GS ( L 66 com tamanho errado";
    case 69: return c.size() == 6 ? "" : "GS ( L 69 com tamanho errado";
    case 112: {  // m fn a bx by c xL xH yL yH data
      if (c.size() < 10) return "GS ( L 112 incompleto";
      // The width at bytes 6 and 7 is rounded up to whole bytes per row and multiplied by the
      // height at bytes 8 and 9. A width of 8 and a height of 2 need 2 data bytes, so the body
      // must be 12 bytes, and the 11 bytes of "RasterNaoConfere" fail.
      const size_t dados = (LE16(c, 6) + 7) / 8 * LE16(c, 8);
      return c.size() == 10 + dados ? "" : "GS ( L 112: dados não conferem com a imagem";
    }
    case 67: {  // m fn a kc1 kc2 b xL xH yL yH c data
      if (c.size() < 11) return "GS ( L 67 incompleto";
      const size_t dados = (LE16(c, 6) + 7) / 8 * LE16(c, 8);
      // Here the data starts after c at byte 10 and may run past the image size; only a shortfall
      // fails.
      return c.size() >= 11 + dados ? "" : "GS ( L 67: dados menores que a imagem";
    }
    default: return "função de GS ( L desconhecida";
  }
}

// An m of 0 to 6 runs up to a NUL, and an m of 65 to 79 carries a length byte; any other m is
// unknown.
std::string LerCodBarras(const std::string& b, size_t& p) {  // GS k
  if (p >= b.size()) return "comando incompleto";
  const uint8_t m = U8(b, p++);
  if (m <= 6) {
    const size_t fim = b.find('\0', p);
    if (fim == std::string::npos) return "GS k sem o NUL final";
    // "1D 6B 02 31 32 00 41" finds the NUL at 5 and leaves p at 6, so the 41 is read as text.
    p = fim + 1;
    return "";
  }
  if (m < 65 || m > 79) return "simbologia de GS k desconhecida";
  if (p >= b.size()) return "comando incompleto";
  const size_t n = U8(b, p++);
  if (n == 0) return "GS k sem dados";
  if (p + n > b.size()) return "dados menores que o tamanho anunciado";
  p += n;
  return "";
}

std::string LerImagemBits(const std::string& b, size_t& p) {  // ESC *
  // Modes 0 and 1 take one byte per column and modes 32 and 33 take three: "1B 2A 21 02 00" needs
  // 6 bytes and has only 3.
  if (p + 3 > b.size()) return "comando incompleto";
  const uint8_t m = U8(b, p);
  const size_t colunas = LE16(b, p + 1);
  p += 3;
  size_t n;
  if (m == 0 || m == 1) n = colunas;
  else if (m == 32 || m == 33) n = 3 * colunas;
  else return "modo de ESC * desconhecido";
  if (p + n > b.size()) return "dados menores que o tamanho anunciado";
  p += n;
  return "";
}

std::string LerImagemNVLegada(const std::string& b, size_t& p) {  // FS q
  if (p >= b.size()) return "comando incompleto";
  const size_t imagens = U8(b, p++);
  if (imagens == 0) return "FS q sem imagens";
  for (size_t i = 0; i < imagens; ++i) {
    if (p + 4 > b.size()) return "comando incompleto";
    // Each image's two 16-bit sizes, multiplied together and then by 8, give the length of its
    // data. An image of 1 by 1 needs 8 bytes, which "1C 71 01 01 00 01 00 00 00" does not have.
    const size_t n = LE16(b, p) * LE16(b, p + 2) * 8;
    p += 4;
    if (p + n > b.size()) return "dados menores que o tamanho anunciado";
    p += n;
  }
  return "";
}

// One parameter byte chosen from `simples`, or from `comMais` followed by
// one more byte.
TLeitor Escolha(std::vector<uint8_t> simples, std::vector<uint8_t> comMais, size_t mais = 1) {
  // For "1D 56 42 05", 66 is in comMais, so the 05 after it is consumed; a 0 alone ends the
  // command. DLE DC4 passes no simples and a mais of 2.
  return [simples, comMais, mais](const std::string& b, size_t& p) -> std::string {
    if (p >= b.size()) return "comando incompleto";
    const uint8_t v = U8(b, p++);
    for (uint8_t s : simples)
      if (v == s) return "";
    for (uint8_t s : comMais) {
      if (v != s) continue;
      if (p + mais > b.size()) return "comando incompleto";
      p += mais;
      return "";
    }
    return "parâmetro desconhecido";
  };
}

struct TRegra {
  std::string Prefixo;
  const char* Nome;
  TLeitor Ler;
};

const std::vector<TRegra>& Regras() {
  // Built once, on first use. A letter after a hex escape starts a new literal, as in "\x1B" "E",
  // since "\x1BE" would be read as one escape.
  static const std::vector<TRegra> kRegras = {
      {"\x0A", "LF", Fixo(0)},
      {"\x0C", "FF", Fixo(0)},
      {"\x0D", "CR", Fixo(0)},
      {"\x09", "HT", Fixo(0)},
      {"\x07", "BEL", Fixo(0)},
      {"\x0F", "SI", Fixo(0)},
      {"\x12", "DC2", Fixo(0)},
      {"\x18", "CAN", Fixo(0)},
      {"\x1B@", "ESC @", Fixo(0)},
      {"\x1B!", "ESC !", Fixo(1)},
      {"\x1B" "E", "ESC E", Fixo(1)},
      {"\x1B-", "ESC -", Fixo(1)},
      {"\x1BM", "ESC M", Fixo(1)},
      {"\x1B" "a", "ESC a", Fixo(1)},
      {"\x1B" "2", "ESC 2", Fixo(0)},
      {"\x1B" "4", "ESC 4", Fixo(0)},
      {"\x1B" "5", "ESC 5", Fixo(0)},
      {"\x1B" "3", "ESC 3", Fixo(1)},
      {"\x1Bt", "ESC t", Fixo(1)},
      {"\x1Bp", "ESC p", Fixo(3)},
      {"\x1BS", "ESC S", Fixo(0)},
      {"\x1BL", "ESC L", Fixo(0)},
      {"\x1B\x0C", "ESC FF", Fixo(0)},
      {"\x1BT", "ESC T", Fixo(1)},
      {"\x1BW", "ESC W", Fixo(8)},
      {"\x1B$", "ESC $", Fixo(2)},
      {"\x1B*", "ESC *", LerImagemBits},
      {"\x1B(A", "ESC ( A", Quadro(2)},
      {"\x1B(k", "ESC ( k", Quadro(2, VerificarQr)},
      {"\x1B=", "ESC =", Fixo(1)},
      {"\x1B" "f", "ESC f", Fixo(2)},
      {"\x1BJ", "ESC J", Fixo(1)},
      {"\x1B" "d", "ESC d", Fixo(1)},
      {"\x1Bi", "ESC i", Fixo(0)},
      {"\x1Bm", "ESC m", Fixo(0)},
      {"\x1B" "B", "ESC B", Fixo(2)},
      {"\x1BZ", "ESC Z", [](const std::string& b, size_t& p) {
         // Three fixed bytes, then a frame with a two-byte length. The first return names
         // std::string so that both returns have one type.
         if (p + 3 > b.size()) return std::string("comando incompleto");
         p += 3;
         return Quadro(2)(b, p);
       }},
      {"\x1B\x1D\x07", "ESC GS BEL", Fixo(3)},
      {"\x1D!", "GS !", Fixo(1)},
      {"\x1D" "B", "GS B", Fixo(1)},
      {"\x1DV", "GS V", Escolha({0, 1, 48, 49}, {65, 66, 97, 98, 103, 104})},
      {"\x1Dw", "GS w", Fixo(1)},
      {"\x1Dh", "GS h", Fixo(1)},
      {"\x1DH", "GS H", Fixo(1)},
      {"\x1Dk", "GS k", LerCodBarras},
      {"\x1D(k", "GS ( k", Quadro(2, VerificarQr)},
      {"\x1D(L", "GS ( L", Quadro(2, VerificarGrafico)},
      {"\x1D" "8L", "GS 8 L", Quadro(4, VerificarGrafico)},
      {"\x1D(G", "GS ( G", Quadro(2)},
      {"\x1D$", "GS $", Fixo(2)},
      {"\x1D" "09", "GS 0 9", Fixo(1)},
      {"\x1DS", "GS S", Fixo(1)},
      {"\x1DQ\x06", "GS Q 6", [](const std::string& b, size_t& p) {
         // For "1D 51 06 04 01 03 00 61 62 63", the 04 01 are skipped and the length 3 frames
         // "abc".
         if (p + 2 > b.size()) return std::string("comando incompleto");
         p += 2;
         return Quadro(2)(b, p);
       }},
      {"\x1Cp", "FS p", Fixo(2)},
      {"\x1Cq", "FS q", LerImagemNVLegada},
      {"\x1C" "a", "FS a", Escolha({'2'}, {'0', '1'})},
      {"\x1C(f", "FS ( f", Quadro(2)},
      {"\x1C.", "FS .", Fixo(0)},
      {"\x10\x04", "DLE EOT", Escolha({1, 2, 3, 4}, {7, 8})},
      {"\x10\x05", "DLE ENQ", Fixo(1)},
      {"\x10\x14", "DLE DC4", Escolha({}, {1, 2}, 2)},
  };
  return kRegras;
}

// Bytes from 0x80 up count as text, so UTF-8 accents such as "E3 87" stay in a text run.
bool Texto(uint8_t c) { return (c >= 0x20 && c != 0x7F); }

}  // namespace

// Alternates between a run of text and one command from the table. At the first error it stops,
// keeping the items read so far.
TLeituraEscPos LerEscPos(const std::string& ABytes) {
  TLeituraEscPos r;
  size_t p = 0;
  while (p < ABytes.size()) {
    if (Texto(U8(ABytes, p))) {
      const size_t inicio = p;
      while (p < ABytes.size() && Texto(U8(ABytes, p))) ++p;
      r.Itens.push_back({false, "", ABytes.substr(inicio, p - inicio)});
      continue;
    }
    const TRegra* regra = nullptr;
    for (const TRegra& candidata : Regras()) {
      // compare stops at the end of the stream, so a prefix longer than what is left cannot match;
      // of the prefixes that match, the longest wins.
      if (ABytes.compare(p, candidata.Prefixo.size(), candidata.Prefixo) == 0 &&
          (!regra || candidata.Prefixo.size() > regra->Prefixo.size()))
        regra = &candidata;
    }
    if (!regra) {
      // A lead byte of ESC, GS, FS or DLE with no matching row makes "1B 99 00" an unknown
      // command; any other control byte is stray.
      r.Erro = U8(ABytes, p) == 0x1B || U8(ABytes, p) == 0x1D || U8(ABytes, p) == 0x1C || U8(ABytes, p) == 0x10
                   ? "comando desconhecido"
                   : "byte de controle solto";
      r.Posicao = p;
      return r;
    }
    const size_t inicio = p;
    p += regra->Prefixo.size();
    const std::string erro = regra->Ler(ABytes, p);
    if (!erro.empty()) {
      r.Erro = std::string(regra->Nome) + ": " + erro;
      // The position is the command's first byte, not the byte where its parameters failed.
      r.Posicao = inicio;
      return r;
    }
    r.Itens.push_back({true, regra->Nome, ABytes.substr(inicio, p - inicio)});
  }
  return r;
}

::testing::AssertionResult EscPosBemFormado(const std::string& ABytes) {
  const TLeituraEscPos r = LerEscPos(ABytes);
  if (r.Erro.empty()) return ::testing::AssertionSuccess();
  // The hex shows up to 24 bytes, starting 8 bytes before the error, clipped at both ends of the
  // stream.
  const size_t de = r.Posicao < 8 ? 0 : r.Posicao - 8;
  return ::testing::AssertionFailure() << r.Erro << " na posição " << r.Posicao << " (..." << Hex(ABytes.substr(de, 24))
                                       << "...) em " << ABytes.size() << " bytes";
}

std::string NomesEscPos(const std::string& ABytes) {
  const TLeituraEscPos r = LerEscPos(ABytes);
  std::string nomes;
  for (const TItemEscPos& item : r.Itens) {
    if (!nomes.empty()) nomes += "|";
    nomes += item.Comando ? item.Nome : "texto";
  }
  // Items read before the error stay listed: "41 1B 21" gives "texto|ERRO ESC !: comando
  // incompleto".
  if (!r.Erro.empty()) nomes += (nomes.empty() ? "" : "|") + std::string("ERRO ") + r.Erro;
  return nomes;
}

std::vector<TLinhaImpressa> LinhasImpressas(const std::string& ABytes) {
  const TLeituraEscPos lido = LerEscPos(ABytes);
  if (!lido.Erro.empty()) return {};
  // Starts with one empty line and adds one more for each LF, so a stream that ends in LF ends
  // with an empty line. Font and width carry across lines.
  std::vector<TLinhaImpressa> linhas(1);
  bool fonteB = false;
  int largura = 1;
  for (const TItemEscPos& item : lido.Itens) {
    if (!item.Comando) {
      linhas.back().Texto += item.Bytes;
      // Counts bytes, not characters: after ESC ! 20, the text "AB" is 2 × 12 × 2 = 48 dots.
      linhas.back().Pontos += static_cast<int>(item.Bytes.size()) * (fonteB ? 9 : 12) * largura;
    } else if (item.Nome == "LF") {
      linhas.emplace_back();
    } else if (item.Nome == "ESC @") {
      fonteB = false;
      largura = 1;
    } else if (item.Nome == "ESC !") {
      // Byte 2 is the parameter after the two-byte prefix; it is present because Fixo(1) read it.
      fonteB = U8(item.Bytes, 2) & 0x01;
      largura = U8(item.Bytes, 2) & 0x20 ? 2 : 1;
    } else if (item.Nome == "ESC M") {
      fonteB = (U8(item.Bytes, 2) & 0x01) != 0;
    } else if (item.Nome == "GS !") {
      // Bits 4 to 6 hold the width less one: 0x10 gives 2 and 0x70 gives 8.
      largura = ((U8(item.Bytes, 2) >> 4) & 0x07) + 1;
    }
  }
  return linhas;
}

int VezesDoValor(const std::vector<TLinhaImpressa>& ALinhas, const std::string& AValor) {
  // Digits, "." and "," join a number, so "12,50" counts in "Total 12,50" but not in "Total
  // 112,50".
  auto numero = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; };
  int vezes = 0;
  for (const TLinhaImpressa& l : ALinhas) {
    const std::string& t = l.Texto;
    for (size_t p = t.find(AValor); p != std::string::npos; p = t.find(AValor, p + 1)) {
      const size_t fim = p + AValor.size();
      if ((p == 0 || !numero(t[p - 1])) && (fim == t.size() || !numero(t[fim]))) ++vezes;
    }
  }
  return vezes;
}

std::string Hex(const std::string& ABytes) {
  std::string h;
  char par[4];
  for (unsigned char c : ABytes) {
    // c is unsigned char, so 0xE3 prints "E3"; four chars hold the two digits and the NUL.
    std::snprintf(par, sizeof par, "%02X", c);
    if (!h.empty()) h += ' ';
    h += par;
  }
  return h;
}

std::string Bytes(const std::string& AHex) {
  std::string b;
  std::string digitos;
  for (char c : AHex)
    if (c != ' ') digitos += c;
  // Blanks are dropped first, and an odd last digit is ignored.
  for (size_t i = 0; i + 1 < digitos.size(); i += 2) b += static_cast<char>(std::stoi(digitos.substr(i, 2), nullptr, 16));
  return b;
}

}  // namespace orv::teste
