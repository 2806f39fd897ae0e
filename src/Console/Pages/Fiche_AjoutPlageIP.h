#pragma once
// "Saisie des adresses IP": one block (a first address and a mask chosen among those for which the address is
// the first of its block) or one range (a first and a last address, shown as the fewest blocks that cover it).
// The address fields are edited in place; what does not read as an address, the empty text included, is refused
// with "Adresse invalide" and the field keeps its address.

#include "CommunProduits/Affichage/Saisies/ToucheValidation.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Sockets/AdresseIp.h"

#include <QStringList>
#include <array>

class TQzButton;
class TQzComboBox;
class TQzLabel;
class TQzListBox;
class TPanelSaisieSauvegarde;
class TQzRadioButton;
class TQzSkinPanel;
struct TypeEditionBlocsIp;

ORQ_TEXTE(Fiche_AjoutPlageIP_RS_Titre, "Saisie des adresses IP")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_ParBloc, "Par bloc")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_ParPlage, "Par plage")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_SaisirBloc, "Saisir un bloc d'adresses IP :")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_PremiereAdresseBloc, "Première adresse IP du bloc")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_HintPremiereAdresseBloc, "Saisir la première adresse du bloc")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_Masque, "Masque")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_HintMasque, "Saisir le masque de sous réseau")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_SaisirPlage, "Saisir une plage d'adresses IP :")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_PremiereAdressePlage, "Première adresse IP de la plage")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_HintPremiereAdressePlage, "Saisir la première adresse de la plage")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_DerniereAdressePlage, "Dernière adresse IP de la plage")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_HintDerniereAdressePlage, "Saisir la dernière adresse de la plage")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_PlageConvertie, "Plage d'adresses IP convertie en blocs")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_Valider, "Valider")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_Annuler, "Annuler")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_AdresseInvalide, "Adresse invalide")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_ToutesAdresses, "(Toutes les adresses)")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_ClasseA, "(Adresse classe A)")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_ClasseB, "(Adresse classe B)")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_ClasseC, "(Adresse classe C)")
ORQ_TEXTE(Fiche_AjoutPlageIP_RS_CetteAdresse, "(Cette adresse seulement)")

class TFicheAjoutePlageIP : public TFicheModaleSkin {
 public:
  explicit TFicheAjoutePlageIP(QWidget* AOwner = nullptr);

  // A block to change: its addresses in the fields, its own mask chosen; the dialog stays in block mode.
  void ChargerBloc(const TypeBlocIp& ABloc);
  // Merges what was entered (the block, or the blocks of the range) into the record's blocks.
  void AjouterBlocs(TypeEditionBlocsIp& AEdition) const;

  // What the in-place editors hand over once validated; false (and "Adresse invalide") when the text is not an
  // address.
  bool SaisirAdresseBloc(const QString& ATexte);
  bool SaisirAdressePlage(bool APremiere, const QString& ATexte);
  // The mask line of that index (0: the address alone).
  void ChoisirMasque(int32_t AIndice);
  // The range mode (true) or the block mode.
  void ChoisirModePlage(bool APlage);
  bool ModePlage() const;

  const TypeBlocIp& BlocCourant() const { return FBloc; }
  const TypePlageIp& PlageCourante() const { return FPlage; }
  // Line i: the mask of i bits.
  const QStringList& LignesIPv4() const { return FLignesIPv4; }
  const QStringList& LignesIPv6() const { return FLignesIPv6; }
  // The mask lines offered, in order, and the blocks of the range as shown.
  QStringList MasquesProposes() const;
  QStringList BlocsPlageAffiches() const;

  TQzRadioButton* irdbtnConfigMasque = nullptr;
  TQzRadioButton* irdbtnConfigPlage = nullptr;
  TQzSkinPanel* pnlConfigMasque = nullptr;
  TQzLabel* lblInformationsBloc = nullptr;
  TQzLabel* lblAdresseDebut = nullptr;
  TPanelSaisieSauvegarde* QzPanelEditIPDebut = nullptr;
  TQzLabel* QzLabel3 = nullptr;
  TQzLabel* lblMasque = nullptr;
  TQzComboBox* icmbxMasque = nullptr;
  TQzLabel* lblIndicationPlageAutorisee = nullptr;
  TQzSkinPanel* pnlConfigPlage = nullptr;
  TQzLabel* lblInformationsPlage = nullptr;
  TQzLabel* lblPlageDebut = nullptr;
  TPanelSaisieSauvegarde* QzPanelEditPlageDebut = nullptr;
  TQzLabel* lblPlageFin = nullptr;
  TPanelSaisieSauvegarde* QzPanelEditPlageFin = nullptr;
  TQzLabel* lblPlagesAutorisees = nullptr;
  TQzListBox* ilstbxMasquesAAjouter = nullptr;
  TQzButton* btnOk = nullptr;
  TQzButton* btnAnnuler = nullptr;

 private:
  void RadioConfigClick();
  void QzPanelEditIPDebutClick();
  void QzPanelEditPlageClick(TPanelSaisieSauvegarde* AChamp);
  void RemplirMasques(int32_t ABits, int32_t AMinimum);
  void AppliquerMasque();
  void AfficherBlocsPlage();
  // The text typed over the field, empty when the edit was left without validating.
  bool EditerSurPlace(TPanelSaisieSauvegarde* AChamp, QString& ATexte, TypeToucheDeValidation& AFin);

  TypeBlocIp FBloc;
  TypePlageIp FPlage;
  QStringList FLignesIPv4;
  QStringList FLignesIPv6;
  // The columns of the mask lines, measured once: x0, x1, x2, x3, and x6 for the IPv6 lines.
  std::array<int32_t, 5> FPositions{};
  bool FPositionsCalculees = false;
};
