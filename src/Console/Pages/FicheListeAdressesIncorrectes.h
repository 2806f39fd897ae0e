#pragma once
// The addresses a server's mails bounced from, each with the error it got: a two-column list in a modal form,
// filled from the block the server hands out.

#include "Dialogues/FicheModaleSkin.h"
#include "Listes/InfoColonneClientGraphique.h"
#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"

#include <QByteArray>
#include <memory>
#include <vector>

class TQzSkinListe;

ORQ_TEXTE(Fiche_ListeAdressesIncorrectes_RS_Titre, "Liste des adresses e-mails incorrectes")
ORQ_TEXTE(Fiche_ListeAdressesIncorrectes_RS_Adresse, "Adresse e-mail")
ORQ_TEXTE(Fiche_ListeAdressesIncorrectes_RS_Message, "Message d'erreur")

enum TypeColonneAdressesIncorrectes : uint8_t { TCAI_Adresse, TCAI_Message };

class TInfoAffichageAdressesIncorrectes {
 public:
  explicit TInfoAffichageAdressesIncorrectes(std::vector<TypeAdresseIncorrecte> AAdressesIncorrectes)
      : FAdressesIncorrectes(std::move(AAdressesIncorrectes)) {}
  // AIndex from 0; an index outside the entries gives an empty entry.
  TypeAdresseIncorrecte GetArticle(int32_t AIndex) const;
  int32_t Nombre() const { return static_cast<int32_t>(FAdressesIncorrectes.size()); }

 private:
  std::vector<TypeAdresseIncorrecte> FAdressesIncorrectes;
};

class TInfoColonneAdressesIncorrectes : public TQzInfoColonneClientGraphique {
  ORQ_CLASSE(TInfoColonneAdressesIncorrectes, TQzInfoColonneClientGraphique)

 public:
  TInfoColonneAdressesIncorrectes(TypeColonneAdressesIncorrectes ATypeColonne,
                                  const TInfoAffichageAdressesIncorrectes* AInfoAffichage)
      : FTypeColonne(ATypeColonne), FInfoAffichage(AInfoAffichage) {}

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect, TListOrqDrawState AState) override;

  // The text of the cell of that row (row 0 is the title row).
  QString TexteCellule(int32_t ARow) const;

 private:
  TypeColonneAdressesIncorrectes FTypeColonne;
  const TInfoAffichageAdressesIncorrectes* FInfoAffichage;
};

class TFicheAdressesIncorrectes : public TFicheModaleSkin {
 public:
  // The column names, by which their widths are looked up.
  static constexpr const char16_t* NomColonneAdresse = u"Adresse";
  static constexpr const char16_t* NomColonneMessage = u"Message";
  static constexpr int32_t LargeurMinColonne = 200;
  static constexpr int32_t LargeurMaxAdresse = 300;

  explicit TFicheAdressesIncorrectes(QWidget* AOwner = nullptr);
  ~TFicheAdressesIncorrectes() override;

  // Fills the list; a block that does not read raises its reading error and leaves the list as it was.
  void Charger(const QByteArray& AOctets);

  TQzSkinListe* lstAdressesIncorrectes() const { return FListe; }
  const TInfoAffichageAdressesIncorrectes* InfoAffichage() const { return FInfoAffichage.get(); }

 protected:
  void resizeEvent(QResizeEvent* AEvenement) override;
  // The list gets its size after the form's own resize: its columns follow it.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  void AjusterColonnes();

  TQzSkinListe* FListe = nullptr;
  std::unique_ptr<TInfoAffichageAdressesIncorrectes> FInfoAffichage;
};
