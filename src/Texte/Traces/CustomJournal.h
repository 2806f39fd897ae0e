#pragma once
// TCustomJournal: the base of the text journals. A journal writes lines into files of one folder with one
// extension; the derived class decides which file receives the lines (one per day or per month, named after
// the date), and whenever the journal moves to a file that does not exist yet it first deletes the oldest of
// its files beyond a size budget. Lines are UTF-8 without a byte-order mark and end with CR LF; a header line
// starts every new (or emptied) file. The current file stays open between lines: others may read it, no one
// else may write it.
//
// A journal's files are those of its folder whose name is a period text followed by its extension
// (EstFichierDuJournal, "yyyy-mm" or "yyyy-mm-dd" in the base): the listing and the purge never touch another
// file of the folder, even one with the same extension. A period text holding a path separator or ".." is
// refused.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Chemins.h"
#include "Plateforme/DateHeure.h"
#include "Plateforme/Format.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QFile>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>

ORQ_TEXTE(CustomJournal_RS_PeriodeNonValide_S, "Période de journal non valide : « %s ».")

// One file of a journal's folder.
struct TypeInfosFichier {
  QString Nom;     // without the folder
  TDateTime Date;  // last write time, local
  int64_t Taille;  // bytes
};

enum TypeOrdreFichiersJournal : uint8_t { ofjParNom, ofjParDate };

// The writer held open on a journal's current file.
class TFormateurTexteJournal {
 public:
  // Opens (or creates) the file for writing at its end, refusing other writers; raises EFOpenError or
  // EFCreateError with the system's reason.
  TFormateurTexteJournal(const QString& ANomFichier, const QString& AEntete);
  // Writes the header line first when the file is empty, then the text and CR LF; raises EWriteError on a short
  // write.
  void EcrireChaine(const QString& ATexte);

 private:
  void Ecrire(const QByteArray& AOctets);
  QFile FFichier;
  QString FEntete;
};

class TCacheFormateurFichierTexte {
 public:
  explicit TCacheFormateurFichierTexte(const QString& AEntete) : FEntete(AEntete) {}

  const QString& NomFichier() const { return FNomFichier; }
  // The writer on that file, opened when the file differs from the previous one (the cache keeps it).
  TFormateurTexteJournal* GetFormateur(const QString& ANomFichier);

 private:
  QString FEntete;
  QString FNomFichier;
  std::unique_ptr<TFormateurTexteJournal> FFormateur;
};

struct ICustomJournal : IInterface {
  ORQ_INTERFACE(ICustomJournal, IInterface, "{8FB86B1A-D94E-4598-9E4F-1F4998BAE4AF}")
  virtual void Ecrire(const QString& ATexte) = 0;
  // A null value writes nothing.
  virtual void EcrireJSON(QJsonValue AValeur) = 0;
  // Formats nothing while the journal is inactive.
  virtual void FormaterEtEcrire(const QString& AFormat, std::initializer_list<TVarRec> AArguments) = 0;
  virtual void Indenter() = 0;
  virtual void Desindenter() = 0;
  virtual bool EstActif() = 0;
  virtual void DefinirActif(bool AActif) = 0;
  // Reaches the files only through a cache created afterwards: set it before the first write.
  virtual void SetEntete(const QString& AEntete) = 0;
};

struct IAdministrationJournal : ICustomJournal {
  ORQ_INTERFACE(IAdministrationJournal, ICustomJournal, "{3D3B7DF5-EEE6-4505-8581-F4B51070238A}")
  virtual QString GetNom() = 0;
  virtual QString GetTypeContenu() = 0;
  virtual QList<TypeInfosFichier> ListerFichiers() = 0;
  // Folder + period + extension; raises EArgumentException for a period that is not a plain name.
  virtual QString GetNomFichierPour(const QString& APeriode) = 0;
  virtual QString GetNomFichierCourant() = 0;
  virtual void SupprimerFichier(const QString& APeriode) = 0;
  // 0 switches the purge off.
  virtual void SetTailleMaxMo(uint32_t ATailleMo) = 0;
  virtual bool GetDrapeau() = 0;
};

class TCustomJournal : public TObjetInterfacable, public IAdministrationJournal {
  ORQ_INTERFACES(TCustomJournal, TObjetInterfacable, IAdministrationJournal)
 public:
  // ADuree 1: the journal frees itself at its last release; any other value: its creator frees it.
  TCustomJournal(const QString& ANom, const QString& AChemin, TypeOrdreFichiersJournal AOrdre, uint8_t ADuree,
                 bool AActif, uint32_t ATailleMaxMo, bool ADrapeau);
  ~TCustomJournal() override;

  // ICustomJournal
  void Ecrire(const QString& ATexte) override;
  void EcrireJSON(QJsonValue AValeur) override;
  void FormaterEtEcrire(const QString& AFormat, std::initializer_list<TVarRec> AArguments) override;
  void Indenter() override { FIndentation += 2; }
  void Desindenter() override {
    if (FIndentation > 1) FIndentation -= 2;
  }
  bool EstActif() override { return FActif; }
  void DefinirActif(bool AActif) override { FActif = AActif; }
  void SetEntete(const QString& AEntete) override { FEntete = AEntete; }

  // IAdministrationJournal
  QString GetNom() override { return FNom; }
  QString GetTypeContenu() override = 0;
  QList<TypeInfosFichier> ListerFichiers() override;
  QString GetNomFichierPour(const QString& APeriode) override;
  QString GetNomFichierCourant() override { return FChemin; }
  void SupprimerFichier(const QString& APeriode) override;
  void SetTailleMaxMo(uint32_t ATailleMo) override { FTailleMaxMo = ATailleMo; }
  bool GetDrapeau() override { return FDrapeau; }

  int32_t Indentation() const { return FIndentation; }
  uint32_t TailleMaxMo() const { return FTailleMaxMo; }
  QString Dossier() const;
  QString Extension() const;
  // Deletes the oldest files beyond the budget; True when at least one was deleted. Never raises.
  bool Purger();

 protected:
  // Builds the line (time stamp, indentation) and writes it with EcrireTexteBrut.
  virtual void EcrireLigne(const QString& ATexte) = 0;
  // The value's compact JSON text, through EcrireLigne.
  virtual void EcrireValeurJSON(const QJsonValue& AValeur);
  // Whether a file of the folder (name without folder) belongs to this journal.
  virtual bool EstFichierDuJournal(const QString& ANom) const;

  // Writes the text as one line of the current file; raises when the file cannot be opened or written.
  void EcrireTexteBrut(const QString& ATexte);
  QString TexteIndentation() const { return QString(FIndentation, QLatin1Char(' ')); }

 private:
  std::unique_ptr<TCacheFormateurFichierTexte> FCache;
  QString FDernierFichier;
  QString FNom;
  QString FChemin;
  bool FActif;
  uint32_t FTailleMaxMo;
  bool FDrapeau;
  int32_t FIndentation = 0;
  TypeOrdreFichiersJournal FOrdre;
  uint8_t FDuree;
  QString FEntete;
};
