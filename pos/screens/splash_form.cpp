/*
 * Shows a frameless splash window centred on the primary screen, with the logo, a spinning
 * progress ring and two captions, then hands over to the sales screen. The hand-over depends on
 * two flags. Timer1Timer runs once after 5000 ms but completes only when LacoPrincipalIniciado has
 * already set FLacoIniciado. Otherwise it sets FEntregaPendente, and LacoPrincipalIniciado later
 * runs it again through a zero-delay single shot. Both paths call Timer1Timer inside
 * ExecutarHandler.
 */
#include "pos/screens/splash_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "pos/screens/form_helpers.h"
#include "pos/screens/logo.h"
#include "pos/screens/progress_ring.h"
#include "pos/screens/sales_form.h"

namespace pdv {

Tfrm_splash* frm_splash = nullptr;

Tfrm_splash::Tfrm_splash(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
  setObjectName("frm_splash");
  setFixedSize(289, 193);
  setAutoFillBackground(true);
  QPalette cor = palette();
  cor.setColor(QPalette::Window, QColor(0x99, 0xB4, 0xD1));  // an active caption
  setPalette(cor);

  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(0);
  Image1 = Criar<QLabel>(this, "Image1");
  Image1->setFixedHeight(90);
  Image1->setPixmap(LogoDoPrograma(289, 90));
  Image1->setScaledContents(true);
  coluna->addWidget(Image1);

  auto* meio = new QHBoxLayout;
  progresso = Criar<TProgressoCircular>(this, "progresso");
  progresso->setFixedSize(64, 56);
  meio->addWidget(progresso);
  RxLabel1 = Criar<QLabel>(this, "RxLabel1", QString::fromUtf8("Vender bem, de balcão a balcão."));
  RxLabel1->setWordWrap(true);
  QFont slogan = RxLabel1->font();
  slogan.setItalic(true);
  slogan.setPointSize(10);
  RxLabel1->setFont(slogan);
  meio->addWidget(RxLabel1, 1);
  coluna->addLayout(meio, 1);

  BCLeaEngrave1 = Criar<QLabel>(this, "BCLeaEngrave1", QString("Aguarde... abrindo PDV"));
  BCLeaEngrave1->setFixedHeight(30);
  BCLeaEngrave1->setAlignment(Qt::AlignCenter);
  QFont gravado("Liberation Sans");
  gravado.setPointSize(15);
  gravado.setWeight(QFont::DemiBold);
  BCLeaEngrave1->setFont(gravado);
  BCLeaEngrave1->setStyleSheet("color: white;");
  coluna->addWidget(BCLeaEngrave1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  connect(Timer1, &QTimer::timeout, this, [this] { ExecutarHandler([this] { Timer1Timer(); }); });

  // Centres the window by moving its own rect centre onto the available area's centre; with no
  // primary screen it keeps its default position.
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  FormCreate();
}

void Tfrm_splash::FormCreate() {
  progresso->SetIndeterminado(true);
  Timer1->setInterval(5000);
  // Timer1Timer stops the timer at its first timeout, so it fires only once.
  Timer1->start();
}

void Tfrm_splash::LacoPrincipalIniciado() {
  FLacoIniciado = true;
  // The zero-delay single shot runs the hand-over from the event loop, after this call returns,
  // not inside it.
  if (FEntregaPendente) QTimer::singleShot(0, this, [this] { ExecutarHandler([this] { Timer1Timer(); }); });
}

void Tfrm_splash::Timer1Timer() {
  Timer1->stop();
  if (!FLacoIniciado) {
    // The 5 s ran out while the program was still opening (a message on
    // screen): the sales screen comes as soon as the loop runs.
    FEntregaPendente = true;
    return;
  }
  FEntregaPendente = false;
  hide();
  progresso->SetIndeterminado(false);
  // Without a sales screen the splash only hides and nothing else is shown.
  if (!frm_CadVendas) return;
  Maximizar(*frm_CadVendas);
  frm_CadVendas->show();
}

}  // namespace pdv
