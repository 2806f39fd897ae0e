#pragma once
// The identity card of a base, and of each backup or archive made of it: a small XML element, "CARTEIDENTITE",
// that the server gives as text. The general card says which format wrote it, when the base was built and last
// written and under which name it was first created; the product family's card adds 33 counts (subjects,
// teachers, classes, pupils, lessons, marks…), each -1 when the card does not carry it. The card never travels
// in the binary stream: only its XML text. Read on the main thread by its caller, then dropped.

#include "Plateforme/DateHeure.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Formateurs/FSElements.h"
#include "Serialisation/Objets/ObjetSerialisable.h"
#include "ServeursAdministres/Bases/DonneesQuantitativesBaseBvk.h"

#include <QString>
#include <array>
#include <cstdint>

ORQ_TEXTE(CarteIdentiteCP_RS_ErreurLecture, "Erreur Lecture Carte identite XML")
ORQ_TEXTE(CarteIdentiteCP_RS_NoeudRacineInvalide, "Noeud racine invalide")

inline constexpr char16_t VersionCarteIdentite[] = u"Millesime2018";
inline constexpr char16_t NomBaseOriginalAbsent[] = u"AUCUNEVALEUR";

class TCarteIdentiteCP : public TObjetSerialisable, public IFSElements {
  ORQ_INTERFACES(TCarteIdentiteCP, TObjetSerialisable, IFSElements)

 public:
  // An empty card: texts empty, dates 0, counts 0.
  explicit TCarteIdentiteCP(TLiberation ALiberation = TLiberation::ParProprietaire)
      : TObjetSerialisable(ALiberation) {}

  // Nothing for an empty text; raises "Erreur Lecture Carte identite XML" for a text that is no XML.
  void ChargerDepuisTexteXML(const QString& ATexte);
  // Raises "Noeud racine invalide" when the root is not the card.
  void ChargerDepuisDocument(const TDocumentXml& ADocument);
  // A missing element takes its default; a count that is no number reads as unknown (-1), the rest of the card
  // is kept.
  virtual void LireXML(TNoeudXml ANoeud);
  // The fields as sections of the formatter, in their order; the version written is always the current one.
  virtual void EcrireXML(IFormatter* AFormateur);

  void SerialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserElements(IFormatter*, TypeClasseFormatSerialisation) override {}

  const QString& Version() const { return FVersion; }
  TDateTime DateConstruction() const { return FDateConstruction; }
  TDateTime DateEcriture() const { return FDateEcriture; }
  const QString& NomBaseOriginal() const { return FNomBaseOriginal; }

  // "-" for -1, else the number.
  static QString TexteNombre(int32_t ANombre);
  // "2024-03-05 14:07:09" (seconds optional, the date alone accepted); false for any other text.
  static bool LireDateCarte(const QString& ATexte, TDateTime& ADate);

 private:
  QString FVersion;
  TDateTime FDateConstruction = 0;
  TDateTime FDateEcriture = 0;
  QString FNomBaseOriginal;
};

// The 33 counts, in the order the card reads and writes them.
enum TypeCompteCarteIdentite : uint8_t {
  CCI_Matieres,
  CCI_Profs,
  CCI_Classes,
  CCI_Parties,
  CCI_Groupes,
  CCI_Salles,
  CCI_Sites,
  CCI_Eleves,
  CCI_Responsables,
  CCI_Personnels,
  CCI_Cours,
  CCI_CoursPlaces,
  CCI_CoursNonPlaces,
  CCI_CoursEnEchec,
  CCI_Conseils,
  CCI_Rencontres,
  CCI_AbsencesRessources,
  CCI_MEFs,
  CCI_ServicePrevisionnels,
  CCI_Devoirs,
  CCI_Evaluations,
  CCI_AbsencesEleves,
  CCI_Notes,
  CCI_Apprec,
  CCI_DocJoint,
  CCI_AncienEleve,
  CCI_Sanction,
  CCI_Retard,
  CCI_Suivi,
  CCI_Punition,
  CCI_CahierTexte,
  CCI_Amenagements,
  CCI_ResEvals
};
inline constexpr int NombreComptesCarteIdentite = CCI_ResEvals + 1;
// "NBMATIERES"…
QString ElementCompteCarteIdentite(TypeCompteCarteIdentite ACompte);

class TCarteIdentiteBvk : public TCarteIdentiteCP, public IFournisseurDonneesQuantitativesBaseBvk {
  ORQ_INTERFACES(TCarteIdentiteBvk, TCarteIdentiteCP, IFournisseurDonneesQuantitativesBaseBvk)

 public:
  explicit TCarteIdentiteBvk(TLiberation ALiberation = TLiberation::ParProprietaire) : TCarteIdentiteCP(ALiberation) {
    FComptes.fill(0);
  }

  void LireXML(TNoeudXml ANoeud) override;
  void EcrireXML(IFormatter* AFormateur) override;

  int32_t Compte(TypeCompteCarteIdentite ACompte) const { return FComptes[ACompte]; }
  QString TexteCompte(TypeCompteCarteIdentite ACompte) const { return TexteNombre(FComptes[ACompte]); }
  // The texts the restore list shows, one per count it has a column for ("-" when the card does not give it).
  QString TexteNbAbsencesEleves() const { return TexteCompte(CCI_AbsencesEleves); }
  QString TexteNbAbsencesRessources() const { return TexteCompte(CCI_AbsencesRessources); }
  QString TexteNbApprec() const { return TexteCompte(CCI_Apprec); }
  QString TexteNbClasses() const { return TexteCompte(CCI_Classes); }
  QString TexteNbConseils() const { return TexteCompte(CCI_Conseils); }
  QString TexteNbCours() const { return TexteCompte(CCI_Cours); }
  QString TexteNbDevoirs() const { return TexteCompte(CCI_Devoirs); }
  QString TexteNbEleves() const { return TexteCompte(CCI_Eleves); }
  QString TexteNbEvaluations() const { return TexteCompte(CCI_Evaluations); }
  QString TexteNbGroupes() const { return TexteCompte(CCI_Groupes); }
  QString TexteNbMatieres() const { return TexteCompte(CCI_Matieres); }
  QString TexteNbMEFs() const { return TexteCompte(CCI_MEFs); }
  QString TexteNbNotes() const { return TexteCompte(CCI_Notes); }
  QString TexteNbParties() const { return TexteCompte(CCI_Parties); }
  QString TexteNbPersonnels() const { return TexteCompte(CCI_Personnels); }
  QString TexteNbProfs() const { return TexteCompte(CCI_Profs); }
  QString TexteNbRencontres() const { return TexteCompte(CCI_Rencontres); }
  QString TexteNbResponsables() const { return TexteCompte(CCI_Responsables); }
  QString TexteNbSalles() const { return TexteCompte(CCI_Salles); }
  QString TexteNbServicePrevisionnels() const { return TexteCompte(CCI_ServicePrevisionnels); }
  QString TexteNbSites() const { return TexteCompte(CCI_Sites); }
  QString TexteNbResEvals() const { return TexteCompte(CCI_ResEvals); }

  int32_t GetDonneeQuantitative(TypeDonneeQuantitativeBaseBvk ADonnee) override;

 private:
  std::array<int32_t, NombreComptesCarteIdentite> FComptes{};
};
