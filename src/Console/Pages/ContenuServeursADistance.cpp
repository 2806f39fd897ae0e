/*
 * Presents the remote servers as rows of a selection list and carries the user's edits back to the
 * remote list. FTable orders the rows and FLignes is the copy that the cells are read from, taken
 * again after each fill or sort. An edit works on a copy of a row, then goes to FListe, whose
 * notifications return through TAbonne and rebuild the rows. Row numbers and row pointers
 * therefore last only until the next rebuild, and servers are found again by identifier.
 */
#include "Console/Pages/ContenuServeursADistance.h"

#include "Dialogues/ListeSelec/CochesListeSelec.h"
#include "Dialogues/ListeSelec/ListeSelec.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Saisies/SaisiePortTcp.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/QzSkinListe.h"
#include "Objets/Comparaisons.h"
#include "Plateforme/Rognage.h"
#include "Serialisation/Services/Resultat.h"

#include <algorithm>

// Turns the list's three notifications into one refresh of the content; the identifier is ignored
// because all the rows are rebuilt. Being reference counted, it can outlive the content, which is
// why Detacher clears its pointer.
class TContenuServeursADistance::TAbonne : public TObjetInterfacable,
                                           public IAbonneListeServeursAdministresADistance {
  ORQ_INTERFACES(TContenuServeursADistance::TAbonne, TObjetInterfacable, IAbonneListeServeursAdministresADistance)

 public:
  explicit TAbonne(TContenuServeursADistance* AContenu)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FContenu(AContenu) {}
  void Detacher() { FContenu = nullptr; }
  void SurAjoutServeurAdministreADistance(const QString&) override { Notifier(); }
  void SurModificationServeurAdministreADistance(const QString&) override { Notifier(); }
  void SurSuppressionServeurAdministreADistance(const QString&) override { Notifier(); }

 private:
  void Notifier() {
    if (FContenu) FContenu->SurNotificationListe();
  }
  TContenuServeursADistance* FContenu;
};

TContenuServeursADistance::TContenuServeursADistance(const IPtr<IListeServeursAdministresADistance>& AListe,
                                                     uint16_t APortParDefaut, const QString& ALibelleNouveau)
    : FTable(CreerUnique<TTableAffServeurADistance>()),
      FListe(AListe),
      FPortParDefaut(APortParDefaut),
      FLibelleNouveau(ALibelleNouveau.isEmpty() ? QString(ContenuServeursADistance_RS_AdministrerNouveauServeur)
                                                : ALibelleNouveau) {
  const IPtr<TAbonne> abonne = CreerInterface<TAbonne>(this);
  FAbonne = IPtr<IAbonneListeServeursAdministresADistance>(abonne.get());
  // The same pointer is needed to unsubscribe, so FAbonne keeps the subscriber until the
  // destructor. Without a list there is no subscription and the rows stay empty.
  if (FListe) FListe->GetAbonnes()->AjouterAbonne(FAbonne.get());
  Remplir();
}

TContenuServeursADistance::~TContenuServeursADistance() {
  // The cast holds because the constructor puts nothing but a TAbonne in FAbonne. Detaching comes
  // first, so that a notification during the removal cannot reach an object being destroyed.
  static_cast<TAbonne*>(FAbonne.get())->Detacher();
  if (FListe) FListe->GetAbonnes()->RetirerAbonne(FAbonne.get());
}

QString TContenuServeursADistance::TitreColonne(int32_t ACol) {
  switch (ACol) {
    case ColonneServeurADistanceNom:
      return ContenuServeursADistance_RS_Nom;
    case ColonneServeurADistanceNomDomaine:
      return ContenuServeursADistance_RS_NomDomaine;
    case ColonneServeurADistancePort:
      return ContenuServeursADistance_RS_Port;
    case ColonneServeurADistanceDescription:
      return ContenuServeursADistance_RS_Description;
    default:
      return {};
  }
}

int32_t TContenuServeursADistance::LongueurMaxColonne(int32_t ACol) {
  switch (ACol) {
    case ColonneServeurADistanceNom:
      return 100;
    case ColonneServeurADistanceNomDomaine:
    case ColonneServeurADistanceDescription:
      return 255;
    default:
      // Never reaches the cell editor: EditerChamp handles the port separately and refuses unknown
      // columns before asking for a length.
      return 0;
  }
}

void TContenuServeursADistance::Remplir() {
  FTable->Remplir(FListe ? FListe->GetServeurs() : QList<TypeServeurAdministreADistance>{});
  // Replacing FLignes invalidates the pointers that Ligne returned earlier.
  FLignes = FTable->LignesAffichees();
}

void TContenuServeursADistance::Trier(int32_t AColonne, int8_t ASens) {
  FTable->Trier(AColonne, ASens);
  FLignes = FTable->LignesAffichees();
}

void TContenuServeursADistance::SurChangementColonnesTri(TCochesListeSelec* AListe, int32_t ACol1, int32_t) {
  // A click on a title sorts on its column, ascending; the list asks the rows again.
  TListeSelec* liste = AListe ? AListe->GetListeSelec() : nullptr;
  const TCurseurTri* curseur = liste && liste->ListeChoix ? liste->ListeChoix->CurseurTri(1) : nullptr;
  // With no sort cursor to read, the direction falls back to 1, ascending.
  Trier(ACol1, curseur ? curseur->SensTri() : int8_t{1});
}

const TypeAffServeurADistance* TContenuServeursADistance::Ligne(int32_t ALigne) const {
  return ALigne >= 0 && ALigne < FLignes.size() ? &FLignes[ALigne] : nullptr;
}

int32_t TContenuServeursADistance::IndiceLigne(const QString& AIdentifiant) const {
  for (qsizetype i = 0; i < FLignes.size(); ++i)
    if (FLignes[i].IdentifiantUnique == AIdentifiant) return static_cast<int32_t>(i);
  return -1;
}

void TContenuServeursADistance::SurNotificationListe() {
  // The rows are renewed before the callback, so its handler already reads the new ones.
  Remplir();
  if (SurChangementLignes) SurChangementLignes();
}

bool TContenuServeursADistance::RemplirLignes(TCochesListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&,
                                              int32_t& ANbLignes, bool) {
  // Only the number of rows is given here; the check lists are left as they came, and the texts
  // are read through GetTexteCellule.
  ANbLignes = static_cast<int32_t>(FLignes.size());
  return false;
}

QString TContenuServeursADistance::GetTitreColonne(TCochesListeSelec*, int32_t ACol, TypeLigneTitre) {
  return TitreColonne(ACol);
}

QString TContenuServeursADistance::GetTexteCellule(TCochesListeSelec*, int32_t ACol, int32_t ALigne) {
  // A negative row is the creation row: it shows the values entered so far during a creation,
  // otherwise the caption in the name column and nothing elsewhere.
  if (ALigne < 0) {
    if (FCreationEnCours) return TTableAffServeurADistance::TexteColonne(FNouvelle, ACol);
    return ACol == ColonneServeurADistanceNom ? FLibelleNouveau : QString();
  }
  const TypeAffServeurADistance* ligne = Ligne(ALigne);
  return ligne ? TTableAffServeurADistance::TexteColonne(*ligne, ACol) : QString();
}

// ARow changes only when the value is accepted, so a cancelled or refused edit leaves it as it
// was.
bool TContenuServeursADistance::EditerChamp(TCochesListeSelec* AListe, int32_t ACol, TypeAffServeurADistance& ARow) {
  TListeSelec* liste = AListe ? AListe->GetListeSelec() : nullptr;
  IHoteEditionCellule* hote = liste && liste->ListeChoix ? liste->ListeChoix->Grille() : nullptr;
  TypeToucheDeValidation touche = TypeToucheDeValidation::tvAucune;
  if (ACol == ColonneServeurADistancePort) {
    uint16_t port = ARow.Port;
    // FListe is used without a test because EditerCellule has already checked it. Port 0 counts as
    // a refusal.
    if (!EditerPortTcpCellule(port, hote, touche, true, FListe->GetPortsInterdits()) || port == 0) return false;
    ARow.Port = port;
    return true;
  }
  QString* champ = ACol == ColonneServeurADistanceNom          ? &ARow.Nom
                   : ACol == ColonneServeurADistanceNomDomaine ? &ARow.NomDomaine
                   : ACol == ColonneServeurADistanceDescription ? &ARow.Description
                                                                : nullptr;
  if (!champ) return false;
  const bool requis = ACol != ColonneServeurADistanceDescription;
  QString texte = *champ;
  if (!EditerCelluleListe(hote, LongueurMaxColonne(ACol), true, requis, nullptr, touche, texte)) return false;
  // Required is tested again after trimming: "  srv1 " is stored as "srv1", while three spaces are
  // refused for a name or domain but give an empty description.
  texte = Trim(texte);
  if (requis && texte.isEmpty()) return false;
  *champ = texte;
  return true;
}

bool TContenuServeursADistance::AppliquerEdition(int32_t ACol, const TypeAffServeurADistance& ARow, int32_t& ALigne) {
  // The server may have been replaced while the cell was edited: the rows follow the list, the edit is dropped.
  const QList<TypeServeurAdministreADistance> serveurs = FListe->GetServeurs();
  const auto serveur = std::find_if(serveurs.begin(), serveurs.end(), [&ARow](const auto& AServeur) {
    return AServeur.Identifiant == ARow.IdentifiantUnique;
  });
  if (serveur == serveurs.end()) {
    Remplir();
    return false;
  }
  // Starting from the list's current record and changing one column keeps whatever was changed in
  // the other fields during the edit.
  TypeServeurAdministreADistance modifie = *serveur;
  switch (ACol) {
    case ColonneServeurADistanceNom:
      modifie.Nom = ARow.Nom;
      break;
    case ColonneServeurADistanceNomDomaine:
      modifie.AdresseServeur = ARow.NomDomaine;
      break;
    case ColonneServeurADistancePort:
      modifie.PortServeur = ARow.Port;
      break;
    // Only the description gets here, since EditerChamp has refused unknown columns.
    default:
      modifie.Description = ARow.Description;
      break;
  }
  FListe->ModifierServeur(ARow.IdentifiantUnique, modifie);
  // An address or port change reaches the list later: the row shows it at once.
  const int32_t indice = IndiceLigne(ARow.IdentifiantUnique);
  // A notification during the change may have rebuilt the rows, hence the search by identifier: a
  // row that moved from 0 to 2 sets ALigne to 2. If the identifier is gone, ALigne and the rows
  // are left alone.
  if (indice >= 0) {
    FLignes[indice] = ARow;
    FTable->RemplacerLigne(ARow);
    ALigne = indice;
  }
  return true;
}

bool TContenuServeursADistance::CreerServeur(int32_t ACol) {
  // The port completes a creation. An accepted value in another column just waits in FNouvelle,
  // and nothing is sent to the list yet.
  if (ACol != ColonneServeurADistancePort) return true;
  TypeServeurAdministreADistance serveur;
  serveur.Nom = FNouvelle.Nom;
  serveur.AdresseServeur = FNouvelle.NomDomaine;
  serveur.PortServeur = FNouvelle.Port;
  serveur.Description = FNouvelle.Description;
  // Cleared before the call, so that the creation is already over if AjouterServeur throws or
  // notifies.
  FCreationEnCours = false;
  FNouvelle.IdentifiantUnique = FListe->AjouterServeur(serveur);
  return true;
}

bool TContenuServeursADistance::EditerCellule(TCochesListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol,
                                              int32_t& ALigne) {
  if (!FListe) return false;
  if (AMode == TypeModeEditionSelec::cEditSelecNouveau) {
    // Entering the name, or any column when no creation is under way, starts from a blank row with
    // the default port. Later columns keep the values already entered: name, then domain, then
    // port, which adds the server.
    if (ACol == ColonneServeurADistanceNom || !FCreationEnCours) {
      FNouvelle = TypeAffServeurADistance{};
      FNouvelle.Port = FPortParDefaut;
    }
    // Set before the edit so that GetTexteCellule shows the values being entered. A refusal clears
    // it, and the next entry starts blank.
    FCreationEnCours = true;
    if (!EditerChamp(AListe, ACol, FNouvelle)) {
      FCreationEnCours = false;
      return false;
    }
    return CreerServeur(ACol);
  }
  const TypeAffServeurADistance* ligne = Ligne(ALigne);
  if (!ligne) return false;
  // The copy is needed because a notification during the edit can rebuild FLignes and leave the
  // pointer dangling.
  TypeAffServeurADistance copie = *ligne;
  if (!EditerChamp(AListe, ACol, copie)) return false;
  return AppliquerEdition(ACol, copie, ALigne);
}

// Other states keep the creation open, so the next column finds the values already entered.
void TContenuServeursADistance::SurValidation(TCochesListeSelec*, TypeEtatValidation AEtat) {
  // A creation left on another column shows the creation row's caption again.
  if (AEtat == TypeEtatValidation::cValidationAbort) FCreationEnCours = false;
}

// Accepts exactly one named row; Ligne refuses the creation row and any number out of range. The
// message stays empty even on refusal.
bool TContenuServeursADistance::PeutSupprimer(TCochesListeSelec*, std::span<const int32_t> ALignes, QString& AMessage) {
  AMessage.clear();
  if (ALignes.size() != 1) return false;
  const TypeAffServeurADistance* ligne = Ligne(ALignes.front());
  return ligne && !ligne->Nom.isEmpty();
}

bool TContenuServeursADistance::SupprimerLignes(TCochesListeSelec* AListe, std::span<const int32_t> ALignes) {
  if (ALignes.size() != 1 || !Ligne(ALignes.front())) return false;
  // The identifier is copied before the question, since the rows may be rebuilt while the message
  // is shown.
  const QString identifiant = FLignes[ALignes.front()].IdentifiantUnique;
  if (MessageConfirmation(ContenuServeursADistance_RS_ConfirmerSuppression, QString()) != mrYes) return false;
  // No test of FListe is needed: without a list there are no rows, and the check above has already
  // returned.
  FListe->SupprimerServeur(identifiant);
  // The rows are rebuilt before the display is refreshed, so it does not depend on a notification
  // having arrived.
  Remplir();
  if (TListeSelec* liste = AListe ? AListe->GetListeSelec() : nullptr) liste->Actualiser(true);
  // The list adds no refresh of its own.
  return false;
}

bool TContenuServeursADistance::GererException(uint8_t, const std::exception& E) {
  // Only this exception is reported as a name already in use; for others the method returns false
  // without a message.
  if (!dynamic_cast<const EResultatAnnulation*>(&E)) return false;
  MessageAlerteAvecTitre(ContenuServeursADistance_RS_NomDejaUtilise, ContenuServeursADistance_RS_CreationImpossible);
  return true;
}
