/*
 * Gives each kind of failed table operation its own class, so a receiver can tell the cases apart
 * by type and not by message. The concrete classes fix their message and have two constructors:
 * one callable without arguments, and one that takes the stream object. Failures that an index may
 * explain go through TResultatBaseInfosIndex, which alone adds data of its own to the serialised
 * form.
 */
#pragma once
// The results of the operations made through a table stream: serialisable errors that name the stream object,
// and for refused adds and modifications the text of the index that refused.

#include "Serialisation/Services/Resultat.h"

ORQ_TEXTE(NetResultat_RS_ArticleInexistant, "Article Inexistant")
ORQ_TEXTE(NetResultat_RS_CreationImpossible, "Cet article existe déjà")
ORQ_TEXTE(NetResultat_RS_ModificationImpossible, "Modification impossible")
ORQ_TEXTE(NetResultat_RS_SuppressionImpossible, "Suppression impossible")
ORQ_TEXTE(NetResultat_RS_ArticleParDefaut, "Le traitement n'est pas autorisé sur un article par défaut")

class TCustomNetDonnee;

// Marks the result of a missing article.
struct IBaseArticleInexistant : IInterface {
  // Adds no method: its presence is the whole information, so a holder of the result can ask for
  // this interface without knowing the class.
  ORQ_INTERFACE(IBaseArticleInexistant, IInterface, "{9FB55C4A-5A37-429F-B84B-40BDEACD8CC8}")
};

class TResultatBase : public TErreur_ {
  ORQ_CLASSE(TResultatBase, TErreur_)
  ORQ_SERIALISABLE(TResultatBase)
 public:
  explicit TResultatBase(bool libererAuDernierRelease = true) : TErreur_(libererAuDernierRelease) {}
  explicit TResultatBase(const QString& message) : TErreur_(message) {}
  // False at this level; TResultatBaseInfosIndex overrides it, so a caller holding a TResultatBase
  // can ask without a cast.
  virtual bool AvecInfosIndex() const { return false; }
};

class TResultatBaseOperationTable : public TResultatBase {
  ORQ_CLASSE(TResultatBaseOperationTable, TResultatBase)
  ORQ_SERIALISABLE(TResultatBaseOperationTable)
 public:
  explicit TResultatBaseOperationTable(bool libererAuDernierRelease = true) : TResultatBase(libererAuDernierRelease) {}
  TResultatBaseOperationTable(const QString& message, TCustomNetDonnee* AFlux) : TResultatBase(message), FFlux(AFlux) {}
  // The stream object, on the side that made the result only.
  TCustomNetDonnee* Flux() const { return FFlux; }

 private:
  // Borrowed: this class neither deletes the stream nor follows its life, so the pointer may be
  // used only while the stream object exists. It stays null in a result built with the flag
  // constructor.
  TCustomNetDonnee* FFlux = nullptr;
};

class TResultatBaseArticleInexistant : public TResultatBaseOperationTable, public IBaseArticleInexistant {
  ORQ_INTERFACES(TResultatBaseArticleInexistant, TResultatBaseOperationTable, IBaseArticleInexistant)
  ORQ_SERIALISABLE(TResultatBaseArticleInexistant)
 public:
  explicit TResultatBaseArticleInexistant(bool libererAuDernierRelease = true)
      : TResultatBaseOperationTable(libererAuDernierRelease) {}
  // The argument must be a TCustomNetDonnee or derived pointer. A pointer of another type, such as
  // a TObject*, would convert to bool, pick the constructor above and lose both message and
  // stream. The same holds for the other classes with this pair of constructors.
  explicit TResultatBaseArticleInexistant(TCustomNetDonnee* AFlux)
      : TResultatBaseOperationTable(NetResultat_RS_ArticleInexistant, AFlux) {}
};

// A result that carries the text of the index that refused; under the library option "debug" the message is
// followed by ": index (stream)".
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
  ORQ_CLASSE(TResultatBaseInfosIndex, TResultatBaseOperationTable)
  ORQ_SERIALISABLE(TResultatBaseInfosIndex)
 public:
  explicit TResultatBaseInfosIndex(bool libererAuDernierRelease = true)
      : TResultatBaseOperationTable(libererAuDernierRelease) {}
  // Defined in NetXi.cpp because it calls AFlux, whose class is only forward declared here.
  TResultatBaseInfosIndex(const QString& message, TCustomNetDonnee* AFlux, const QString& AInfosIndex);
  const QString& InfosIndex() const { return FInfosIndex; }
  // An empty text means that no index is known to have refused: the result can exist for another
  // cause of failure.
  bool AvecInfosIndex() const override { return !FInfosIndex.isEmpty(); }
  QString GetTexte() override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString FInfosIndex;
  // Kept as text so that GetTexte never has to touch the stream object. It is not serialised, so
  // it is empty in a result that was read.
  QString FNomFlux;
};

// Raised by TNetXi::AjouterArticle when the table does not take the new article.
class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
  ORQ_CLASSE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)
  ORQ_SERIALISABLE(TResultatBaseCreationImpossible)
 public:
  explicit TResultatBaseCreationImpossible(bool libererAuDernierRelease = true)
      : TResultatBaseInfosIndex(libererAuDernierRelease) {}
  TResultatBaseCreationImpossible(TCustomNetDonnee* AFlux, const QString& AInfosIndex)
      : TResultatBaseInfosIndex(NetResultat_RS_CreationImpossible, AFlux, AInfosIndex) {}
};

// Raised by TNetXi::ModifierArticle when the table refuses the new content.
class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
  ORQ_CLASSE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)
  ORQ_SERIALISABLE(TResultatBaseModificationImpossible)
 public:
  explicit TResultatBaseModificationImpossible(bool libererAuDernierRelease = true)
      : TResultatBaseInfosIndex(libererAuDernierRelease) {}
  TResultatBaseModificationImpossible(TCustomNetDonnee* AFlux, const QString& AInfosIndex)
      : TResultatBaseInfosIndex(NetResultat_RS_ModificationImpossible, AFlux, AInfosIndex) {}
};

// Derives directly from the operation class, so it carries no index text and AvecInfosIndex stays
// false.
class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
  ORQ_CLASSE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)
  ORQ_SERIALISABLE(TResultatBaseSuppressionImpossible)
 public:
  explicit TResultatBaseSuppressionImpossible(bool libererAuDernierRelease = true)
      : TResultatBaseOperationTable(libererAuDernierRelease) {}
  explicit TResultatBaseSuppressionImpossible(TCustomNetDonnee* AFlux)
      : TResultatBaseOperationTable(NetResultat_RS_SuppressionImpossible, AFlux) {}
};

// Like the deletion result, it has no index text; only its class and message set it apart.
class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
  ORQ_CLASSE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)
  ORQ_SERIALISABLE(TResultatBaseArticleParDefaut)
 public:
  explicit TResultatBaseArticleParDefaut(bool libererAuDernierRelease = true)
      : TResultatBaseOperationTable(libererAuDernierRelease) {}
  explicit TResultatBaseArticleParDefaut(TCustomNetDonnee* AFlux)
      : TResultatBaseOperationTable(NetResultat_RS_ArticleParDefaut, AFlux) {}
};

// May be called repeatedly: the registration itself runs once.
void DeclarerMetaInfoResultatsBase();
