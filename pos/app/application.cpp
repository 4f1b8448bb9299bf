#include "pos/app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "dfe/ibge/orv_ibge.h"
#include "pos/app/stop_signals.h"
#include "pos/data/data_module.h"
#include "pos/data/vendor_notice.h"
#include "pos/screens/focus_keeper.h"
#include "pos/screens/operator_dialogs.h"
#include "pos/screens/quick_customer_form.h"
#include "pos/screens/sales_form.h"
#include "pos/screens/splash_form.h"

namespace pdv {

TInicioPrograma::TInicioPrograma(const std::string& pastaDoPrograma) {
  // The foundation's municipality look-ups go through the IBGE component.
  orv::RegistrarConsultaIBGE();
  frm_splash = new Tfrm_splash;
  frm_CadVendas = new Tfrm_CadVendas;
  // The data module connects while it is created; its errors are shown and
  // start-up goes on.
  ModuloDadosVendas = new TModuloDadosVendas;
  TModuloDadosVendas& modulo = *ModuloDadosVendas;
  if (!pastaDoPrograma.empty()) modulo.DiretorioPrograma = pastaDoPrograma;
  modulo.MostrarAvisoFornecedor = [&modulo](const std::string& cnpj) {
    MostrarAvisoDoFornecedor(modulo, cnpj);
  };
  ModuloDadosVendas->DataModuleCreate();
  frm_cad_cliente = new Tfrm_cad_cliente;
  // The closing report form (frel_fechamento_vendas) is created here once it exists.
  frm_splash->show();
}

TInicioPrograma::~TInicioPrograma() {
  delete frm_cad_cliente;
  frm_cad_cliente = nullptr;
  delete frm_CadVendas;  // still set when the loop ended another way
  frm_CadVendas = nullptr;
  delete ModuloDadosVendas;  // commits what is pending and closes the database
  ModuloDadosVendas = nullptr;
  delete frm_splash;
  frm_splash = nullptr;
}

QTranslator* CarregarTraducoesDoQt(QObject* dono) {
  auto* traducoes = new QTranslator(dono);
  if (!traducoes->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducoes;
    return nullptr;
  }
  QCoreApplication::installTranslator(traducoes);
  return traducoes;
}

int ExecutarPrograma(int argc, char** argv) {
  // Scaled layout: the windows follow the screen's DPI, fractional factors included.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvelin");
  QApplication::setApplicationDisplayName("Orvelin");
  QApplication::setQuitOnLastWindowClosed(false);  // closing the sales screen ends the program
  // Amounts and quantities are typed and shown the Brazilian way.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  CarregarTraducoesDoQt(&app);
  new TGuardiaoDeFoco(app);
  TOperadorQt operador;
  const TOperadorInstalado instalado(operador);
  EncerrarPorSinais();
  {
    TInicioPrograma programa;
    if (!EncerramentoPedido()) {
      frm_splash->LacoPrincipalIniciado();
      app.exec();
    }
    // The sales screen asked to be freed when it closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return 0;
}

}  // namespace pdv
