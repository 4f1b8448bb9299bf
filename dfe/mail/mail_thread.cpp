// dfe/mail/mail_thread.cpp
#include "dfe/mail/mail_thread.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "dfe/mail/mail_call_queue.h"

namespace orv {

namespace {

// Module state, never destroyed: a detached worker may outlive main().
struct EstadoThreads {
  std::mutex MailThreadLock;  // one threaded send at a time
  std::mutex Contagem;
  int32_t Ativas = 0;
};

EstadoThreads& Estado() {
  // Allocated on first use; the mutexes and the counter outlive every static object, so threads
  // still finishing after main() can lock and count.
  static EstadoThreads* estado = new EstadoThreads;
  return *estado;
}

}  // namespace

// The component is copied before the thread starts, so the caller may change or free its own
// component at once. The count rises before the thread exists, so AguardarTodas cannot see zero
// while this send is pending. The thread deletes its object first and only then lowers the count.
void TOrvMailThread::Iniciar(const TOrvMail* AMailToClone) {
  if (!AMailToClone) throw Exception("MailToClone not specified");
  auto clone = std::make_unique<TOrvMail>();
  clone->Assign(AMailToClone);
  auto* thread = new TOrvMailThread(std::move(clone));
  {
    std::lock_guard<std::mutex> trava(Estado().Contagem);
    ++Estado().Ativas;
  }
  std::thread([thread] {
    thread->Executar();
    delete thread;
    std::lock_guard<std::mutex> trava(Estado().Contagem);
    --Estado().Ativas;
  }).detach();
}

// Reads the count under its lock. Between reads it calls ProcessarChamadasMail(20), so the calls
// that workers relay to this thread still run. With a zero or negative ATimeoutMs the count is
// read once: true if nothing runs, otherwise false.
bool TOrvMailThread::AguardarTodas(int32_t ATimeoutMs) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    {
      std::lock_guard<std::mutex> trava(Estado().Contagem);
      if (Estado().Ativas == 0) return true;
    }
    if (std::chrono::steady_clock::now() >= limite) return false;
    ProcessarChamadasMail(20);
  }
}

// Saves the user's callbacks, then puts in wrappers that record the status and relay each call to
// the owning thread. The send lock is taken after the copies and held to the end, until the clone
// is freed, so threaded sends run one after another.
void TOrvMailThread::Executar() {
  CurrentStatus = pmsStartProcess;
  TOrvMail& mail = *MailToSend;
  UserOnMailProcess = mail.OnMailProcess;
  UserOnMailException = mail.OnMailException;
  UserOnBeforeMailProcess = mail.OnBeforeMailProcess;
  UserOnAfterMailProcess = mail.OnAfterMailProcess;
  std::lock_guard<std::mutex> trava(Estado().MailThreadLock);

  mail.OnMailProcess = [this](TOrvMail& AMail, TMailStatus AStatus) {
    CurrentStatus = AStatus;
    if (UserOnMailProcess) SincronizarChamadaMail([&] { UserOnMailProcess(AMail, AStatus); });
  };
  mail.OnBeforeMailProcess = [this](TOrvMail& AMail) {
    if (UserOnBeforeMailProcess) SincronizarChamadaMail([&] { UserOnBeforeMailProcess(AMail); });
  };
  mail.OnAfterMailProcess = [this](TOrvMail& AMail) {
    if (UserOnAfterMailProcess) SincronizarChamadaMail([&] { UserOnAfterMailProcess(AMail); });
  };
  // Errors stop the send silently: only the handler hears of them.
  mail.OnMailException = [this](TOrvMail& AMail, const std::exception& E, bool& ThrowIt) {
    PendingException = E.what();
    PendingThrowIt = false;
    if (UserOnMailException)
      SincronizarChamadaMail([&] { UserOnMailException(AMail, E, PendingThrowIt); });
    // With ThrowIt false, DespacharErro raises EAbortMail instead of the message, and the catch
    // below absorbs it.
    ThrowIt = false;
  };
  mail.UseThread = false;
  try {
    mail.DeliverMessage(false);
  } catch (...) {
    // Already reported to the handler; nothing may leave the thread.
  }
  MailToSend.reset();
}

}  // namespace orv
