// The response manager: request numbers, the parts of an answer, exceptions, and the end of subscriptions.

#include "Communication/Services/GestionnaireReponsesServicesInvocables.h"
#include "Serialisation/Objets/ObjetSerialisable.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Writes what it receives in a journal shared by the subscribers of a test.
class TAbonneReponsesEssai : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORQ_INTERFACES(TAbonneReponsesEssai, TObjetInterfacable, IAbonneReponseServiceInvocable)

 public:
  // The journal is held by reference, so the list must outlive the subscriber and whatever still
  // holds it. Tests give several subscribers one list, which makes the order of calls between
  // subscribers visible as well as the calls themselves.
  TAbonneReponsesEssai(QStringList& journal, QString nom)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FJournal(journal), FNom(std::move(nom)) {}

  void RecevoirDonnees(int32_t indicePartie, IContexteSerialisation* contexte, const QByteArray& donnees,
                       int32_t options) override {
    // The values are put in one call at a time, so the text of a test must not contain a marker
    // such as %5, which a later arg would replace. Part 0 with a context, the bytes "x" and
    // options 7 gives "a données 0 contexte x 7"; a null context shows as "-".
    FJournal << QStringLiteral("%1 données %2 %3 %4 %5")
                    .arg(FNom)
                    .arg(indicePartie)
                    .arg(contexte ? QStringLiteral("contexte") : QStringLiteral("-"))
                    .arg(QString::fromUtf8(donnees))
                    .arg(options);
    // The refusal comes after the journal line, so a test still sees that the part was delivered.
    if (LeveSurDonnees) throw Exception(FNom + QStringLiteral(" refuse"));
  }
  void RecevoirException(std::unique_ptr<Exception> exception) override {
    // The message is read before the move on the next line, which leaves the parameter null.
    FJournal << FNom + QStringLiteral(" exception ") + exception->Message();
    Recue = std::move(exception);
  }
  void FinAbonnement(bool abandon, const QString& message) override {
    // An empty message leaves a trailing space, which is why the expected lines read "a fin
    // normale ".
    FJournal << QStringLiteral("%1 fin %2 %3").arg(FNom, abandon ? QStringLiteral("abandon") : QStringLiteral("normale"), message);
    if (LeveSurFin) throw Exception(FNom + QStringLiteral(" échoue"));
  }

  bool LeveSurDonnees = false;
  bool LeveSurFin = false;
  // The last exception received stays owned by the subscriber, so that a test can compare its
  // address with the one it sent.
  std::unique_ptr<Exception> Recue;

 private:
  QStringList& FJournal;
  QString FNom;
};

// An exception that says when it is freed.
class ETemoin : public Exception {
 public:
  explicit ETemoin(bool& liberee) : Exception(QStringLiteral("perdue")), FLiberee(liberee) {}
  // The flag belongs to the test and must outlive the exception. It lets the test see that an
  // exception given away was destroyed, without keeping a pointer to it.
  ~ETemoin() override { FLiberee = true; }

 private:
  bool& FLiberee;
};

class GestionnaireReponses : public ::testing::Test {
 protected:
  IPtr<TAbonneReponsesEssai> Abonne(const QString& nom) { return CreerInterface<TAbonneReponsesEssai>(FJournal, nom); }
  int32_t Abonner(const IPtr<TAbonneReponsesEssai>& abonne) {
    return FGestionnaire->Abonner(IPtr<IAbonneReponseServiceInvocable>(abonne));
  }
  // Declared before the manager, hence destroyed after it: subscribers that the manager still
  // holds at the end of a test refer to this list.
  QStringList FJournal;
  IPtr<TGestionnaireReponsesServicesInvocables> FGestionnaire = CreerInterface<TGestionnaireReponsesServicesInvocables>();
};

TEST_F(GestionnaireReponses, LesNumerosCommencentAUnEtRepartentAUnApresLeMaximum) {
  const auto a = Abonne("a");
  EXPECT_EQ(Abonner(a), 1);
  // The same subscriber may be subscribed several times; each subscription gets its own number.
  EXPECT_EQ(Abonner(a), 2);
  // The constructor argument is the last number considered given: 2147483646 makes the next one
  // 2147483647, the largest int32_t. After it the count goes back to 1 and not to 0, because 0
  // means every subscription in TerminerAbonnement.
  const auto auBord = CreerInterface<TGestionnaireReponsesServicesInvocables>(2147483646);
  const IPtr<IAbonneReponseServiceInvocable> b(Abonne("b"));
  EXPECT_EQ(auBord->Abonner(b), 2147483647);
  EXPECT_EQ(auBord->Abonner(b), 1);
  EXPECT_EQ(auBord->Abonner(b), 2);
}

TEST_F(GestionnaireReponses, LaDernierePartieTermineLAbonnement) {
  const auto a = Abonne("a");
  const int32_t numero = Abonner(a);
  const auto contexte = CreerInterface<TContexteSerialisation>();
  // Parts 0 and 1 leave the subscription in place; index -1 marks the last part, delivers its data
  // and then ends the subscription with a normal end.
  FGestionnaire->TraiterReponse(numero, 0, contexte.get(), "x", 7);
  FGestionnaire->TraiterReponse(numero, 1, nullptr, "y", 8);
  EXPECT_FALSE(FGestionnaire->EstVide());
  FGestionnaire->TraiterReponse(numero, -1, nullptr, "z", 9);
  EXPECT_TRUE(FGestionnaire->EstVide());
  // A late answer finds nobody.
  FGestionnaire->TraiterReponse(numero, -1, nullptr, "tard", 0);
  FGestionnaire->TraiterReponse(numero, 0, nullptr, "tard", 0);
  EXPECT_EQ(FJournal, (QStringList{"a données 0 contexte x 7", "a données 1 - y 8", "a données -1 - z 9",
                                   "a fin normale "}));
}

TEST_F(GestionnaireReponses, UnAbonneQuiLeveSurLaDernierePartieAPerduSonAbonnement) {
  const auto a = Abonne("a");
  a->LeveSurDonnees = true;
  const int32_t numero = Abonner(a);
  // The exception of the subscriber goes up to the caller, but the subscription is already gone by
  // then, so a failing subscriber can't stay registered under a number that will get no further
  // answer.
  EXPECT_EQ(MessageLeve<Exception>([&] { FGestionnaire->TraiterReponse(numero, -1, nullptr, "z", 0); }), "a refuse");
  EXPECT_TRUE(FGestionnaire->EstVide());
}

TEST_F(GestionnaireReponses, UneExceptionVaAuSeulAbonneDeSonNumero) {
  const auto a = Abonne("a");
  const int32_t numero = Abonner(a);
  bool liberee = false;
  // No subscription has the number numero + 1. The manager took ownership with the unique_ptr, so
  // it has to free the exception, and the subscriber of the neighbouring number must hear nothing.
  FGestionnaire->TraiterException(numero + 1, std::make_unique<ETemoin>(liberee));
  EXPECT_TRUE(liberee);
  EXPECT_TRUE(FJournal.isEmpty());

  auto exception = std::make_unique<Exception>(QStringLiteral("refusé"));
  // The address is noted before the move, to check below that the subscriber gets this very object
  // and not a copy.
  const Exception* envoyee = exception.get();
  FGestionnaire->TraiterException(numero, std::move(exception));
  EXPECT_EQ(a->Recue.get(), envoyee);
  EXPECT_EQ(FJournal, (QStringList{"a exception refusé", "a fin normale "}));
  EXPECT_TRUE(FGestionnaire->EstVide());
}

TEST_F(GestionnaireReponses, TerminerUnNumeroOuTous) {
  // Number 0 stands for all the subscriptions; with none registered the call does nothing.
  FGestionnaire->TerminerAbonnement(0, true, QStringLiteral("fermée"));
  EXPECT_TRUE(FJournal.isEmpty());

  const int32_t a = Abonner(Abonne("a"));
  Abonner(Abonne("b"));
  Abonner(Abonne("c"));
  FGestionnaire->TerminerAbonnement(a, false, QString());
  // The number was ended on the line before, so a second end finds nobody, as does the unknown 99.
  // Neither raises or reaches another subscriber.
  FGestionnaire->TerminerAbonnement(a, true, QStringLiteral("encore"));
  FGestionnaire->TerminerAbonnement(99, true, QStringLiteral("inconnu"));
  EXPECT_EQ(FJournal, QStringList{"a fin normale "});
  FGestionnaire->TerminerAbonnement(0, true, QStringLiteral("fermée"));
  // The remaining subscribers are told in the order in which they subscribed.
  EXPECT_EQ(FJournal, (QStringList{"a fin normale ", "b fin abandon fermée", "c fin abandon fermée"}));
  EXPECT_TRUE(FGestionnaire->EstVide());
}

// A subscriber that raises when it is ended does not leave the others waiting: every one is told, then the first
// exception goes up.
TEST_F(GestionnaireReponses, UnAbonneQuiLeveALaFinNeLaissePasLesAutresAttendre) {
  const auto a = Abonne("a");
  const auto b = Abonne("b");
  const auto c = Abonne("c");
  b->LeveSurFin = true;
  // Two of the three subscribers raise, to show that the first exception is the one that goes up:
  // "b échoue" is expected, and the failure of c isn't reported.
  c->LeveSurFin = true;
  Abonner(a);
  Abonner(b);
  Abonner(c);
  EXPECT_EQ(MessageLeve<Exception>([&] { FGestionnaire->TerminerAbonnement(0, true, QStringLiteral("fermée")); }),
            "b échoue");
  EXPECT_EQ(FJournal, (QStringList{"a fin abandon fermée", "b fin abandon fermée", "c fin abandon fermée"}));
  EXPECT_TRUE(FGestionnaire->EstVide());

  // The same for the recent subscriptions abandoned.
  FJournal.clear();
  // The raising subscriber comes first this time, so that the line of a proves the loop went on
  // after the failure.
  Abonner(b);
  Abonner(a);
  EXPECT_EQ(MessageLeve<Exception>([&] { FGestionnaire->AbandonnerAbonnementsRecents(QStringLiteral("perdu")); }),
            "b échoue");
  EXPECT_EQ(FJournal, (QStringList{"b fin abandon perdu", "a fin abandon perdu"}));
  EXPECT_TRUE(FGestionnaire->EstVide());
}

TEST_F(GestionnaireReponses, AbandonnerNeTermineQueLesAbonnementsRecents) {
  Abonner(Abonne("ancien"));
  // Emptying the recent list ends nothing: it only separates the older subscription from those
  // that a later abandon may end.
  FGestionnaire->ViderAbonnementsRecents();
  FGestionnaire->AbandonnerAbonnementsRecents(QStringLiteral("perdu"));
  EXPECT_TRUE(FJournal.isEmpty());
  Abonner(Abonne("a"));
  Abonner(Abonne("b"));
  FGestionnaire->AbandonnerAbonnementsRecents(QStringLiteral("perdu"));
  EXPECT_EQ(FJournal, (QStringList{"a fin abandon perdu", "b fin abandon perdu"}));
  // Already forgotten: a second abandon ends nothing, and the earlier subscription stays.
  FGestionnaire->AbandonnerAbonnementsRecents(QStringLiteral("perdu"));
  EXPECT_EQ(FJournal.size(), 2);
  EXPECT_FALSE(FGestionnaire->EstVide());
}

}  // namespace

namespace {

// Two channels, compared by address only.
struct TCanauxEssai {
  char Un = 0;
  char Deux = 0;
  // The pointers are made from the addresses of two chars and no channel object lies behind them,
  // so they may be compared but not called.
  const IIntermediaire* Premier() const { return reinterpret_cast<const IIntermediaire*>(&Un); }
  const IIntermediaire* Second() const { return reinterpret_cast<const IIntermediaire*>(&Deux); }
};

}  // namespace

// An answer with a known number that comes by another channel than its request is dropped and traced; the call
// still gets its own answer afterwards. A subscription bound to no channel takes an answer from any.
TEST(GestionnaireReponsesCanaux, UneReponseDUnAutreCanalEstEcarteeEtTracee) {
  QStringList journal;
  QStringList traces;
  const auto gestionnaire =
      CreerInterface<TGestionnaireReponsesServicesInvocables>(0, [&](const QString& t) { traces << t; });
  const TCanauxEssai canaux;
  const auto a = CreerInterface<TAbonneReponsesEssai>(journal, QStringLiteral("a"));
  const auto b = CreerInterface<TAbonneReponsesEssai>(journal, QStringLiteral("b"));
  const auto c = CreerInterface<TAbonneReponsesEssai>(journal, QStringLiteral("c"));
  const int32_t na = gestionnaire->Abonner(IPtr<IAbonneReponseServiceInvocable>(a));
  const int32_t nb = gestionnaire->Abonner(IPtr<IAbonneReponseServiceInvocable>(b));
  const int32_t nc = gestionnaire->Abonner(IPtr<IAbonneReponseServiceInvocable>(c));
  // Only a and b are bound to the first channel; c stays unbound, to compare the two behaviours.
  gestionnaire->LierCanal(na, canaux.Premier());
  gestionnaire->LierCanal(nb, canaux.Premier());

  gestionnaire->TraiterReponse(na, -1, nullptr, "fausse", 0, canaux.Second());
  // A null channel doesn't count as a match for a bound subscription: this answer is dropped like
  // the one from the second channel. With the exception below, that makes the three traces
  // expected.
  gestionnaire->TraiterReponse(na, -1, nullptr, "sans canal", 0, nullptr);
  bool liberee = false;
  gestionnaire->TraiterException(nb, std::make_unique<ETemoin>(liberee), canaux.Second());
  EXPECT_TRUE(liberee);
  EXPECT_TRUE(journal.isEmpty()) << journal.join('\n').toStdString();
  ASSERT_EQ(traces.size(), 3);
  EXPECT_TRUE(traces[0].contains(QStringLiteral("Com_ReponseEcartee"))) << traces[0].toStdString();
  EXPECT_TRUE(traces[0].contains(QString::number(na)));

  gestionnaire->TraiterReponse(na, -1, nullptr, "vraie", 0, canaux.Premier());
  gestionnaire->TraiterReponse(nc, -1, nullptr, "libre", 0, canaux.Second());
  EXPECT_EQ(journal, QStringList({"a données -1 - vraie 0", "a fin normale ", "c données -1 - libre 0",
                                  "c fin normale "}));
  // The subscription of b is still pending, since the exception meant for it came by the wrong
  // channel and was dropped.
  EXPECT_FALSE(gestionnaire->EstVide());
  gestionnaire->TerminerAbonnement(0, true, QStringLiteral("fermé"));
  EXPECT_TRUE(gestionnaire->EstVide());
}
