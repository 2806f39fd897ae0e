#pragma once
// The recipients of printed letters: the record that travels with each document of a run (one per person the
// letter is addressed to), the reasons for which a recipient is refused for an output kind, and the abstract
// recipient that a data source implements (letter, e-mail, text message).

#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Impression/OptionsImpression.h"
#include "Objets/AffranchissementMaileva.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/DocumentXml.h"

#include <QList>
#include <QString>
#include <compare>
#include <cstdint>

// The postal fields of one recipient.
struct TypeDestinataireMaileva {
  QString Civ, Nom, Prenom, Civ2, Nom2, Prenom2, NomEntite;
  QString AdresseLigne1, AdresseLigne2, AdresseLigne3, AdresseLigne4;
  QString CodePostal, Ville, Pays;
  bool Destinataire2AAfficherEnPremier = false;
  bool EnCouleur = false;
  bool AvecReduction = false;
  bool FormatPaysage = false;
  bool RectoVerso = true;
  bool PND = false;
  TypeAffranchissementMailevaTalmeo Affranchissement = TypeAffranchissementMailevaTalmeo::AMQZ_ECOPLI_GRAND_COMPTE;
  uint32_t NombrePages = 0;
  QString Email;
  bool AjusterAffranchissement = true;
  bool AjoutPageDeGarde = false;

  void Initialiser() { *this = TypeDestinataireMaileva(); }
  // Appends the recipient's child elements to the element, in the order of the postal batch format.
  void SaveToXMLNode(TNoeudXml AParent) const;
};

// What the printed source knows of the letter's subject.
struct TypeInfosSourceImprimable {
  uint32_t NumeroEleve = 0;
  uint32_t NumeroClasse = 0;
  uint32_t NumeroCalendrier = 0;
  uint32_t NumeroPeriodeNotation = 0;
  uint32_t ChoixNotation = 0;
  TDateTime DateDebut = 0;
  TDateTime DateFin = 0;
  uint32_t NumeroResponsable1 = 0;
  uint32_t NumeroResponsable2 = 0;
  uint32_t NumeroMaquetteSignatureElectronique = 0;
  int32_t RangClasseTri = 0;
  int32_t RangEleve = 0;
  int32_t RangResponsable = 0;
  int32_t RangImportance = 0;
  int32_t DestinataireDocument = 0;
};

class TDestinataire;

// One recipient of a printed letter. Two records are the same recipient when their identity fields are equal:
// the free label, the source's data and the postal fields do not count. Records are ordered field by field in
// that same order (never by their bytes, which would order texts by where they lie in memory).
struct TypeDestinataireImpressionCourrier {
  int32_t FGenreIndividu = -1;
  QString FStrGenreDestinataireCustom;
  QString FNom;
  uint32_t FNumeroRessource = 0;
  QString FNomCible;
  QString FNomClasseCible;
  uint32_t FNumeroEleveCible = 0;
  bool FEnvoyeParMail = false;
  uint32_t FNumeroSupport = 0;
  bool FPremierePagePaysage = false;
  // The mail-merge recipient (not owned).
  TDestinataire* FDestinatairePublipostage = nullptr;
  TypeInfosSourceImprimable FInfoSourceImprimable;
  TypeDestinataireMaileva FChampsMaileva;

  void Initialiser() { *this = TypeDestinataireImpressionCourrier(); }
  void SetChampsMaileva(const TypeDestinataireMaileva& AChamps) { FChampsMaileva = AChamps; }

  friend bool operator==(const TypeDestinataireImpressionCourrier& A, const TypeDestinataireImpressionCourrier& B) {
    return std::is_eq(A <=> B);
  }
  friend std::strong_ordering operator<=>(const TypeDestinataireImpressionCourrier& A,
                                          const TypeDestinataireImpressionCourrier& B);
};

enum class TypeCategorieRefusDestinataire : uint8_t {
  TCRC_Refus,
  TCRC_Invalide,
  TCRC_NonRenseigne,
  TCRC_DroitInsuffisant,
  TCRC_Metier
};

struct TypeRefusDestinataire {
  TypeCategorieRefusDestinataire FTypeCategorieRefus = TypeCategorieRefusDestinataire::TCRC_Refus;
  TypeInfoChar FIconeRefus;
  QString FChaineRefus;
  QString FChaineEmplacementCorrection;
};

// A context of generation that a recipient carries (the sources define their own).
class TContexteGeneration {
 public:
  virtual ~TContexteGeneration() = default;
};

// A person or an entity that can receive a letter, an e-mail or a text message.
class TDestinataire {
 public:
  struct TypeInfosCible {
    QString NomCible;
    QString NomClasseCible;
    uint32_t NumeroEleveCible = 0;
  };

  virtual ~TDestinataire() = default;

  uint32_t NumeroSupportType = 0;
  uint32_t NumeroRessource() const { return FNumeroRessource; }
  virtual void SetNumeroRessource(uint32_t AValeur) { FNumeroRessource = AValeur; }
  // The contexts are not owned.
  QList<TContexteGeneration*>& ListContexte() { return FListContexte; }

  virtual bool AccepteLettre() const { return true; }
  virtual QString EMail() const = 0;
  virtual bool AccepteEmail() const { return true; }
  virtual QString TelSMSIndicatif() const = 0;
  virtual QString TelSMSNumero() const = 0;
  virtual bool AccepteSMS() const = 0;
  virtual bool SMSAutoriseCaracteresSpeciaux() const { return true; }
  virtual bool AUnMotDePassePersonnalise() const { return false; }
  // The number is looked at only when text messages are accepted.
  virtual bool SMSValide() const;
  virtual QString Nom() const = 0;
  virtual uint32_t DeterminerEtablissementLie() const = 0;
  virtual bool EstUtilisateurConnecte() const { return false; }
  virtual bool EstCible() const { return false; }
  virtual bool EstDestinataireRefuse(TypeCibleRapport ATypeCible, QList<TypeRefusDestinataire>& ARaisonsRefus) const;
  virtual int32_t GenreDestinataireMessageConverti() const = 0;
  virtual int32_t GenreIndividuConverti() const = 0;
  virtual QString StrGenreDestinataire() const = 0;
  virtual bool TryGetInfosCible(TypeInfosCible& AInfosCible) const;

  static bool EstNumeroDeTelephoneValide(const QString& ATelIndicatif, const QString& ATelNumero);

 private:
  uint32_t FNumeroRessource = 0;
  QList<TContexteGeneration*> FListContexte;
};
