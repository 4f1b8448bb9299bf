// dfe/mail/mail_thread.h - sending a mail on a worker thread: a clone of the
// component is sent there, its callbacks relayed to the owning thread, one
// threaded mail of the program at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/mail/orv_mail.h"

namespace orv {

class TOrvMailThread {
 public:
  // Clones AMailToClone and sends the clone on a new thread that frees
  // itself; the caller does not wait. Raises "MailToClone not specified"
  // without a component.
  static void Iniciar(const TOrvMail* AMailToClone);

  // Waits up to ATimeoutMs, pumping the relayed calls, until no mail thread
  // runs; false when one still runs.
  static bool AguardarTodas(int32_t ATimeoutMs);

  std::unique_ptr<TOrvMail> MailToSend;
  std::string PendingException;  // message of the last error
  bool PendingThrowIt = false;
  TMailStatus CurrentStatus = pmsStartProcess;
  TOrvOnMailProcess UserOnMailProcess;
  TOrvOnMailException UserOnMailException;
  TOrvOnMailNotify UserOnBeforeMailProcess;
  TOrvOnMailNotify UserOnAfterMailProcess;

 private:
  explicit TOrvMailThread(std::unique_ptr<TOrvMail> AMail) : MailToSend(std::move(AMail)) {}
  void Executar();
};

}  // namespace orv
