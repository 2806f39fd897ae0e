#pragma once
// Results and errors: what an operation, local or remote, returns instead of raising (none, or a result that is
// no error, meaning success), with a tree of sub-results that explain it, and the serialisable exceptions that
// carry a result when a caller prefers to raise. Other libraries derive their own errors from TErreur_ and TErreur.

#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Objets/ObjetSerialisable.h"

#include "Plateforme/Format.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>

class EResultat;

// The outcome of an operation, local or remote: none, or a result that is no error, means success.
struct IResultat : IInterface {
  ORQ_INTERFACE(IResultat, IInterface, "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}")
  // Empty for a plain result, the message of an error.
  virtual QString GetTexte() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  virtual int32_t GetNombreSousResultats() = 0;
  // The direct sub-results, in the order they were added.
  virtual QList<IPtr<IResultat>> GetSousResultats() = 0;
  // The whole tree below the result, depth first: each sub-result, then the whole tree below it.
  virtual QList<IPtr<IResultat>> TousLesSousResultats() = 0;
  // The exception to raise for the result, owned by the caller: an EResultatAnnulation for a cancellation, an
  // EResultat otherwise, carrying the result and its text.
  virtual EResultat* CreerException() = 0;
  // Appended last; none is ignored.
  virtual void AjouterSousResultat(const IPtr<IResultat>& sousResultat) = 0;
  // Becomes the last sub-result of the parent; none does nothing.
  virtual void AjouterA(const IPtr<IResultat>& parent) = 0;
};

struct IErreur : IResultat {
  ORQ_INTERFACE(IErreur, IResultat, "{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}")
  // Becomes the last sub-result of the collected error, which is first created as a TErreur with the message
  // when the variable holds none.
  virtual void AjouterAErreur(IPtr<IResultat>& erreur, const QString& message) = 0;
};

ORQ_TEXTE(Resultat_RS_PasUnResultat, "L'objet donné comme résultat d'une opération n'en est pas un.")

// An exception that carries a result.
struct IExceptionAvecResultat : IInterface {
  ORQ_INTERFACE(IExceptionAvecResultat, IInterface, "{C275F90D-68F5-418E-82DF-A3280560C496}")
  virtual IPtr<IResultat> GetResultat() = 0;
};

// Collects a sub-result under an error: nothing for none; otherwise the collected result, created as a TErreur
// with the message when there is none yet, receives it (the message is only formatted then).
void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat, const QString& message);
void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat, QStringView format,
                                std::initializer_list<TVarRec> arguments);
void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat,
                                const TTexteUtilisateur& format, std::initializer_list<TVarRec> arguments);
// The same for a sub-result given as any object: raises Resultat_RS_PasUnResultat when it is no result (before
// anything is collected).
void AjouterSousResultatAErreur(const IPtr<IInterface>& sousResultat, IPtr<IResultat>& resultat, const QString& message);
void AjouterSousResultatAErreur(const IPtr<IInterface>& sousResultat, IPtr<IResultat>& resultat, QStringView format,
                                std::initializer_list<TVarRec> arguments);

// The result's text, then the separator and the text of each entry of its whole tree, in order; empty for none.
QString ResultatEnTexte(const IPtr<IResultat>& resultat, const QString& separateur);

class TResultat : public TObjetSerialisable, public IResultat {
  ORQ_INTERFACES(TResultat, TObjetSerialisable, IResultat)
  ORQ_SERIALISABLE(TResultat)

 public:
  // A result read from a stream is created as LireObjet asks: owned by its reader, or by its references.
  explicit TResultat(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}

  QString GetTexte() override { return QString(); }
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return false; }
  int32_t GetNombreSousResultats() override { return static_cast<int32_t>(FSousResultats.size()); }
  QList<IPtr<IResultat>> GetSousResultats() override { return FSousResultats; }
  QList<IPtr<IResultat>> TousLesSousResultats() override;
  EResultat* CreerException() override;
  void AjouterSousResultat(const IPtr<IResultat>& sousResultat) override;
  void AjouterA(const IPtr<IResultat>& parent) override;

  // The number of sub-results, then each one as an interface; sub-results read are appended.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QList<IPtr<IResultat>> FSousResultats;
};

// A class that adds IErreur to a TResultat meets the result's operations twice, once through each interface:
// both get the result's own, the class answers as an error and gives its text itself.
#define ORQ_RESULTAT_ERREUR                                                                               \
 public:                                                                                                  \
  bool EstErreur() override { return true; }                                                              \
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }                                    \
  int32_t GetNombreSousResultats() override { return TResultat::GetNombreSousResultats(); }               \
  QList<IPtr<IResultat>> GetSousResultats() override { return TResultat::GetSousResultats(); }            \
  QList<IPtr<IResultat>> TousLesSousResultats() override { return TResultat::TousLesSousResultats(); }    \
  EResultat* CreerException() override { return TResultat::CreerException(); }                            \
  void AjouterSousResultat(const IPtr<IResultat>& sousResultat) override {                                \
    TResultat::AjouterSousResultat(sousResultat);                                                         \
  }                                                                                                       \
  void AjouterA(const IPtr<IResultat>& parent) override { TResultat::AjouterA(parent); }                  \
  void AjouterAErreur(IPtr<IResultat>& erreur, const QString& message) override {                         \
    const IPtr<IResultat> moi(static_cast<IResultat*>(static_cast<TResultat*>(this)));                    \
    AjouterSousResultatAErreur(moi, erreur, message);                                                     \
  }                                                                                                       \
                                                                                                          \
 private:

// The base of error results.
class TErreur_ : public TResultat, public IErreur {
  ORQ_INTERFACES(TErreur_, TResultat, IErreur)
  ORQ_SERIALISABLE(TErreur_)
  ORQ_RESULTAT_ERREUR

 public:
  explicit TErreur_(bool libererAuDernierRelease = true) : TResultat(libererAuDernierRelease) {}
  explicit TErreur_(const QString& message) : FMessage(message) {}

  QString GetTexte() override { return FMessage; }

  // The result's data, then the message.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString FMessage;
};

class TErreur : public TErreur_ {
  ORQ_CLASSE(TErreur, TErreur_)
  ORQ_SERIALISABLE(TErreur)

 public:
  explicit TErreur(bool libererAuDernierRelease = true) : TErreur_(libererAuDernierRelease) {}
  explicit TErreur(const QString& message) : TErreur_(message) {}
};

// The operation was cancelled; the message tells how.
class TErreurAnnulation : public TErreur {
  ORQ_CLASSE(TErreurAnnulation, TErreur)
  ORQ_SERIALISABLE(TErreurAnnulation)

 public:
  explicit TErreurAnnulation(bool libererAuDernierRelease = true) : TErreur(libererAuDernierRelease) {}
  explicit TErreurAnnulation(const QString& message) : TErreur(message) {}

  bool EstAnnulation() override { return true; }
};

// A serialisable exception carrying one result; its message is the result's text.
class EResultat : public EExceptionSerialisable, public IExceptionAvecResultat {
  ORQ_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable)
  ORQ_RELAIS_IINTERFACE

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override {
    return ChercherDansTable<EResultat, IExceptionAvecResultat>(this, iid, obj) ||
           EExceptionSerialisable::ChercherInterface(iid, obj);
  }

 public:
  EResultat() = default;
  explicit EResultat(const IPtr<IResultat>& resultat);

  const IPtr<IResultat>& Resultat() const { return FResultat; }
  IPtr<IResultat> GetResultat() override { return FResultat; }
  // The message, then the result as an interface. Read back, a result replaces the message by its text; an
  // object that is no result is dropped and the message read stays.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  IPtr<IResultat> FResultat;
};

// The exception form of a cancellation.
class EResultatAnnulation : public EResultat {
  ORQ_EXCEPTION_SERIALISABLE(EResultatAnnulation, EResultat)

 public:
  EResultatAnnulation() = default;
  explicit EResultatAnnulation(const IPtr<IResultat>& resultat) : EResultat(resultat) {}
};

void DeclarerMetaInfoResultats();
