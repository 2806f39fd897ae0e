/*
 * Keeps the console's list of remote servers in memory and mirrors it in one node of the module
 * settings. The constructor loads the node, and from then on each change to FServeurs or FActive
 * rewrites it through Sauver. Additions, removals and simple edits are told to the subscribers
 * after that save. A new address or port takes a longer path: ModifierServeur queues a removal and
 * then an addition, and both steps come back into the list through its public interface. The
 * installation code at the end uses a short-lived list to switch the remote mode on.
 */
#include "ServeursAdministres/ListeServeursAdministresADistance.h"

#include "Objets/FactoryGUID.h"
#include "Plateforme/Format.h"
#include "Reseau/Sockets/PointDAttacheSockets.h"
#include "Texte/Balisage/XMLUtils.h"

#include <algorithm>
#include <memory>
#include <sys/socket.h>

namespace {

constexpr const char16_t* NoeudServeursListeADistance = u"SERVEURS";
constexpr const char16_t* NoeudServeurListeADistance = u"SERVEUR";

// Removes the server, then adds it again under a new identifier: its subscribers rebuild it on its new address.
// Both steps share the waiting record, so an edit made meanwhile is kept, and a server deleted meanwhile stays
// deleted.
class TTraitementDiffereSuppressionServeur : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereSuppressionServeur, TTraitementDiffere)

 public:
  TTraitementDiffereSuppressionServeur(const IPtr<IListeServeursAdministresADistance>& AListe,
                                       const QString& AIdentifiant,
                                       const std::shared_ptr<TypeRemplacementServeurADistance>& ARemplacement)
      : FListe(AListe), FIdentifiantServeur(AIdentifiant), FRemplacement(ARemplacement) {}
  bool Executer() override {
    // Presence is noted before the removal because SupprimerServeur returns silently for an
    // unknown identifier. Retire is the only word the addition step gets about whether there was a
    // server to replace.
    const auto serveurs = FListe->GetServeurs();
    FRemplacement->Retire = std::any_of(serveurs.begin(), serveurs.end(), [this](const auto& AServeur) {
      return AServeur.Identifiant == FIdentifiantServeur;
    });
    FListe->SupprimerServeur(FIdentifiantServeur);
    return true;
  }

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  QString FIdentifiantServeur;
  std::shared_ptr<TypeRemplacementServeurADistance> FRemplacement;
};

// Relies on running after the removal step, which sets Retire. ModifierServeur ensures this by
// queueing both on the main loop queue, where ready treatments run in arrival order.
class TTraitementDiffereAjoutServeur : public TTraitementDiffere {
  ORQ_CLASSE(TTraitementDiffereAjoutServeur, TTraitementDiffere)

 public:
  TTraitementDiffereAjoutServeur(const IPtr<IListeServeursAdministresADistance>& AListe,
                                 const std::shared_ptr<TypeRemplacementServeurADistance>& ARemplacement)
      : FListe(AListe), FRemplacement(ARemplacement) {}
  bool Executer() override {
    if (FRemplacement->Retire) FListe->AjouterServeur(FRemplacement->Nouveau);
    return true;
  }

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  std::shared_ptr<TypeRemplacementServeurADistance> FRemplacement;
};

// The text of the element's first text child; false when there is none.
bool TexteListeADistance(TNoeudXml ANoeud, QStringView AChemin, QString& ATexte) {
  // A missing text leaves ATexte untouched, so the caller's default stands: an entry without
  // PORTTCP keeps port 0.
  const TNoeudXml texte = ANoeud.SelectionnerNoeud(AChemin);
  if (texte.EstNul()) return false;
  ATexte = texte.Valeur();
  return true;
}

// A signed 32-bit decimal integer, as the file's writers wrote it; raises the French reason otherwise.
int32_t EntierListeADistance(const QString& ATexte, const TTexteUtilisateur& AErreur) {
  bool ok = false;
  // Spaces around the number are accepted, so " 443 " gives 443; an empty text, "0x1F" or
  // 3000000000, too big for 32 bits, is refused.
  const int32_t valeur = ATexte.trimmed().toInt(&ok, 10);
  if (!ok) throw Exception(Format(AErreur, {ATexte}));
  return valeur;
}

// Missing elements are tolerated and leave the field's default, but a value that is present and
// wrong raises. Charger catches that exception and sets the whole entry aside, so no half-read
// server enters the list.
TypeServeurAdministreADistance LireServeurListeADistance(TNoeudXml ANoeud) {
  TypeServeurAdministreADistance serveur;
  serveur.Identifiant = TQzFactoryGUID::CreateGUID();
  QString texte;
  TexteListeADistance(ANoeud, u"NOMDOMAINE/text()", serveur.AdresseServeur);
  if (TexteListeADistance(ANoeud, u"PORTTCP/text()", texte)) {
    const int32_t port = EntierListeADistance(texte, ListeServeursAdministresADistance_RS_PortInvalide_S);
    // Cutting a port to its low 16 bits would administer another server: such an entry is refused.
    if (port < 0 || port > 0xFFFF) throw Exception(Format(ListeServeursAdministresADistance_RS_PortInvalide_S, {texte}));
    // The cast loses nothing after the range check. Without that check 65979 would become 443
    // (65979 - 65536).
    serveur.PortServeur = static_cast<uint16_t>(port);
  }
  TexteListeADistance(ANoeud, u"NOM/text()", serveur.Nom);
  TexteListeADistance(ANoeud, u"DESCRIPTION/text()", serveur.Description);
  if (TexteListeADistance(ANoeud, u"FAMILLEADRESSERETENUE/text()", texte)) {
    const int32_t famille = EntierListeADistance(texte, ListeServeursAdministresADistance_RS_FamilleInvalide_S);
    QString adresse;
    // Family 0 means no retained address, so the address text is not even read. With another
    // family, a missing text also leaves the address empty, while a text that does not convert
    // refuses the entry.
    if (famille != 0 && TexteListeADistance(ANoeud, u"ADRESSERETENUE/text()", adresse) &&
        !AdresseDepuisFichier(famille, adresse, serveur.AdresseIPRetenue))
      throw Exception(MessageAdresseSocketIllisible(adresse));
  }
  return serveur;
}

// Writes the same elements that LireServeurListeADistance looks up, so a name changed here must
// change there too. Identifiant is left out because each load creates a new one.
void EcrireServeurListeADistance(TNoeudXml AServeurs, const TypeServeurAdministreADistance& AServeur) {
  TNoeudXml noeud = AServeurs.AjouterElement(NoeudServeurListeADistance);
  const auto ajouter = [&noeud](QStringView ANom, const QString& AValeur) {
    noeud.AjouterElement(ANom).AjouterTexte(AValeur);
  };
  ajouter(u"NOMDOMAINE", AServeur.AdresseServeur);
  ajouter(u"PORTTCP", QString::number(AServeur.PortServeur));
  ajouter(u"NOM", AServeur.Nom);
  ajouter(u"DESCRIPTION", AServeur.Description);
  ajouter(u"FAMILLEADRESSERETENUE", QString::number(FamilleAdresseFichier(AServeur.AdresseIPRetenue)));
  ajouter(u"ADRESSERETENUE", TexteAdresseFichier(AServeur.AdresseIPRetenue));
}

}  // namespace

// The system's own family numbers must not reach the file as they are: AF_INET6 is 10 on Linux,
// while the file holds 23 for IPv6.
int32_t FamilleAdresseFichier(const sockaddr_storage& AAdresse) {
  switch (AAdresse.ss_family) {
    case 0: return 0;
    case AF_INET: return FamilleAdresseFichierIPv4;
    case AF_INET6: return FamilleAdresseFichierIPv6;
    default: return AAdresse.ss_family;
  }
}

QString TexteAdresseFichier(const sockaddr_storage& AAdresse) {
  if (AAdresse.ss_family == 0) return {};
  try {
    return AdresseSocketVersChaine(AAdresse);
  } catch (const Exception&) {
    // An address that does not convert gives an empty text instead of an exception, which would
    // otherwise interrupt Sauver in the middle of rewriting the node.
    return {};
  }
}

bool AdresseDepuisFichier(int32_t AFamille, const QString& ATexte, sockaddr_storage& AAdresse) {
  // Only the file's two values are mapped. A 10, Linux's own number for IPv6, ends as -1 and is
  // refused like any other family.
  const int famille = AFamille == FamilleAdresseFichierIPv4   ? AF_INET
                      : AFamille == FamilleAdresseFichierIPv6 ? AF_INET6
                                                              : -1;
  if (famille < 0) return false;
  // Converted into a local first, so AAdresse keeps its former content when the text is refused.
  sockaddr_storage adresse{};
  if (!EssayerChaineVersAdresseSocket(famille, ATexte, adresse)) return false;
  AAdresse = adresse;
  return true;
}

// APersistance must not be null, since Charger uses it at once. No subscriber can be registered
// yet, so loaded servers are not announced; a subscriber has to read GetServeurs for them.
TListeServeursAdministresADistance::TListeServeursAdministresADistance(
    const IPtr<IPersistanceParametresApplicatif>& APersistance,
    const IPtr<IGestionTraitementDiffere>& AGestionTraitementDiffere, const QList<uint16_t>& APortsInterdits)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FPersistance(APersistance),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FPortsInterdits(APortsInterdits),
      FAbonnes(CreerInvocateurMultiple<IAbonneListeServeursAdministresADistance>(geiAbandonner)) {
  Charger();
}

void TListeServeursAdministresADistance::Charger() {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  // Without the node, as before the first save, the list stays empty and the remote mode off.
  if (!FPersistance->AtteindreNoeud(NomNoeudListeServeursAdministresADistance, noeud, modele, version)) return;
  QString actif;
  // Only the exact text "true" switches the mode on; "True", "1" or a missing element leave it
  // off.
  FActive = TexteListeADistance(noeud, u"ACTIVE/text()", actif) && actif == u"true";
  const QList<TNoeudXml> serveurs = noeud.SelectionnerNoeuds(
      QStringLiteral("%1/%2").arg(QStringView(NoeudServeursListeADistance), QStringView(NoeudServeurListeADistance)));
  for (int i = 0; i < serveurs.size(); ++i) {
    // The try is inside the loop so that one bad entry does not stop the others. With three
    // entries and port "abc" in the second, FServeurs gets two servers and the error line carries
    // number 2.
    try {
      FServeurs.append(LireServeurListeADistance(serveurs[i]));
    } catch (const Exception& e) {
      // Created at the first bad entry only, so a null FEntreesIllisibles means that everything
      // was read. The copy goes into a document of its own because Sauver needs it long after the
      // loading.
      if (!FEntreesIllisibles) FEntreesIllisibles = TXMLUtils::NouveauDocumentAvecRacine(NoeudServeursListeADistance);
      FEntreesIllisibles->Racine().AjouterCopie(serveurs[i]);
      FErreursChargement.append(Format(ListeServeursAdministresADistance_RS_EntreeIllisible_DS, {i + 1, e.Message()}));
    }
  }
}

// Writes the whole list each time. Unreadable entries go after the readable ones, so their place
// can change: A, bad, C is saved as A, C, bad, and the next load reports the bad one as number 3.
void TListeServeursAdministresADistance::Sauver() {
  TNoeudXml noeud = FPersistance->AjouterNoeud(NomNoeudListeServeursAdministresADistance, 1, true);
  if (!noeud.EstNul()) {
    noeud.AjouterElement(u"ACTIVE").AjouterTexte(FActive ? QStringLiteral("true") : QStringLiteral("false"));
    TNoeudXml serveurs = noeud.AjouterElement(NoeudServeursListeADistance);
    for (const TypeServeurAdministreADistance& serveur : FServeurs) EcrireServeurListeADistance(serveurs, serveur);
    if (FEntreesIllisibles)
      for (TNoeudXml illisible : FEntreesIllisibles->Racine().ElementsFils()) serveurs.AjouterCopie(illisible);
  }
  FPersistance->EcrireFichier();
}

int TListeServeursAdministresADistance::IndiceServeur(const QString& AIdentifiant) const {
  for (int i = 0; i < FServeurs.size(); ++i)
    if (FServeurs[i].Identifiant == AIdentifiant) return i;
  return -1;
}

IPtr<IAbonneListeServeursAdministresADistance> TListeServeursAdministresADistance::Diffuseur() {
  return FAbonnes->Diffuseur<IAbonneListeServeursAdministresADistance>();
}

// Returns a copy: changing it has no effect on the list until it is passed to ModifierServeur.
TypeServeurAdministreADistance TListeServeursAdministresADistance::GetServeur(const QString& AIdentifiant) {
  const int indice = IndiceServeur(AIdentifiant);
  if (indice < 0) throw Exception(ListeServeursAdministresADistance_RS_Introuvable);
  return FServeurs[indice];
}

QString TListeServeursAdministresADistance::AjouterServeur(const TypeServeurAdministreADistance& AServeur) {
  TypeServeurAdministreADistance serveur = AServeur;
  // The caller's identifier is replaced even when filled in. The deferred addition depends on
  // this, as its record may still carry the identifier of the removed server.
  serveur.Identifiant = TQzFactoryGUID::CreateGUID();
  FServeurs.append(serveur);
  Sauver();
  // Sent once the server is in FServeurs, so a subscriber can call GetServeur with this identifier
  // straight away.
  Diffuseur()->SurAjoutServeurAdministreADistance(serveur.Identifiant);
  return serveur.Identifiant;
}

// Name and description are changed in place, but a new address or port goes through the deferred
// replacement. An unknown identifier is ignored, which includes the old one once the removal step
// has run.
void TListeServeursAdministresADistance::ModifierServeur(const QString& AIdentifiant,
                                                         const TypeServeurAdministreADistance& AServeur) {
  const int indice = IndiceServeur(AIdentifiant);
  if (indice < 0) return;
  TypeServeurAdministreADistance& serveur = FServeurs[indice];
  // Compared with the list's entry, which keeps its old address until the removal step runs, not
  // with the address already waiting in a replacement.
  const bool deplace = serveur.AdresseServeur != AServeur.AdresseServeur || serveur.PortServeur != AServeur.PortServeur;
  if (const auto attente = FRemplacementsEnAttente.value(AIdentifiant)) {
    // The record to add back takes the edit; the address it carries changes only with a new move.
    attente->Nouveau.Nom = AServeur.Nom;
    attente->Nouveau.Description = AServeur.Description;
    if (deplace) {
      attente->Nouveau.AdresseServeur = AServeur.AdresseServeur;
      attente->Nouveau.PortServeur = AServeur.PortServeur;
      attente->Nouveau.AdresseIPRetenue = AServeur.AdresseIPRetenue;
    }
  } else if (deplace) {
    // Without a manager the move cannot be queued, and the call ends before name and description
    // are changed.
    if (!FGestionTraitementDiffere) return;
    const auto remplacement = std::make_shared<TypeRemplacementServeurADistance>();
    remplacement->Nouveau = AServeur;
    // Registering the record sends later edits to the branch above instead of queueing a second
    // pair. Port 8000 changed to 8001 and then to 8002 gives one removal and one addition, with
    // 8002.
    FRemplacementsEnAttente.insert(AIdentifiant, remplacement);
    // Both treatments hold this counted reference, so the list outlives its other owners until
    // they have run.
    const IPtr<IListeServeursAdministresADistance> liste(this);
    FGestionTraitementDiffere->Ajouter(IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereSuppressionServeur>(
                                           liste, AIdentifiant, remplacement)),
                                       true);
    FGestionTraitementDiffere->Ajouter(
        IPtr<ITraitementDiffere>(CreerInterface<TTraitementDiffereAjoutServeur>(liste, remplacement)), true);
  }
  // After a move, the list and the file still show the old server, and no modification is
  // announced: subscribers will see a removal, then an addition.
  if (deplace) return;
  serveur.Nom = AServeur.Nom;
  serveur.Description = AServeur.Description;
  Sauver();
  Diffuseur()->SurModificationServeurAdministreADistance(AIdentifiant);
}

// Serves both a direct deletion and the deferred removal step. Dropping the waiting record here
// does not destroy it, since the queued treatments share it. After a direct deletion the removal
// step finds no server, leaves Retire false, and nothing is added back.
void TListeServeursAdministresADistance::SupprimerServeur(const QString& AIdentifiant) {
  const int indice = IndiceServeur(AIdentifiant);
  if (indice < 0) return;
  FServeurs.removeAt(indice);
  FRemplacementsEnAttente.remove(AIdentifiant);
  Sauver();
  Diffuseur()->SurSuppressionServeurAdministreADistance(AIdentifiant);
}

void TListeServeursAdministresADistance::SetActive(bool AValeur) {
  // An unchanged value causes no write to the file. A changed one is saved, but the subscribers'
  // interface has no event for it.
  if (FActive == AValeur) return;
  FActive = AValeur;
  Sauver();
}

bool ActiverAdministrationADistanceInstallation(const IPtr<IPersistanceParametresApplicatif>& AModule,
                                                TypeGenreInstallation ATypeInstallation) {
  if (ATypeInstallation != GI_Standard || !AModule) return false;
  // The list lives only for this call and needs no manager, since no address changes. Its
  // constructor loads the existing servers first, so the save made by SetActive writes them back
  // with the new mode.
  const IPtr<IListeServeursAdministresADistance> liste(
      CreerInterface<TListeServeursAdministresADistance>(AModule, nullptr, QList<uint16_t>()));
  liste->SetActive(true);
  return true;
}

void TApplicationInstallationAdmin::ApresInstallation(const IPtr<IDossierSpecial>& ADossierSpecial,
                                                      const IPtr<IInformationApplication>& AInformationApplication,
                                                      TypeGenreInstallation ATypeInstallation) {
  TApplicationInstallation::ApresInstallation(ADossierSpecial, AInformationApplication, ATypeInstallation);
  // Checked before CreateModule so that other kinds of installation do not open the module's
  // settings at all.
  if (ATypeInstallation != GI_Standard) return;
  ActiverAdministrationADistanceInstallation(
      IPtr<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::CreateModule(AInformationApplication, ADossierSpecial, nullptr)),
      ATypeInstallation);
}
