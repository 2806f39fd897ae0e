/*
 * Puts the security settings of an administered entity in a console page, with a journal limited
 * to security events when the entity is a server. The instanciator keeps the services and options
 * until the page is created. The page hands them to its base with the entity's settings cache,
 * then registers for the entity's refreshes until it is destroyed.
 */
#include "Console/Pages/FrameParametreSecuriteClientServeurAS.h"

#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "Console/Pages/OutilsPages.h"
#include "Listes/QzSkinListe.h"
#include "ServeursAdministres/Administration/GestionASCacheParametresSecurite.h"
#include "ServeursAdministres/GestionServeurAdministre.h"
#include "ServeursAdministres/GestionServeurAdministreServeurBravik.h"

using namespace Qt::StringLiterals;

TFicheParametreSecuriteClientServeurAS::TFicheParametreSecuriteClientServeurAS(
    QWidget* AOwner, TEntiteAdministrable* AEntite, const IPtr<IInterface>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, uint32_t AGenresApplication, const QString& AAideTitre)
    : TFicheParametreSecuriteClientServeur(AOwner), FEntite(AEntite) {
  setObjectName(u"FicheParametreSecuriteClientServeurAS"_s);
  // The server's event log, on the security category only.
  if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(AEntite))
    FabriqueJournal = [serveur, ASessionsHttp, AAttente](QWidget* AParent) -> QWidget* {
      // Runs after the constructor's parameters may be gone, so the services are captured by
      // value. The server is captured as a plain pointer and must still exist when the tab is
      // built.
      auto* journal = new TFrameJournalDesEvenementsAS(AParent, serveur, ASessionsHttp, AAttente, GAT_ServeurDonnees,
                                                       {QStringLiteral("SECURITE")});
      // The list fills its tab: a screen reader names it by the tab's caption.
      journal->ListeEvenements()->Grille()->setAccessibleName(
          FrameCP_ParametreSecuriteClientServeur_RS_JournalSecurite.Texte());
      return journal;
    };
  // The entity keeps its cache under the generic cache class.
  Initialiser(AEntite ? AEntite->Assistant<TGestionCacheParametresSecurite>() : nullptr,
              AEntite ? AEntite->InformationApplication() : nullptr, ASessionsHttp, AAttente, AGenresApplication,
              AAideTitre, 0);
  // Kept in a member because the destructor has to withdraw the very object that was registered. A
  // null entity is accepted: the page is then initialised without cache and not registered.
  FActualisable = CreerInterface<TActualisablePage<TFicheParametreSecuriteClientServeur>>(this);
  if (FEntite) FEntite->AjouterActualisable(FActualisable, false);
}

TFicheParametreSecuriteClientServeurAS::~TFicheParametreSecuriteClientServeurAS() {
  // Without this the entity would go on refreshing a destroyed page.
  if (FEntite) FEntite->EnleverActualisable(FActualisable, false);
}

TInstanciateurFrameParametreSecuriteClientServeurAS::TInstanciateurFrameParametreSecuriteClientServeurAS(
    TEntiteAdministrable* AEntite, const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
    uint32_t AGenresApplication, const QString& AAideTitre)
    : TInstanciateurFrameAS(AEntite),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FGenresApplication(AGenresApplication),
      FAideTitre(AAideTitre) {}

QWidget* TInstanciateurFrameParametreSecuriteClientServeurAS::CreerFrame(QWidget* AOwner) {
  return new TFicheParametreSecuriteClientServeurAS(AOwner, Entite(), FSessionsHttp, FAttente, FGenresApplication,
                                                    FAideTitre);
}

QWidget* CreerPageParametresSecurite(QWidget* AOwner, TGestionServeurAdministre* AServeur) {
  // A server of the family says which application kinds its security tab shows, one bit per kind; another is a
  // data server.
  auto* famille = dynamic_cast<TGestionServeurAdministreServeurBravik*>(AServeur);
  // The set of kinds is a bit mask: a kind of value 3 would be 1u << 3, which is 8. The default
  // sets the data server's bit alone.
  const uint32_t genres =
      famille ? static_cast<uint32_t>(famille->GetOptionsPageSecurite()) : 1u << GAT_ServeurDonnees;
  // The two null arguments are the HTTP sessions and the wait service; the security journal
  // created by this page receives the same null pointers.
  const auto instanciateur = CreerInterface<TInstanciateurFrameParametreSecuriteClientServeurAS>(
      AServeur, nullptr, nullptr, genres, QString::fromLatin1(AideFicheParametresSecurite));
  return instanciateur->CreerFrame(AOwner);
}
