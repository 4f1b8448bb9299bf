// The month's archive asks the authority about cancellations not settled.
#include "pos/nfce/monthly_archive_cancellations.h"

#include <memory>

#include "foundation/dfe/access_key.h"
#include "pos/data/abort.h"
#include "pos/data/data_module.h"
#include "pos/nfce/nfce_cancellation.h"
#include "pos/nfce/nfce_issuer.h"
#include "pos/nfce/nfce_messages.h"

namespace pdv {

namespace {

// The note asked about and settled, or ECancelamentoSemDesfecho saying why not.
void Resolver(TEmissorNFCe& emissor, TModuloDadosVendas& m, TNotaDoArquivo& nota, const std::string& pastaEventos) {
  // The sale number and key are read before the query, because the Registrado case rewrites other
  // fields of `nota`, and every refusal below must name the note as the archive read it.
  const int32_t nr = nota.NRVENDA;
  const std::string& chave = nota.CHAVE;
  // Each refusal is built here and thrown at its call site. The exception carries the sale and key
  // with the reason; `detalhe` defaults to empty, which the mail message treats as having no
  // technical detail.
  const auto recusa = [&](const std::string& motivo, const std::string& detalhe = "") {
    return ECancelamentoSemDesfecho(nr, chave, motivo, detalhe);
  };
  const TCancelamentoNaSefaz c = ConsultarCancelamento(emissor, nr, chave, pastaEventos);
  switch (c.Tipo) {
    case TCancelamentoNaSefaz::Registrado:
      try {
        // The event goes to the database first. The shop's file copy is written only after this
        // succeeds, so a failed write here leaves the sale without the event.
        m.GravarCancelamentoNFCe(nr, {chave, nota.PROTOCOLO, std::to_string(c.Evento.cStatLote), c.Evento.nProt,
                                      c.Evento.procEvento});
      } catch (const EAbort&) {
        // The operator's abort passes through as it is. It is not turned into a refusal that would
        // name the note.
        throw;
      } catch (const std::exception& e) {
        // The file keeps the event meanwhile; "Cancelar NFC-e" stores it.
        const std::string copia = GravarArquivoDoEvento(c.Evento);
        // `copia` holds the file write's error. When it is empty the file was written, and the
        // message tells the operator where to find the event.
        throw recusa("a SEFAZ mostrou o cancelamento registrado, protocolo do evento " + c.Evento.nProt +
                         ", mas o banco de dados não o gravou" +
                         (copia.empty() ? " (o evento foi gravado no arquivo \"" + c.Evento.arquivo + "\")" : ""),
                     e.what());
      }
      // The database already holds the event at this point, so a failed file copy is only shown
      // and the note still goes.
      if (const std::string erro = GravarArquivoDoEvento(c.Evento); !erro.empty())
        m.MostrarMensagem("Atenção", MensagemEventoNaoGravado(orv::NumeroDaChaveAcesso(chave), c.Evento.arquivo, erro));
      // The in-memory note now holds the event, so the archive writes its cancellation from
      // XMLCANCELAMENTO.
      nota.PROTOCOLOCANCELAMENTO = c.Evento.nProt;
      nota.XMLCANCELAMENTO = c.Evento.procEvento;
      nota.CANCELAMENTOSEMDESFECHO = false;
      return;
    case TCancelamentoNaSefaz::NaoCancelada:
      m.LimparCancelamentoEnviado(nr, chave);
      // The authority said the note cancelled before: its event is still due.
      if (m.CancelamentoSemDesfecho(nr))
        throw recusa("a SEFAZ já a tinha dado como cancelada e agora a mostra autorizada, sem o evento do "
                     "cancelamento");
      nota.CANCELAMENTOSEMDESFECHO = false;
      return;
    case TCancelamentoNaSefaz::SemResposta:
      throw recusa("não foi possível consultá-la na SEFAZ (" + c.Causa + ")", c.Detalhe);
    case TCancelamentoNaSefaz::DeOutraNota:
      throw recusa("a consulta da SEFAZ respondeu com o protocolo " + c.Protocolo + " de outra nota, chave " +
                   c.ChaveRespondida);
    case TCancelamentoNaSefaz::SemDecisao:
      break;
  }
  // Reached by SemDecisao and by any answer not handled above.
  throw recusa("a consulta da SEFAZ respondeu " + std::to_string(c.cStat) + " - " + c.xMotivo +
               ", sem mostrar o cancelamento registrado nem a nota válida");
}

}  // namespace

TResolverCancelamento ResolvedorDoArquivo(TEmissorNFCe& emissor, TModuloDadosVendas& m, const std::string& cnpj,
                                          const std::function<void(const std::string&)>& situacao) {
  // Shared so that every copy of the returned function sees the same path. Empty means the emitter
  // has not been configured yet.
  auto pastaEventos = std::make_shared<std::string>();  // set with the emitter, at the first note asked about
  // `emissor` and `m` are captured by reference and must outlive the resolver; `cnpj` and
  // `situacao` are copied.
  return [&emissor, &m, cnpj, situacao, pastaEventos](TNotaDoArquivo& nota) {
    if (pastaEventos->empty()) {
      emissor.ConfigurarNFCe();
      *pastaEventos = PastaDosEventos(emissor.OrvNFe1(), cnpj);
    }
    situacao("Consultando na SEFAZ o cancelamento da NFC-e da venda " + std::to_string(nota.NRVENDA) + "...");
    Resolver(emissor, m, nota, *pastaEventos);
  };
}

}  // namespace pdv
