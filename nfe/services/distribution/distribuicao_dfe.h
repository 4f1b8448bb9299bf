// nfe/services/distribution/distribuicao_dfe.h - TDistribuicaoDFe: asks the
// national distribution service for a company's documents and events (after
// the last NSU received, one NSU or one access key), names each document
// after its kind and saves it in the download folders when asked.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/string_list.h"
#include "nfe/services/distribution/ret_dist_dfe_int.h"
#include "nfe/services/webservice/nfe_web_service.h"

namespace orv {

class TDistribuicaoDFe : public TNFeWebService {
 public:
  explicit TDistribuicaoDFe(TOrvNFe* AOwner);

  void Limpar() override;

  // The request, never cleared by the service: NSU first, then the key,
  // then the last NSU received decides what is asked.
  int32_t cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string chNFe;
  // The file name of the document being handled.
  std::string NomeArq;

  // The full names of the documents of the last answer that got one.
  TStringList& ListaArqs() { return *FListaArqs; }
  TRetDistDFeInt& RetDistDFeInt() { return *FRetDistDFeInt; }

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLogRetorno() override;
  std::string TextoErroServico(const std::exception& E) override;

 private:
  // The file name a document gets by its kind; empty for other kinds.
  std::string NomeDoDocumento(const TdocZipCollectionItem& Item) const;
  // The download folder of a document; empty for kinds without a name.
  std::string PastaDownload(const TdocZipCollectionItem& Item);
  void TratarDocumento(TdocZipCollectionItem& Item);

  std::unique_ptr<TStringList> FListaArqs;
  std::unique_ptr<TRetDistDFeInt> FRetDistDFeInt;
};

}  // namespace orv
