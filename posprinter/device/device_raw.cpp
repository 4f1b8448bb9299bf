/*
 * Prints raw jobs through the CUPS spooler. Every lookup and job opens its own connection with
 * bounded waits, which is closed when its HttpPtr goes out of scope. NomeImpressora lists the
 * printers and resolves the port text with IndiceImpressora. Conectar only stores the time-out and
 * checks that the printer resolves. EnviaString resolves the printer again, then creates a job,
 * streams the whole text as one raw document and finishes it.
 */
#include "posprinter/device/device_raw.h"

#include <cups/cups.h>

#include <memory>

#include "foundation/util/text_utils.h"
#include "posprinter/device/device.h"

namespace orv {

namespace {

struct FecharHttp {
  // The deleter also closes the connection when DoException unwinds past an HttpPtr.
  void operator()(http_t* h) const { httpClose(h); }
};
using HttpPtr = std::unique_ptr<http_t, FecharHttp>;

// A connection to the configured spooler whose every wait is bounded.
HttpPtr ConectarSpooler(int32_t ATimeOut) {
  // A time-out of 0 or less becomes 1 ms.
  const int32_t ms = ATimeOut > 0 ? ATimeOut : 1;
  HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            ms, nullptr));
  // httpSetTimeout takes seconds, so for example 3000 ms becomes 3.0 s.
  if (http) httpSetTimeout(http.get(), ms / 1000.0, nullptr, nullptr);
  return http;
}

}  // namespace

std::vector<std::string> ListarImpressoras(int32_t ATimeOut, int32_t& APadrao) {
  std::vector<std::string> lista;
  APadrao = -1;
  HttpPtr http = ConectarSpooler(ATimeOut);
  if (!http) return lista;
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(http.get(), &dests);
  for (int i = 0; i < n; ++i) {
    // Named instances are skipped, so each queue appears once.
    if (dests[i].instance) continue;
    // The default's index is its place in the filtered list, not in dests.
    if (dests[i].is_default) APadrao = static_cast<int32_t>(lista.size());
    lista.emplace_back(dests[i].name);
  }
  // The names have already been copied into lista, so the array can be freed.
  cupsFreeDests(n, dests);
  return lista;
}

int32_t IndiceImpressora(const std::vector<std::string>& AImpressoras, int32_t APadrao,
                         const std::string& ANome) {
  const int32_t total = static_cast<int32_t>(AImpressoras.size());
  // "*" picks the default when it is in range, else the first printer; an empty list gives -1.
  if (ANome == "*") {
    if (APadrao >= 0 && APadrao < total) return APadrao;
    return total > 0 ? 0 : -1;
  }
  // An exact, case-sensitive match wins over any network-share match.
  for (int32_t i = 0; i < total; ++i)
    if (AImpressoras[i] == ANome) return i;
  const std::string nome = UpperCase(ANome);
  for (int32_t i = 0; i < total; ++i) {
    const std::string& p = AImpressoras[i];
    // Only names that start with two backslashes are checked. The text after the next backslash is
    // compared in any case, so "\\srv\Termica" matches "termica".
    if (p.rfind("\\\\", 0) != 0) continue;
    const size_t barra = p.find('\\', 2);
    if (barra != std::string::npos && UpperCase(p.substr(barra + 1)) == nome) return i;
  }
  return -1;
}

std::string TOrvDeviceRaw::NomeImpressora() {
  GravaLog("GetPrinterIndex");
  std::string nome = FpPorta;
  // The "RAW:" prefix is removed in any case.
  if (UpperCase(nome.substr(0, 4)) == "RAW:") nome.erase(0, 4);
  int32_t padrao = -1;
  const std::vector<std::string> lista = ListarImpressoras(FTimeOut, padrao);
  const int32_t i = IndiceImpressora(lista, padrao, nome);
  if (i < 0) {
    // DoException does not return, so the second message is raised only for names other than "*".
    if (nome == "*") DoException("Erro Nenhuma impressora Padrão foi detectada");
    DoException("Impressora não encontrada [" + nome + "]");
  }
  GravaLog("  " + std::to_string(i));
  return lista[static_cast<size_t>(i)];
}

void TOrvDeviceRaw::Conectar(const std::string& APorta, int32_t ATimeOutMilissegundos) {
  TOrvDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
  FTimeOut = ATimeOutMilissegundos;
  NomeImpressora();
}

void TOrvDeviceRaw::EnviaString(const std::string& AString) {
  GravaLog("  TOrvDeviceRaw.EnviaStringFPC");
  const std::string impressora = NomeImpressora();
  const std::string titulo = FpOrvDevice->NomeDocumento();
  HttpPtr http = ConectarSpooler(FTimeOut);
  auto falha = [&] {
    DoException("Erro ao imprimir em [" + impressora + "]: " + cupsLastErrorString());
  };
  if (!http) falha();
  // A job id of 0 means the spooler refused the job.
  const int job = cupsCreateJob(http.get(), impressora.c_str(), titulo.c_str(), 0, nullptr);
  if (job == 0) falha();
  if (cupsStartDocument(http.get(), impressora.c_str(), job, titulo.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE)
    falha();
  if (cupsWriteRequestData(http.get(), AString.data(), AString.size()) != HTTP_STATUS_CONTINUE) {
    // The document is still closed before raising on a failed write.
    cupsFinishDocument(http.get(), impressora.c_str());
    falha();
  }
  // Only IPP_STATUS_OK counts as a finished job.
  if (cupsFinishDocument(http.get(), impressora.c_str()) != IPP_STATUS_OK) falha();
}

}  // namespace orv
