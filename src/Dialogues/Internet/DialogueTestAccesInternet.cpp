#include "Dialogues/Internet/DialogueTestAccesInternet.h"

#include "Application/InformationApplication.h"
#include "Dialogues/Internet/FicheConfigClientsHttp.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

TQzInformationProblemeInternet::TQzInformationProblemeInternet(QWidget* parent, const QString& html)
    : QDialog(parent) {
  setObjectName(QStringLiteral("InformationProblemeInternet"));
  setWindowTitle(DialogueTestAccesInternet_RS_TitreConnexionInternet);
  auto* disposition = new QVBoxLayout(this);
  FVisionneuse = new QTextBrowser(this);
  FVisionneuse->setObjectName(QStringLiteral("Visionneuse"));
  FVisionneuse->setFixedSize(550, 400);
  FVisionneuse->setOpenLinks(false);
  FVisionneuse->setOpenExternalLinks(false);
  FVisionneuse->setHtml(html);
  connect(FVisionneuse, &QTextBrowser::anchorClicked, this, [this] {
    FLienClique = true;
    accept();
  });
  disposition->addWidget(FVisionneuse);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  disposition->addWidget(boutons);
}

namespace {

QWidget* FicheActiveOuRien() {
  if (QWidget* modale = QApplication::activeModalWidget()) return modale;
  return QApplication::activeWindow();
}

}  // namespace

bool VerifierAccesInternet(const IPtr<ISessionsClientsHttp>& sessions, const IPtr<IAttente>& attente,
                           bool afficherSucces, const std::function<void()>& siAcces) {
  bool acces = false;
  const auto tester = [&] {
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
      boite.exec();
      if (boite.LienClique()) {
        const auto graphique = Supports<ISessionsClientsHttpAppGraphique>(sessions);
        if (graphique) graphique->AfficherConfigClientsHttp(FicheActiveOuRien(), attente, true);
        resultats = tester();
        acces = !AvecEchecTestConfigClientsHttp(resultats);
      }
    }
    if (acces && siAcces) siAcces();
  } catch (const Exception& e) {
    // A failure reads in an error box, like every failure of the console.
    MessageSimple(true, e.Message(), {}, TypeGenreMessageSimple::gmsAlerte, {TypeBoutonMessageSimple::bmsOK},
                  nullptr, false, false, 0, {});
    return false;
  }
  return acces;
}
