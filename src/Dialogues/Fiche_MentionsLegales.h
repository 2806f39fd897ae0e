#pragma once
// The legal notices: the outside components the maker's programs use, each with its licence, the names and
// licences being links to their pages. A mask of group bits picks the rows of the table; the components this
// program is built with are listed whatever the mask.

#include "Dialogues/FicheModaleSkin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QLabel>
#include <QList>
#include <QSize>

class TQzButton;
class TQzLabel;
class TQzSkinPanel;

ORQ_TEXTE(Fiche_MentionsLegales_RS_Caption, "Mentions légales")
ORQ_TEXTE(Fiche_MentionsLegales_RS_Fermer, "Fermer")
ORQ_TEXTE(Fiche_MentionsLegales_RS_ExplicationGenerale1Composant,
          "Talmeo utilise le composant suivant dans ses applications :")
ORQ_TEXTE(Fiche_MentionsLegales_RS_ExplicationProduit1Composant, "Dans %s, Talmeo utilise le composant suivant :")
ORQ_TEXTE(Fiche_MentionsLegales_RS_ExplicationProduitMultiComposants,
          "Dans %s, Talmeo utilise les composants suivants :")
ORQ_TEXTE(Fiche_MentionsLegales_RS_ExplicationGeneraleMultiComposants,
          "Talmeo utilise les composants suivants dans ses applications :")

// The group bit of the components this program is built with: listed under every mask.
inline constexpr uint8_t GroupeMentionsProgramme = 0x80;

// One row of the credits table.
struct TypeLigneMentionLegale {
  const char* Composant;
  const char* Lien;
  const char* Licence;  // empty: none
  const char* LienLicence;  // empty: not a link
  uint8_t Groupes;
};
// The maker's table, in its order, then this program's components.
const QList<TypeLigneMentionLegale>& TableMentionsLegales();

// A credit's label: a link opened with the desktop's browser when it has an address.
class TLabelMentionLegale : public QLabel {
 public:
  explicit TLabelMentionLegale(QWidget* AParent) : QLabel(AParent) {}
  QString Lien;
  bool EstLien() const { return !Lien.isEmpty(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
};

struct TypeCredit {
  TLabelMentionLegale* FLabel = nullptr;
  QString StrLabel;
  QString StrLabelLien;
  TLabelMentionLegale* FLabelInfo = nullptr;
  QString StrInfo;
  QString StrInfoLien;
};

class TFicheMentionsLegales : public TFicheModaleSkin {
 public:
  explicit TFicheMentionsLegales(QWidget* AOwner = nullptr);

  // Lists the rows whose groups share a bit with AMasque (and this program's), naming AProduit when not empty.
  void Initialiser(uint8_t AMasque, const QString& AProduit);
  // The same from another table.
  void InitialiserDepuis(const QList<TypeLigneMentionLegale>& ATable, uint8_t AMasque, const QString& AProduit);

  TQzLabel* LabelExplication = nullptr;
  TLabelMentionLegale* LabelModele = nullptr;
  TLabelMentionLegale* LabelInfoModele = nullptr;
  TQzSkinPanel* PanelFermer = nullptr;
  TQzButton* BtnFermer = nullptr;

  const QList<TypeCredit>& Credits() const { return FCredits; }
  QSize Taille() const { return FTaille; }

 protected:
  void showEvent(QShowEvent* AEvenement) override;

 private:
  TLabelMentionLegale* CloneLabel(const TLabelMentionLegale* AModele, const QString& ATexte, const QString& ALien,
                                  int32_t APosition);
  QString Explication() const;
  void Disposer();

  QList<TypeCredit> FCredits;
  QSize FTaille;
  QString FProduit;
  bool FInitialise = false;
};

void AfficherMentionsLegales(uint8_t AMasque, const QString& AProduit);
