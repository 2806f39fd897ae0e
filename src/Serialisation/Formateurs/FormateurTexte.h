#pragma once
// Text formatters: the same sequence of values as the binary formatter, as readable text. TCustomFormateurTexte
// turns each elementary value into a piece of text (decimal numbers, "true"/"false", ISO 8601 dates, braced
// GUIDs, Base64 bytes) written through EcrireTexte and read through LireTexte. TFormateurTexte makes of each
// piece an indented line ended by CR LF, and of each section a heading line over an indented block: the
// formatter of the text journals, the structured traces and the debug dumps of objects. It writes only.

#include "Serialisation/Formateurs/Formateur.h"

ORQ_TEXTE(CustomFormateurTexte_RS_PasLeBonNombreDeCaracteres_S,
          "L'expression \"%s\" n'a pas le nombre de caractères attendu.")
ORQ_TEXTE(CustomFormateurTexte_RS_PasUneValeurBooleenne_S, "'%s' n'est pas une valeur booléenne")

class TCustomFormateurTexte : public TCustomFormateur {
  ORQ_CLASSE(TCustomFormateurTexte, TCustomFormateur)

 public:
  // entete: written before the first piece of text of a stream that is still empty.
  TCustomFormateurTexte(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux, const QString& entete);

  // Writes a piece of text: nothing for an empty one; the header first at the start of the stream.
  virtual void EcrireTexte(const QString& texte);
  // The next piece of text; the base reads nothing.
  virtual QString LireTexte() { return {}; }

  const QString& Entete() const { return FEntete; }

  void EcrireBooleen(bool valeur) override;
  bool LireBooleen() override;
  void EcrireShortInt(int8_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int8_t LireShortInt() override;
  void EcrireSmallInt(int16_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int16_t LireSmallInt() override;
  void EcrireLongInt(int32_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int32_t LireLongInt() override;
  void EcrireInt64(int64_t valeur) override { EcrireTexte(QString::number(valeur)); }
  int64_t LireInt64() override;
  void EcrireByte(uint8_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint8_t LireByte() override;
  void EcrireWord(uint16_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint16_t LireWord() override;
  void EcrireLongWord(uint32_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint32_t LireLongWord() override;
  void EcrireUInt64(uint64_t valeur) override { EcrireTexte(QString::number(valeur)); }
  uint64_t LireUInt64() override;
  void EcrireSingle(float valeur) override { EcrireDouble(valeur); }
  float LireSingle() override { return static_cast<float>(LireDouble()); }
  void EcrireDouble(double valeur) override;
  double LireDouble() override;
  void EcrireDateTime(TDateTime date, bool estUTC) override;
  TDateTime LireDateTime(bool retournerUTC) override;
  void EcrireChar(char16_t valeur) override { EcrireTexte(QString(QChar(valeur))); }
  char16_t LireChar() override;
  void EcrireChaine(const QString& valeur) override { EcrireTexte(valeur); }
  QString LireChaine() override { return LireTexte(); }
  void EcrireGUID(const TGUID& valeur) override { EcrireTexte(valeur.EnChaine()); }
  TGUID LireGUID() override { return TGUID::DepuisChaine(LireTexte()); }
  void EcrireOctets(const QByteArray& valeur) override;
  QByteArray LireOctets() override;
  void EcrireTampon(const void* tampon, int32_t taille) override;
  void LireTampon(void* tampon, int32_t taille) override;

  // The text of a date: "0" for the day 0, otherwise ISO 8601 with milliseconds, "Z" for universal time or
  // the local offset at that date.
  static QString DateTimeEnTexteISO8601(TDateTime date, bool estUTC);
  // Base64 in lines of 76 characters joined by CR LF.
  static QString OctetsEnBase64(const QByteArray& octets);

 protected:
  TFormatSettings FFormatSettings;
  QString FEntete;
};

class TFormateurTexte : public TCustomFormateurTexte {
  ORQ_CLASSE(TFormateurTexte, TCustomFormateurTexte)

 public:
  // indentation: the step appended once per open section.
  TFormateurTexte(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux, const QString& entete,
                  const QString& indentation);

  // The current indentation, the text, then CR LF: a line even for an empty value.
  void EcrireTexte(const QString& texte) override;

  void DebutSectionEcriture(const QString& nom) override;
  void DebutSectionLecture(const QString& nom) override;
  void FinSectionEcriture() override { FermerSection(); }
  void FinSectionLecture() override { FermerSection(); }

  const QString& IndentationCourante() const { return FIndentationCourante; }

 private:
  // Closing more sections than were opened leaves the indentation empty.
  void FermerSection();

  QString FIndentation;
  QString FIndentationCourante;
};
