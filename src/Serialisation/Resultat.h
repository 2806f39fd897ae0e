#pragma once
// The results and errors that the remote-call layer returns and that serialised failures carry: the least of
// them that serialisation needs (a result with sub-results, an error with a message, and the serialisable
// exception that carries a result). The remote-call layer completes them.

#include "Serialisation/ExceptionSerialisable.h"
#include "Serialisation/ObjetSerialisable.h"

#include "Plateforme/Format.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>

class EResultat;

struct IResultat : IInterface {
  ORQ_INTERFACE(IResultat, IInterface, "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}")
  // Empty for a plain result, the message of an error.
  virtual QString GetTexte() = 0;
  virtual int32_t GetNombreSousResultats() = 0;
  virtual QList<IPtr<IResultat>> GetSousResultats() = 0;
  // The exception to raise for the result: an EResultat carrying it, owned by the caller.
  virtual EResultat* CreerException() = 0;
};

struct IErreur : IResultat {
  ORQ_INTERFACE(IErreur, IResultat, "{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}")
};

class TResultat : public TObjetSerialisable, public IResultat {
  ORQ_INTERFACES(TResultat, TObjetSerialisable, IResultat)
  ORQ_SERIALISABLE(TResultat)

 public:
  // A result read from a stream is created as LireObjet asks: owned by its reader, or by its references.
  explicit TResultat(bool libererAuDernierRelease = true) : TObjetSerialisable(libererAuDernierRelease) {}

  // None is ignored.
  void AjouterSousResultat(const IPtr<IResultat>& sousResultat);
  QString GetTexte() override { return QString(); }
  int32_t GetNombreSousResultats() override { return static_cast<int32_t>(FSousResultats.size()); }
  QList<IPtr<IResultat>> GetSousResultats() override { return FSousResultats; }
  EResultat* CreerException() override;

  // The number of sub-results, then each one as an interface; sub-results read are appended.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QList<IPtr<IResultat>> FSousResultats;
};

// The base of error results: a result with a message.
class TErreur_ : public TResultat, public IErreur {
  ORQ_INTERFACES(TErreur_, TResultat, IErreur)
  ORQ_SERIALISABLE(TErreur_)

 public:
  explicit TErreur_(bool libererAuDernierRelease = true) : TResultat(libererAuDernierRelease) {}
  explicit TErreur_(const QString& message) : FMessage(message) {}

  QString GetTexte() override { return FMessage; }
  int32_t GetNombreSousResultats() override { return TResultat::GetNombreSousResultats(); }
  QList<IPtr<IResultat>> GetSousResultats() override { return TResultat::GetSousResultats(); }
  EResultat* CreerException() override { return TResultat::CreerException(); }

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

// A serialisable exception carrying one result; its message is the result's text.
class EResultat : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable)

 public:
  EResultat() = default;
  explicit EResultat(const IPtr<IResultat>& resultat);

  const IPtr<IResultat>& Resultat() const { return FResultat; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  IPtr<IResultat> FResultat;
};

// Collects a sub-result under an error: nothing for none; otherwise the collected result, created as a TErreur
// with the message when there is none yet, receives it.
void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat, const QString& message);
void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat, QStringView format,
                                std::initializer_list<TVarRec> arguments);
void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat,
                                const TTexteUtilisateur& format, std::initializer_list<TVarRec> arguments);

void DeclarerMetaInfoResultats();
