// pos/nfce/monthly_archive_notes.h - the month's archive as the database
// holds it: the notes the authority authorised, each with its protocol, and
// each cancelled one's event with the authority's answer. The folders'
// files are the shop's copies and never go: a refused, pending or
// superseded key's file, or one written in another month's folder, is no
// part of the month's record.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/base/exceptions.h"

namespace pdv {

class TModuloDadosVendas;
struct TNotaDoArquivo;

// A stored note, or its cancellation, that does not read as the sale's note
// with the authority's protocol; `EventoSoNoArquivo` when the cancellation
// is the one an earlier version kept only in the events folder.
class ENotaDoArquivoIlegivel : public orv::Exception {
 public:
  ENotaDoArquivoIlegivel(int32_t nrVenda, const std::string& chave, const std::string& motivo,
                         bool eventoSoNoArquivo = false)
      : orv::Exception(motivo), NrVenda(nrVenda), Chave(chave), EventoSoNoArquivo(eventoSoNoArquivo) {}
  int32_t NrVenda;
  std::string Chave;
  bool EventoSoNoArquivo;
};

// A note whose cancellation's outcome is not known (the sale's
// CancelamentoSemDesfecho): it never goes as a valid note. `motivo` says
// why asking the authority did not settle it (empty: it was not asked),
// `Detalhe` the technical text.
class ECancelamentoSemDesfecho : public orv::Exception {
 public:
  ECancelamentoSemDesfecho(int32_t nrVenda, const std::string& chave, const std::string& motivo = "",
                           const std::string& detalhe = "")
      : orv::Exception(motivo), NrVenda(nrVenda), Chave(chave), Detalhe(detalhe) {}
  int32_t NrVenda;
  std::string Chave, Detalhe;
};

// Hands `entrada` the archive's entries for the issuer `cnpj` (14 digits)
// and `periodo` ("AAAAMM"; empty: every month, each in its folder "AAAAMM/",
// the folder's own entry, with no bytes, before its first note), the month
// being the key's: "<chave>-nfe.xml", the note with its protocol (nfeProc)
// byte for byte as stored (with the XML declaration the file has), and for
// a cancelled note its event under the component's name
// ("<tpEvento><chave><nSeqEvento>-procEventoNFe.xml") as stored. A note kept
// before the notes were stored whole comes from its file when that holds it
// with the sale's protocol; so does a cancellation kept before its event
// was stored, from the events folder (PASTAEVENTOSNFCE), when the file holds
// the event of the key with the protocol the sale holds. One note is read,
// checked and handed on at a time, whatever the month holds. Gives the
// number of notes. Raises ENotaDoArquivoIlegivel for a note or event that
// does not read, ECancelamentoSemDesfecho for a note whose cancellation's
// outcome is not known, the database's error when it cannot be read, and what
// `entrada` raises.
// A note whose cancellation's outcome is not known is first handed to
// `resolver`, which settles it (the note then holds its cancellation, or
// none when the authority shows it valid) or raises
// ECancelamentoSemDesfecho; without one, that is raised.
using TEntradaDoArquivo = std::function<void(const std::string& nome, const std::string& bytes)>;
using TResolverCancelamento = std::function<void(TNotaDoArquivo& nota)>;
uint64_t NotasDoArquivoDoMes(TModuloDadosVendas& m, const std::string& cnpj, const std::string& periodo,
                             const TEntradaDoArquivo& entrada, const TResolverCancelamento& resolver = nullptr);

}  // namespace pdv
