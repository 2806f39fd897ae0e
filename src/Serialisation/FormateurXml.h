#pragma once
// The XML formatter: a text formatter whose sections are elements and whose values are the text inside them,
// so that an object becomes an XML document and is read back from it. Every value is one piece of text
// (numbers in decimal, "true" and "false", dates in ISO 8601, GUIDs braced, bytes in Base64); texts are escaped.
// Two values in a row are kept apart by an empty comment. The stream starts with U+FEFF and the XML declaration.
//
// Reading loads the whole stream as a document at the first read, then walks its elements and text nodes in
// document order; white space between elements is not a value, so an indented document reads as a compact one.

#include "Serialisation/Formateur.h"

#include "Plateforme/DocumentXml.h"

#include <QStringList>

#include <memory>

ORQ_TEXTE(FormateurXml_RS_ErreurBalancementXml, "Des balises XML ouvrantes et fermantes ne concordent pas.")
ORQ_TEXTE(FormateurXml_RS_XmlMalForme, "XML mal formé")
ORQ_TEXTE(FormateurXml_RS_TypeNoeudInattendu, "Type de noeud inattendu")
ORQ_TEXTE(FormateurXml_RS_PasUneValeurBooleenne_S, "'%s' n'est pas une valeur booléenne")
ORQ_TEXTE(FormateurXml_RS_DebordementEntier, "Débordement d'entier")
ORQ_TEXTE(FormateurXml_RS_PasLeBonNombreDeCaracteres_S,
          "L'expression \"%s\" n'a pas le nombre de caractères attendu.")
ORQ_TEXTE(FormateurXml_RS_NombreInvalide_S, "'%s' n'est pas un nombre valide")
ORQ_TEXTE(FormateurXml_RS_DateInvalide_S, "'%s' n'est pas une date valide")

class TFormateurXml : public TCustomFormateur {
  ORQ_CLASSE(TFormateurXml, TCustomFormateur)

 public:
  // Writes UTF-8 into flux (freed with the formatter when libererFlux); racine is kept for the callers.
  TFormateurXml(QIODevice* flux, bool libererFlux, const QString& racine = QString());
  ~TFormateurXml() override;

  static QString Entete();
  const QString& Racine() const { return FRacine; }

  // A piece of text: written as it is (the header first on an empty stream); read as the next text node.
  virtual void EcrireTexte(const QString& texte);
  virtual QString LireTexte();

  void EcrireBooleen(bool valeur) override;
  bool LireBooleen() override;
  void EcrireShortInt(int8_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int8_t LireShortInt() override { return static_cast<int8_t>(LireSigne(INT8_MIN, INT8_MAX)); }
  void EcrireSmallInt(int16_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int16_t LireSmallInt() override { return static_cast<int16_t>(LireSigne(INT16_MIN, INT16_MAX)); }
  void EcrireLongInt(int32_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int32_t LireLongInt() override { return static_cast<int32_t>(LireSigne(INT32_MIN, INT32_MAX)); }
  void EcrireInt64(int64_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int64_t LireInt64() override { return LireSigne(INT64_MIN, INT64_MAX); }
  void EcrireByte(uint8_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint8_t LireByte() override { return static_cast<uint8_t>(LireNonSigne(UINT8_MAX)); }
  void EcrireWord(uint16_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint16_t LireWord() override { return static_cast<uint16_t>(LireNonSigne(UINT16_MAX)); }
  void EcrireLongWord(uint32_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint32_t LireLongWord() override { return static_cast<uint32_t>(LireNonSigne(UINT32_MAX)); }
  void EcrireUInt64(uint64_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint64_t LireUInt64() override { return LireNonSigne(UINT64_MAX); }
  void EcrireSingle(float valeur) override { EcrireDouble(valeur); }
  float LireSingle() override { return static_cast<float>(LireDouble()); }
  void EcrireDouble(double valeur) override;
  double LireDouble() override;
  void EcrireDateTime(TDateTime date, bool estUTC) override;
  TDateTime LireDateTime(bool retournerUTC) override;
  void EcrireChar(char16_t valeur) override;
  char16_t LireChar() override;
  void EcrireChaine(const QString& valeur) override;
  QString LireChaine() override { return LireTexte(); }
  void EcrireGUID(const TGUID& valeur) override { EcrireTexte(valeur.EnChaine()); }
  TGUID LireGUID() override;
  void EcrireOctets(const QByteArray& valeur) override;
  QByteArray LireOctets() override;
  void EcrireTampon(const void* tampon, int32_t taille) override;
  void LireTampon(void* tampon, int32_t taille) override;

  void DebutSectionEcriture(const QString& nom) override;
  void FinSectionEcriture() override;
  void DebutSectionLecture(const QString& nom) override;
  void FinSectionLecture() override {}

 private:
  int64_t LireSigne(int64_t minimum, int64_t maximum);
  uint64_t LireNonSigne(uint64_t maximum);
  // Markup or text, the header first on an empty stream.
  void EcrireBrut(const QString& texte);
  // Loads the document at the first read from the start of the stream.
  void ChargerSiNecessaire();

  QString FRacine;
  QStringList FBalisesOuvertes;
  int32_t FPositionNoeud = 0;
  bool FValeurPrecedente = false;
  std::unique_ptr<TDocumentXml> FDocument;
  QList<TNoeudXml> FNoeuds;
};

// Debug texts of an object: its description as an XML document (the error's message when writing fails).
QString InterfaceEnTexteXml(IInterface* instance);
QString ObjetEnTexteXml(TObject* objet);
