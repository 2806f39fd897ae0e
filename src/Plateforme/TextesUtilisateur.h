#pragma once
// User texts: named French constants, one per text the system shows, named after their unit and text
// (Unit_RS_Texte). Each registers itself by name at start-up, so that the translation dictionary can find it
// and give another text in its place.
//
//   ORQ_TEXTE(ObjetInterfacable_RS_DoubleDestruction_S, "Erreur interne : double destruction d'un objet de classe %s.");
//   throw Exception(ObjetInterfacable_RS_DoubleDestruction_S, {nomClasse});

#include <QString>
#include <QStringView>
#include <functional>
#include <initializer_list>

#include "Plateforme/Format.h"

class TTexteUtilisateur {
 public:
  TTexteUtilisateur(const char* nom, const char16_t* texte);
  TTexteUtilisateur(const TTexteUtilisateur&) = delete;
  TTexteUtilisateur& operator=(const TTexteUtilisateur&) = delete;

  const char* Nom() const { return FNom; }
  // The text in force: its translation when one is set, the French original otherwise.
  QString Texte() const;
  QString TexteOriginal() const { return QString::fromUtf16(FTexte); }
  operator QString() const { return Texte(); }

 private:
  const char* FNom;
  const char16_t* FTexte;
};

// The register of every user text, by name.
class TRegistreTextesUtilisateur {
 public:
  // The text of that name, or none.
  static const TTexteUtilisateur* Chercher(QStringView nom);
  // Every text in the order of registration, also one whose name another text registered already.
  static void PourChaque(const std::function<void(const TTexteUtilisateur&)>& action);
  // Replaces the text shown for a name, before any source of translations; an empty text restores the
  // original. Answers False for an unknown name.
  static bool DefinirTraduction(QStringView nom, const QString& texte);
  static void EffacerTraductions();

  // The source of translations consulted for every text without a replacement of its own: it answers True and
  // the translation (possibly empty), or False to leave the French original. The translation dictionary is
  // installed here when the program routes its texts through it; nullptr removes it.
  using TSourceTraductions = bool (*)(const TTexteUtilisateur& texte, QString& traduction);
  static void DefinirSourceTraductions(TSourceTraductions source);
  static TSourceTraductions SourceTraductions();

 private:
  friend class TTexteUtilisateur;
  static void Recenser(const TTexteUtilisateur* texte);
  static bool Traduction(const TTexteUtilisateur* texte, QString& traduction);
};

#define ORQ_TEXTE(Nom, Texte) inline const TTexteUtilisateur Nom{#Nom, u"" Texte};

// Format of a user text, in force (translated when a translation is set).
inline QString Format(const TTexteUtilisateur& texte, std::initializer_list<TVarRec> arguments) {
  return Format(texte.Texte(), arguments);
}
