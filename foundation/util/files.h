// foundation/util/files.h - the program's folder, path delimiters, listing
// files by a mask, writing texts and log lines, output file names, version
// texts, the last system error, a byte scrambler and UnZip.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/base/string_list.h"
#include "foundation/compression/compression.h"

namespace orv {

enum TOrdenacaoArquivos : uint8_t { oaNenhuma, oaPorDataHora, oaPorNome };
enum TSentidoOrdenacao : uint8_t { sdPadrao, sdCrescente, sdDecrescente };

constexpr char PathDelim = '/';

// The folder of the running executable, ending with the delimiter.
std::string ApplicationPath();

// APath trimmed, with a delimiter appended unless it already ends with '/'
// or '\'; the empty text for an empty or blank path.
std::string PathWithDelim(const std::string& APath);

// Clears AListaArquivos and fills it with every entry (files and folders)
// whose name matches the mask's file part, except "." and "..", in the
// mask's folder (the current one when it has none). Masks use '*' and '?',
// matched without regard to ASCII case, and "*.*" matches every name, as
// where the masks come from. With IncluirPath each name is preceded by the
// mask's folder part. Sorted without regard to case by name or by last-write
// time (then path); sdDecrescente reverses. Empty when nothing matches or the
// folder does not exist.
void ListarArquivosDaMascara(const std::string& Mascara, TStringList& AListaArquivos,
                             bool IncluirPath = true, TOrdenacaoArquivos Ordenacao = oaNenhuma,
                             TSentidoOrdenacao Sentido = sdPadrao);
// True when at least one entry other than "." and ".." matches the mask.
bool ExisteArquivoDaMascara(const std::string& Mascara);

// Writes the text's bytes (no conversion) to ArqNome, appending when
// AppendIfExists and the file exists, else replacing it whole
// (SubstituirArquivo), then CR LF when AddLineBreak. An empty ArqNome does
// nothing, and so does an empty text when the file exists. ForceDirectory
// creates the missing folders of a new file. The file is locked while
// written; a file another writer holds raises EFOpenError. Other failures
// raise EFCreateError, EFOpenError or EWriteError.
void EscreverTextoEmArquivo(const std::string& ArqNome, const std::string& ABinaryString,
                            bool AppendIfExists, bool AddLineBreak, bool ForceDirectory);
// Replaces the file's content (an empty text too) whole or not at all: the
// text goes to a new file in the same folder, is flushed to the disk and the
// new file then takes the old one's name and permissions. A failure, or a
// crash at any moment, leaves the old file as it was; failures raise
// EFCreateError, EFOpenError (another writer holds the file) or EWriteError.
// The new bytes and the name both reach the disk before this returns, even
// where that costs two waits: a caller may store what points at the file
// only afterwards, and a power loss must not leave that name on an empty
// file. Without AguardarDisco the two waits are left to the system: a crash
// of the program still leaves the old file or the new one whole, a power
// loss may leave either or an empty file (for a copy of what is kept
// elsewhere, such as a note a database commit holds).
void SubstituirArquivo(const std::string& ArqNome, const std::string& AConteudo,
                       bool ForceDirectory = false, bool AguardarDisco = true);
// True for the name (without its folder) SubstituirArquivo gives the new file
// it writes before the rename (hidden, ".<name>.<8 hex digits>.tmp"), for a
// name ending in `Sufixo`.
bool NomeDeTemporario(const std::string& NomeArquivo, const std::string& Sufixo = "");
// Removes from `Pasta` the new files that SubstituirArquivo left there when
// it was stopped before their rename (hidden, ".<name>.<8 hex digits>.tmp")
// for names ending in `Sufixo`, when last written more than `IdadeSegundos`
// ago: a writer that old has stopped. Failures are ignored (a file it cannot
// remove stays for the next time).
void RemoverTemporariosAbandonados(const std::string& Pasta, const std::string& Sufixo, int64_t IdadeSegundos);
// True when the file exists and holds exactly these bytes (read only when
// its size is theirs).
bool ArquivoComConteudo(const std::string& ArqNome, const std::string& AConteudo);
// Replaces the file's content with the text, no line break.
void GravarTextoNoArquivo(const std::string& ArqNome, const std::string& ABinaryString,
                          bool ForceDirectory = false);
// Appends the line and CR LF (the line through TranslateUnprintable when
// Traduz). Nothing for an empty ArqNome; errors are swallowed.
void AnexarLinhaDeLog(const std::string& ArqNome, const std::string& ABinaryString,
                      bool Traduz = false);
// Bytes 32..126 as they are, the usual control bytes by name ("[STX]",
// "[CR]", "[LF]", ...), any other byte as "[" + its value + "]".
std::string TranslateUnprintable(const std::string& ABinaryString);

// The full name of an output file: the name (ANomePersonalizado, or when
// that is blank ANomePadraoComponente) in its own folder or else in APath,
// with its own extension or else "." + AExtensao.
std::string DefinirNomeArquivo(const std::string& APath, const std::string& ANomePadraoComponente,
                               const std::string& ANomePersonalizado = "",
                               const std::string& AExtensao = "pdf");

// WinErro, or errno when it is 0, as eight upper-case hexadecimal digits.
std::string GetLastErrorAsHexaStr(uint32_t WinErro = 0);
// Executables carry no version resource here: always the empty text.
std::string GetFileVersion(const std::string& AFile);
// 0 when the trimmed texts are equal; otherwise positive when VersaoA is the
// greater. Each part weighs 10 to the power of the parts after it; numeric
// parts compare as numbers (up to nine digits), others as texts.
double CompararVersoes(const std::string& VersaoA, const std::string& VersaoB,
                       char Delimitador = '.');

// Each byte XORed with the key byte at its position (the key repeats) unless
// the two are equal, in which case it is kept. Applying it twice with the
// same key gives back any text without a zero byte. Not encryption: it only
// keeps passwords from sitting in memory as plain text.
std::string StrCrypt(const std::string& AString, const std::string& StrChave);

// DeCompress of the compression unit, within ALimite bytes.
std::string UnZip(std::istream& S, size_t ALimite = kLimiteDescompactacaoPadrao);
std::string UnZip(const std::string& ABinaryString, size_t ALimite = kLimiteDescompactacaoPadrao);

}  // namespace orv
