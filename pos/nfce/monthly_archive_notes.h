// pos/nfce/monthly_archive_notes.h - the notes of the month's archive written
// to the issuer's folder from the database before the folder is zipped: its
// files are copies, which a stop, a power loss or a folder that could not be
// written may have left stale, empty or missing.
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

class TModuloDadosVendas;

// The notes that could not be written.
struct TNotasNaoGravadas {
  int32_t Quantas = 0;
  std::string Primeira;  // why the first could not
};

// Every note the database holds with the authority's protocol, of the issuer
// `cnpj` (14 digits) and of `periodo` ("AAAAMM"; empty: every month), as the
// issuing road writes its file, wherever the file under `pastaDoEmitente`
// is missing, empty or other than that: its own file when it lies in the
// folder archived, else "AAAAMM/<chave>-nfe.xml" by its key's month.
TNotasNaoGravadas GravarNotasDoBanco(TModuloDadosVendas& m, const std::string& pastaDoEmitente,
                                     const std::string& cnpj, const std::string& periodo);

}  // namespace pdv
