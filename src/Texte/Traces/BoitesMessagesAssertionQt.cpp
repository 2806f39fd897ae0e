// The message boxes of the assertion dialog as Qt message boxes. They are shown only by a widget application on
// its own thread; elsewhere the box answers 0 (not shown) and the text goes to the error output.

#include "Texte/Traces/GestionnaireAssertion.h"

#include "Plateforme/ClasseThread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace {

class TBoitesMessagesAssertionQt : public TObjetInterfacable, public IBoitesMessagesAssertion {
  ORQ_INTERFACES(TBoitesMessagesAssertionQt, TObjetInterfacable, IBoitesMessagesAssertion)
 public:
  TBoitesMessagesAssertionQt() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  int32_t MessageBoutonsNommes(const QString& ATitre, const QString& ATexte, uint32_t AStyle,
                               const TypeNomsBoutons& ANoms) override {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread()) {
      std::fprintf(stderr, "%s\n%s\n", ATitre.toLocal8Bit().constData(), ATexte.toLocal8Bit().constData());
      return 0;
    }
    QMessageBox boite;
    boite.setWindowTitle(ATitre);
    boite.setText(QString(ATexte).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    boite.setWindowModality(Qt::ApplicationModal);
    if (AStyle & MB_ICONERROR)
      boite.setIcon(QMessageBox::Critical);
    else if (AStyle & MB_ICONQUESTION)
      boite.setIcon(QMessageBox::Question);
    struct Bouton {
      int32_t Id;
      QMessageBox::StandardButton Standard;
      const TTexteUtilisateur* Nom;
    };
    QList<Bouton> boutons;
    switch (AStyle & 0xF) {
      case MB_YESNOCANCEL:
        boutons = {{IDYES, QMessageBox::Yes, &GestionAssert_RS_BoutonOui},
                   {IDNO, QMessageBox::No, &GestionAssert_RS_BoutonNon},
                   {IDCANCEL, QMessageBox::Cancel, &GestionAssert_RS_BoutonAnnuler}};
        break;
      case MB_YESNO:
        boutons = {{IDYES, QMessageBox::Yes, &GestionAssert_RS_BoutonOui},
                   {IDNO, QMessageBox::No, &GestionAssert_RS_BoutonNon}};
        break;
      default: boutons = {{IDOK, QMessageBox::Ok, &GestionAssert_RS_BoutonOK}}; break;
    }
    QMessageBox::StandardButtons standards;
    for (const Bouton& b : boutons) standards |= b.Standard;
    boite.setStandardButtons(standards);
    // The box may come before the toolkit's own French texts are loaded (an option file read at the start): its
    // buttons are named here, never left to the toolkit's English.
    for (const Bouton& b : boutons)
      boite.button(b.Standard)->setText(ANoms.Nom[b.Id - 1].isEmpty() ? b.Nom->Texte() : ANoms.Nom[b.Id - 1]);
    // Escape answers Cancel in the dialog and the last button elsewhere: "Non" of the confirmation, which goes back
    // to the dialog and loses nothing.
    boite.setEscapeButton(boutons.size() == 3 ? QMessageBox::Cancel : boutons.last().Standard);
    // The box's own loop, which gives way when the program's stop is asked (the box then answers as cancelled, so
    // that the main loop below it can end); it runs only the box's events, as a bare dialog's loop does: the
    // program is in a faulty state.
    const uint64_t generation = GenerationFinBouclesModales();
    boite.show();
    while (boite.isVisible() && GenerationFinBouclesModales() == generation)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    boite.hide();
    const int r = boite.clickedButton() ? boite.standardButton(boite.clickedButton()) : QMessageBox::NoButton;
    for (const Bouton& b : boutons)
      if (r == b.Standard) return b.Id;
    return boutons.size() == 3 ? IDCANCEL : boutons.last().Id;
  }
};

}  // namespace

IPtr<IBoitesMessagesAssertion> CreerBoitesMessagesAssertionQt() {
  return IPtr<IBoitesMessagesAssertion>(CreerInterface<TBoitesMessagesAssertionQt>());
}
