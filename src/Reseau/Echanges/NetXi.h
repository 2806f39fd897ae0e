#pragma once
// The stream of a client/server table, and the object that writes and reads it (TNetXi) over its table.
//
// Layout, little-endian: the table's highest client/server identifier (4 bytes) and the article count N
// (4 bytes), written as one raw block; then N entries, each a 32-bit marker, "ArTi" (0x69547241) followed by
// the article's body, or "AnEc" (0x63456E41) alone for an article that was not written. Articles come in
// identifier order; local identifiers are never written. With encrypted persistence the body is one byte block
// holding the encrypted body.
//
// Serialisation runs four steps (before, header, data, after) and collects what each step reports: reading
// goes on past an article that cannot be read, and every failure is kept (at most 1000 articles' failures,
// with the count of the others) in the error raised at the end.
//
// The stream object is also the table's persistence link: adds, modifications and deletions made through it
// keep the highest identifier, raise typed results when refused and tell the work session.

#include "Reseau/Chiffrement/ChiffrementBase.h"
#include "Reseau/Echanges/NetResultat.h"

#include "Application/Version.h"
#include "Objets/TypeEnsemble.h"
#include "Serialisation/Tables/BaseXi.h"
#include "Serialisation/Services/InvocateurMultiple.h"
#include "Serialisation/Tables/NetException.h"
#include "Serialisation/Objets/ObjetSerialisable.h"
#include "Serialisation/Objets/RapportVerification.h"

#include <QBuffer>
#include <QHash>
#include <memory>
#include <vector>

ORQ_TEXTE(NetXi_RS_ErreurSerialisation_S, "Erreur de sérialisation NetDonnee %s")
ORQ_TEXTE(NetXi_RS_ErreurDeserialisation_S, "Erreur de désérialisation NetDonnee %s")
ORQ_TEXTE(NetXi_RS_ErreurEcritureDonnees_S, "Erreur écriture données de la table %s")
ORQ_TEXTE(NetXi_RS_ArticleInexistantEcriture, "Demande écriture article inexistant")
ORQ_TEXTE(NetXi_RS_ArticleLocal, "Article local pour ")
ORQ_TEXTE(NetXi_RS_Exception, "Exception = ")
ORQ_TEXTE(NetXi_RS_ErreurNombreArticles, "Erreur nombre articles écrits")
ORQ_TEXTE(NetXi_RS_LectureTableNonVide_S, "Lecture table contenant des articles %s")
ORQ_TEXTE(NetXi_RS_ErreurChargement_S, "LireDonnee %s : Erreur chargement")
ORQ_TEXTE(NetXi_RS_ErreursNonDetaillees_D, "%d autres articles en erreur")
ORQ_TEXTE(NetXi_RS_ArticleNonEcrit_S, "%s - Article non écrit")
ORQ_TEXTE(NetXi_RS_Canary_S, "%s - Canary article non vérifié (décalage ?)")
ORQ_TEXTE(NetXi_RS_ErreurConversion_S, "LireArticle %s : Erreur de convertion")
ORQ_TEXTE(NetXi_RS_IdentZero_S, "LireArticle %s : Ident = 0")
ORQ_TEXTE(NetXi_RS_ErreurCreation_SS, "LireArticle %s : Erreur de création - %s")
ORQ_TEXTE(NetXi_RS_ErreurConvertisseurs_S, "Erreur convertisseurs PostTable %s")
ORQ_TEXTE(NetXi_RS_Erreurs, "Erreurs")
ORQ_TEXTE(NetXi_RS_TypeInterdit, "Type interdit dans une structure de ce genre")
ORQ_TEXTE(NetXi_RS_ExceptionActionPostLecture, "Exception TActionPostLectureArticle.DoExecuter")
ORQ_TEXTE(NetXi_RS_TexteArticleInexistant_SS, "Article inexistant %s (%s)")

// The markers of an article entry.
constexpr uint32_t cMarqueurArticle = 0x69547241u;     // "ArTi"
constexpr uint32_t cMarqueurNonEcrit = 0x63456E41u;    // "AnEc"
// Beyond this many articles' failures in one read, only their count is kept.
constexpr int32_t cMaxErreursLecture = 1000;
// The notification code given to the owner when an entry says that its article was not written.
constexpr int32_t cNotificationArticleNonEcrit = 14;

class TCustomNetDonnee;
class TNetXi;

// What the owner of stream objects tells them and is told.
struct IInfosNetBase : IInterface {
  ORQ_INTERFACE(IInfosNetBase, IInterface, "{21D37BB4-E6E1-4725-A068-48BD8F5B9CF1}")
  // Bit 0: the stream objects do not become the persistence link of their tables.
  virtual uint32_t Drapeaux() = 0;
  virtual bool ForcerArticlesInitiaux() = 0;
  virtual void Notifier(int32_t ACode, TCustomNetDonnee* AFlux) = 0;
};

// The work session in which the changes made through a stream object are made.
struct ISessionDeTravail : IInterface {
  ORQ_INTERFACE(ISessionDeTravail, IInterface, "{ABDCEADC-0EEF-4706-AD17-CE837023DE36}")
  virtual void Ouvrir() = 0;
  // Told after every change made through a persistence link.
  virtual void Modification() = 0;
  virtual void Fermer() = 0;
};

// Writes and reads the body of an article, from the block definition of a stream class.
struct IGestionDefinitionsBlocsNetXi : IInterface {
  ORQ_INTERFACE(IGestionDefinitionsBlocsNetXi, IInterface, "{25592FAF-0A41-4D42-B2B4-A5B2AB18A2E9}")
  virtual IPtr<IInterface> DonnerDefinition(const QString& ANomClasse) = 0;
  virtual void RendreDefinition(IInterface* ADefinition) = 0;
  virtual void PreparerDefinition(IInterface* ADefinition) = 0;
  virtual void EcrireCorps(IInterface* ADefinition, IFormatter* AFormateur) = 0;
  virtual void LireCorps(IInterface* ADefinition, IFormatter* AFormateur) = 0;
};

// Told of an article that was not written (found in the base's extensions).
struct ITraceurArticleNonEcrit : IInterface {
  ORQ_INTERFACE(ITraceurArticleNonEcrit, IInterface, "{57353713-A0EE-43CC-AB5C-6BA7CD3A0E0D}")
  virtual void ArticleNonEcrit(TXiClientServeur_* ATable, uint32_t ANumero) = 0;
};

// Runs after a table of its class was read.
struct IConvertisseurPostTable : IInterface {
  ORQ_INTERFACE(IConvertisseurPostTable, IInterface, "{49DBCA0E-3D3E-442F-8615-5E4E19E2E3C5}")
  virtual IPtr<IResultat> Convertir(TNetXi* AFlux) = 0;
};

// A conversion result that supports it: the article is skipped.
struct IArticleIgnore : IInterface {
  ORQ_INTERFACE(IArticleIgnore, IInterface, "{4400596D-8305-4A5E-9609-E67E28546F7B}")
};

// Told where each article lies in the stream.
struct ITraceurArticle : IInterface {
  ORQ_INTERFACE(ITraceurArticle, IInterface, "{B7E14C3A-9D62-4F0B-8A15-3C6E2F90D481}")
  virtual void Article(TNetXi* AFlux, int64_t APositionAvant, int64_t APositionApres, uint32_t AIdent,
                       uint32_t APosition, uint32_t ACompte) = 0;
};

// The post-table converters, by table class.
class TConvertisseursPostTable : public TObject {
  ORQ_CLASSE(TConvertisseursPostTable, TObject)
 public:
  void Ajouter(TClass AClasse, const IPtr<IConvertisseurPostTable>& AConvertisseur);
  QList<IPtr<IConvertisseurPostTable>> De(TClass AClasse) const { return FConvertisseurs.value(AClasse); }
  bool EstVide() const { return FConvertisseurs.isEmpty(); }

 private:
  QHash<TClass, QList<IPtr<IConvertisseurPostTable>>> FConvertisseurs;
};

// An action run after each article read, while it is active (Init makes it inactive).
class TActionPostLectureArticle : public TObject {
  ORQ_CLASSE(TActionPostLectureArticle, TObject)
 public:
  virtual void Init() { FActif = false; }
  virtual void Executer(TXiClientServeur_* ADest, uint32_t ANumeroArticle) = 0;
  // Any exception becomes an error result.
  IPtr<IResultat> DoExecuter(TXiClientServeur_* ADest, uint32_t ANumeroArticle);
  bool FActif = false;
};

class TCustomNetDonnee : public TObjetSerialisable, public INetEnvoiPartiel {
  ORQ_INTERFACES(TCustomNetDonnee, TObjetSerialisable, INetEnvoiPartiel)
 public:
  using TOnDeleteCustomNetDonnee = TPtrMethode<void(TCustomNetDonnee*)>;

  // The owner's IInfosNetBase, when it has one, is kept. Freed by its owner.
  TCustomNetDonnee(TObject* AOwner, const QString& ANom, const TypeVersion& AVersion);
  ~TCustomNetDonnee() override;

  void DebutEnvoiPartiel() override {}
  void FinEnvoiPartiel() override {}
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool AValeur) override;

  // The four steps, each collected; raises EExceptionSerializationNetDonnee / EExceptionDeserializationNetDonnee
  // carrying what was collected.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  virtual IPtr<IResultat> LireEntete(IFormatter* AFormateur) = 0;
  virtual IPtr<IResultat> LireDonnees(IFormatter* AFormateur) = 0;
  virtual IPtr<IResultat> AvantLecture(IFormatter*) { return {}; }
  virtual IPtr<IResultat> ApresLecture(IFormatter*) { return {}; }
  virtual IPtr<IResultat> EcrireEntete(IFormatter* AFormateur) = 0;
  virtual IPtr<IResultat> EcrireDonnees(IFormatter* AFormateur) = 0;
  virtual IPtr<IResultat> AvantEcriture(IFormatter*) { return {}; }
  virtual IPtr<IResultat> ApresEcriture(IFormatter*) { return {}; }
  virtual QString Texte() const { return QString(); }

  const QString& Nom() const { return FNom; }
  TObject* Owner() const { return FOwner; }
  IInfosNetBase* InfosNetBase() const { return FInfosNetBase.get(); }
  const TypeVersion& Version() const { return FVersion; }
  void SetVersion(const QList<uint32_t>& ANumeros) { FVersion = TypeVersion(ANumeros); }
  // Told of the destruction; a subscriber that fails stops neither the destruction nor the others (its failure
  // goes to the fault handler).
  IInvocateurMultiple<TOnDeleteCustomNetDonnee>& SurSuppression();

 protected:
  IPtr<IInvocateurMultiple<TOnDeleteCustomNetDonnee>> FSurSuppression;  // made on first use
  bool FEnvoiPartiel = false;
  QString FNom;
  TObject* FOwner;
  IPtr<IInfosNetBase> FInfosNetBase;
  TypeVersion FVersion;
};

struct TypeInfosArticle {
  IPtr<IChiffreurBase> ChiffreurBase;
  bool PersistanceChiffree = false;
  TypeSensibiliteDonnees SensibiliteDonnees = SD_Normale;
};

class TCustomNetTable : public TCustomNetDonnee {
  ORQ_CLASSE(TCustomNetTable, TCustomNetDonnee)
 public:
  TCustomNetTable(TObject* AOwner, const QString& ANom, const TypeVersion& AVersion, const TypeInfosArticle& AInfos);
  ~TCustomNetTable() override;

  // The manager, made on first use by CreerGestionBlocs, and this class's block definition.
  IGestionDefinitionsBlocsNetXi* GestionBlocs();
  IInterface* DefinitionBloc();
  const TypeInfosArticle& InfosArticle() const { return FInfosArticle; }

  virtual IPtr<IGestionDefinitionsBlocsNetXi> CreerGestionBlocs(const TypeInfosArticle& AInfos) = 0;
  // The encrypted text types are refused in the records of such tables.
  virtual void VerifierType(PTypeInfo ATypeInfo);
  // Converts the block just read into the record (a result of IArticleIgnore skips it) and the record into the
  // block about to be written.
  virtual IPtr<IResultat> ConvertirBlocVersArticle(void* AArticle) = 0;
  virtual void ConvertirArticleVersBloc(const void* AArticle) = 0;
  virtual int32_t NbArticlesFlux() const = 0;
  virtual IPtr<IResultat> ApresLectureArticle(void* /*AArticle*/, uint32_t /*ANumero*/) { return {}; }

 protected:
  // The body through the manager, or encrypted as one byte block; failures become EExceptionEcritureFichier
  // and EExceptionLectureFichier.
  void EcrireCorps(IFormatter* AFormateur);
  void LireCorps(IFormatter* AFormateur);

  TypeInfosArticle FInfosArticle;

 private:
  IPtr<IGestionDefinitionsBlocsNetXi> FGestionBlocs;
  IPtr<IInterface> FDefinitionBloc;
  QByteArray FOctetsInternes;
};

class TNetXi : public TCustomNetTable, public IPersistanceXi {
  ORQ_INTERFACES(TNetXi, TCustomNetTable, IPersistanceXi)
 public:
  // Becomes the table's persistence link unless bit 0 of the owner's flags says otherwise.
  TNetXi(TObject* AOwner, TBaseXi* ABase, TXiClientServeur_* ATable, const QString& ANom,
         const IPtr<ISessionDeTravail>& ASession, const TypeVersion& AVersion, int32_t ATailleArticle,
         int32_t AParametre, const TypeInfosArticle& AInfosArticle);
  ~TNetXi() override;

  void DebutEnvoiPartiel() override { FEnsemblePartiel.Vider(); }
  void FinEnvoiPartiel() override { FEnsemblePartiel.Vider(); }
  // The identifiers sent while partial sending is on.
  TypeEnsemble<uint32_t>& EnsemblePartiel() { return FEnsemblePartiel; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  IPtr<IResultat> LireEntete(IFormatter* AFormateur) override;
  IPtr<IResultat> LireDonnees(IFormatter* AFormateur) override;
  IPtr<IResultat> ApresLecture(IFormatter* AFormateur) override;
  IPtr<IResultat> EcrireEntete(IFormatter* AFormateur) override;
  IPtr<IResultat> EcrireDonnees(IFormatter* AFormateur) override;
  QString Texte() const override { return FTable ? FTable->ClassName() : QString(); }
  int32_t NbArticlesFlux() const override { return TCustomXi::NbArticles(FTable); }

  // IPersistanceXi.
  uint32_t AjouterArticle(void* AArticle) override;
  void ModifierArticle(uint32_t ANumero, void* AArticle) override;
  void SupprimerArticles(const std::vector<uint32_t>& ANumeros) override;
  QString Nom() override { return FNom; }

  virtual void AvantAjout(void* /*AArticle*/) {}
  virtual void ApresAjoutNotifie(uint32_t /*ANumero*/) {}
  virtual void AvantModification(uint32_t /*ANumero*/, void* /*AArticle*/) {}
  virtual void ApresModificationNotifiee(uint32_t /*ANumero*/) {}
  // A failure here stops the deletion.
  virtual void AvantSuppressionArticles(const std::vector<uint32_t>& /*ANumeros*/) {}
  virtual void ApresSuppressionNotifiee(const std::vector<uint32_t>& /*ANumeros*/) {}
  virtual void ApresAjoutArticle(uint32_t /*ANumero*/) {}
  virtual void ApresModificationArticle(uint32_t /*ANumero*/) {}
  virtual void AvantSuppressionArticle(const std::vector<uint32_t>& /*ANumeros*/) {}
  virtual QString TexteArticleInexistant() const;

  TXiClientServeur_* Table() const { return FTable; }
  TBaseXi* Base() const { return FBase; }
  uint32_t Compte() const { return FCompte; }
  int32_t NbArticlesParBloc() const { return FNbArticlesParBloc; }
  void SetTraceur(const IPtr<ITraceurArticle>& ATraceur) { FTraceur = ATraceur; }
  void SetConvertisseurs(const TConvertisseursPostTable* AConvertisseurs) { FConvertisseurs = AConvertisseurs; }
  // The stream object owns its post-read actions.
  void AjouterActionPostLecture(TActionPostLectureArticle* AAction);

 protected:
  IPtr<IResultat> EcrireArticle(IFormatter* AFormateur, uint32_t ANumero, uint32_t APosition);
  IPtr<IResultat> LireArticle(IFormatter* AFormateur, uint32_t APosition);
  // The position of the device under the formatter, or -1.
  static int64_t Position(IFormatter* AFormateur);

 private:
  [[noreturn]] void LeverResultat(const IPtr<IResultat>& AResultat);

  TypeEnsemble<uint32_t> FEnsemblePartiel;
  IPtr<ITraceurArticle> FTraceur;
  uint32_t FCompte = 0;
  TXiClientServeur_* FTable;
  TBaseXi* FBase;
  IPtr<ISessionDeTravail> FSession;
  const TConvertisseursPostTable* FConvertisseurs = nullptr;
  std::vector<std::unique_ptr<TActionPostLectureArticle>> FActionsPostLecture;
  int32_t FNbArticlesParBloc;
  int32_t FParametre;
  bool FLienPersistance = false;
};

// A report that carries article numbers across the wire: as the client/server identifiers of the articles,
// after the name of the table's stream; the reading side finds the stream object of that name in the
// serialisation context and turns the identifiers back into its numbers.
class TRapportVerificationListeNumeros : public TRapportVerification {
  ORQ_CLASSE(TRapportVerificationListeNumeros, TRapportVerification)
  ORQ_SERIALISABLE(TRapportVerificationListeNumeros)
 public:
  explicit TRapportVerificationListeNumeros(bool libererAuDernierRelease = true)
      : TRapportVerification(libererAuDernierRelease) {}
  TRapportVerificationListeNumeros(TXiClientServeur_* ATable, const QList<uint32_t>& ANumeros)
      : TRapportVerification(true), FTable(ATable), FNumeros(ANumeros) {}

  // Keeps the numbers of existing articles, in increasing order, without duplicates.
  void Verifier();
  TXiClientServeur_* Table() const { return FTable; }
  const QList<uint32_t>& Numeros() const { return FNumeros; }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // A name that the context does not know, or an identifier that no article holds, raises.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TXiClientServeur_* FTable = nullptr;
  QList<uint32_t> FNumeros;
};

// The result classes, the report and the interface names of the table streams, in the meta-information.
void DeclarerMetaInfoFluxXi();
