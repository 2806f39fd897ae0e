#pragma once
// The duration tool: the service through which screens write and read durations in the form the user chose
// (hours and minutes, hours and hundredths, sequences, places), with conversions between durations, minutes
// and counts of units. It owns one formatter of each kind, created on first use. Used on the main thread.

#include "Objets/ObjetInterfacable.h"
#include "Serialisation/Formateurs/FormatDureeEnChaine.h"
#include "Serialisation/Formateurs/FormateurDuree.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// Options of NombreDeDureesDans: bits 0 (round down) and 1 (round up, when bit 0 is clear), bit 3 (at least
// one when the duration holds part of one).
inline constexpr uint8_t OptionArrondiInferieur = 1;
inline constexpr uint8_t OptionArrondiSuperieur = 2;
inline constexpr uint8_t OptionAuMoinsUn = 8;

struct IOutilDuree : IOutilDureeCP {
  ORQ_INTERFACE(IOutilDuree, IOutilDureeCP, "{B70DA47C-0BEE-4650-AFB0-8A784F9C10EA}")
  virtual TypeFormatDureeEnChaine GetFormat() = 0;
  virtual void SetFormat(TypeFormatDureeEnChaine format) = 0;
  virtual uint32_t GetDureeSequence() = 0;
  virtual void SetDureeSequence(uint32_t minutes) = 0;
  virtual void SetDureePlace(int32_t minutes) = 0;
  // At least 1.
  virtual void SetNombrePlace(int32_t nombre) = 0;
  virtual QString DureeEnChaineHeuresMinutes(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeHeuresMinutes(const QString& chaine, TypeDuree& duree) = 0;
  virtual QString DureeEnChaineHeuresMinutesSecondes(TypeDuree duree) = 0;
  virtual QString DureeEnChaineCentiemes(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeCentiemes(const QString& chaine, TypeDuree& duree) = 0;
  virtual QString DureeEnChaineCentiemesMinimise(TypeDuree duree) = 0;
  // DureeEnChaine(a × b).
  virtual QString ProduitEnChaine(double a, double b) = 0;
  // DureeEnChaine of valeur units of which unitesParHeure make an hour; empty for 0 units per hour.
  virtual QString UnitesEnChaine(double valeur, int32_t unitesParHeure) = 0;
  virtual QString MinutesEnChaine(int32_t minutes) = 0;
  // In the current format; 0 for a text that does not read.
  virtual int32_t ChaineEnMinutes(const QString& chaine) = 0;
  virtual int32_t ChaineEnMinutes(const QString& chaine, bool& enErreur) = 0;
  virtual QString MinutesEnChaineHeuresMinutes(int32_t minutes) = 0;
  virtual QString DureeEnChaineDebogage(TypeDuree duree) = 0;
  virtual QString DureeEnChaineSequences(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeSequences(const QString& chaine, TypeDuree& duree) = 0;
  virtual QString DureeEnChainePlaces(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureePlaces(const QString& chaine, TypeDuree& duree) = 0;
  // A clock form whatever the format: hundredths for fdcHeuresCentiemes, hours and minutes for
  // fdcHeuresMinutes and fdcSequences, nothing for fdcPersonnalise.
  virtual QString DureeEnChaineHoraire(TypeDuree duree) = 0;
  virtual IPtr<IErreur> TryChaineEnDureeHoraire(const QString& chaine, TypeDuree& duree) = 0;
  // How many times b fits in a, after the options above.
  virtual int32_t NombreDeDureesDans(double a, double b, uint8_t options) = 0;
  virtual double ArrondirAuMultiple(double a, double b, uint8_t options) = 0;
  virtual int32_t NombreDeDureesDansProduit(uint32_t n, double a, double b, uint8_t options) = 0;
  virtual double Produit(double a, double b) = 0;
  virtual int32_t RapportDeDurees(TypeDuree duree, double diviseur) = 0;
  // The undefined duration for 0 units per hour.
  virtual TypeDuree UnitesParHeureEnDuree(double valeur, int32_t unitesParHeure) = 0;
  virtual int64_t DureeEnUnitesParHeure(TypeDuree duree, int32_t unitesParHeure) = 0;
  virtual int32_t NombreDeDemiDureesDansHeures(double heures, double duree) = 0;
  virtual TypeDuree SommeDurees(const QList<TypeDuree>& durees) = 0;
  // Increasing, or decreasing; undefined durations go to the ends of the order of doubles.
  virtual QList<TypeDuree> TrierDurees(const QList<TypeDuree>& durees, bool decroissant) = 0;
};

class TOutilDuree : public TObjetInterfacable, public IOutilDuree {
  ORQ_INTERFACES(TOutilDuree, TObjetInterfacable, IOutilDureeCP, IOutilDuree)

 public:
  TOutilDuree() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChaineSelonFormat(TypeDuree duree, TypeFormatDureeEnChaine format) override;

  TypeFormatDureeEnChaine GetFormat() override { return FFormat; }
  void SetFormat(TypeFormatDureeEnChaine format) override { FFormat = format; }
  uint32_t GetDureeSequence() override;
  void SetDureeSequence(uint32_t minutes) override;
  void SetDureePlace(int32_t minutes) override;
  void SetNombrePlace(int32_t nombre) override;
  QString DureeEnChaineHeuresMinutes(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDureeHeuresMinutes(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChaineHeuresMinutesSecondes(TypeDuree duree) override;
  QString DureeEnChaineCentiemes(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDureeCentiemes(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChaineCentiemesMinimise(TypeDuree duree) override;
  QString ProduitEnChaine(double a, double b) override;
  QString UnitesEnChaine(double valeur, int32_t unitesParHeure) override;
  QString MinutesEnChaine(int32_t minutes) override;
  int32_t ChaineEnMinutes(const QString& chaine) override;
  int32_t ChaineEnMinutes(const QString& chaine, bool& enErreur) override;
  QString MinutesEnChaineHeuresMinutes(int32_t minutes) override;
  QString DureeEnChaineDebogage(TypeDuree duree) override;
  QString DureeEnChaineSequences(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDureeSequences(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChainePlaces(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDureePlaces(const QString& chaine, TypeDuree& duree) override;
  QString DureeEnChaineHoraire(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDureeHoraire(const QString& chaine, TypeDuree& duree) override;
  int32_t NombreDeDureesDans(double a, double b, uint8_t options) override;
  double ArrondirAuMultiple(double a, double b, uint8_t options) override;
  int32_t NombreDeDureesDansProduit(uint32_t n, double a, double b, uint8_t options) override;
  double Produit(double a, double b) override { return a * b; }
  int32_t RapportDeDurees(TypeDuree duree, double diviseur) override { return RapportDurees(duree, diviseur); }
  TypeDuree UnitesParHeureEnDuree(double valeur, int32_t unitesParHeure) override;
  int64_t DureeEnUnitesParHeure(TypeDuree duree, int32_t unitesParHeure) override;
  int32_t NombreDeDemiDureesDansHeures(double heures, double duree) override;
  TypeDuree SommeDurees(const QList<TypeDuree>& durees) override;
  QList<TypeDuree> TrierDurees(const QList<TypeDuree>& durees, bool decroissant) override;

  // The count of places as stored (1 or more once set).
  int32_t GetNombrePlace() const { return FNombrePlace; }

 private:
  TFormateurDureeEnHeuresEtMinutes& FormateurHeuresMinutes();
  TFormateurDureeEnHeuresEtCentiemes& FormateurCentiemes();
  TFormateurDureePourDebogage& FormateurDebogage();
  TFormateurDureeEnHeuresEtCentiemesMinimise& FormateurCentiemesMinimise();
  TFormateurDureeEnHeuresEtMinutesEtSecondes& FormateurHeuresMinutesSecondes();
  TFormateurDureeEnSequences& FormateurSequences();
  TFormateurDureeEnPlaces& FormateurPlaces();
  // The formatter of a format, or none for a value outside the enumeration.
  TCustomFormateurDuree* FormateurDe(TypeFormatDureeEnChaine format);
  TCustomFormateurDuree* FormateurHoraire();

  TypeFormatDureeEnChaine FFormat = fdcHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutes> FFormateurHeuresMinutes;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemes> FFormateurCentiemes;
  std::unique_ptr<TFormateurDureePourDebogage> FFormateurDebogage;
  std::unique_ptr<TFormateurDureeEnHeuresEtCentiemesMinimise> FFormateurCentiemesMinimise;
  std::unique_ptr<TFormateurDureeEnHeuresEtMinutesEtSecondes> FFormateurHeuresMinutesSecondes;
  std::unique_ptr<TFormateurDureeEnSequences> FFormateurSequences;
  std::unique_ptr<TFormateurDureeEnPlaces> FFormateurPlaces;
  int32_t FNombrePlace = 0;
};
