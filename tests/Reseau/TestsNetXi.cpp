/*
 * Checks how a table of articles is written to a binary stream and read back, and how changes
 * reach the table through the stream object attached to it. Ecrire and LireXi run the two
 * directions, while TFluxForge builds bytes by hand that serve both as expected output and as
 * malformed input. LireEnCollectant turns a failed read into a class name and texts that can be
 * compared. Two rules recur: an article that cannot be written still takes its place in the count,
 * and a failed read leaves the table and its identifier index in agreement. The last tests cover
 * results and number lists sent through the same formatter, and subscribers told of a stream
 * object's destruction.
 */
#include "NetXiEssai.h"

#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Texte/Options/OptionsLibrairies.h"
#include "support/Fautes.h"
#include "support/MessageLeve.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Every text of a result and of its sub-results, depth first.
void Textes(const IPtr<IResultat>& r, QStringList& textes) {
  // A null result adds nothing, which also covers an exception that carries none.
  if (!r) return;
  textes << r->GetTexte();
  for (const auto& s : r->GetSousResultats()) Textes(s, textes);
}
QStringList Textes(const IPtr<IResultat>& r) {
  QStringList textes;
  Textes(r, textes);
  return textes;
}

// Returns the bytes of a complete write. The inner block destroys the formatter before they are
// returned; tests that keep theirs alive call Synchroniser before they reread the buffer. An
// exception from Serialiser loses the bytes, so tests that need both do these steps themselves.
QByteArray Ecrire(TNetXi& flux) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  {
    auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    flux.Serialiser(f->CommeIFormatter(), TFSTout::Classe());
  }
  return octets;
}

void LireXi(TNetXi& flux, const QByteArray& octets) {
  // QBuffer takes a pointer to an array it may modify, hence the copy of the const argument.
  QByteArray copie = octets;
  QBuffer tampon(&copie);
  tampon.open(QIODevice::ReadOnly);
  auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  flux.Deserialiser(f->CommeIFormatter(), TFSTout::Classe());
}

// A stream written by hand: a header, then entries.
struct TFluxForge {
  QByteArray Octets;
  // The two header values are free and are not worked out from the entries added later, so a test
  // can announce more articles than follow or a highest identifier that is too low.
  TFluxForge(uint32_t identMax, uint32_t compte) {
    Cardinal(identMax);
    Cardinal(compte);
  }
  TFluxForge& Cardinal(uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    Octets.append(b, 4);
    return *this;
  }
  // Appends marker, identifier, name length, name and value, with no padding. The length counts
  // UTF-8 bytes, not characters: "f10" gives 3 and a whole entry of 19 bytes, while "zéro" gives
  // 5.
  TFluxForge& Article(uint32_t ident, const QString& nom, int32_t valeur = 0) {
    Cardinal(cMarqueurArticle).Cardinal(ident);
    const QByteArray utf8 = nom.toUtf8();
    Cardinal(static_cast<uint32_t>(utf8.size()));
    Octets.append(utf8);
    return Cardinal(static_cast<uint32_t>(valeur));
  }
  // The marker stands alone, with no identifier or body after it, yet it uses up one unit of the
  // announced count.
  TFluxForge& NonEcrit() { return Cardinal(cMarqueurNonEcrit); }
};

// What reading a stream gives: the exception's class and the texts it carries, or nothing.
struct TIssueLecture {
  QString Classe;
  QStringList Textes;
};
// Runs a read and returns its failure as data, so that one loop can compare many cases. An
// EResultat gives its whole tree of texts, another Exception its single message, and a read
// without error leaves both fields empty. Anything else thrown goes on to the test itself.
TIssueLecture LireEnCollectant(TNetXi& flux, const QByteArray& octets) {
  try {
    LireXi(flux, octets);
  } catch (const EResultat& e) {
    return {QString::fromLatin1(e.ClassName()), Textes(e.Resultat())};
  } catch (const Exception& e) {
    return {QString::fromLatin1(e.ClassName()), {e.Message()}};
  }
  return {};
}

// Reversible test cipher that reverses the byte order and XORs each byte with 0x5A. Applying it
// twice restores the input: 01 02 becomes 58 5B, then 01 02 again. The string methods pass through
// the byte methods, so FSensibilite holds the sensitivity of the latest call whichever method was
// used.
class TChiffreurInverse : public TObjetInterfacable, public IChiffreurBase {
  ORQ_INTERFACES(TChiffreurInverse, TObjetInterfacable, IChiffreurBase)
 public:
  TChiffreurInverse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  QByteArray ChiffrerOctets(const QByteArray& o, TypeSensibiliteDonnees s) override {
    FSensibilite = s;
    QByteArray r;
    for (auto it = o.rbegin(); it != o.rend(); ++it) r.append(static_cast<char>(*it ^ 0x5A));
    return r;
  }
  QByteArray DechiffrerOctets(const QByteArray& o, int32_t, TypeSensibiliteDonnees s) override {
    FSensibilite = s;
    QByteArray r;
    for (auto it = o.rbegin(); it != o.rend(); ++it) r.append(static_cast<char>(*it ^ 0x5A));
    return r;
  }
  TypeChaineChiffree ChiffrerChaine(const QString& v) override {
    return TypeChaineChiffree::CreateValChiffree(ChiffrerOctets(v.toUtf8(), SD_Normale));
  }
  QString DechiffrerChaine(const TypeChaineChiffree& v) override {
    return QString::fromUtf8(DechiffrerOctets(v.FValeurChiffree, 0, SD_Normale));
  }
  TypeChaineChiffreeSensible ChiffrerChaineSensible(const QString& v) override {
    return TypeChaineChiffreeSensible::CreateValChiffree(ChiffrerOctets(v.toUtf8(), SD_Sensible));
  }
  QString DechiffrerChaineSensible(const TypeChaineChiffreeSensible& v) override {
    return QString::fromUtf8(DechiffrerOctets(v.FValeurChiffree, 0, SD_Sensible));
  }
  IPtr<IChiffreur> ChiffreurSelonSensibilite(TypeSensibiliteDonnees) override { return {}; }
  TypeSensibiliteDonnees FSensibilite = SD_Normale;
};

// Session that only counts the modifications reported to it; opening and closing have no effect.
class TSessionEssaiXi : public TObjetInterfacable, public ISessionDeTravail {
  ORQ_INTERFACES(TSessionEssaiXi, TObjetInterfacable, ISessionDeTravail)
 public:
  TSessionEssaiXi() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  void Ouvrir() override {}
  void Modification() override { ++FModifications; }
  void Fermer() override {}
  int32_t FModifications = 0;
};

class NetXiTest : public ::testing::Test {
 protected:
  // Options are published for the whole process, so a test that changes one, such as debug, would
  // otherwise affect the tests run after it.
  void TearDown() override {
    PublicationOptionsLibrairies().Modifier([this](TypeOptionsLibrairies& o) { o = FOptions; });
  }
  // A copy taken when the fixture is built, before the test body can change anything.
  const TypeOptionsLibrairies FOptions = *OptionsLibrairies();
  TXiFiches FTable;
};

}  // namespace

TEST_F(NetXiTest, TableVideEcritSeulementLEntete) {
  FTable.SetIdentMax(7);
  TNetFiches flux(&FTable);
  // Highest identifier 7, then a count of 0, both as little-endian 32-bit values.
  EXPECT_EQ(Ecrire(flux).toHex(), QByteArray("0700000000000000"));
}

TEST_F(NetXiTest, ArticlesEcritsParIdentifiantChacunApresArTiPuisRelus) {
  // Added out of order on purpose: the stream must come out as 10, 20, 30 whatever the order of
  // insertion. Each value is twice its identifier, which shows that bodies stay with their own
  // articles.
  for (uint32_t ident : {30u, 10u, 20u}) FTable.Ajouter(TypeFiche{ident, u"f%1"_s.arg(ident), static_cast<int32_t>(ident) * 2});
  FTable.SetIdentMax(30);
  TNetFiches flux(&FTable);
  const QByteArray octets = Ecrire(flux);
  const QByteArray attendu = TFluxForge(30, 3).Article(10, u"f10"_s, 20).Article(20, u"f20"_s, 40).Article(30, u"f30"_s, 60).Octets;
  EXPECT_EQ(octets.toHex(), attendu.toHex());
  EXPECT_EQ(octets.mid(8, 4), QByteArray("ArTi"));

  TXiFiches relue;
  TNetFiches lecteur(&relue);
  LireXi(lecteur, octets);
  EXPECT_EQ(relue.IdentMax(), 30u);
  ASSERT_EQ(relue.NbArticles(), 3);
  // Looked up by identifier, since the article's number in the table read back need not match the
  // one it had in the source.
  EXPECT_EQ(relue.Article(relue.NumeroDeIdent(20)).Nom, u"f20"_s);
  EXPECT_EQ(relue.Article(relue.NumeroDeIdent(30)).Valeur, 60);
}

TEST_F(NetXiTest, ArticlesNonEcritsMarquesAnEcEtSignales) {
  FTable.Ajouter(TypeFiche{1, u"a"_s, 0});
  // The pair 0xFFFCF2C0 and 0xFFFCF2BF marks the boundary: the first is refused as local, the
  // second is the highest identifier still written.
  FTable.Ajouter(TypeFiche{0xFFFCF2C0u, u"local"_s, 0});
  FTable.Ajouter(TypeFiche{3, u"exception"_s, 0});
  FTable.Ajouter(TypeFiche{0xFFFCF2BFu, u"dernier"_s, 0});
  FTable.SetIdentMax(3);
  TNetFiches flux(&FTable);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  QStringList textes;
  {
    auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    // Serialises directly instead of through Ecrire because both the error and the bytes are
    // checked. The exception comes once the stream is complete, so all four entries are present.
    try {
      flux.Serialiser(f->CommeIFormatter(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee& e) {
      textes = Textes(e.Resultat());
    }
  }
  EXPECT_EQ(textes, (QStringList{u"Erreur de sérialisation NetDonnee Fiches"_s,
                                 u"Erreur écriture données de la table Fiches"_s, u"Exception = refusée"_s,
                                 u"Article local pour TXiFiches"_s}));
  // By increasing identifier, the refused article 3 comes second and the local one last. Each
  // leaves a marker in its place, so the count stays at 4.
  const QByteArray attendu = TFluxForge(3, 4)
                                 .Article(1, u"a"_s)
                                 .NonEcrit()
                                 .Article(0xFFFCF2BFu, u"dernier"_s)
                                 .NonEcrit()
                                 .Octets;
  EXPECT_EQ(octets.toHex(), attendu.toHex());
}

TEST_F(NetXiTest, ArticleSansIdentifiantFausseLeCompte) {
  FTable.Ajouter(TypeFiche{1, u"a"_s, 0});
  FTable.Ajouter(TypeFiche{0, u"sans"_s, 0});
  TNetFiches flux(&FTable);
  // Unlike a refused article, one with identifier 0 leaves no marker to keep the count right: the
  // number written no longer agrees with it and the write fails.
  EXPECT_EQ(MessageLeve<EExceptionEcritureFichier>([&] { Ecrire(flux); }), u"Erreur nombre articles écrits"_s);
}

TEST_F(NetXiTest, EnvoiPartielGardeLeLecteurAuPasDuCompte) {
  FTable.Ajouter(TypeFiche{10, u"a"_s, 1});
  FTable.Ajouter(TypeFiche{20, u"b"_s, 2});
  FTable.SetIdentMax(20);
  TNetFiches flux(&FTable);
  flux.SetEnvoiPartiel(true);
  // The set names identifiers to send. Article 10 is in the table but not requested, so it is
  // absent from the stream.
  flux.EnsemblePartiel().Ajouter(20);
  flux.EnsemblePartiel().Ajouter(15);  // no article holds it
  QByteArray octets;
  QStringList textes;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    try {
      flux.Serialiser(f->CommeIFormatter(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee& e) {
      textes = Textes(e.Resultat());
    }
  }
  EXPECT_TRUE(textes.contains(u"Demande écriture article inexistant"_s));
  // The count is that of the identifiers requested, 15 and 20. The missing 15 becomes a marker,
  // and 20 follows it in identifier order.
  EXPECT_EQ(octets.toHex(), TFluxForge(20, 2).NonEcrit().Article(20, u"b"_s, 2).Octets.toHex());
  // Leaving partial mode also empties the set, so a later partial send starts with no identifiers.
  flux.SetEnvoiPartiel(false);
  EXPECT_EQ(flux.EnsemblePartiel().Count(), 0);

  TXiFiches relue;
  TNetFiches lecteur(&relue);
  // The marker for 15 is reported as an error, but the reader steps over it and still loads
  // article 20.
  const TIssueLecture issue = LireEnCollectant(lecteur, octets);
  EXPECT_EQ(issue.Classe, u"EExceptionDeserializationNetDonnee"_s);
  EXPECT_TRUE(issue.Textes.contains(u"Fiches - Article non écrit"_s));
  ASSERT_EQ(relue.NbArticles(), 1);
  EXPECT_EQ(relue.Article(relue.NumeroDeIdent(20)).Nom, u"b"_s);
}

TEST_F(NetXiTest, FluxForgesDonnentLeursErreursEtUneTableCoherente) {
  const QString canary = u"Fiches - Canary article non vérifié (décalage ?)"_s;
  // Announces two articles and holds one, so the data ends where the second marker should be.
  QByteArray tronque = TFluxForge(5, 2).Article(1, u"a"_s).Octets;
  QByteArray mauvaisMarqueur = TFluxForge(5, 2).Article(1, u"a"_s).Cardinal(0x12345678).Octets;
  TFluxForge milleCinqCents(0, 1500);
  for (int i = 0; i < 1500; ++i) milleCinqCents.NonEcrit();
  // Two kinds of failure are told apart. Damage to the framing, such as a short header, missing
  // data or a wrong marker, stops the read but keeps the articles already loaded. A fault in one
  // article drops that article alone: with identifiers 4, 4 and 9, the second 4 is refused and two
  // articles remain. The highest identifier follows the articles when they exceed the header, so a
  // header of 2 with article 40 gives 40, but a local identifier such as 0xFFFFFFF0 leaves it at
  // 2.
  const struct {
    const char* Cas;
    QByteArray Octets;
    const char16_t* Classe;  // empty: read without error
    QStringList Textes;      // each found among the texts carried
    int32_t NbArticles;
    uint32_t IdentMax;
  } cas[] = {
      {"entête tronqué", QByteArray::fromHex("05000000"), u"EExceptionLectureFichier", {}, 0, 0},
      {"compte plus grand que les données", tronque, u"EExceptionLectureFichier", {}, 1, 5},
      {"mauvais marqueur", mauvaisMarqueur, u"EExceptionLectureFichier", {canary}, 1, 5},
      {"identifiants en double",
       TFluxForge(9, 3).Article(4, u"a"_s).Article(4, u"b"_s).Article(9, u"c"_s).Octets,
       u"EExceptionDeserializationNetDonnee",
       {u"Erreur de désérialisation NetDonnee Fiches"_s, u"LireDonnee Fiches : Erreur chargement"_s,
        u"LireArticle Fiches : Erreur de création - TIndexComparaison_ [Ident]"_s},
       2,
       9},
      {"identifiant 0", TFluxForge(2, 2).Article(0, u"zéro"_s).Article(2, u"b"_s).Octets,
       u"EExceptionDeserializationNetDonnee",
       {u"LireArticle Fiches : Erreur de convertion"_s, u"LireArticle Fiches : Ident = 0"_s},
       1,
       2},
      {"conversions", TFluxForge(3, 3).Article(1, u"ignorer"_s).Article(2, u"erreur"_s).Article(3, u"c"_s).Octets,
       u"EExceptionDeserializationNetDonnee",
       {u"LireArticle Fiches : Erreur de convertion"_s, u"conversion"_s},
       2,
       3},
      {"identifiant au-dessus du plus haut", TFluxForge(2, 1).Article(40, u"a"_s).Octets, u"", {}, 1, 40},
      {"identifiant local", TFluxForge(2, 1).Article(0xFFFFFFF0u, u"l"_s).Octets, u"", {}, 1, 2},
      {"1500 articles non écrits", milleCinqCents.Octets, u"EExceptionDeserializationNetDonnee",
       {u"Fiches - Article non écrit"_s, u"500 autres articles en erreur"_s}, 0, 0},
  };
  for (const auto& c : cas) {
    TXiFiches table;
    TNetFiches lecteur(&table);
    const TIssueLecture issue = LireEnCollectant(lecteur, c.Octets);
    EXPECT_EQ(issue.Classe, QString::fromUtf16(c.Classe)) << c.Cas;
    for (const QString& t : c.Textes) EXPECT_TRUE(issue.Textes.contains(t)) << c.Cas << " : " << t.toStdString();
    EXPECT_EQ(table.NbArticles(), c.NbArticles) << c.Cas;
    EXPECT_EQ(table.IdentMax(), c.IdentMax) << c.Cas;
    // Holds after failures too: an article refused halfway must not stay in the index without
    // being in the table, or the reverse.
    EXPECT_EQ(table.GetNumerosParIdent().size(), static_cast<size_t>(table.NbArticles())) << c.Cas;
  }
  // 1000 articles' failures are kept, then the count of the others.
  TXiFiches table;
  TNetFiches lecteur(&table);
  try {
    LireXi(lecteur, milleCinqCents.Octets);
    FAIL() << "aucune erreur";
  } catch (const EExceptionDeserializationNetDonnee& e) {
    const auto chargement = e.Resultat()->GetSousResultats().at(0);
    // 1500 failures give 1000 kept results plus one that stands for the other 500.
    EXPECT_EQ(chargement->GetNombreSousResultats(), 1001);
  }
}

TEST_F(NetXiTest, UneCleUniqueEnDoubleEstRenommeeALaLecture) {
  // A unique index on the name: the second "plan.pdf" read is stored as "plan_dupl.pdf", the third one further.
  CreerIndexChamps(&FTable, {u"Nom"_s}, true);
  // The index is created before the read, so the clash is met while articles are being loaded.
  TNetFiches lecteur(&FTable);
  const TIssueLecture issue = LireEnCollectant(
      lecteur,
      TFluxForge(3, 3).Article(1, u"plan.pdf"_s).Article(2, u"plan.pdf"_s).Article(3, u"plan.pdf"_s).Octets);
  // Renaming counts as a normal outcome: no exception is raised to report it.
  EXPECT_EQ(issue.Classe, QString()) << issue.Textes.join(u'\n').toStdString();
  ASSERT_EQ(FTable.NbArticles(), 3);
  EXPECT_EQ(FTable.Article(FTable.NumeroDeIdent(1)).Nom, u"plan.pdf"_s);
  EXPECT_EQ(FTable.Article(FTable.NumeroDeIdent(2)).Nom, u"plan_dupl.pdf"_s);
  // The suffix goes before the extension and is added again until the name is free: "plan.pdf" and
  // "plan_dupl.pdf" are both taken by now.
  EXPECT_EQ(FTable.Article(FTable.NumeroDeIdent(3)).Nom, u"plan_dupl_dupl.pdf"_s);
}

TEST_F(NetXiTest, LectureDansUneTableQuiADesArticles) {
  FTable.Ajouter(TypeFiche{50, u"déjà là"_s, 0});
  FTable.SetIdentMax(50);
  TNetFiches lecteur(&FTable);
  const TIssueLecture issue = LireEnCollectant(lecteur, TFluxForge(3, 1).Article(3, u"a"_s).Octets);
  EXPECT_EQ(issue.Classe, u"EExceptionLectureFichier"_s);
  EXPECT_EQ(issue.Textes, QStringList{u"Lecture table contenant des articles Fiches"_s});
  // The refusal comes before anything is changed: article 3 is not added, and the highest
  // identifier stays at 50 instead of taking the header's 3.
  EXPECT_EQ(FTable.NbArticles(), 1);
  EXPECT_EQ(FTable.IdentMax(), 50u);
  // A count of 0 reads nothing and keeps the highest identifier of the articles present.
  EXPECT_EQ(LireEnCollectant(lecteur, TFluxForge(3, 0).Octets).Classe, QString());
  EXPECT_EQ(FTable.IdentMax(), 50u);
}

TEST_F(NetXiTest, ChiffrementDuCorps) {
  FTable.Ajouter(TypeFiche{1, u"secret"_s, 9});
  FTable.SetIdentMax(1);
  // Kept under its concrete type so that the test can read FSensibilite afterwards; infos refers
  // to the same object.
  auto chiffreur = CreerInterface<TChiffreurInverse>();
  TypeInfosArticle infos;
  infos.ChiffreurBase = IPtr<IChiffreurBase>(chiffreur);
  infos.PersistanceChiffree = true;
  infos.SensibiliteDonnees = SD_Sensible;
  TNetFiches flux(&FTable, infos);
  const QByteArray octets = Ecrire(flux);
  // Only the body is encrypted. The header and the marker stay readable, so entries are framed the
  // same way in both modes.
  EXPECT_EQ(octets.mid(8, 4), QByteArray("ArTi"));
  EXPECT_FALSE(octets.contains("secret"));
  EXPECT_EQ(chiffreur->FSensibilite, SD_Sensible);
  TXiFiches relue;
  TNetFiches lecteur(&relue, infos);
  LireXi(lecteur, octets);
  EXPECT_EQ(relue.Article(relue.NumeroDeIdent(1)).Nom, u"secret"_s);
  // The plain reader meets a byte block where it expects a body.
  TXiFiches autre;
  TNetFiches lecteurClair(&autre);
  EXPECT_FALSE(LireEnCollectant(lecteurClair, octets).Classe.isEmpty());
  // The failed read of encrypted data must leave the index and the table in step as well.
  EXPECT_EQ(autre.GetNumerosParIdent().size(), static_cast<size_t>(autre.NbArticles()));
}

TEST_F(NetXiTest, ChangementsParLeLienDePersistance) {
  auto session = CreerInterface<TSessionEssaiXi>();
  FTable.SetIdentMax(10);
  {
    TNetFiches flux(&FTable, {}, nullptr, IPtr<ISessionDeTravail>(session));
    // Constructing the stream object attaches it to the table, which is how deletions asked of the
    // table reach it further down.
    EXPECT_EQ(FTable.Persistance(), static_cast<IPersistanceXi*>(&flux));
    TypeFiche a{0, u"a"_s, 1};
    // Identifier 0 asks for a new one: the highest is 10, so the article gets 11, written back
    // into the caller's record. The value returned is the article's number in the table, 1, not
    // its identifier.
    EXPECT_EQ(flux.AjouterArticle(&a), 1u);
    EXPECT_EQ(a.Ident, 11u);
    TypeFiche b{0, u"a"_s, 2};
    EXPECT_EQ(flux.AjouterArticle(&b), 2u);
    EXPECT_EQ(b.Ident, 12u);
    EXPECT_EQ(FTable.IdentMax(), 12u);
    // Refused by the identifier index: the highest identifier does not move.
    FTable.Ajouter(TypeFiche{13, u"posée à la main"_s, 0});
    // The next identifier would be 12 + 1 = 13, already held by the article just placed directly
    // in the table.
    TypeFiche c{0, u"c"_s, 3};
    EXPECT_EQ(MessageLeve<EResultat>([&] { flux.AjouterArticle(&c); }), u"Cet article existe déjà"_s);
    EXPECT_EQ(FTable.IdentMax(), 12u);
    // With debug on, the same refusal also names the index and the table.
    PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.debug = true; });
    EXPECT_EQ(MessageLeve<EResultat>([&] { flux.AjouterArticle(&c); }),
              u"Cet article existe déjà: TIndexComparaison_ [Ident] (Fiches)"_s);

    a.Valeur = 5;
    // The first argument is the number in the table, not the identifier: article 1 is the one with
    // identifier 11.
    flux.ModifierArticle(1, &a);
    EXPECT_EQ(FTable.Article(1).Valeur, 5);
    EXPECT_THROW(flux.ModifierArticle(99, &a), EResultat);

    // A pre-step that fails stops the deletion.
    flux.FRefuserSuppression = true;
    EXPECT_THROW(FTable.SupprimerAvecVerification({1}), Exception);
    EXPECT_TRUE(FTable.Existe(1));
    flux.FRefuserSuppression = false;
    EXPECT_TRUE(FTable.SupprimerAvecVerification({1}));
    EXPECT_FALSE(FTable.Existe(1));
    // Two additions, one change and one deletion. The refused attempts add nothing, nor does the
    // article placed directly in the table.
    EXPECT_EQ(session->FModifications, 4);

    int32_t supprimes = 0;
    auto premier = [&](TCustomNetDonnee* d) { supprimes += d == &flux; };
    auto second = [&](TCustomNetDonnee*) { ++supprimes; };
    flux.SurSuppression().AjouterAbonne(TCustomNetDonnee::TOnDeleteCustomNetDonnee::De(premier));
    flux.SurSuppression().AjouterAbonne(TCustomNetDonnee::TOnDeleteCustomNetDonnee::De(second));
    EXPECT_EQ(flux.SurSuppression().NombreAbonnes(), 2);
    // Broadcasting a null pointer calls both subscribers: the first adds 0 because null is not
    // flux, the second adds 1.
    flux.SurSuppression().Diffuseur()(nullptr);
    EXPECT_EQ(supprimes, 1);
    flux.SurSuppression().ViderAbonnes();  // the two die before flux
  }
  // The destructor detaches the stream object, so the table does not keep a pointer to a dead one.
  EXPECT_EQ(FTable.Persistance(), nullptr);
}

TEST(NetResultat, ResultatsRelusAvecLeurClasseEtLeurIndex) {
  DeclarerMetaInfoResultatsBase();
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadWrite);
  auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  auto ecrit = CreerInterface<TResultatBaseModificationImpossible>(nullptr, u"index"_s);
  f->EcrireInterface(static_cast<IResultat*>(static_cast<TResultat*>(ecrit.get())), TFSTout::Classe());
  // The first formatter stays alive, so what it holds must reach the buffer before the position is
  // moved back for reading.
  f->Synchroniser();
  tampon.seek(0);
  auto lu = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  const IPtr<IResultat> r = Supports<IResultat>(lu->LireInterface(TFSTout::Classe()));
  ASSERT_TRUE(r);
  // Checks that the concrete class came back, not merely some object that offers IResultat.
  auto* m = dynamic_cast<TResultatBaseModificationImpossible*>(r.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->InfosIndex(), u"index"_s);
  EXPECT_TRUE(m->AvecInfosIndex());
  EXPECT_EQ(r->GetTexte(), u"Modification impossible"_s);
  const IPtr<IResultat> inexistant(
      IPtr<TResultat>(CreerInterface<TResultatBaseArticleInexistant>(static_cast<TCustomNetDonnee*>(nullptr))));
  EXPECT_TRUE(Supports<IBaseArticleInexistant>(inexistant));
  EXPECT_EQ(inexistant->GetTexte(), u"Article Inexistant"_s);
}

TEST_F(NetXiTest, RapportDeNumerosVoyageParIdentifiants) {
  DeclarerMetaInfoFluxXi();
  for (uint32_t ident : {5u, 6u, 7u}) FTable.Ajouter(TypeFiche{ident, u"f"_s, 0});
  TXiFiches autre;  // the reading side: the same articles under other numbers
  // Reversing the order gives identifiers 5, 6, 7 the numbers 3, 2, 1 here, against 1, 2, 3 in
  // FTable.
  for (uint32_t ident : {7u, 6u, 5u}) autre.Ajouter(TypeFiche{ident, u"f"_s, 0});
  TNetFiches fluxEcriture(&FTable);
  TNetFiches fluxLecture(&autre);
  auto rapport = CreerInterface<TRapportVerificationListeNumeros>(&FTable, QList<uint32_t>{3, 1, 9, 3});
  rapport->Verifier();
  // Verifying sorts the list, removes the duplicate 3 and drops 9, which no article has.
  EXPECT_EQ(rapport->Numeros(), (QList<uint32_t>{1, 3}));

  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadWrite);
  auto f = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  rapport->Serialiser(f->CommeIFormatter(), TFSTout::Classe());
  f->Synchroniser();
  // The report finds its table through the name "Fiches" in the context. That name must lead to
  // the stream object: an absent name fails, and so does one that leads to the table itself.
  const struct {
    const char* Cas;
    TObject* Objet;  // the object the context names "Fiches"
    bool Lu;
  } cas[] = {{"flux connu", &fluxLecture, true}, {"nom inconnu", nullptr, false}, {"autre objet", &autre, false}};
  for (const auto& c : cas) {
    auto contexte = CreerInterface<TContexteSerialisation>();
    if (c.Objet) contexte->SetObjet(u"Fiches"_s, c.Objet);
    // Each case rereads the same bytes from the start with a new formatter.
    tampon.seek(0);
    auto lecteur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    lecteur->SetContexte(contexte.get());
    auto lu = CreerInterface<TRapportVerificationListeNumeros>();
    bool reussi = true;
    try {
      lu->Deserialiser(lecteur->CommeIFormatter(), TFSTout::Classe());
    } catch (const Exception&) {
      reussi = false;
    }
    EXPECT_EQ(reussi, c.Lu) << c.Cas;
    if (reussi) {
      EXPECT_EQ(lu->Table(), &autre);
      // Numbers 1 and 3 travelled as identifiers 5 and 7, which are numbers 3 and 1 in this table.
      // Sending the numbers themselves would have pointed at the wrong articles.
      EXPECT_EQ(lu->Numeros(), (QList<uint32_t>{3, 1}));
    }
  }
}

TEST_F(NetXiTest, AbonneQuiEchoueALaDestructionVaAuGestionnaireDeFautes) {
  // Created before the inner block so that it is in place when the destructor of flux reports the
  // failure.
  const TEnregistreurFautes fautes;
  int32_t dits = 0;
  {
    // Both callables are declared before flux and so outlive it, which matters because its
    // destructor calls them.
    auto enEchec = [](TCustomNetDonnee*) { throw Exception(u"abonné en échec"_s); };
    auto dit = [&](TCustomNetDonnee*) { ++dits; };
    TNetFiches flux(&FTable);
    flux.SurSuppression().AjouterAbonne(TCustomNetDonnee::TOnDeleteCustomNetDonnee::De(enEchec));
    flux.SurSuppression().AjouterAbonne(TCustomNetDonnee::TOnDeleteCustomNetDonnee::De(dit));
  }
  EXPECT_EQ(fautes.Messages(), QStringList{u"abonné en échec"_s});
  // The failing subscriber was added first, so this count shows that the next one is still called.
  // The exception must not leave the destructor, where it would end the process.
  EXPECT_EQ(dits, 1);
  EXPECT_EQ(FTable.Persistance(), nullptr);
}
