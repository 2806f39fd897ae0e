#pragma once
// The temporary accesses of the support service as a list with a tick per row: in revocation mode the user ticks
// the accesses to withdraw; in grant mode the rights to give, with the support ticket concerned and the days the
// access lasts. The window knows neither where the accesses come from nor how they are withdrawn or given: its
// manager fills the table and applies what was ticked.

#include "Assistance/I_GestionnaireListeTokenSAV.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Listes/TableAffListe.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/TextesUtilisateur.h"

#include <memory>

class TQzButton;
class TQzEdit;
class TQzLabel;
class TQzNumericEdit;
class TQzSkinListe;
class TQzSkinPanel;
class TFicheListeTokenSAV;

ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Genre, "Genre")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Nom, "Nom")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Prenom, "Prenom")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Nature, "Nature")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Validite, "Validite")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_ChampObligatoire, "* Champ obligatoire")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_NumeroTicket, "Numéro de ticket concerné par votre demande *")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_RevoqueApres, "Ce nouvel accès sera révoqué après")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Jours, "jours.")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_TitreAttribution, "Attribuer de nouveaux droits d'accès à mes données")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_ConsignesRevocation, "Cochez les accès que vous souhaitez révoquer")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_TitreRevocation, "Révoquer l'accès à mes données")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_AucuneLigneCochee, "Vous n'avez coché aucune ligne.")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Valider, "Valider")
ORQ_TEXTE(Fiche_ListeTokenSAV_RS_Annuler, "Annuler")

// One access.
struct TypeTokenSAV {
  bool Visible = true;
  int32_t ChampTri = 0;
  uint32_t Numero = 0;
  QString GenreRessource;
  QString Nom;
  QString Prenom;
  QString Droits;
  TDateTime DateFinValidite = 0;
  bool Coche = false;
};
ORQ_RECORD(TypeTokenSAV, ORQ_CHAMP(Visible), ORQ_CHAMP(ChampTri), ORQ_CHAMP(Numero), ORQ_CHAMP(GenreRessource),
           ORQ_CHAMP(Nom), ORQ_CHAMP(Prenom), ORQ_CHAMP(Droits), ORQ_CHAMP_TYPE(DateFinValidite, &TypeInfoTDateTime),
           ORQ_CHAMP(Coche))

enum TypeColonneListeTokenSAV : uint8_t { colCoche, colGenre, colNom, colPrenom, colNature, colValidite };

class TTableAffTokenSAV : public TXiTableAffListe<TypeTokenSAV> {
  ORQ_CLASSE(TTableAffTokenSAV, TXiTableAffListe<TypeTokenSAV>)

 public:
  TTableAffTokenSAV();

  TypeColonneListeTokenSAV ColonneTriee() const { return FColonneTriee; }
  void SetColonneTriee(TypeColonneListeTokenSAV AColonne) { FColonneTriee = AColonne; }
  int32_t SensTri() const { return FSensTri; }
  void SetSensTri(int32_t ASens) { FSensTri = ASens < 0 ? -1 : 1; }
  // The numbers of the visible rows in the order shown.
  QList<uint32_t> NumerosAffiches();
  // The identifiers of the visible ticked rows.
  QList<uint32_t> NumerosCoches();
  // In grant mode, once validated: the support ticket and the days the grant lasts; the ticked rows then end their
  // validity at ADateFin, so that a grant always carries its expiry.
  void Attribuer(const QString& ATicket, int32_t ANbJours, TDateTime ADateFin);
  QString TicketSAV() const { return FTicketSAV; }
  int32_t NbJoursValidite() const { return FNbJoursValidite; }

  // A row the manager hid stays hidden whenever the table recomputes what it shows.
  bool PasseFiltreType(const TypeTokenSAV& AToken) override { return AToken.Visible; }
  int32_t ComparerType(const TypeTokenSAV& A1, const TypeTokenSAV& A2) override;

 private:
  TypeColonneListeTokenSAV FColonneTriee = colValidite;
  int32_t FSensTri = 1;
  QString FTicketSAV;
  int32_t FNbJoursValidite = 0;
};

class TInfoColonneToken : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneToken, TQzInfoColonneClientGraphique)

 public:
  TInfoColonneToken(TFicheListeTokenSAV* AFiche, TypeColonneListeTokenSAV ACol, TTableAffTokenSAV* ATableAff);
  static TInfoColonneToken* CreateCol(TFicheListeTokenSAV* AFiche, TypeColonneListeTokenSAV ACol,
                                      TTableAffTokenSAV* ATableAff);
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) override;
  bool AppliquerProcedureEditionInfosCell(uint32_t AArticle, const TypeInfosCell& AInfos,
                                          TypeToucheDeValidation& AToucheFinale, bool& AContinuer) override;
  TypeActionEdition GetActionEdition(uint32_t, int32_t) override { return TypeActionEdition::aeClick; }

 private:
  TypeColonneListeTokenSAV FCol;
  TTableAffTokenSAV* FTableAff;
  TFicheListeTokenSAV* FFiche;
};

class TFicheListeTokenSAV : public TFicheModaleSkin {
 public:
  TFicheListeTokenSAV(QWidget* AOwner, const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire, bool AModeAttribution);
  ~TFicheListeTokenSAV() override;

  TTableAffTokenSAV* Table() const { return FTable.get(); }
  bool ModeAttribution() const { return FModeAttribution; }
  // The customer number of the ticket check's example; none gives "16335".
  void SetNumeroClient(const QString& AValeur) { FNumeroClient = AValeur; }
  // The table to the manager (after OK).
  void AppliquerTable();

  void BtnValiderClick();
  // The ticked state of a row inverted.
  void BasculerCoche(uint32_t AArticle);
  // Sorts on that column (its name) in that direction, as the list's sort cursor asks.
  void TrierSelonColonne(const QString& ANomColonne, int32_t ASens);
  void Actualiser();

  TQzLabel* LabelConsignes = nullptr;
  TQzSkinPanel* PanelTicketSAV = nullptr;
  TQzLabel* LabelTicket = nullptr;
  TQzEdit* EditTicketSAV = nullptr;
  TQzSkinListe* ListeTokenSAV = nullptr;
  TQzSkinPanel* PanelDureeValidite = nullptr;
  TQzLabel* LabelNbJours1 = nullptr;
  TQzNumericEdit* EditNbJours = nullptr;
  TQzLabel* LabelNbJours2 = nullptr;
  TQzButton* BtnValider = nullptr;
  TQzButton* BtnAnnuler = nullptr;

 protected:
  void showEvent(QShowEvent* AEvenement) override;
  void hideEvent(QHideEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;

 private:
  void ListeTokenSAVSurTrierColonnes();

  std::unique_ptr<TTableAffTokenSAV> FTable;
  IPtr<IGestionnaireListeTokenSAV> FGestionnaire;
  bool FModeAttribution = false;
  QString FNumeroClient;
  bool FRempli = false;
};

// The revocation list over the manager, owned by the main form; applied when closed with OK.
void RevoquerAccesTemporaires(QWidget* AOwner, const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire);
