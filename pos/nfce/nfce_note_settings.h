// pos/nfce/nfce_note_settings.h - what one NFC-e takes from the settings,
// read once when the note starts: the parameters of CONFIGURACOES, the
// issuer's row of EMITENTEPADRAONFCE and the DANFCe's margins in
// "Config.INI". A value handed down the note's steps, never kept between
// notes: the next note reads them all again.
#pragma once
#include <string>

#include "foundation/conversions/general_enums.h"
#include "pos/data/records.h"

namespace orv {
class TOrvNFe;
}

namespace pdv {

class TModuloDadosVendas;

struct TAjustesNFCe {
  TEmitente Emitente;
  // Parameters, as stored.
  std::string URLArquivoPFX, ArquivoPFX, PreviewImpressao, FormatoAlerta, Ambiente, UF, ArquivoCA,
      SepararPastaPorMes, PastaSchemas, PastaNFCeGeradas, PastaInutilizadas, PastaEventos, FormaEmissao;
  // "Config.INI"'s VALOR of each margin, as written.
  std::string MargemDireita, MargemEsquerda, MargemRodape, MargemTopo;
};

// Reads them now. Raises when the issuer's row cannot be read (an
// EMITENTEPADRAONFCE that is no number, a secret of another installation).
TAjustesNFCe LerAjustesNFCe(TModuloDadosVendas& m);

// The environment of AMBIENTE_NFCE: "1" production, "2" homologation; any
// other value is refused with a message that says so.
orv::TpcnTipoAmbiente AmbienteNFCe(const TAjustesNFCe& ajustes);

// The component's folders (the notes', the voided numbers', the events')
// as the settings name them.
void ConfigurarPastasNFCe(orv::TOrvNFe& nfe, const TAjustesNFCe& a);

}  // namespace pdv
