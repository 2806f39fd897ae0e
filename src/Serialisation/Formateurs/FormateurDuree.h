#pragma once
// The duration formatters: each writes a duration as text and reads a typed text back. A reading never raises:
// a failure is an error result (TErreurChaineEnDuree) with a French message, and the duration is then the
// undefined one (NaN).
//
//   hours and minutes            «7h05», «1 234h05», «- 1h30»
//   hours, minutes and seconds   «7h 05mn 30s»
//   decimal hours                «7,50», «-1 234,50»
//   hours and hundredths         «7,02» for 7h01 (minutes mapped to hundredths, reversibly)
//   minimised hundredths         «7,5», «7»
//   sequences, places            «1,50» for 90 minutes with sequences of 60 minutes
//   debugging                    «1.5 soit 1 jour 12 heures»
//
// Number texts follow the program-wide format settings at each call.

#include "Serialisation/Services/Resultat.h"
#include "Texte/Dates/Duree.h"

#include "Plateforme/TextesUtilisateur.h"

#include <QString>
#include <cstdint>

ORQ_TEXTE(FormateurDuree_RS_FormatDureeNegative_S, "- %s")
ORQ_TEXTE(FormateurDuree_RS_CaractereInattendu_SS, "Caractère inattendu \"%0:s\" après \"%1:s\".")
ORQ_TEXTE(FormateurDuree_RS_NombreDeMinutesIncorrect_D, "Nombre de minutes incorrect \"%d\".")
ORQ_TEXTE(FormateurDuree_RS_NombreDeSecondesIncorrect_D, "Nombre de secondes incorrect \"%d\".")
ORQ_TEXTE(FormateurDuree_RS_ErreurChaineEnDuree_S, "Impossible de convertir en durée la chaîne \"%s\".")
ORQ_TEXTE(FormateurDuree_RS_UniteInconnue_SS, "Séparateur horaire inconnu \"%0:s\" au lieu de \"%1:s\".")
ORQ_TEXTE(FormateurDuree_RS_UniteInconnue_SSS, "Unité inconnue \"%0:s\", les unités connues sont \"%1:s\" et \"%2:s\".")
ORQ_TEXTE(FormateurDuree_RS_UniteInconnue_SSSS,
          "Unité inconnue \"%0:s\", les unités connues sont \"%1:s\", \"%2:s\" et \"%3:s\".")
ORQ_TEXTE(FormateurDuree_RS_NombreTropGrand_S, "Nombre trop grand \"%s\".")
ORQ_TEXTE(FormateurDuree_RS_SigneIncorrect_S, "Signe incorrect \"%s\".")
// The number pattern of decimal hours (FormatFloat), translatable like the texts.
ORQ_TEXTE(FormateurDuree_RS_FormatNombreDecimalDHeures, "0.00")

// The error of a reading: "Impossible de convertir en durée la chaîne "…"." followed by a space and the detail
// when there is one.
class TErreurChaineEnDuree : public TErreur {
  ORQ_CLASSE(TErreurChaineEnDuree, TErreur)
  ORQ_SERIALISABLE(TErreurChaineEnDuree)

 public:
  explicit TErreurChaineEnDuree(bool = true) {}
  TErreurChaineEnDuree(const QString& chaine, const QString& detail);
  TErreurChaineEnDuree(const QString& chaine, const TTexteUtilisateur& format, std::initializer_list<TVarRec> arguments);

  static IPtr<IErreur> Creer(const QString& chaine, const QString& detail = {});
  static IPtr<IErreur> Creer(const QString& chaine, const TTexteUtilisateur& format,
                             std::initializer_list<TVarRec> arguments);
};

class TCustomFormateurDuree {
 public:
  virtual ~TCustomFormateurDuree() = default;

  virtual QString DureeEnChaine(TypeDuree duree) = 0;
  // None on success; otherwise the error, and duree is the undefined duration.
  virtual IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) = 0;

  // The separator before each group of three digits of the integer part, counted from the right; a leading
  // minus sign stays against the first digit; what follows the first decimal separator of the format settings
  // is kept as it stands. An empty separator changes nothing.
  static QString GrouperChiffres(const QString& nombre, const QString& separateur);
  // A value up to 9 gets a leading "0".
  static QString DeuxChiffres(int64_t valeur);
  // From position (1-based), reads the characters that belong to permis; returns those that also belong to
  // gardes and moves position past all of them. premierNonGarde is the position of the first character read
  // that is allowed but not kept (0 when none).
  static QString LireCaracteres(const QString& texte, int& position, const QString& permis, const QString& gardes,
                                int& premierNonGarde);
  static QString LireCaracteres(const QString& texte, int& position, const QString& ensemble);
  // Each word upper-cased then lower-cased, joined: "h" and "mn" give «HhMNmn».
  static QString Masque(std::initializer_list<QString> mots);
};

// Hours and minutes. The reading takes an optional sign and parentheses, then components "number unit": hours
// (thousands separators allowed) and minutes (below 60, unit optional), at most one of each, hours first.
class TFormateurDureeEnHeuresEtMinutes : public TCustomFormateurDuree {
 public:
  TFormateurDureeEnHeuresEtMinutes(const QString& uniteHeures, const QString& uniteMinutes,
                                   const QString& separateurMilliers);
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;

 private:
  QString FUniteHeures;
  QString FUniteMinutes;
  QString FSeparateurMilliers;
  QString FMasqueUnites;
  QString FMasqueSeparateurMilliers;
};

// Hours, minutes and seconds; a bare number is seconds, and nothing may follow the seconds.
class TFormateurDureeEnHeuresEtMinutesEtSecondes : public TCustomFormateurDuree {
 public:
  TFormateurDureeEnHeuresEtMinutesEtSecondes(const QString& uniteHeures, const QString& uniteMinutes,
                                             const QString& uniteSecondes, const QString& separateurMilliers);
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;

 private:
  QString FUniteHeures;
  QString FUniteMinutes;
  QString FUniteSecondes;
  QString FSeparateurMilliers;
  QString FMasqueUnites;
  QString FMasqueSeparateurMilliers;
};

class TFormateurDureeEnNombreDecimalDHeures : public TCustomFormateurDuree {
 public:
  explicit TFormateurDureeEnNombreDecimalDHeures(const QString& separateurMilliers);
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;

 protected:
  QString FSeparateurMilliers;
  QString FMasqueSeparateurMilliers;
};

class TFormateurDureeEnHeuresEtCentiemes : public TFormateurDureeEnNombreDecimalDHeures {
 public:
  using TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures;
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;
};

class TFormateurDureeEnHeuresEtCentiemesMinimise : public TFormateurDureeEnHeuresEtCentiemes {
 public:
  using TFormateurDureeEnHeuresEtCentiemes::TFormateurDureeEnHeuresEtCentiemes;
  QString DureeEnChaine(TypeDuree duree) override;
};

// A count of sequences of DureeSequence minutes. With a length of 0 nothing is written and nothing is read.
class TFormateurDureeEnSequences : public TCustomFormateurDuree {
 public:
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;

  uint32_t GetDureeSequence() const { return FDureeSequence; }
  void SetDureeSequence(uint32_t minutes) { FDureeSequence = minutes; }

  // The count of units of longueur minutes, written with the thousands separator and two decimals, and read
  // back from that text.
  static QString UnitesEnChaine(TypeDuree duree, int64_t longueur);
  static IPtr<IErreur> ChaineEnUnites(const QString& chaine, int64_t longueur, TypeDuree& duree);

 private:
  uint32_t FDureeSequence = 0;
};

// A count of places: a place lasts DureePlace × NombrePlace minutes.
class TFormateurDureeEnPlaces : public TCustomFormateurDuree {
 public:
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;

  void SetDureePlace(int32_t minutes) { FDureePlace = minutes; }
  void SetNombrePlace(int32_t nombre) { FNombrePlace = nombre; }

 private:
  int64_t Longueur() const { return int64_t(FDureePlace) * FNombrePlace; }

  int32_t FDureePlace = 0;
  int32_t FNombrePlace = 0;
};

// «NAN», «+ infini», «- infini», or the days as a float with "." and their reading in days, hours, minutes,
// seconds and milliseconds; the text up to its first space reads back.
class TFormateurDureePourDebogage : public TCustomFormateurDuree {
 public:
  QString DureeEnChaine(TypeDuree duree) override;
  IPtr<IErreur> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) override;
};

void DeclarerMetaInfoFormateurDuree();
