/*
 * File helpers: listing names that match a mask, writing text either appended under a lock or by
 * replacing the whole file, sweeping abandoned temporaries, and small text and version utilities.
 * A replacement writes the content into a hidden temporary beside the target, locks the old file,
 * copies its permissions and renames the temporary over it. TArquivoTemporario's destructor
 * removes the temporary when any step throws. Failures raise EFCreateError, EFOpenError or
 * EWriteError with the system's error text.
 */
#include "foundation/util/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/base/exceptions.h"
#include "foundation/compression/compression.h"
#include "foundation/util/date_text.h"
#include "foundation/util/text_utils.h"

namespace orv {
namespace {

// Only A-Z are folded, so matching and sorting ignore the case of ASCII letters alone.
char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// '*' any run, '?' one byte; ASCII case ignored.
bool CasaMascara(const char* nome, const char* mascara) {
  // estrela remembers the last '*' and retorno the name byte it was tried from; on a mismatch the
  // star takes one more byte: 'a*c' on 'abxc' tries 'c' against 'b', then 'x', then 'c'.
  const char* estrela = nullptr;
  const char* retorno = nullptr;
  while (*nome) {
    if (*mascara == '*') {
      estrela = mascara++;
      retorno = nome;
    } else if (*mascara == '?' || (*mascara && MinusculaAscii(*mascara) == MinusculaAscii(*nome))) {
      ++mascara;
      ++nome;
    } else if (estrela) {
      mascara = estrela + 1;
      nome = ++retorno;
    } else {
      return false;
    }
  }
  while (*mascara == '*') ++mascara;
  return *mascara == '\0';
}

// The folder part of a path, delimiter included ("" when none).
std::string ParteDaPasta(const std::string& caminho) {
  const size_t p = caminho.rfind(PathDelim);
  return p == std::string::npos ? std::string() : caminho.substr(0, p + 1);
}

TDateTime DataHoraLocal(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  TDateTime data = 0, hora = 0;
  // Fields out of range leave data or hora at 0 instead of raising; a leap second of 60 is held at
  // 59.
  TryEncodeDate(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                static_cast<uint16_t>(local.tm_mday), data);
  TryEncodeTime(static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                static_cast<uint16_t>(std::min(local.tm_sec, 59)), 0, hora);
  return data + hora;
}

bool MenorSemCaixa(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(MinusculaAscii(x)) < static_cast<unsigned char>(MinusculaAscii(y));
  });
}

// Calls `cada` with every matching name in file-system order; stops early
// when it returns false.
template <typename F>
void PercorrerMascara(const std::string& mascara, F cada) {
  const std::string pasta = ParteDaPasta(mascara);
  std::string padrao = mascara.substr(pasta.size());
  // '*.*' would need a dot in the name; widening it to '*' lets names without an extension match
  // too.
  if (padrao == "*.*") padrao = "*";
  // A mask without a folder lists the current directory; a folder that cannot be opened yields no
  // names.
  DIR* dir = opendir(pasta.empty() ? "." : pasta.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!CasaMascara(e->d_name, padrao.c_str())) continue;
    if (!cada(pasta, std::string(e->d_name))) break;
  }
  closedir(dir);
}

std::string DescricaoDoErro(int erro) { return std::strerror(erro); }

// write may store fewer bytes than asked, so it loops until all are written and retries an
// interrupted call; on any other error it closes the descriptor before raising, so the caller must
// not close it again.
void GravarTudo(int fd, const char* dados, size_t n, const std::string& arq) {
  while (n > 0) {
    const ssize_t gravados = ::write(fd, dados, n);
    if (gravados < 0) {
      if (errno == EINTR) continue;
      const int erro = errno;
      ::close(fd);
      throw EWriteError("Erro ao gravar no arquivo \"" + arq + "\": " + DescricaoDoErro(erro));
    }
    dados += gravados;
    n -= static_cast<size_t>(gravados);
  }
}

// A new file beside the one it will replace, written whole (and flushed to
// the disk when asked) before it takes the old one's name; removed when
// anything fails.
class TArquivoTemporario {
 public:
  // O_EXCL fails rather than open a file that already exists, so a name already taken is retried
  // with a new random suffix, up to 101 attempts; any other error raises at once.
  TArquivoTemporario(const std::string& destino, const std::string& nomeParaMensagem)
      : FMensagem(nomeParaMensagem) {
    const std::string pasta = ParteDaPasta(destino);
    const std::string nome = destino.substr(pasta.size());
    std::random_device sorteio;
    for (int tentativa = 0; fd < 0; ++tentativa) {
      char sufixo[16];
      // For 'nfe.xml' the name is '.nfe.xml.' followed by eight hex digits and '.tmp', the form
      // NomeDeTemporario recognises.
      std::snprintf(sufixo, sizeof sufixo, ".%08x.tmp", static_cast<unsigned>(sorteio()));
      FCaminho = pasta + "." + nome + sufixo;  // hidden, and no mask of the real files matches it
      // 0666 is narrowed by the process umask; an existing target's permissions are copied later
      // in SubstituirArquivo.
      fd = ::open(FCaminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && (errno != EEXIST || tentativa == 100)) {
        FCaminho.clear();
        FalharAoCriar();
      }
    }
  }
  ~TArquivoTemporario() {
    if (fd >= 0) ::close(fd);
    if (!FCaminho.empty()) ::unlink(FCaminho.c_str());
  }
  TArquivoTemporario(const TArquivoTemporario&) = delete;
  TArquivoTemporario& operator=(const TArquivoTemporario&) = delete;

  // The last system error, told of the file the caller named.
  [[noreturn]] void FalharAoCriar() const { throw EFCreateError(Mensagem("criar")); }
  [[noreturn]] void FalharAoGravar() const { throw EWriteError(Mensagem("gravar")); }

  // Loops over short writes, optionally fsyncs, then closes; a failing close is reported as well.
  // fd is set to -1 before that check so the destructor does not close it a second time.
  void Gravar(const std::string& conteudo, bool aguardarDisco) {
    const char* dados = conteudo.data();
    size_t n = conteudo.size();
    while (n > 0) {
      const ssize_t gravados = ::write(fd, dados, n);
      if (gravados < 0) {
        if (errno == EINTR) continue;
        FalharAoGravar();
      }
      dados += gravados;
      n -= static_cast<size_t>(gravados);
    }
    if (aguardarDisco && ::fsync(fd) != 0) FalharAoGravar();
    const int fechado = ::close(fd);
    fd = -1;
    if (fechado != 0) FalharAoGravar();
  }

  // Takes the place of `destino` in one step, then makes the new name durable.
  void Substituir(const std::string& destino, bool aguardarDisco) {
    // rename replaces the target in one step, so readers see the old or the new content; clearing
    // FCaminho stops the destructor from deleting the file that now carries the target's name.
    if (::rename(FCaminho.c_str(), destino.c_str()) != 0) FalharAoGravar();
    FCaminho.clear();
    if (!aguardarDisco) return;
    const std::string pasta = ParteDaPasta(destino);
    // The folder is fsynced so that the rename itself survives a crash, not only the file's data.
    const int dir = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) FalharAoGravar();
    const bool sincronizada = ::fsync(dir) == 0;
    const int erro = errno;
    ::close(dir);
    errno = erro;
    if (!sincronizada) FalharAoGravar();
  }

  int fd = -1;

 private:
  std::string Mensagem(const char* acao) const {
    const int erro = errno;
    return "Não foi possível " + std::string(acao) + " o arquivo \"" + FMensagem + "\": " +
           DescricaoDoErro(erro);
  }
  std::string FCaminho;
  std::string FMensagem;
};

// Closes the descriptor it holds when it goes out of scope, including when a throw leaves
// SubstituirArquivo.
struct TDescritor {
  int fd = -1;
  TDescritor() = default;
  TDescritor(const TDescritor&) = delete;
  TDescritor& operator=(const TDescritor&) = delete;
  ~TDescritor() {
    if (fd >= 0) ::close(fd);
  }
};

// Control bytes that get a name in TranslateUnprintable; the others fall back to their decimal
// value.
const char* NomeDoControle(uint8_t b) {
  switch (b) {
    case 0: return "[NUL]";
    case 1: return "[SOH]";
    case 2: return "[STX]";
    case 3: return "[ETX]";
    case 5: return "[ENQ]";
    case 6: return "[ACK]";
    case 8: return "[BS]";
    case 9: return "[TAB]";
    case 10: return "[LF]";
    case 12: return "[FF]";
    case 13: return "[CR]";
    case 17: return "[WAK]";
    case 21: return "[NAK]";
    case 27: return "[ESC]";
    case 28: return "[FS]";
    case 29: return "[GS]";
    default: return nullptr;
  }
}

// A version part as compared: digits padded to nine, blank as zero.
std::string ParteDeVersao(const std::string& parte) {
  // Digit-only parts are left-padded to nine so that string order is numeric order: '10' becomes
  // '000000010' and sorts after '000000009'; other parts compare as they are.
  const std::string p = Trim(parte);
  if (p.empty()) return "000000000";
  if (!TextoSoDigitos(p)) return p;
  return p.size() >= 9 ? p.substr(0, 9) : std::string(9 - p.size(), '0') + p;
}

std::vector<std::string> PartesDeVersao(const std::string& versao, char delimitador) {
  std::vector<std::string> partes;
  size_t ini = 0;
  for (;;) {
    // Every delimiter starts a new part, so '1..2' gives '1', '', '2', and an empty text gives one
    // empty part.
    const size_t p = versao.find(delimitador, ini);
    partes.push_back(versao.substr(ini, p == std::string::npos ? std::string::npos : p - ini));
    if (p == std::string::npos) break;
    ini = p + 1;
  }
  return partes;
}

}  // namespace

std::string ApplicationPath() {
  std::error_code erro;
  // The running executable's folder, from /proc/self/exe; when that link cannot be read, the
  // current folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro) return PathWithDelim(std::filesystem::current_path().string());
  return PathWithDelim(exe.parent_path().string());
}

std::string PathWithDelim(const std::string& APath) {
  std::string r = Trim(APath);
  if (!r.empty() && r.back() != '/' && r.back() != '\\') r += PathDelim;
  return r;
}

void ListarArquivosDaMascara(const std::string& Mascara, TStringList& AListaArquivos,
                             bool IncluirPath, TOrdenacaoArquivos Ordenacao,
                             TSentidoOrdenacao Sentido) {
  AListaArquivos.Clear();
  std::vector<std::string> nomes;
  PercorrerMascara(Mascara, [&](const std::string& pasta, const std::string& nome) {
    std::string item = IncluirPath ? pasta + nome : nome;
    // Sorting by date prefixes the modification time as 'yyyymmddhhnnss|', so the plain text sort
    // orders by time, then by name; a file stat cannot read is dated at the Unix epoch.
    if (Ordenacao == oaPorDataHora) {
      struct stat st{};
      const std::string caminho = pasta + nome;
      const std::time_t quando = ::stat(caminho.c_str(), &st) == 0 ? st.st_mtime : 0;
      item = DTtoS(DataHoraLocal(quando)) + "|" + item;
    }
    nomes.push_back(std::move(item));
    return true;
  });
  if (Ordenacao != oaNenhuma) {
    std::sort(nomes.begin(), nomes.end(), MenorSemCaixa);
    if (Ordenacao == oaPorDataHora)
      for (std::string& n : nomes) n.erase(0, 15);  // "yyyymmddhhnnss|"
    if (Sentido == sdDecrescente) std::reverse(nomes.begin(), nomes.end());
  }
  for (std::string& n : nomes) AListaArquivos.Add(n);
}

bool ExisteArquivoDaMascara(const std::string& Mascara) {
  bool achou = false;
  PercorrerMascara(Mascara, [&achou](const std::string&, const std::string&) {
    achou = true;
    return false;
  });
  return achou;
}

void EscreverTextoEmArquivo(const std::string& ArqNome, const std::string& ABinaryString,
                            bool AppendIfExists, bool AddLineBreak, bool ForceDirectory) {
  if (ArqNome.empty()) return;
  struct stat st{};
  const bool existe = ::stat(ArqNome.c_str(), &st) == 0;
  // An existing file with empty content is left untouched; a missing one is still created.
  if (existe && ABinaryString.empty()) return;
  // Without append, or when the file is missing, the whole file is written through
  // SubstituirArquivo.
  if (!(AppendIfExists && existe)) {
    SubstituirArquivo(ArqNome, AddLineBreak ? ABinaryString + "\r\n" : ABinaryString, ForceDirectory);
    return;
  }
  const int fd = ::open(ArqNome.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int erro = errno;
    throw EFOpenError("Não foi possível abrir o arquivo \"" + ArqNome + "\": " + DescricaoDoErro(erro));
  }
  // Non-blocking, so a file another writer holds raises at once instead of waiting;
  // SubstituirArquivo takes the same lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw EFOpenError("O arquivo \"" + ArqNome + "\" está em uso por outro processo");
  }
  ::lseek(fd, 0, SEEK_END);
  GravarTudo(fd, ABinaryString.data(), ABinaryString.size(), ArqNome);
  // The line break is CRLF, written after the content while the lock is still held.
  if (AddLineBreak) GravarTudo(fd, "\r\n", 2, ArqNome);
  ::close(fd);
}

void SubstituirArquivo(const std::string& ArqNome, const std::string& AConteudo,
                       bool ForceDirectory, bool AguardarDisco) {
  // Through a link the file it points to is replaced, not the link.
  std::string destino = ArqNome;
  struct stat st{};
  // weakly_canonical resolves the whole chain of links, so the temporary is made in the target's
  // own folder, where rename works; if that fails the link's path is used as is.
  if (::lstat(ArqNome.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code erro;
    const std::filesystem::path alvo = std::filesystem::weakly_canonical(ArqNome, erro);
    if (!erro) destino = alvo.string();
  }
  const bool existe = ::stat(destino.c_str(), &st) == 0;
  const std::string pasta = ParteDaPasta(destino);
  if (!existe && ForceDirectory && !pasta.empty()) {
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    if (erro)
      throw EFCreateError("Não foi possível criar a pasta \"" + pasta + "\": " + erro.message());
  }
  // Made before the lock is taken; if the lock fails, its destructor deletes it and the old file
  // stays as it was.
  TArquivoTemporario temporario(destino, ArqNome);
  // Another writer holding the old file keeps it: the lock is taken before
  // anything replaces it and held until the new one is in place.
  TDescritor antigo;
  if (existe) {
    antigo.fd = ::open(destino.c_str(), O_RDONLY | O_CLOEXEC);
    if (antigo.fd >= 0 && ::flock(antigo.fd, LOCK_EX | LOCK_NB) != 0)
      throw EFOpenError("O arquivo \"" + ArqNome + "\" está em uso por outro processo");
    // The new file keeps the old one's permissions (a file of secrets stays
    // readable by its owner only).
    if (::fchmod(temporario.fd, st.st_mode & 07777) != 0) temporario.FalharAoCriar();
    // Only a process running as root can set the owner back; a failure here is ignored.
    if (::geteuid() == 0) (void)::fchown(temporario.fd, st.st_uid, st.st_gid);  // as it was
  }
  temporario.Gravar(AConteudo, AguardarDisco);
  temporario.Substituir(destino, AguardarDisco);
}

bool NomeDeTemporario(const std::string& nome, const std::string& Sufixo) {
  constexpr size_t kSorteio = 1 + 8 + 4;  // ".%08x.tmp", as TArquivoTemporario names them
  // Only names of the form '.' + text ending in Sufixo + '.' + eight hex digits + '.tmp' pass:
  // with Sufixo '.xml', '.nfe.xml.0a1b2c3d.tmp' does.
  if (nome.size() < 1 + Sufixo.size() + kSorteio || nome[0] != '.' || !nome.ends_with(".tmp")) return false;
  const size_t sorteio = nome.size() - kSorteio;
  if (nome[sorteio] != '.' || nome.compare(sorteio - Sufixo.size(), Sufixo.size(), Sufixo) != 0) return false;
  return std::all_of(nome.begin() + sorteio + 1, nome.end() - 4,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

void RemoverTemporariosAbandonados(const std::string& Pasta, const std::string& Sufixo, int64_t IdadeSegundos) {
  namespace fs = std::filesystem;
  // Files written before now minus IdadeSegundos count as abandoned; newer ones may belong to a
  // write still in progress.
  const auto limite = fs::file_time_type::clock::now() - std::chrono::seconds(IdadeSegundos);
  std::error_code erro;
  for (fs::directory_iterator it(Pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    if (!NomeDeTemporario(it->path().filename().string(), Sufixo)) continue;
    std::error_code falha;
    // Anything that is not a regular file, was written too recently, or whose state cannot be read
    // is kept.
    if (!it->is_regular_file(falha) || it->last_write_time(falha) >= limite || falha) continue;
    fs::remove(it->path(), falha);
  }
}

bool ArquivoComConteudo(const std::string& ArqNome, const std::string& AConteudo) {
  std::error_code erro;
  const auto tamanho = std::filesystem::file_size(ArqNome, erro);
  if (erro || tamanho != AConteudo.size()) return false;
  std::ifstream arquivo(ArqNome, std::ios::binary);
  std::string lido(AConteudo.size(), '\0');
  // peek at the end confirms that the file did not grow between the size check and the read.
  return arquivo.read(lido.data(), static_cast<std::streamsize>(lido.size())) &&
         arquivo.peek() == std::char_traits<char>::eof() && lido == AConteudo;
}

void GravarTextoNoArquivo(const std::string& ArqNome, const std::string& ABinaryString,
                          bool ForceDirectory) {
  EscreverTextoEmArquivo(ArqNome, ABinaryString, false, false, ForceDirectory);
}

void AnexarLinhaDeLog(const std::string& ArqNome, const std::string& ABinaryString, bool Traduz) {
  if (ArqNome.empty()) return;
  try {
    EscreverTextoEmArquivo(ArqNome, Traduz ? TranslateUnprintable(ABinaryString) : ABinaryString,
                           true, true, false);
  } catch (const std::exception&) {
    // A log line must never stop the operation being logged.
  }
}

std::string TranslateUnprintable(const std::string& ABinaryString) {
  std::string r;
  for (char c : ABinaryString) {
    const uint8_t b = static_cast<uint8_t>(c);
    // Printable ASCII is kept; named controls become tags like '[LF]', and other bytes their
    // decimal code in brackets, such as '[127]'.
    if (b >= 32 && b <= 126)
      r += c;
    else if (const char* nome = NomeDoControle(b))
      r += nome;
    else
      r += "[" + std::to_string(b) + "]";
  }
  return r;
}

std::string DefinirNomeArquivo(const std::string& APath, const std::string& ANomePadraoComponente,
                               const std::string& ANomePersonalizado,
                               const std::string& AExtensao) {
  const std::string dir = PathWithDelim(APath);
  // A custom name wins over the default; a folder in the name replaces APath, and an extension in
  // it replaces AExtensao: 'nota' with 'xml' gives APath + 'nota.xml', while 'nota.txt' stays
  // 'nota.txt'.
  std::string nome = Trim(ANomePersonalizado);
  if (nome.empty()) nome = Trim(ANomePadraoComponente);
  const std::string pastaDoNome = ParteDaPasta(nome);
  std::string arquivo = nome.substr(pastaDoNome.size());
  const size_t ponto = arquivo.rfind('.');
  const std::string extensao = ponto == std::string::npos ? std::string() : arquivo.substr(ponto);
  arquivo.resize(arquivo.size() - extensao.size());
  return (pastaDoNome.empty() ? dir : pastaDoNome) + arquivo +
         (extensao.empty() ? "." + AExtensao : extensao);
}

std::string GetLastErrorAsHexaStr(uint32_t WinErro) {
  // With WinErro 0 the current errno is reported instead, as eight upper-case hex digits: 13 gives
  // '0000000D'.
  const uint32_t codigo = WinErro != 0 ? WinErro : static_cast<uint32_t>(errno);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", codigo);
  return buf;
}

std::string GetFileVersion(const std::string& /*AFile*/) { return ""; }

double CompararVersoes(const std::string& VersaoA, const std::string& VersaoB, char Delimitador) {
  if (Trim(VersaoA) == Trim(VersaoB)) return 0;
  const std::vector<std::string> a = PartesDeVersao(VersaoA, Delimitador);
  const std::vector<std::string> b = PartesDeVersao(VersaoB, Delimitador);
  const size_t n = std::max(a.size(), b.size());
  double resultado = 0;
  // Each position weighs ten times the next, and missing parts count as zero: '2.0.0' against
  // '1.9.9' gives 100 - 10 - 1 = 89, and '1.2' against '1.2.0' gives 0.
  for (size_t i = 0; i < n; ++i) {
    const std::string pa = ParteDeVersao(i < a.size() ? a[i] : "");
    const std::string pb = ParteDeVersao(i < b.size() ? b[i] : "");
    const double peso = std::pow(10.0, static_cast<double>(n - 1 - i));
    if (pa > pb)
      resultado += peso;
    else if (pa < pb)
      resultado -= peso;
  }
  return resultado;
}

std::string StrCrypt(const std::string& AString, const std::string& StrChave) {
  // Each byte is XORed with the key byte at its position, the key repeating; a byte equal to its
  // key byte is kept, so no byte becomes zero.
  if (AString.empty() || StrChave.empty()) return AString;
  std::string r = AString;
  for (size_t i = 0; i < r.size(); ++i) {
    const char chave = StrChave[i % StrChave.size()];
    if (r[i] != chave) r[i] = static_cast<char>(r[i] ^ chave);
  }
  return r;
}

std::string UnZip(std::istream& S, size_t ALimite) { return DeCompress(S, ALimite); }
std::string UnZip(const std::string& ABinaryString, size_t ALimite) {
  return DeCompress(ABinaryString, ALimite);
}

}  // namespace orv
