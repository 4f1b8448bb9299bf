// dfe/mail/mime_message.cpp
#include "dfe/mail/mime_message.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include "foundation/base/exceptions.h"
#include "foundation/dfe/base64.h"
#include "foundation/util/code_pages.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

const char* const kQuebra = "\r\n";
constexpr size_t kColunasBase64 = 76;
constexpr size_t kPedaco = 64 * 1024;  // what goes to or comes from the spool at a time

// CR and LF also count as non-ASCII, so a value holding a line break is encoded rather than
// written raw into a header line.
bool EhAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80 || c == '\r' || c == '\n') return false;
  return true;
}

// One or more RFC 2047 encoded words, each under 76 columns, never splitting
// a UTF-8 character between two words.
std::string PalavrasCodificadas(const std::string& ATexto, TMimeChar ACharset) {
  // A word holds at most 42 bytes, which Base64 turns into 56 characters; with "=?utf-8?B?", "?="
  // and the folding space that is 69 columns. For UTF-8 the cut moves back while the byte at it is
  // a continuation byte (10xxxxxx). A 2-byte character that starts at byte 41 moves the cut from
  // 42 to 41, so the character begins the next word. The cut never goes below one byte past the
  // word's start.
  const std::string prefixo = "=?" + NomeCharsetMime(ACharset) + "?B?";
  constexpr size_t kBytesPorPalavra = 42;
  std::string resultado;
  size_t i = 0;
  while (i < ATexto.size()) {
    size_t fim = std::min(ATexto.size(), i + kBytesPorPalavra);
    if (ACharset == UTF_8)
      while (fim < ATexto.size() && fim > i + 1 &&
             (static_cast<unsigned char>(ATexto[fim]) & 0xC0) == 0x80)
        --fim;
    // Each word after the first goes on a folded continuation line.
    if (!resultado.empty()) resultado += "\r\n ";
    resultado += prefixo + CodificarBase64(ATexto.substr(i, fim - i)) + "?=";
    i = fim;
  }
  return resultado;
}

class CodificadorCabecalho {
 public:
  explicit CodificadorCabecalho(const TMessHeader& h) : FHeader(h) {}

  // A free text, encoded when it is not plain ASCII.
  std::string Texto(const std::string& s) const {
    if (EhAscii(s)) return s;
    return PalavrasCodificadas(
        ConverterCharsetMime(s, FHeader.TargetCharset, FHeader.CharsetCode), FHeader.CharsetCode);
  }

  // An address entry: a display name of the form "name" <address> is
  // encoded on its own; the address stays as it is.
  std::string Endereco(const std::string& s) const {
    if (EhAscii(s)) return s;
    // The last '<' starts the address, and an entry without one is treated as free text. For
    // example, "José" <j@x> gives the encoded José, a space, then <j@x>.
    const size_t abre = s.rfind('<');
    if (abre == std::string::npos) return Texto(s);
    std::string nome = Trim(s.substr(0, abre));
    if (nome.size() >= 2 && nome.front() == '"' && nome.back() == '"')
      nome = nome.substr(1, nome.size() - 2);
    return Texto(nome) + " " + s.substr(abre);
  }

  std::string Lista(const TStringList& l) const {
    std::string r;
    for (const auto& e : l.Strings) {
      // Entries are separated by a comma and a fold onto a new line.
      if (!r.empty()) r += ",\r\n ";
      r += Endereco(e);
    }
    return r;
  }

 private:
  const TMessHeader& FHeader;
};

std::string DataRfc5322(TDateTime AData) {
  std::time_t t = AData == 0 ? std::time(nullptr) : static_cast<std::time_t>(DateTimeToUnix(AData));
  std::tm local{};
  if (AData == 0) {
    localtime_r(&t, &local);
  } else {
    // TDateTime is local wall time: read it back as such.
    gmtime_r(&t, &local);
    // DateTimeToUnix treats the wall-clock fields as if they were UTC, and gmtime_r recovers those
    // fields. mktime then reads them as local time and decides on daylight saving itself.
    // localtime_r refills the weekday and the offset for that instant.
    local.tm_isdst = -1;
    std::time_t t2 = mktime(&local);
    localtime_r(&t2, &local);
  }
  static const char* const kDias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // tm_gmtoff is the offset east of UTC in seconds. In minutes it is printed as a sign, then hours
  // and minutes: -10800 s is -180 min, written -0300.
  const long desvio = local.tm_gmtoff / 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDias[local.tm_wday], local.tm_mday, kMeses[local.tm_mon], local.tm_year + 1900,
                local.tm_hour, local.tm_min, local.tm_sec, desvio < 0 ? '-' : '+',
                std::labs(desvio) / 60, std::labs(desvio) % 60);
  return buf;
}

std::string NovaFronteira() {
  // Each thread has its own generator, seeded once from random_device, so concurrent sends never
  // share its state.
  static thread_local std::mt19937_64 gerador{std::random_device{}()};
  char buf[40];
  // A 64-bit draw written as 16 hex digits.
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gerador()));
  // "=_" never occurs in Base64 text, so no part can contain the boundary.
  return std::string("=_OrvMail_") + buf;
}

std::string Base64EmLinhas(const std::string& ABytes) {
  const std::string b64 = CodificarBase64(ABytes);
  std::string r;
  // Lines of at most 76 Base64 characters, each ending in CR LF. The last line may be shorter, and
  // empty input gives empty output.
  for (size_t i = 0; i < b64.size(); i += kColunasBase64) r += b64.substr(i, kColunasBase64) + kQuebra;
  return r;
}

// A file name parameter: plain ASCII as a quoted string, otherwise encoded.
std::string ParametroNome(const std::string& ANome, const CodificadorCabecalho& c) {
  // Non-ASCII names become encoded words inside the quotes. ASCII names have quotes and
  // backslashes escaped, so a"b.pdf becomes "a\"b.pdf".
  if (!EhAscii(ANome)) return "\"" + c.Texto(ANome) + "\"";
  std::string r = "\"";
  for (char ch : ANome) {
    if (ch == '"' || ch == '\\') r += '\\';
    r += ch;
  }
  return r + "\"";
}

// Where the encoded message goes: kept whole for Lines, or written to the
// spool a piece at a time.
class TEscrita {
 public:
  explicit TEscrita(std::FILE* spool) : FSpool(spool) {}
  TEscrita& operator+=(const std::string& texto) {
    FTexto += texto;
    // With a spool, the buffer is written out once it reaches 64 KiB. Without one, it grows to
    // hold the whole message.
    if (FSpool && FTexto.size() >= kPedaco) Despejar();
    return *this;
  }
  // The whole text when there is no spool; the spool written to the end.
  std::string Concluir() {
    // With a spool this returns the empty string, which leaves Lines empty. The file position
    // stays at the end, so PercorrerCodificada has to rewind it.
    if (!FSpool) return std::move(FTexto);
    Despejar();
    // errno is cleared here so that Falhar reports EIO when the failing call sets no error code of
    // its own.
    errno = 0;
    if (std::fflush(FSpool) != 0) Falhar();
    return "";
  }

 private:
  void Despejar() {
    errno = 0;
    if (std::fwrite(FTexto.data(), 1, FTexto.size(), FSpool) != FTexto.size()) Falhar();
    // The buffer is cleared only after a full write; a short write throws first.
    FTexto.clear();
  }
  [[noreturn]] static void Falhar() {
    throw Exception(std::string("Não foi possível gravar a mensagem no arquivo temporário: ") +
                    std::strerror(errno ? errno : EIO));
  }
  std::FILE* FSpool;
  std::string FTexto;
};

// The file's bytes in Base64 lines, read a piece at a time: 57 bytes make one
// line of 76 columns, so whole pieces give the lines the whole file would.
void EscreverArquivo(const std::string& arquivo, TEscrita& out) {
  std::ifstream f(arquivo, std::ios::binary);
  // 57 × 1024 bytes is exactly 1024 lines of 76 columns, so no piece ends in the middle of a line.
  std::string pedaco(57 * 1024, '\0');
  // The loop ends after a short read, whose bytes are still written; that read also sets eof and
  // fail. A file that cannot be opened stops before any read without reaching eof, so the check
  // below throws for it, as it does for a read error.
  while (f) {
    f.read(pedaco.data(), static_cast<std::streamsize>(pedaco.size()));
    if (f.gcount() > 0) out += Base64EmLinhas(pedaco.substr(0, static_cast<size_t>(f.gcount())));
  }
  if (!f.eof() || f.bad()) throw Exception("Não foi possível ler o anexo \"" + arquivo + "\".");
}

// Searches the whole tree, depth first, for a part whose content is a file.
bool TemArquivo(const TMimePart& p) {
  if (!p.ArquivoDoConteudo.empty()) return true;
  for (const auto& filho : p.SubParts)
    if (TemArquivo(*filho)) return true;
  return false;
}

void EscreverParte(const TMimePart& p, const CodificadorCabecalho& c, TEscrita& out) {
  if (p.EhMultipart()) {
    // Each multipart part gets a fresh random boundary, so nested parts never share one.
    const std::string fronteira = NovaFronteira();
    out += "Content-Type: multipart/" + p.Secondary + ";\r\n boundary=\"" + fronteira + "\"" + kQuebra;
    // This blank line ends the part's headers. Each child then follows its delimiter line, and the
    // closing delimiter ends with "--".
    out += kQuebra;
    for (const auto& filho : p.SubParts) {
      out += "--" + fronteira + kQuebra;
      EscreverParte(*filho, c, out);
    }
    out += "--" + fronteira + "--" + kQuebra;
    return;
  }
  std::string conteudo = p.DecodedLines;
  std::string tipo = "Content-Type: " + p.Primary + "/" + p.Secondary;
  // Only text parts name a charset, and only they are converted; with ConvertCharset off the bytes
  // go out as held.
  if (p.Primary == "text") {
    if (p.ConvertCharset) conteudo = ConverterCharsetMime(conteudo, p.TargetCharset, p.CharsetCode);
    tipo += "; charset=" + NomeCharsetMime(p.CharsetCode);
  }
  if (!p.FileName.empty()) tipo += ";\r\n name=" + ParametroNome(p.FileName, c);
  out += tipo + kQuebra;
  // Every leaf is sent in Base64, whatever its type.
  out += std::string("Content-Transfer-Encoding: base64") + kQuebra;
  if (!p.Disposition.empty()) {
    out += "Content-Disposition: " + p.Disposition;
    if (!p.FileName.empty()) out += ";\r\n filename=" + ParametroNome(p.FileName, c);
    out += kQuebra;
  }
  if (!p.Description.empty()) out += "Content-Description: " + c.Texto(p.Description) + kQuebra;
  if (!p.ContentID.empty()) out += "Content-ID: <" + p.ContentID + ">" + kQuebra;
  // The blank line between the part's headers and its body.
  out += kQuebra;
  if (p.ArquivoDoConteudo.empty())
    out += Base64EmLinhas(conteudo);
  else
    EscreverArquivo(p.ArquivoDoConteudo, out);
}

}  // namespace

std::string NomeCharsetMime(TMimeChar ACharset) {
  // Any value other than CP1252 gives utf-8.
  return ACharset == CP1252 ? "windows-1252" : "utf-8";
}

std::string ConverterCharsetMime(const std::string& AText, TMimeChar ADe, TMimeChar APara) {
  if (ADe == APara) return AText;
  // There are only two charsets, so different ends mean one of the two conversions.
  return ADe == CP1252 ? AnsiToNativeString(AText) : NativeStringToAnsi(AText);
}

void TMessHeader::Clear() { *this = TMessHeader(); }

void TMimePart::MimeTypeFromFileName(const std::string& AFileName) {
  struct Tipo { const char* ext; const char* primario; const char* secundario; };
  static const Tipo kTipos[] = {
      {"pdf", "application", "pdf"}, {"xml", "application", "xml"},
      {"zip", "application", "zip"}, {"txt", "text", "plain"},
      {"htm", "text", "html"},       {"html", "text", "html"},
      {"csv", "text", "csv"},        {"png", "image", "png"},
      {"jpg", "image", "jpeg"},      {"jpeg", "image", "jpeg"},
      {"gif", "image", "gif"},       {"json", "application", "json"},
  };
  // Only an extension after the last separator counts, so "dir.v2/readme" has none. The extension
  // is lower-cased, so "NFE.PDF" gives application/pdf.
  const size_t ponto = AFileName.rfind('.');
  const size_t barra = AFileName.find_last_of("/\\");
  std::string ext;
  if (ponto != std::string::npos && (barra == std::string::npos || ponto > barra))
    ext = LowerCase(AFileName.substr(ponto + 1));
  // The defaults are set first; a matching table entry overwrites them.
  Primary = "application";
  Secondary = "octet-stream";
  for (const auto& t : kTipos)
    if (ext == t.ext) {
      Primary = t.primario;
      Secondary = t.secundario;
    }
}

TMimePart& TMimeMess::AddPartMultipart(const std::string& ASubtype, TMimePart* AParent) {
  TMimePart& p = AddPart(AParent);
  p.Primary = "multipart";
  p.Secondary = ASubtype;
  return p;
}

TMimePart& TMimeMess::AddPart(TMimePart* AParent) {
  auto nova = std::make_unique<TMimePart>();
  TMimePart& ref = *nova;
  // With no parent, the new part replaces the top part and frees any previous tree. The returned
  // reference stays valid when the vector grows, because each part lives in its own heap block.
  if (AParent)
    AParent->SubParts.push_back(std::move(nova));
  else
    MessagePart = std::move(nova);
  return ref;
}

void TMimeMess::EncodeMessage() {
  const CodificadorCabecalho c(Header);
  // Both are reset, so a second encoding replaces the first. The spool is created only when some
  // part reads a file.
  Lines.clear();
  Spool.reset();
  if (MessagePart && TemArquivo(*MessagePart)) {
    std::FILE* spool = std::tmpfile();
    if (!spool)
      throw Exception(std::string("Não foi possível criar o arquivo temporário da mensagem: ") +
                      std::strerror(errno));
    // fclose runs when the last shared owner lets go, and the temporary file is removed then.
    Spool.reset(spool, std::fclose);
  }
  TEscrita out(Spool.get());
  // An empty value writes no header line, so an empty Cc list or Reply-To leaves no header.
  auto linha = [&out](const std::string& nome, const std::string& valor) {
    if (!valor.empty()) out += nome + ": " + valor + kQuebra;
  };
  linha("From", c.Endereco(Header.From));
  linha("To", c.Lista(Header.ToList));
  linha("Cc", c.Lista(Header.CCList));
  linha("Reply-To", c.Endereco(Header.ReplyTo));
  linha("Subject", c.Texto(Header.Subject));
  linha("Date", DataRfc5322(Header.Date));
  linha("Organization", c.Texto(Header.Organization));
  linha("X-Mailer", Header.XMailer);
  static const char* const kPrioridades[] = {"", "5 (Lowest)", "3 (Normal)", "1 (Highest)"};
  // Indexed by the enum's value: MP_unknown gives an empty string and so no header, while MP_high
  // (3) gives "1 (Highest)".
  linha("X-Priority", kPrioridades[Header.Priority]);
  // Custom lines go out as given, with no encoding.
  for (const auto& l : Header.CustomHeaders.Strings) out += l + kQuebra;
  out += std::string("MIME-Version: 1.0") + kQuebra;
  if (MessagePart) {
    EscreverParte(*MessagePart, c, out);
  } else {
    // With no parts, the headers end with a blank line and the body is empty.
    out += kQuebra;
  }
  Lines = out.Concluir();
}

uint64_t TMimeMess::TamanhoCodificado() const {
  struct stat info {};
  if (!Spool) return Lines.size();
  // Without a spool the size is that of Lines. With one it is the file's size, read after Concluir
  // flushed it, or 0 when fstat fails.
  return fstat(fileno(Spool.get()), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

bool TMimeMess::PercorrerCodificada(const std::function<bool(const std::string&)>& parte) const {
  if (!Spool) {
    // Lines is handed over in the same 64 KiB pieces that the spool is read in.
    for (size_t i = 0; i < Lines.size(); i += kPedaco)
      if (!parte(Lines.substr(i, kPedaco))) return false;
    return true;
  }
  std::FILE* f = Spool.get();
  // The file is rewound because encoding left its position at the end.
  if (fseeko(f, 0, SEEK_SET) != 0) return false;
  std::string pedaco(kPedaco, '\0');
  for (size_t lidos; (lidos = std::fread(pedaco.data(), 1, pedaco.size(), f)) > 0;)
    if (!parte(pedaco.substr(0, lidos))) return false;
  // A loop ended by a read error rather than by end of file returns false.
  return !std::ferror(f);
}

void TMimeMess::Clear() {
  Header.Clear();
  MessagePart.reset();
  Lines.clear();
  Spool.reset();
}

}  // namespace orv
