/*
 * Moves the articles of a table to and from a formatter, and applies additions, changes and
 * deletions to that table with their hooks. TCustomNetDonnee fixes the sequence of steps and
 * gathers their error results into one exception; TCustomNetTable handles an article's body,
 * encrypted or not; TNetXi writes and reads the header and the entries. An error limited to one
 * article is returned as a result and the work goes on, whereas an exception means that the stream
 * cannot be followed further. The count in the header drives the reading, so each announced
 * article must have its entry.
 */
#include "Reseau/Echanges/NetXi.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include "Plateforme/Fautes.h"

#include <QtEndian>
#include <algorithm>

using namespace Qt::StringLiterals;

static IPtr<IResultat> NouvelleErreur(const QString& AMessage) {
  return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(AMessage)));
}

static QString MessageDe(const std::exception& AException) {
  // Exception already holds its message as a QString; other exceptions give bytes, read in the
  // local encoding.
  if (const auto* e = dynamic_cast<const Exception*>(&AException)) return e->Message();
  return QString::fromLocal8Bit(AException.what());
}

// The result an exception carries, or an error with its message.
static IPtr<IResultat> ResultatDe(const std::exception& AException) {
  // An EResultat without a result falls back to its message, so the caller gets an error in either
  // case.
  if (const auto* e = dynamic_cast<const EResultat*>(&AException))
    if (e->Resultat()) return e->Resultat();
  return NouvelleErreur(MessageDe(AException));
}

// ---- Results of table operations

TResultatBaseInfosIndex::TResultatBaseInfosIndex(const QString& message, TCustomNetDonnee* AFlux,
                                                 const QString& AInfosIndex)
    : TResultatBaseOperationTable(message, AFlux), FInfosIndex(AInfosIndex) {
  // The name is copied now, so the message stays available whatever becomes of the stream object.
  FNomFlux = AFlux ? AFlux->Nom() : u"???"_s;
}

QString TResultatBaseInfosIndex::GetTexte() {
  const QString texte = TResultatBaseOperationTable::GetTexte();
  if (FInfosIndex.isEmpty() || !OptionsLibrairies()->debug) return texte;
  return texte + Format(u": %s (%s)", {FInfosIndex, FNomFlux.isEmpty() ? u"???"_s : FNomFlux});
}

void TResultatBaseInfosIndex::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Serialiser(formateur, format);
  formateur->EcrireChaine(FInfosIndex);
}

// Must read in the order Serialiser writes: the base's data first, then the index text.
void TResultatBaseInfosIndex::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultatBaseOperationTable::Deserialiser(formateur, format);
  FInfosIndex = formateur->LireChaine();
}

void DeclarerMetaInfoResultatsBase() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    DeclarerMetaInfoResultats();
    {
      // The inner scope releases this lock before the classes below are declared.
      const TVerrouMetaInfo verrou;
      TSingletonMetaInfo::GetMetaInfo(IBaseArticleInexistant::IID, QStringLiteral("IBaseArticleInexistant"));
    }
    // Parents are declared before the classes derived from them; a new class belongs after its own
    // parent.
    TResultatBase::DeclarerMetaInfoClasse();
    TResultatBaseOperationTable::DeclarerMetaInfoClasse();
    TResultatBaseArticleInexistant::DeclarerMetaInfoClasse();
    TResultatBaseInfosIndex::DeclarerMetaInfoClasse();
    TResultatBaseCreationImpossible::DeclarerMetaInfoClasse();
    TResultatBaseModificationImpossible::DeclarerMetaInfoClasse();
    TResultatBaseSuppressionImpossible::DeclarerMetaInfoClasse();
    TResultatBaseArticleParDefaut::DeclarerMetaInfoClasse();
  });
}

// ---- Helpers of the stream objects

void TConvertisseursPostTable::Ajouter(TClass AClasse, const IPtr<IConvertisseurPostTable>& AConvertisseur) {
  // Null converters are dropped here, which lets ApresLecture call each entry without a test.
  if (AConvertisseur) FConvertisseurs[AClasse].append(AConvertisseur);
}

// Turns an exception into an error result, so that one failing action stops neither the other
// actions nor the reading. An inactive action counts as a success.
IPtr<IResultat> TActionPostLectureArticle::DoExecuter(TXiClientServeur_* ADest, uint32_t ANumeroArticle) {
  if (!FActif) return {};
  try {
    Executer(ADest, ANumeroArticle);
  } catch (const std::exception& e) {
    return NouvelleErreur(QString(NetXi_RS_ExceptionActionPostLecture) + MessageDe(e));
  }
  return {};
}

// ---- TCustomNetDonnee

TCustomNetDonnee::TCustomNetDonnee(TObject* AOwner, const QString& ANom, const TypeVersion& AVersion)
    : TObjetSerialisable(TLiberation::ParProprietaire), FNom(ANom), FOwner(AOwner), FVersion(AVersion) {
  // Stays null when the owner is not a TObjetInterfacable, hence the tests made before each use of
  // FInfosNetBase.
  if (auto* owner = dynamic_cast<TObjetInterfacable*>(AOwner)) FInfosNetBase = Supports<IInfosNetBase>(owner->CommeIInterface());
}

TCustomNetDonnee::~TCustomNetDonnee() {
  // The derived parts are already destroyed at this point: a subscriber may use the object only as
  // a TCustomNetDonnee.
  if (FSurSuppression) FSurSuppression->Diffuseur()(this);
}

IInvocateurMultiple<TCustomNetDonnee::TOnDeleteCustomNetDonnee>& TCustomNetDonnee::SurSuppression() {
  // Created at the first request, so the destructor has nothing to call when nobody asked for it.
  if (!FSurSuppression) FSurSuppression = CreerInvocateurMultiple<TOnDeleteCustomNetDonnee>(geiPoursuivre);
  return *FSurSuppression;
}

void TCustomNetDonnee::SetEnvoiPartiel(bool AValeur) {
  // The two hooks run on a change only: setting true twice calls DebutEnvoiPartiel once. The flag
  // is set before the hook, which therefore sees the new value.
  if (AValeur == FEnvoiPartiel) return;
  FEnvoiPartiel = AValeur;
  if (AValeur)
    DebutEnvoiPartiel();
  else
    FinEnvoiPartiel();
}

void TCustomNetDonnee::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // A step that returns an error does not stop the next ones: the stream is written to its end and
  // the exception raised afterwards carries what was collected. An exception thrown by a step
  // leaves at once.
  IPtr<IResultat> collecte;
  const QString message = Format(NetXi_RS_ErreurSerialisation_S, {FNom});
  AjouterSousResultatAErreur(AvantEcriture(AFormateur), collecte, message);
  AjouterSousResultatAErreur(EcrireEntete(AFormateur), collecte, message);
  AjouterSousResultatAErreur(EcrireDonnees(AFormateur), collecte, message);
  AjouterSousResultatAErreur(ApresEcriture(AFormateur), collecte, message);
  if (collecte) throw EExceptionSerializationNetDonnee(collecte);
}

void TCustomNetDonnee::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // Same four steps as in Serialiser. The exception comes after ApresLecture, so articles read
  // correctly are already in the table when it is raised.
  IPtr<IResultat> collecte;
  const QString message = Format(NetXi_RS_ErreurDeserialisation_S, {FNom});
  AjouterSousResultatAErreur(AvantLecture(AFormateur), collecte, message);
  AjouterSousResultatAErreur(LireEntete(AFormateur), collecte, message);
  AjouterSousResultatAErreur(LireDonnees(AFormateur), collecte, message);
  AjouterSousResultatAErreur(ApresLecture(AFormateur), collecte, message);
  if (collecte) throw EExceptionDeserializationNetDonnee(collecte);
}

// ---- TCustomNetTable

TCustomNetTable::TCustomNetTable(TObject* AOwner, const QString& ANom, const TypeVersion& AVersion,
                                 const TypeInfosArticle& AInfos)
    : TCustomNetDonnee(AOwner, ANom, AVersion), FInfosArticle(AInfos) {}

TCustomNetTable::~TCustomNetTable() {
  // The definition goes back to the manager that gave it, before the members holding both are
  // destroyed.
  if (FGestionBlocs && FDefinitionBloc) FGestionBlocs->RendreDefinition(FDefinitionBloc.get());
}

IGestionDefinitionsBlocsNetXi* TCustomNetTable::GestionBlocs() {
  if (!FGestionBlocs) FGestionBlocs = CreerGestionBlocs(FInfosArticle);
  return FGestionBlocs.get();
}

IInterface* TCustomNetTable::DefinitionBloc() {
  // Asked for once under the class name, then kept until the destructor gives it back.
  if (!FDefinitionBloc && GestionBlocs()) FDefinitionBloc = GestionBlocs()->DonnerDefinition(ClassName());
  return FDefinitionBloc.get();
}

void TCustomNetTable::VerifierType(PTypeInfo ATypeInfo) {
  // The types are recognised by name, so renaming either of them would let it pass. A null type
  // information is accepted.
  if (ATypeInfo && (ATypeInfo->Nom == u"TypeChaineChiffree"_s || ATypeInfo->Nom == u"TypeChaineChiffreeSensible"_s))
    throw Exception(NetXi_RS_TypeInterdit);
}

// Without encryption the body goes straight to the formatter. Otherwise it is first written into
// FOctetsInternes by an inner binary formatter, encrypted as a whole, and sent as a single byte
// string.
void TCustomNetTable::EcrireCorps(IFormatter* AFormateur) {
  try {
    if (!FInfosArticle.PersistanceChiffree) {
      GestionBlocs()->EcrireCorps(DefinitionBloc(), AFormateur);
      return;
    }
    if (!FInfosArticle.ChiffreurBase) throw EInvalidOperation(u"IChiffreurBase"_s);
    FOctetsInternes.clear();
    QBuffer tampon(&FOctetsInternes);
    tampon.open(QIODevice::WriteOnly);
    {
      // The inner formatter keeps the encoding of the outer one and ends with this scope, before
      // its buffer is closed and the bytes are encrypted.
      auto interne = CreerUnique<TBinaryFormatter>(AFormateur->GetEncodage(), &tampon, false);
      GestionBlocs()->EcrireCorps(DefinitionBloc(), interne->CommeIFormatter());
    }
    tampon.close();
    const QByteArray chiffre = FInfosArticle.ChiffreurBase->ChiffrerOctets(FOctetsInternes, FInfosArticle.SensibiliteDonnees);
    // The clear bytes are overwritten as soon as their encrypted form exists.
    FOctetsInternes.fill('\0');
    FOctetsInternes.clear();
    AFormateur->EcrireOctets(chiffre);
  } catch (const EExceptionEcritureFichier&) {
    FOctetsInternes.clear();
    // Passed on as it is, while other exceptions are wrapped below, so callers meet one type of
    // exception for a body that fails to be written.
    throw;
  } catch (const std::exception& e) {
    FOctetsInternes.clear();
    throw EExceptionEcritureFichier(NouvelleErreur(MessageDe(e)));
  }
}

// Mirrors EcrireCorps: the encrypted byte string is read whole and decrypted before an inner
// formatter goes through it, so PersistanceChiffree must have the value it had when writing.
void TCustomNetTable::LireCorps(IFormatter* AFormateur) {
  try {
    if (!FInfosArticle.PersistanceChiffree) {
      GestionBlocs()->LireCorps(DefinitionBloc(), AFormateur);
      return;
    }
    if (!FInfosArticle.ChiffreurBase) throw EInvalidOperation(u"IChiffreurBase"_s);
    const QByteArray chiffre = AFormateur->LireOctets();
    FOctetsInternes = FInfosArticle.ChiffreurBase->DechiffrerOctets(chiffre, 0, FInfosArticle.SensibiliteDonnees);
    QBuffer tampon(&FOctetsInternes);
    tampon.open(QIODevice::ReadOnly);
    {
      auto interne = CreerUnique<TBinaryFormatter>(AFormateur->GetEncodage(), &tampon, false);
      GestionBlocs()->LireCorps(DefinitionBloc(), interne->CommeIFormatter());
    }
    tampon.close();
    FOctetsInternes.fill('\0');
    FOctetsInternes.clear();
  } catch (const EExceptionLectureFichier&) {
    FOctetsInternes.clear();
    throw;
  } catch (const std::exception& e) {
    FOctetsInternes.clear();
    throw EExceptionLectureFichier(NouvelleErreur(MessageDe(e)));
  }
}

// ---- TNetXi

TNetXi::TNetXi(TObject* AOwner, TBaseXi* ABase, TXiClientServeur_* ATable, const QString& ANom,
               const IPtr<ISessionDeTravail>& ASession, const TypeVersion& AVersion, int32_t ATailleArticle,
               int32_t AParametre, const TypeInfosArticle& AInfosArticle)
    : TCustomNetTable(AOwner, ANom, AVersion, AInfosArticle),
      FTable(ATable),
      FBase(ABase),
      FSession(ASession),
      FNbArticlesParBloc(std::max(16384 / (std::max(ATailleArticle, 0) + 4), 1)),
      FParametre(AParametre) {
  // FNbArticlesParBloc, set above, is 16384 / (size + 4) and at least 1: articles of 60 bytes give
  // 256 per block, one of 20000 bytes gives 1, and a negative size counts as 0. The low bit of the
  // owner's flags asks for a stream that does not register itself with the table.
  const bool sansLien = FInfosNetBase && (FInfosNetBase->Drapeaux() & 1u);
  if (FTable && !sansLien) {
    FTable->SetPersistance(this);
    FLienPersistance = true;
  }
}

TNetXi::~TNetXi() {
  // The table may have been given another stream since; only a link that still points here is cut.
  if (FLienPersistance && FTable && FTable->Persistance() == this) FTable->SetPersistance(nullptr);
}

void TNetXi::AjouterActionPostLecture(TActionPostLectureArticle* AAction) {
  if (AAction) FActionsPostLecture.emplace_back(AAction);
}

QString TNetXi::TexteArticleInexistant() const {
  return Format(NetXi_RS_TexteArticleInexistant_SS, {FNom, ClassName()});
}

int64_t TNetXi::Position(IFormatter* AFormateur) {
  QIODevice* flux = AFormateur ? AFormateur->GetFlux() : nullptr;
  // -1 stands for an unknown position. Positions serve the tracer only.
  return flux ? flux->pos() : -1;
}

void TNetXi::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The count is fixed before the steps run, because EcrireEntete announces it and EcrireDonnees
  // is checked against it.
  FCompte = FEnvoiPartiel ? static_cast<uint32_t>(FEnsemblePartiel.Count()) : static_cast<uint32_t>(NbArticlesFlux());
  TCustomNetTable::Serialiser(AFormateur, AFormat);
}

IPtr<IResultat> TNetXi::EcrireEntete(IFormatter* AFormateur) {
  // Eight bytes in little-endian order whatever the machine: the highest identifier, then the
  // count. A highest identifier of 300 with 2 articles gives 2C 01 00 00 02 00 00 00.
  uint8_t entete[8];
  qToLittleEndian<uint32_t>(FTable ? FTable->IdentMax() : 0, entete);
  qToLittleEndian<uint32_t>(FCompte, entete + 4);
  AFormateur->EcrireTampon(entete, 8);
  return {};
}

IPtr<IResultat> TNetXi::EcrireDonnees(IFormatter* AFormateur) {
  if (!AFormateur || !FTable) return {};
  IPtr<IResultat> collecte;
  const QString message = Format(NetXi_RS_ErreurEcritureDonnees_S, {FNom});
  if (FEnvoiPartiel) {
    // Every identifier announced in the header gets its entry: one without article is written "AnEc", so that
    // the reader stays in step with the count.
    const TypeEnsemble<uint32_t> identifiants = FEnsemblePartiel;
    // Position 0 tells the tracer that the entry has no rank; a full send numbers its entries from
    // 1.
    for (int32_t i = 0; i < identifiants.Count(); ++i)
      AjouterSousResultatAErreur(EcrireArticle(AFormateur, FTable->NumeroDeIdent(identifiants[i]), 0), collecte,
                                 message);
    return collecte;
  }
  const std::vector<uint32_t> numeros = FTable->GetNumerosParIdent();
  for (size_t i = 0; i < numeros.size(); ++i)
    AjouterSousResultatAErreur(EcrireArticle(AFormateur, numeros[i], static_cast<uint32_t>(i + 1)), collecte, message);
  // The announced count comes from NbArticlesFlux, not from this list. If they differ, a reader
  // would stop too early or run past the end, so this is an exception and not a collected error.
  if (numeros.size() != FCompte) throw EExceptionEcritureFichier(NouvelleErreur(NetXi_RS_ErreurNombreArticles));
  return collecte;
}

IPtr<IResultat> TNetXi::EcrireArticle(IFormatter* AFormateur, uint32_t ANumero, uint32_t APosition) {
  const int64_t avant = FTraceur ? Position(AFormateur) : -1;
  if (!FTable->Existe(ANumero)) {
    // A missing article is written as its marker alone, without a body, and still reported as an
    // error.
    AFormateur->EcrireCardinal(cMarqueurNonEcrit);
    if (FBase) {
      if (IPtr<ITraceurArticleNonEcrit> traceur = FBase->Extensions().Get<ITraceurArticleNonEcrit>(true)) {
        try {
          traceur->ArticleNonEcrit(FTable, ANumero);
        } catch (const std::exception&) {
          // The tracer only watches: its failure changes nothing to the stream.
        }
      }
    }
    return NouvelleErreur(NetXi_RS_ArticleInexistantEcriture);
  }
  const void* contenu = FTable->Contenu(ANumero);
  const uint32_t ident = FTable->IdentDe(contenu);
  IPtr<IResultat> resultat;
  uint32_t marqueur = cMarqueurArticle;
  try {
    // An article with a local identifier is not sent: the exception is caught just below and
    // becomes a "not written" entry.
    if (EstIdentLocal(ident))
      throw EExceptionSerialisationArticle(NouvelleErreur(QString(NetXi_RS_ArticleLocal) + FTable->ClassName()));
    // The conversion comes before the marker is written, so a failure can still be announced with
    // no half-written body in the stream.
    GestionBlocs()->PreparerDefinition(DefinitionBloc());
    ConvertirArticleVersBloc(contenu);
  } catch (const EExceptionSerialisationArticle& e) {
    resultat = ResultatDe(e);
    marqueur = cMarqueurNonEcrit;
  } catch (const std::exception& e) {
    resultat = NouvelleErreur(QString(NetXi_RS_Exception) + MessageDe(e));
    marqueur = cMarqueurNonEcrit;
  }
  AFormateur->EcrireCardinal(marqueur);
  // The marker has promised a body by now, so a failure in EcrireCorps is not caught here and ends
  // the writing.
  if (marqueur == cMarqueurArticle) EcrireCorps(AFormateur);
  if (FTraceur) FTraceur->Article(this, avant, Position(AFormateur), ident, APosition, FCompte);
  return resultat;
}

IPtr<IResultat> TNetXi::LireEntete(IFormatter* AFormateur) {
  uint8_t entete[8];
  try {
    AFormateur->LireTampon(entete, 8);
  } catch (const EExceptionNet&) {
    throw;
  } catch (const std::exception& e) {
    throw EExceptionLectureFichier(ResultatDe(e));
  }
  const uint32_t identMax = qFromLittleEndian<uint32_t>(entete);
  const uint32_t compte = qFromLittleEndian<uint32_t>(entete + 4);
  if (FTable) {
    // Articles are not merged into a filled table. An announced count of 0 is accepted, and the
    // table then keeps what it holds.
    if (compte != 0 && FTable->NbArticles() > 0)
      throw EExceptionLectureFichier(NouvelleErreur(Format(NetXi_RS_LectureTableNonVide_S, {FNom})));
    // A table that keeps its articles keeps a highest identifier at least as high as theirs.
    FTable->SetIdentMax(FTable->NbArticles() > 0 ? std::max(identMax, FTable->IdentMax()) : identMax);
  }
  FCompte = compte;
  return {};
}

IPtr<IResultat> TNetXi::LireDonnees(IFormatter* AFormateur) {
  if (!FTable) return {};
  IPtr<IResultat> collecte;
  const QString message = Format(NetXi_RS_ErreurChargement_S, {FNom});
  // Errors are kept in detail up to cMaxErreursLecture; later ones are only counted, and completer
  // adds one line with their number, on the normal path as well as on failure.
  int32_t nonDetailles = 0;
  const auto completer = [&] {
    if (nonDetailles > 0)
      AjouterSousResultatAErreur(NouvelleErreur(Format(NetXi_RS_ErreursNonDetaillees_D, {nonDetailles})), collecte,
                                 message);
  };
  // The test i != 0 ends the loop when i wraps around: with a count of 4294967295, i <= FCompte
  // alone would be true forever.
  for (uint32_t i = 1; i <= FCompte && i != 0; ++i) {
    IPtr<IResultat> resultat;
    try {
      resultat = LireArticle(AFormateur, i);
    } catch (const std::exception& e) {
      // Reading cannot go on: the failure is raised, carrying what was collected before it.
      IPtr<IResultat> echec = ResultatDe(e);
      completer();
      // The blocking failure becomes the main result and the earlier errors are placed under it.
      if (collecte) AjouterSousResultatAErreur(collecte, echec, echec->GetTexte());
      throw EExceptionLectureFichier(echec);
    }
    if (!resultat) continue;
    if (!collecte || collecte->GetNombreSousResultats() < cMaxErreursLecture)
      AjouterSousResultatAErreur(resultat, collecte, message);
    else
      ++nonDetailles;
  }
  completer();
  return collecte;
}

namespace {
// Gives the scratch record back in every case.
class TGardeArticleTemporaire {
 public:
  explicit TGardeArticleTemporaire(TCustomXi* ATable) : FTable(ATable), FArticle(ATable->AllouerArticleTemporaire(true)) {}
  ~TGardeArticleTemporaire() { FTable->LibererArticleTemporaire(FArticle, true); }
  // A copy would give the same scratch record back twice.
  TGardeArticleTemporaire(const TGardeArticleTemporaire&) = delete;
  TGardeArticleTemporaire& operator=(const TGardeArticleTemporaire&) = delete;
  void* Article() const { return FArticle; }

 private:
  TCustomXi* FTable;
  void* FArticle;
};

QString TexteHook(THookXi* AHook) {
  // An empty text makes the result answer false to AvecInfosIndex.
  if (!AHook) return QString();
  if (auto* index = dynamic_cast<TIndexXi*>(AHook)) return index->ToString();
  return AHook->ClassName();
}
}  // namespace

// Reads one entry. A returned error concerns this article only and leaves the stream at the next
// entry; an exception tells LireDonnees to stop.
IPtr<IResultat> TNetXi::LireArticle(IFormatter* AFormateur, uint32_t APosition) {
  const TGardeArticleTemporaire garde(FTable);
  void* article = garde.Article();
  const int64_t avant = FTraceur ? Position(AFormateur) : -1;
  const uint32_t marqueur = AFormateur->LireCardinal();
  // Such an entry has no body, so nothing more is to be read before the next one.
  if (marqueur == cMarqueurNonEcrit) {
    if (FTraceur) FTraceur->Article(this, avant, Position(AFormateur), 0, APosition, FCompte);
    if (FInfosNetBase) FInfosNetBase->Notifier(cNotificationArticleNonEcrit, this);
    return NouvelleErreur(Format(NetXi_RS_ArticleNonEcrit_S, {FNom}));
  }
  // Any other marker shows that the reader is out of step, and no later entry could be located.
  if (marqueur != cMarqueurArticle) throw EExceptionLectureFichier(NouvelleErreur(Format(NetXi_RS_Canary_S, {FNom})));

  IPtr<IResultat> resultat;
  const QString messageConversion = Format(NetXi_RS_ErreurConversion_S, {FNom});
  try {
    // The body is consumed entirely before the conversion starts, so a conversion error does not
    // disturb the entries that follow.
    LireCorps(AFormateur);
    // The article starts from the default values, and the actions are reset for each article
    // before the conversion runs.
    FTable->GetArticleParDefaut(article);
    for (const auto& action : FActionsPostLecture) action->Init();
    const IPtr<IResultat> conversion = ConvertirBlocVersArticle(article);
    const uint32_t ident = FTable->IdentDe(article);
    if (FTraceur) FTraceur->Article(this, avant, Position(AFormateur), ident, APosition, FCompte);
    // The converter asks for the article to be left out: it is neither added nor reported as an
    // error.
    if (conversion && Supports<IArticleIgnore>(conversion)) return {};
    AjouterSousResultatAErreur(conversion, resultat, messageConversion);
    // Zero is not accepted as an identifier, so the article is reported and not added.
    if (ident == 0) {
      AjouterSousResultatAErreur(NouvelleErreur(Format(NetXi_RS_IdentZero_S, {FNom})), resultat, messageConversion);
      return resultat;
    }
    // A local identifier never comes from a writer: it does not move the highest identifier given out.
    if (ident > FTable->IdentMax() && !EstIdentLocal(ident)) FTable->SetIdentMax(ident);
    uint32_t numero = FTable->Ajouter(article);
    // The hook that refused gets one chance to settle the conflict, and the addition is tried once
    // more. A second refusal is reported below with the text of the hook.
    if (numero == 0 && FTable->HookRefus() && FTable->HookRefus()->ResoudreRefus(article))
      numero = FTable->Ajouter(article);
    if (numero != 0) {
      // ApresLectureArticle runs before the actions, although its errors are listed after theirs.
      const IPtr<IResultat> apres = ApresLectureArticle(article, numero);
      for (const auto& action : FActionsPostLecture)
        AjouterSousResultatAErreur(action->DoExecuter(FTable, numero), resultat, messageConversion);
      AjouterSousResultatAErreur(apres, resultat, messageConversion);
    } else {
      const IPtr<IResultat> erreur =
          NouvelleErreur(Format(NetXi_RS_ErreurCreation_SS, {FNom, TexteHook(FTable->HookRefus())}));
      AjouterSousResultatAErreur(erreur, resultat, erreur->GetTexte());
    }
  } catch (const EExceptionDeserialisationArticle& e) {
    // An exception of this type is limited to the article: it joins the errors already noted and
    // the reading continues.
    AjouterSousResultatAErreur(NouvelleErreur(e.Message()), resultat, messageConversion);
  }
  return resultat;
}

IPtr<IResultat> TNetXi::ApresLecture(IFormatter*) {
  if (!FTable) return {};
  // The initial articles are created before the converters run, so the converters find them in the
  // table. This happens even without any converter.
  if (FBase) FBase->CreerArticlesInitiaux(FTable->ClassType(), FInfosNetBase && FInfosNetBase->ForcerArticlesInitiaux());
  if (!FConvertisseurs || FConvertisseurs->EstVide()) return {};
  IPtr<IResultat> erreurs;
  for (const auto& convertisseur : FConvertisseurs->De(FTable->ClassType()))
    AjouterSousResultatAErreur(convertisseur->Convertir(this), erreurs, NetXi_RS_Erreurs);
  IPtr<IResultat> resultat;
  // The converters' errors are grouped under a common heading, itself placed under a message that
  // names the stream.
  AjouterSousResultatAErreur(erreurs, resultat, Format(NetXi_RS_ErreurConvertisseurs_S, {FNom}));
  return resultat;
}

// ---- The persistence link

void TNetXi::LeverResultat(const IPtr<IResultat>& AResultat) {
  // The result may supply its own exception; otherwise EResultat carries it. Control never returns
  // from here, so callers need no return after the call.
  std::unique_ptr<EResultat> exception(AResultat->CreerException());
  if (exception) exception->Raise();
  throw EResultat(AResultat);
}

uint32_t TNetXi::AjouterArticle(void* AArticle) {
  // The identifier is used up only on success: with a highest of 41 the article gets 42, and after
  // a refusal the highest is still 41, so the next attempt gets 42 again. The caller's record has
  // received the number in both cases.
  const uint32_t ident = FTable->IdentMax() + 1;
  FTable->DefinirIdent(AArticle, ident);
  AvantAjout(AArticle);
  const uint32_t numero = FTable->Ajouter(AArticle);
  if (numero == 0) {
    // The hook is named only when the table says that a hook refused; for another failure the text
    // stays empty.
    const QString infos = FTable->DernierResultat() == cXiAjoutRefuse ? TexteHook(FTable->HookRefus()) : QString();
    LeverResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultatBaseCreationImpossible>(this, infos))));
  }
  FTable->SetIdentMax(ident);
  // One hook runs before the session hears of the change and the other after it; the article is in
  // the table for both.
  ApresAjoutArticle(numero);
  if (FSession) FSession->Modification();
  ApresAjoutNotifie(numero);
  // Read back last, so the caller's record includes what the hooks may have changed in the table.
  FTable->Lire(numero, AArticle);
  return numero;
}

void TNetXi::ModifierArticle(uint32_t ANumero, void* AArticle) {
  AvantModification(ANumero, AArticle);
  // On refusal the exception leaves before the later hooks and the session are told anything.
  if (!FTable->ModifierAvecOptions(ANumero, AArticle, cModifReferenceValide)) {
    const QString infos =
        FTable->DernierResultat() == cXiModificationRefusee ? TexteHook(FTable->HookRefus()) : QString();
    LeverResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultatBaseModificationImpossible>(this, infos))));
  }
  ApresModificationArticle(ANumero);
  if (FSession) FSession->Modification();
  ApresModificationNotifiee(ANumero);
  FTable->Lire(ANumero, AArticle);
}

void TNetXi::SupprimerArticles(const std::vector<uint32_t>& ANumeros) {
  // A failure of the pre-step stops the deletion: nothing is deleted that the owner did not agree to.
  AvantSuppressionArticles(ANumeros);
  // Both preliminary hooks receive the full list before the table is touched.
  AvantSuppressionArticle(ANumeros);
  if (!FTable->Supprimer(ANumeros))
    LeverResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultatBaseSuppressionImpossible>(this))));
  if (FSession) FSession->Modification();
  ApresSuppressionNotifiee(ANumeros);
}

// ---- Reports of article numbers

void TRapportVerificationListeNumeros::Verifier() {
  // Keeps the numbers that still exist, sorted and without duplicates: 7, 3, 7, 9 with 9 deleted
  // becomes 3, 7. Without a table the list becomes empty.
  QList<uint32_t> numeros;
  for (uint32_t n : FNumeros)
    if (FTable && FTable->Existe(n)) numeros.append(n);
  std::sort(numeros.begin(), numeros.end());
  // std::unique removes neighbouring duplicates only, hence the sort before it.
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  FNumeros = numeros;
}

void TRapportVerificationListeNumeros::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TRapportVerification::Serialiser(formateur, format);
  const IPtr<IPersistanceXi> persistance = FTable ? FTable->GetPersistance() : IPtr<IPersistanceXi>();
  formateur->EcrireChaine(persistance ? persistance->Nom() : QString());
  formateur->EcrireInteger(static_cast<int32_t>(FNumeros.size()));
  // Article numbers are turned into identifiers, which the reader turns back into numbers of its
  // own table. A list that is not empty needs a table here.
  for (uint32_t n : FNumeros) formateur->EcrireCardinal(FTable->IdentDeNumeroExistant(n));
}

void TRapportVerificationListeNumeros::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TRapportVerification::Deserialiser(formateur, format);
  const QString nom = formateur->LireChaine();
  const IPtr<IContexteSerialisation> contexte = formateur->GetContexte();
  if (!contexte) throw Exception(ObjetSerialisable_RS_ElementIntrouvable.Texte());
  // The table is found through the name of its stream, so that stream must be known to the
  // serialisation context under the same name.
  auto* flux = dynamic_cast<TNetXi*>(contexte->GetObjet(nom));
  if (!flux || !flux->Table()) throw EInvalidCast();
  const int32_t nombre = formateur->LireInteger();
  // The count comes from the stream, so it is checked before memory is reserved for it.
  VerifierNombreLuFlux(formateur, nombre, 4);
  QList<uint32_t> numeros;
  numeros.reserve(nombre);
  for (int32_t i = 0; i < nombre; ++i) numeros.append(flux->Table()->NumeroDeIdentExistant(formateur->LireCardinal()));
  // Table and numbers are replaced together once all identifiers are read; a failure before this
  // point leaves both as they were.
  FTable = flux->Table();
  FNumeros = numeros;
}

void DeclarerMetaInfoFluxXi() {
  // The results are declared first, outside the block below, as they have their own single-run
  // guard.
  DeclarerMetaInfoResultatsBase();
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    {
      const TVerrouMetaInfo verrou;
      TSingletonMetaInfo::GetMetaInfo(TGUID::DepuisChaine(u"{F820CAB7-61CB-4359-88EE-9530DA93E395}"_s),
                                      u"IAvecAliasCommande"_s);
      TSingletonMetaInfo::GetMetaInfo(TGUID::DepuisChaine(u"{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}"_s), u"IAliasCommande"_s);
    }
    TRapportVerificationListeNumeros::DeclarerMetaInfoClasse();
  });
}
