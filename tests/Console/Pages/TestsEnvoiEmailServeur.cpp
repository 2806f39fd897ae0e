// The pieces around a server's mail page: the wait for a test mail, the bounced-addresses form and the sending
// journal's title and categories.
#include "Console/Pages/AttenteTestEnvoiEmail.h"
#include "Console/Pages/FicheListeAdressesIncorrectes.h"
#include "Console/Pages/JournalEnvoiEmailServeur.h"
#include "Listes/QzSkinListe.h"
#include "Objets/ProduitTalmeo.h"
#include "support/HorlogeFactice.h"

#include <QApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace envoi_email_serveur_essai {

// A wait that moves the fake clock by the check period until the condition ends.
class TAttenteHorlogeEnvoiEmail : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteHorlogeEnvoiEmail, TObjetInterfacable, IAttente, IReveilThread)
 public:
  // The clock is borrowed, not owned: the tests declare it before the wait, so it is still there
  // while the loop moves it.
  explicit TAttenteHorlogeEnvoiEmail(THorlogeFactice* AHorloge)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FHorloge(AHorloge) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}
  // The condition is asked before the clock moves, so one that has already ended costs no time and
  // leaves Ecoule at 0. The loop has no limit of its own: it ends only when the condition does.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t ADelai) override {
    ++Attentes;
    while (!ACondition->AttenteTerminee(false, false)) {
      FHorloge->Avancer(ADelai);
      Ecoule += ADelai;
      // The answer is given from inside the loop, as it would come during a real wait. With
      // ReponseA at 5000 it is delivered on the first step that brings Ecoule to 5000 or more;
      // clearing Callback then keeps a later step from delivering it again.
      if (ReponseA >= 0 && Ecoule >= ReponseA && Callback) {
        Callback->SurFinEnvoi(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultat>())), u"220 ok"_s);
        Callback = nullptr;
      }
    }
  }
  bool AttenteEnCours() override { return false; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}

  int Attentes = 0;
  int64_t Ecoule = 0;
  // The answer comes after that long (negative: never).
  int64_t ReponseA = -1;
  IPtr<ICallbackEMail> Callback;

 private:
  THorlogeFactice* FHorloge;
};

}  // namespace envoi_email_serveur_essai

using namespace envoi_email_serveur_essai;

TEST(AttenteTestSMTP, FinitSurLaReponseALArretOuAuBoutDeTroisMinutes) {
  THorlogeFactice horloge;
  const auto condition = CreerInterface<TConditionFinDAttenteTestSMTP>();
  // The limit itself still belongs to the wait: at exactly DelaiMaxTestSMTPMs the condition goes
  // on, and one millisecond more ends it.
  horloge.Avancer(DelaiMaxTestSMTPMs);
  EXPECT_FALSE(condition->AttenteTerminee(false, false));
  horloge.Avancer(1);
  EXPECT_TRUE(condition->AttenteTerminee(false, false));

  // A new condition counts from its own creation: the clock is already past the first one's limit
  // here, yet this one has not ended. The stop then ends it through the first argument alone, with
  // no time gone by.
  const auto arret = CreerInterface<TConditionFinDAttenteTestSMTP>();
  EXPECT_FALSE(arret->AttenteTerminee(false, false));
  EXPECT_TRUE(arret->AttenteTerminee(true, false));

  const auto repondue = CreerInterface<TConditionFinDAttenteTestSMTP>();
  static_cast<ICallbackEMail*>(repondue.get())
      ->SurFinEnvoi(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(u"refus"_s))), u"trace"_s);
  EXPECT_TRUE(repondue->AttenteTerminee(false, false));
  EXPECT_EQ(repondue->GetResultat()->GetTexte(), u"refus"_s);
  EXPECT_EQ(repondue->GetTrace(), u"trace"_s);
}

TEST(AttenteTestSMTP, SansReponseLErreurDitLesTroisMinutes) {
  THorlogeFactice horloge;
  const auto attente = CreerInterface<TAttenteHorlogeEnvoiEmail>(&horloge);
  const auto condition = CreerInterface<TConditionFinDAttenteTestSMTP>(IPtr<IAttente>(attente.get()));
  condition->Attendre();
  EXPECT_EQ(attente->Attentes, 1);
  // The clock moves by whole check periods, so the wait ends on the first step past the limit; the
  // 1000 ms leave room for that last step.
  EXPECT_GT(attente->Ecoule, DelaiMaxTestSMTPMs);
  EXPECT_LE(attente->Ecoule, DelaiMaxTestSMTPMs + 1000);
  ASSERT_TRUE(condition->GetResultat());
  EXPECT_TRUE(condition->GetResultat()->EstErreur());
  EXPECT_EQ(condition->GetResultat()->GetTexte(), u"Aucune réponse du serveur dans les 3 minutes"_s);
  EXPECT_TRUE(condition->GetTrace().isEmpty());
  EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the hourglass goes with the wait";
}

// Stopped by the application, the error says so, not the 3 minutes.
TEST(AttenteTestSMTP, ALArretDeLApplicationLErreurDitLArret) {
  THorlogeFactice horloge;
  const auto attente = CreerInterface<TAttenteHorlogeEnvoiEmail>(&horloge);
  const auto condition = CreerInterface<TConditionFinDAttenteTestSMTP>(IPtr<IAttente>(attente.get()));
  // The stop request outlives the test unless it is taken back, so the guard does it even when an
  // ASSERT leaves early; otherwise later waits would end as stopped.
  DemanderArretApplication(true);
  const auto remettre = qScopeGuard([] { DemanderArretApplication(false); });
  condition->Attendre();
  ASSERT_TRUE(condition->GetResultat());
  EXPECT_TRUE(condition->GetResultat()->EstErreur());
  EXPECT_EQ(condition->GetResultat()->GetTexte(), u"Arrêt de l'application en cours..."_s);
  EXPECT_LT(attente->Ecoule, DelaiMaxTestSMTPMs);
}

TEST(AttenteTestSMTP, LaReponseVenuePendantLAttenteEstGardee) {
  THorlogeFactice horloge;
  const auto attente = CreerInterface<TAttenteHorlogeEnvoiEmail>(&horloge);
  const auto condition = CreerInterface<TConditionFinDAttenteTestSMTP>(IPtr<IAttente>(attente.get()));
  attente->ReponseA = 5000;
  // The condition is its own callback: the wait it runs hands the answer back to it, and the next
  // call of AttenteTerminee then ends the loop.
  attente->Callback = IPtr<ICallbackEMail>(condition.get());
  condition->Attendre();
  EXPECT_TRUE(condition->Repondu());
  EXPECT_FALSE(condition->GetResultat()->EstErreur());
  EXPECT_EQ(condition->GetTrace(), u"220 ok"_s);
}

TEST(FicheAdressesIncorrectes, TrenteTroisLignesEtDesColonnesBornees) {
  std::vector<TypeAdresseIncorrecte> adresses;
  for (int i = 0; i < 33; ++i) adresses.push_back({u"eleve%1@college.fr"_s.arg(i), u"550 inconnu"_s});
  TFicheAdressesIncorrectes fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Liste des adresses e-mails incorrectes"_s);
  fiche.Charger(EcrireAdressesIncorrectes(adresses));
  TQzSkinListe* liste = fiche.lstAdressesIncorrectes();
  EXPECT_EQ(liste->RowCount() - liste->FixedRows(), 33);
  EXPECT_EQ(fiche.InfoAffichage()->Nombre(), 33);
  auto* adresse = dynamic_cast<TInfoColonneAdressesIncorrectes*>(liste->GetInfoColonneParNom(u"Adresse"_s));
  auto* message = dynamic_cast<TInfoColonneAdressesIncorrectes*>(liste->GetInfoColonneParNom(u"Message"_s));
  ASSERT_NE(adresse, nullptr);
  ASSERT_NE(message, nullptr);
  // Row 0 holds the titles, so row 1 shows the first address, eleve0, and row 33 the last,
  // eleve32.
  EXPECT_EQ(adresse->TexteCellule(1), u"eleve0@college.fr"_s);
  EXPECT_EQ(adresse->TexteCellule(33), u"eleve32@college.fr"_s);
  EXPECT_EQ(message->TexteCellule(33), u"550 inconnu"_s);
  // In a wide window the address column stops at 300 pixels. The events have to run before the
  // widths are read, since the columns follow the size of the shown window.
  fiche.resize(2000, 500);
  fiche.show();
  QApplication::processEvents();
  EXPECT_EQ(liste->GetLargeurColonneParNom(u"Adresse"_s), 300);
  // The message column takes the rest of the list.
  EXPECT_GT(liste->width(), 800) << fiche.width();
  EXPECT_GE(liste->GetLargeurColonneParNom(u"Message"_s) + 300, liste->width() - 40) << liste->width();
  // In a narrow window neither column goes below 200 pixels, even though the two together are then
  // wider than the window.
  fiche.resize(300, 400);
  QApplication::processEvents();
  EXPECT_GE(liste->GetLargeurColonneParNom(u"Adresse"_s), 200);
  EXPECT_GE(liste->GetLargeurColonneParNom(u"Message"_s), 200);
}

TEST(FicheAdressesIncorrectes, UnBlocAbimeNeChangeRien) {
  TFicheAdressesIncorrectes fiche;
  fiche.Charger(EcrireAdressesIncorrectes({{u"a@b.fr"_s, u"x"_s}}));
  // The length is given because the block holds zero bytes, at which a QByteArray built from the
  // literal alone would stop. The failed load must leave the row loaded before it in place, hence
  // the count of 1.
  EXPECT_THROW(fiche.Charger(QByteArray("\x00\x00\x00\x00\xF0\xFF\xFF\x7F", 8)), Exception);
  EXPECT_EQ(fiche.InfoAffichage()->Nombre(), 1);
}

TEST(JournalEnvoiEmailServeur, TitreDuProduitEtCategoriesSelonLesTouches) {
  EXPECT_EQ(TitreJournalEnvoiCourriers(nullptr), u"Journal d'envoi d'emails par le serveur "_s + LibelleProduitTalmeo(ZKV_ORQ));
  const QStringList deux{u"HIST"_s, u"SECURITE"_s};
  EXPECT_EQ(CategoriesJournalEnvoiCourriers(Qt::NoModifier), deux);
  EXPECT_EQ(CategoriesJournalEnvoiCourriers(Qt::ControlModifier), deux);
  // Shift and Ctrl give an empty list as that exact pair: Ctrl alone, or the pair with Alt added,
  // gives the two usual categories.
  EXPECT_TRUE(CategoriesJournalEnvoiCourriers(Qt::ShiftModifier | Qt::ControlModifier).isEmpty());
  EXPECT_EQ(CategoriesJournalEnvoiCourriers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), deux);
}
