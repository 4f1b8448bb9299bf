// The tagged DANFCe on an ESC/POS printer writing to a FILE: port: the
// printer's buffer entries as the receipt left them, and the bytes the port
// received.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/danfe/danfce_escpos.h"
#include "nfe/danfe/tests/danfce_fixture.h"
#include "nfe/document/nfe.h"
#include "posprinter/printer/pos_printer.h"
#include "posprinter/tests/device_test_util.h"
#include "test_support/escpos_reader.h"

namespace orv::danfce_teste {

inline const std::string kQRCode =
    "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>4</qrcode_largura><qrcode>";

// The data of the QR-code commands the printer received, one per code.
inline std::vector<std::string> QRCodesEnviados(const std::string& bytes) {
  std::vector<std::string> r;
  for (const teste::TItemEscPos& i : teste::LerEscPos(bytes).Itens)
    if (i.Nome == "GS ( k" && i.Bytes.size() > 8 && i.Bytes.substr(5, 3) == "1P0") r.push_back(i.Bytes.substr(8));
  return r;
}

class DANFCeEscPosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    impressora.SetModelo(ppEscPosEpson);
    impressora.SetPorta("FILE:" + Porta());
    danfce.SetPosPrinter(&impressora);
    danfce.Sistema.clear();
    // The buffer is emptied by the print: keep what it held last.
    impressora.Buffer().OnChange = [this, antes = impressora.Buffer().OnChange] {
      if (impressora.Buffer().Count() > 0) entradas = impressora.Buffer().Strings;
      if (antes) antes();
    };
    NotaAutorizada(nfe, 2);
  }

  std::string Porta() const { return pasta / "impressora.prn"; }
  std::string NaPorta() const { return teste::LerArquivo(Porta()); }

  // The entries from the first one equal to `inicio`, `n` of them.
  std::vector<std::string> Trecho(const std::string& inicio, size_t n) const {
    for (size_t i = 0; i < entradas.size(); ++i)
      if (entradas[i] == inicio)
        return {entradas.begin() + i, entradas.begin() + std::min(entradas.size(), i + n)};
    ADD_FAILURE() << "sem a entrada " << inicio;
    return {};
  }

  teste::TPastaTemporaria pasta;
  TOrvPosPrinter impressora;
  TOrvNFeDANFeESCPOS danfce;
  TNFe nfe;
  std::vector<std::string> entradas;
};

}  // namespace orv::danfce_teste
