/*
 * Tests the access to the Internet and, when it fails, shows advice whose link opens the
 * connection settings before a second test. VerifierAccesInternet drives it all: it runs the test
 * under a progress window, picks the success or advice box, and calls siAcces only if access was
 * found in the end. The advice box just records that a link was clicked; the settings open after
 * its modal loop has ended.
 */
#include "Dialogues/Internet/DialogueTestAccesInternet.h"

#include "Application/InformationApplication.h"
#include "Dialogues/Internet/FicheConfigClientsHttp.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

#include "Dessin/EchelleEcran.h"
#include "Dessin/QzHTMLViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

TQzInformationProblemeInternet::TQzInformationProblemeInternet(QWidget* AOwner, const QString& AHtml)
    : TQzInformation(AOwner, new TQzHTMLViewer()) {
  setObjectName(QStringLiteral("InformationProblemeInternet"));
  // The viewer is created in the call to the base constructor, before FVisionneuse can be set, and
  // is fetched back from there. The cast holds because the content is that same TQzHTMLViewer.
  FVisionneuse = static_cast<TQzHTMLViewer*>(Contenu());
  FVisionneuse->setObjectName(QStringLiteral("Visionneuse"));
  FVisionneuse->SetCouleur(Color());
  FVisionneuse->setFixedSize(ScaleDPI(550), ScaleDPI(400));
  SetTailleContenu(FVisionneuse->width(), FVisionneuse->height());
  FVisionneuse->SetHTMLString(AHtml);
  FVisionneuse->OnBeforeBrowse = [this](TQzCustomHTMLViewer*, THtmlContent*, bool& AExecuter) {
    // The advice's links are the console's own command, never followed as addresses; the box closes once the
    // click is over.
    AExecuter = false;
    FLienClique = true;
    QMetaObject::invokeMethod(this, [this] { Fermer(); }, Qt::QueuedConnection);
  };
}

namespace {

QWidget* FicheActiveOuRien() {
  // A modal window comes first, so that a new box opens over it and not over a window it blocks.
  if (QWidget* modale = QApplication::activeModalWidget()) return modale;
  return QApplication::activeWindow();
}

}  // namespace

bool VerifierAccesInternet(const IPtr<ISessionsClientsHttp>& sessions, const IPtr<IAttente>& attente,
                           bool afficherSucces, const std::function<void()>& siAcces) {
  bool acces = false;
  const auto tester = [&] {
    // The progress window lives for one test only. It is destroyed before a result box opens, so
    // it cannot be taken as the parent of that box.
    TFenetreProgressionConfigHttp progression(FicheActiveOuRien(), DialogueTestAccesInternet_RS_TitreConnexionInternet);
    return sessions->TesterConfig(attente);
  };
  try {
    TypeTabResultatsTestsConfigClientsHttp resultats = tester();
    const auto information = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
    const QString nomApplication = information ? information->GetNomApplication() : QCoreApplication::applicationName();
    if (AvecAccesHttpsTestConfigClientsHttp(resultats)) {
      acces = true;
      // A success reads in an information box, like every success of the console.
      if (afficherSucces)
        MessageSimple(true, Format(Type_ResultatTestConfigClientsHttp_RS_AccesAInternet_S, {nomApplication}), {},
                      TypeGenreMessageSimple::gmsInformation, {TypeBoutonMessageSimple::bmsOK}, nullptr, false, false,
                      0, {});
    } else {
      const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
      TQzInformationProblemeInternet boite(
          FicheActiveOuRien(), Format(Type_ResultatTestConfigClientsHttp_RS_AVerifier_S, {nomApplication, executable}));
      boite.ShowModal();
      // Closing the advice without following a link leaves acces false, and no second test is
      // made.
      if (boite.LienClique()) {
        const auto graphique = Supports<ISessionsClientsHttpAppGraphique>(sessions);
        if (graphique) graphique->AfficherConfigClientsHttp(FicheActiveOuRien(), attente, true);
        // The test runs again even when the sessions offer no graphic settings, and whatever the
        // user did in them.
        resultats = tester();
        // This second run is judged by the absence of failure, not by the HTTPS check used for the
        // first, and its outcome shows no further box.
        acces = !AvecEchecTestConfigClientsHttp(resultats);
      }
    }
    // Called inside the try block: an Exception raised by siAcces is also shown in the error box
    // and makes the function return false, even though access was found.
    if (acces && siAcces) siAcces();
  } catch (const Exception& e) {
    // A failure reads in an error box, like every failure of the console.
    MessageSimple(true, e.Message(), {}, TypeGenreMessageSimple::gmsAlerte, {TypeBoutonMessageSimple::bmsOK},
                  nullptr, false, false, 0, {});
    return false;
  }
  return acces;
}
