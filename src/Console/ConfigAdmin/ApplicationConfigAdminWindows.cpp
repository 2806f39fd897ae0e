/*
 * Runs one administration request from its record to an exit code. Initialiser registers the
 * extensions that the pages and messages rely on, then reads the record, keeping a reading error
 * for later instead of letting it out. AvantBouclePrincipale acts on what was read: it refuses a
 * wrong record, opens the window and lets the main loop run, or carries out the changes at once
 * and leaves through EAbort. Terminer withdraws what was registered, guided by the flags set at
 * registration.
 */
#include "Console/ConfigAdmin/ApplicationConfigAdminWindows.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/Fichiers/QzPath.h"
#include "Application/Systeme/EntreeConfigAdminWindows.h"
#include "Console/ConfigAdmin/ExecutionConfigAdminWindows.h"
#include "Console/ConfigAdmin/FicheConfigAdminWindows.h"
#include "CommunProduits/Affichage/Themes/ImplGestionSkin.h"
#include "Dessin/DessinVornFont.h"
#include "Dessin/GestionCacheImages.h"
#include "Dialogues/Internet/SessionsClientsHttpAppGraphique.h"
#include "Reseau/Http/ISessionsClientsHttp.h"
#include "Objets/DictionnaireExtensions.h"
#include "Dialogues/Messages/GestionMessageSimpleSkin.h"
#include "ServeursAdministres/MisesAJour/ClientSvcMaj.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>
#include <utility>

TApplicationConfigAdminWindows::TApplicationConfigAdminWindows(
    const IPtr<IInformationApplication>& informationApplication)
    : TApplicationTalmeoVcl(informationApplication, nullptr, false) {}

TApplicationConfigAdminWindows::~TApplicationConfigAdminWindows() = default;

void TApplicationConfigAdminWindows::Initialiser() {
  TApplicationTalmeoVcl::Initialiser();
  // The pages draw their pictograms with the icon font; the handle is not kept.
  ChargerPoliceVornFont();
  // Registered only if nobody has done so yet; the flag lets Terminer remove this registration and
  // leave a host's alone.
  if (!TSingletonDictionnaireExtensions::Connait(IGestionSkin::IID)) {
    AjouterExtension(IGestionSkin::IID, IPtr<IInterface>(CreerInterface<TGestionSkin>()->CommeIInterface()));
    FSkinEnregistre = true;
  }
  if (MessagesEnFenetres()) {
    EnregistrerGestionMessageSimpleSkin();
    FMessagesEnregistres = true;
  }
  if (!TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID)) {
    EnregistrerGestionCacheImages();
    FCacheEnregistre = true;
  }
  // The HTTP tests of the server page go through the program's HTTP sessions.
  const auto information = GetInformationApplication(true);
  const auto dossierSpecial = GetDossierSpecial(true);
  // Creating the sessions takes both objects by reference, so each is tested for null first.
  if (information && dossierSpecial && !TSingletonDictionnaireExtensions::Connait(ISessionsClientsHttp::IID)) {
    AjouterExtension(ISessionsClientsHttp::IID,
                     IPtr<IInterface>(TSessionsClientsHttpAppGraphique::Create(*information, *dossierSpecial, false)
                                          ->CommeIInterface()));
    FSessionsHttpEnregistrees = true;
  }
  try {
    const QByteArray entree = LireEntree();
    // An empty input gives the default record; anything else must parse or raise. FParametresLus
    // is set only after success, so a failure leaves it false and AvantBouclePrincipale refuses to
    // go on.
    FParametres = entree.isEmpty() ? ParametresConfigAdminWindowsSansEntree(CheminExecutable())
                                   : LireEntreeConfigAdminWindows(entree);
    FParametresLus = true;
  } catch (const Exception& e) {
    // Refused before the main loop, with the exit code of a wrong record.
    FErreurParametres = e.Message();
  }
  if (FParametresLus && FParametres.SignalementSvcMiseAJour) {
    // The client is registered here but connected only in AvantBouclePrincipale. A null result is
    // accepted: the mode then runs without a client.
    FClientSvcMaj = CreerClientSvcMaj();
    if (FClientSvcMaj) AjouterExtension(IClientSvcMaj::IID, IPtr<IInterface>(FClientSvcMaj.get()));
  }
}

void TApplicationConfigAdminWindows::ArreterClientSvcMaj() {
  // Both ApresBouclePrincipale and Terminer come here; the exchange clears the flag first, so a
  // client that was started is stopped once.
  if (FClientSvcMaj && std::exchange(FClientSvcMajDemarre, false)) FClientSvcMaj->Arreter();
}

void TApplicationConfigAdminWindows::Terminer() {
  // Withdrawal goes in the reverse order of Initialiser, the base class last. The client is
  // stopped before it is unregistered and released.
  if (FClientSvcMaj) {
    ArreterClientSvcMaj();
    SupprimerExtension(IClientSvcMaj::IID);
    FClientSvcMaj = nullptr;
  }
  if (std::exchange(FSessionsHttpEnregistrees, false)) SupprimerExtension(ISessionsClientsHttp::IID);
  if (std::exchange(FCacheEnregistre, false)) SupprimerExtension(IGestionCacheImages::IID);
  if (FMessagesEnregistres) {
    FMessagesEnregistres = false;
    RetirerGestionMessageSimpleSkin();
  }
  if (std::exchange(FSkinEnregistre, false)) SupprimerExtension(IGestionSkin::IID);
  TApplicationTalmeoVcl::Terminer();
}

void TApplicationConfigAdminWindows::ApresBouclePrincipale() {
  ArreterClientSvcMaj();
  // The window goes before the base class does its own work; it was given the HTTP sessions and
  // must not outlive them.
  FFiche.reset();
  TApplicationTalmeoVcl::ApresBouclePrincipale();
}

QByteArray TApplicationConfigAdminWindows::LireEntree() {
  // A terminal gives no record: the mode was started by hand.
  if (::isatty(STDIN_FILENO)) return QByteArray();
  QFile entree;
  // An input that cannot be opened counts as no record, not as a wrong one.
  if (!entree.open(stdin, QIODevice::ReadOnly)) return QByteArray();
  QByteArray octets;
  // A pipe may deliver the record in pieces, hence the loop. With a limit of N bytes, once N are
  // read one more is requested: if it comes, the result has N + 1 bytes and the reader can see
  // that the record is too long. An empty piece means the end of the input or a read error.
  while (octets.size() <= TailleMaxEntreeConfigAdminWindows) {
    const QByteArray morceau = entree.read(TailleMaxEntreeConfigAdminWindows + 1 - octets.size());
    if (morceau.isEmpty()) break;
    octets += morceau;
  }
  return octets;
}

bool TApplicationConfigAdminWindows::MessagesEnFenetres() {
  // A plain QCoreApplication gives null here, and without QApplication no widget may be created.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool TApplicationConfigAdminWindows::EstAdministrateur() { return EstAdministrateurWindows(); }

void TApplicationConfigAdminWindows::AvantBouclePrincipale() {
  if (!FParametresLus) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(FErreurParametres));
    // The exit code has to be set before the throw, which leaves the method at once.
    SetCodeSortie(CodeSortieConfigAdminWindowsParametreIncorrect);
    throw EAbort(QString());
  }
  const TypeParamConfigAdminWindows& parametres = FParametres;
  if (FClientSvcMaj) {
    FClientSvcMaj->Demarrer();
    // Set after Demarrer returns, so a client whose start raised is not stopped later.
    FClientSvcMajDemarre = true;
  }
  // A record that asks for tabs in a program without windows goes on to the direct execution
  // below.
  if (!parametres.Affichages.EstVide() && AvecFiche()) {
    // A window that cannot even be made (no IP protocol on the machine) is a failure.
    SetCodeSortie(CodeSortieConfigAdminWindowsEchec);
    FFiche = std::make_unique<TFicheConfigAdminWindows>(nullptr, EstAdministrateur());
    // The closing of the window decides the final exit code, replacing the one set after its
    // initialisation, and ends the main loop.
    FFiche->SurFermee = [this](bool AEchec) {
      SetCodeSortie(AEchec ? CodeSortieConfigAdminWindowsEchec : 0);
      Terminate();
    };
    const bool afficher = FFiche->Initialiser(
        parametres, TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>(true), GetAttente(true));
    // Replaces the provisional failure set above, now that the window exists and its frame can
    // tell how its start went.
    SetCodeSortie(FFiche->Frame()->EchecInitialisation() ? CodeSortieConfigAdminWindowsEchec : 0);
    if (afficher) {
      FFiche->show();
      // The only normal return of this method: the main loop then serves the window. The other
      // paths end in EAbort.
      return;
    }
    // No tab left: the messages are let out, then the mode ends.
    QCoreApplication::processEvents();
    throw EAbort(QString());
  }
  const bool reussi = ExecuterConfigAdminWindows(parametres, EstAdministrateur(), GetAttente(true));
  SetCodeSortie(reussi ? 0 : CodeSortieConfigAdminWindowsEchec);
  // The changes are done: no main loop in this mode.
  throw EAbort(QString());
}
