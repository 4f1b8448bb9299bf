/*
 * Looks up USB vendor and product ids in an INI-form table, loaded on the first lookup. The table
 * comes from the configured file when it is a regular file, and from the built-in text otherwise.
 * Clear forces a reload on the next lookup. FindUSBPrinter validates the ids, then splits the
 * product entry "description;type;protocol" into its three outputs.
 */
#include "posprinter/usb/usb_id_database.h"

#include <filesystem>
#include <system_error>

#include "foundation/base/exceptions.h"
#include "foundation/util/files.h"
#include "foundation/util/text_utils.h"

namespace orv {

namespace {

// Accepts at most nine digits after trimming, so the value always fits an int32. Signs, blanks
// inside, other characters or empty text give 0, e.g. "12" gives 12 and "-1" gives 0.
int32_t InteiroOuZero(const std::string& s) {
  const std::string t = Trim(s);
  if (t.empty() || t.size() > 9 || !TextoSoDigitos(t)) return 0;
  return std::stoi(t);
}

}  // namespace

const std::string& TabelaUSBIDEmbutida() {
  // Built once, on the first call; later calls return the same string.
  static const std::string tabela =
      "; USB ids of the devices the receipt printer knows.\n"
      "; [Vendors]: vendor id (4 lower-case hex digits) = vendor name.\n"
      "; [vvvv]: product id = description;type;protocol\n"
      "; Type: 0 miscellaneous, 1 receipt printer, 2 label printer, 3 SAT/MFE.\n"
      "; Protocol of types 0 and 1 (printer model): 0 ppTexto, 1 ppEscPosEpson,\n"
      ";   2 ppEscBematech, 3 ppEscDaruma, 4 ppEscVox, 5 ppEscDiebold, 6 ppEscEpsonP2,\n"
      ";   7 ppCustomPos, 8 ppEscPosStar, 9 ppEscZJiang, 10 ppEscGPrinter,\n"
      ";   11 ppEscDatecs, 12 ppEscSunmi\n"
      "; Protocol of type 2 (label language): 0 etqNenhum, 1 etqPpla, 2 etqPplb,\n"
      ";   3 etqZPLII, 4 etqEpl2\n"
      "; Protocol of type 3 (SAT/MFE access): 0 satNenhum, 1 satDinamico_cdecl,\n"
      ";   2 satDinamico_stdcall, 3 mfe_Integrador_XML\n"
      "; A description with a comma already holds the vendor's name.\n"
      "[Vendors]\n"
      "0483=STMicroelectronics\n04b8=Epson\n0525=PLX Technology\n067b=Prolific\n"
      "0a5f=Zebra\n0b1b=Bematech\n0dd4=Custom\n0fe6=Sospita\n154f=Shandong New\n"
      "1753=Gertec\n1cbe=Texas Instruments\n1c8a=Shin Heung\n20d1=Dascom\n23b8=Daruma\n"
      "2d84=Zhuhai J-Speed\n3036=Control iD\n324f=Sunmi\n"
      "[0483]\n5742=Tec Toy,Q4;1;10\n5743=Tanca,TP-550;1;10\n"
      "[04b8]\n0202=USB Controller;0;1\n0e03=TM-T20;1;1\n0e27=TM-T20X;1;1\n"
      "[0525]\na4a7=Tanca, TS-1000;3;2\n"
      "[067b]\n2303=USB-to-Serial Comm Port;0\n"
      "[0a5f]\n00d3=GC420t;2;0\n"
      "[0b1b]\n0003=MP-4200 TH;1;0\n0006=MP-5100 TH;1;2\n0007=MP-2800 TH;1;1\n"
      "[0dd4]\n018e=Q3X;1;7\n818e=Q3X;1;7\n"
      "[0fe6]\n811e=Tanca, TP-650;1;10\n"
      "[154f]\n1000=Elgin, L42;2;0\n1300=Sunmi, NT210;1;0\n"
      "[1cbe]\n0002=Dimep, D-Print 250;1;1\n"
      "[1c8a]\n3001=Sweda, SI-300S;1;1\n3002=Sweda, SI-300S;1;1\n"
      "[1753]\n0b00=G250\n"
      "[20d1]\n0700=Elgin, L42 PRO;2;0\n7007=Elgin, I7;1;1\n7008=Elgin, I9;1;1\n"
      "[2d84]\n7589=Elgin, L42DT;2;0\n71a9=Tanca, TLP-300;2;0\n"
      "[23b8]\n0005=DR800;1;3\n"
      "[3036]\n0001=Print iD;1;1\n"
      "[324f]\n00d2=NT312;1;12\n";
  return tabela;
}

TOrvUSBIDDataBase::TOrvUSBIDDataBase(const std::string& AFileName,
                                     const std::string& AResourceName)
    : FFileName(AFileName.empty() ? ApplicationPath() + "OrvUSBID.ini" : AFileName),
      FResourceName(AResourceName.empty() ? "OrvUSBID" : AResourceName) {}

void TOrvUSBIDDataBase::Clear() {
  // The next FindUSBPrinter sees FCarregado false and reads the table again, so changes to the
  // file take effect.
  FIni.SetText("");
  FCarregado = false;
}

void TOrvUSBIDDataBase::Carregar() {
  Clear();
  std::error_code ec;
  // The error_code suppresses filesystem exceptions; an error counts as "no file", and the
  // built-in table is used.
  if (!FFileName.empty() && std::filesystem::is_regular_file(FFileName, ec))
    FIni = TMemIniFile(FFileName);
  else
    FIni.SetText(TabelaUSBIDEmbutida());
  FCarregado = true;
}

bool TOrvUSBIDDataBase::FindUSBPrinter(const std::string& VendorID, const std::string& ProductID,
                                       std::string& VendorName, std::string& ProductModel,
                                       uint8_t& HardwareType, int32_t& Protocol) {
  // The ids are checked before any loading, so a bad id raises even when no table could be read.
  if (!TextoSoHexadecimal(VendorID)) throw Exception("VendorID inválido [" + VendorID + "]");
  if (!TextoSoHexadecimal(ProductID)) throw Exception("ProductID inválido [" + ProductID + "]");
  if (!FCarregado) Carregar();
  VendorName = FIni.ReadString("Vendors", VendorID, "");
  const std::string valor = FIni.ReadString(VendorID, ProductID, "");
  std::string partes[3];
  size_t inicio = 0;
  // "Tec Toy,Q4;1;10" splits into "Tec Toy,Q4", "1" and "10". "USB-to-Serial Comm Port;0" leaves
  // the protocol empty, and an unknown product leaves all three empty. Text after a third ';' is
  // ignored.
  for (int i = 0; i < 3 && inicio <= valor.size(); ++i) {
    const size_t fim = valor.find(';', inicio);
    partes[i] = valor.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  ProductModel = partes[0];
  HardwareType = static_cast<uint8_t>(InteiroOuZero(partes[1]));
  Protocol = InteiroOuZero(partes[2]);
  // All four outputs are overwritten even when false is returned; an empty type or protocol reads
  // as 0.
  return !VendorName.empty() || !ProductModel.empty();
}

}  // namespace orv
