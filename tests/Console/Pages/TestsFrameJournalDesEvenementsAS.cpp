/*
 * Checks the journal page of an administered server: its check box for error reports, its refresh
 * with the server, and the categories chosen by the keys held down. The fixture replaces the
 * static accessors that read and write the server's value, so the box works on ValeurServeur and
 * each write is noted in Envois. Later tests cover the reading of a page's text, with its size
 * limit, and the modal window. Accessors and limit are static, so each change to them has to be
 * undone.
 */
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Application/ServiceTalmeoActualisation.h"
#include "Console/Pages/FrameJournalDesEvenementsAS.h"
#include "LoginEssai.h"
#include "SourceJournalEssai.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace journal_essai;
using namespace Qt::StringLiterals;

namespace {

// A server that connects nowhere: the page reads no journal from it.
struct TServeurSansConnexionEssai {
  // Declared before Serveur because Serveur's initialiser receives it; members are initialised in
  // declaration order.
  IPtr<TGestionTraitementDiffere> Gestion = CreerInterface<TGestionTraitementDiffere>();
  std::unique_ptr<TGestionServeurAdministreProduit> Serveur = CreerUnique<TGestionServeurAdministreProduit>(
      nullptr, false, nullptr, Gestion, login_essai::InformationConsoleEssai(), nullptr, false, u"IconeServeur"_s,
      u"IconeServeur64"_s, GAT_ServeurDonnees);
  ~TServeurSansConnexionEssai() {
    // Done by hand because members are destroyed only after this body: the server must be gone
    // before the deferred treatments it was given are stopped.
    Serveur.reset();
    Gestion->Arreter();
  }
};

class FrameJournalDesEvenementsAS : public ::testing::Test {
 protected:
  // The reader returns ValeurServeur. The writer notes the attempt, then lets Erreur throw, and
  // stores the value last, so a failed write is visible in Envois but leaves the server's value as
  // it was.
  void SetUp() override {
    TFrameJournalDesEvenementsAS::SetAccesRapportErreur(
        {[this](TGestionServeurAdministre*) { return ValeurServeur; },
         [this](TGestionServeurAdministre*, bool AValeur) {
           Envois << AValeur;
           if (Erreur) Erreur();
           ValeurServeur = AValeur;
         }});
  }
  // Both accessors capture the fixture, so they must go before it does.
  void TearDown() override { TFrameJournalDesEvenementsAS::SetAccesRapportErreur({}); }

  login_essai::TFenetresLoginEssai Fenetres;
  TServeurSansConnexionEssai Serveur;
  bool ValeurServeur = true;
  QList<bool> Envois;
  std::function<void()> Erreur;
};

TEST_F(FrameJournalDesEvenementsAS, LaCaseSuitLeServeurEtNEnvoieQueLesClicsDeLUtilisateur) {
  TFrameJournalDesEvenementsAS page(nullptr, Serveur.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees,
                                    {u"HIST"_s});
  TQzCheckBox* boite = page.CaseRapportsErreurs();
  ASSERT_NE(boite, nullptr);
  EXPECT_EQ(boite->Caption(), u"Envoyer automatiquement les rapports d'erreurs du service à Talmeo"_s);
  EXPECT_TRUE(boite->Checked());
  // The value changes behind the page's back; the box learns it only at the next refresh, and that
  // update must not be sent back as if the user had clicked.
  ValeurServeur = false;
  page.Actualiser();
  EXPECT_FALSE(boite->Checked());
  EXPECT_TRUE(Envois.isEmpty()) << "set from code: nothing sent";

  // Outside a refresh a change of the box counts as the user's and goes through the writer.
  boite->SetChecked(true);
  EXPECT_EQ(Envois, QList<bool>{true});
  EXPECT_TRUE(ValeurServeur);
  // No journal service: an empty list, no message.
  EXPECT_EQ(page.Table()->NombreLignesAffichees(), 0);
  EXPECT_TRUE(Fenetres.Messages->Messages.isEmpty()) << Fenetres.Messages->Messages.join(u';').toStdString();
}

// The page is refreshed with the server's other pages, by every refresh of the server, partial ones too, and leaves
// the refresh with itself.
TEST_F(FrameJournalDesEvenementsAS, LaPageSuitChaqueActualisationDuServeur) {
  TServiceTalmeoActualisation* service = Serveur.Serveur->ServiceActualisation();
  // The server may already have subscribers, so the counts are compared with these rather than
  // with fixed numbers.
  const int32_t ordinaires = service->NombreAbonnes(false), prioritaires = service->NombreAbonnes(true);
  {
    TFrameJournalDesEvenementsAS page(nullptr, Serveur.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees,
                                      {u"HIST"_s});
    EXPECT_EQ(service->NombreAbonnes(false), ordinaires + 1);
    EXPECT_EQ(service->NombreAbonnes(true), prioritaires);
    service->SetActif(true);
    ValeurServeur = false;
    service->Actualiser(false);
    EXPECT_FALSE(page.CaseRapportsErreurs()->Checked());
  }
  // The block above has destroyed the page, so its subscription must have ended; a remaining one
  // would call a dead page at the next refresh.
  EXPECT_EQ(service->NombreAbonnes(false), ordinaires);
}

TEST_F(FrameJournalDesEvenementsAS, UnEchecDuBasculementMontreSonMessageEtRendLaValeurDuServeur) {
  TFrameJournalDesEvenementsAS page(nullptr, Serveur.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees,
                                    {u"HIST"_s});
  TQzCheckBox* boite = page.CaseRapportsErreurs();
  // An ordinary exception shows its own text. An interrupted wait shows the fixed "Connexion
  // interrompue" instead of its text "Canal fermé".
  const std::pair<std::function<void()>, QString> cas[] = {
      {[] { throw Exception(u"Droits insuffisants"_s); }, u"|Droits insuffisants"_s},
      {[] { throw EInterruptionAttenteReponse(u"Canal fermé"_s); }, u"|Connexion interrompue"_s}};
  for (const auto& [erreur, message] : cas) {
    SCOPED_TRACE(message.toStdString());
    Fenetres.Messages->Messages.clear();
    Erreur = erreur;
    // The writer throws before storing, the message is shown, and the box takes the server's value
    // again. It is therefore checked when the second case starts, and unchecking it is a real
    // change each time.
    boite->SetChecked(false);
    EXPECT_EQ(Fenetres.Messages->Messages, QStringList{message});
    EXPECT_TRUE(boite->Checked()) << "the server's value back";
    EXPECT_TRUE(ValeurServeur);
  }
}

TEST_F(FrameJournalDesEvenementsAS, ShiftEtCtrlSeulsDemandentToutesLesCategories) {
  const auto instanciateur =
      CreerInterface<TInstanciateurJournalDesEvenements>(Serveur.Serveur.get(), nullptr, nullptr, GAT_ServeurDonnees);
  // An empty list stands for every category. Shift and Ctrl must both be down, and adding Alt
  // cancels the effect, while the keypad flag is ignored.
  const std::pair<Qt::KeyboardModifiers, QStringList> cas[] = {
      {Qt::NoModifier, {u"HIST"_s}},
      {Qt::ShiftModifier, {u"HIST"_s}},
      {Qt::ShiftModifier | Qt::ControlModifier, {}},
      {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, {u"HIST"_s}},
      {Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier, {}}};
  for (const auto& [touches, categories] : cas) EXPECT_EQ(instanciateur->CategoriesPourTouches(touches), categories);
  // Created without a parent, the page belongs to this pointer. No key is held, so it must ask for
  // the instantiator's own category, "HIST".
  std::unique_ptr<QWidget> page(instanciateur->CreerFrame(nullptr));
  auto* journal = dynamic_cast<TFrameJournalDesEvenementsAS*>(page.get());
  ASSERT_NE(journal, nullptr);
  EXPECT_EQ(journal->Table()->CategoriesDemandees(), QStringList{u"HIST"_s});
}

namespace {

// A page's text read as the page reads it: its bytes, then their document.
std::unique_ptr<TDocumentXml> DocumentDePage(const QString& ATexte) {
  return TFrameJournalDesEvenementsAS::DocumentDesOctets(TFrameJournalDesEvenementsAS::OctetsDuTexte(ATexte));
}

}  // namespace

TEST(FrameJournalDesEvenementsASTexte, UnePageIllisibleOuTropGrandeEstRefusee) {
  try {
    DocumentDePage(u"<ROOT><EVENTS>"_s);
    ADD_FAILURE();
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), u"Le journal reçu du serveur est illisible."_s);
  }
  // Well formed, yet refused because it declares a document type with an entity.
  EXPECT_THROW(DocumentDePage(u"<!DOCTYPE x [<!ENTITY a \"b\">]><ROOT/>"_s), Exception);
  // The limit is static and shared by the pages, so it is kept here and put back before the last
  // check, whose 7 characters "<ROOT/>" must pass.
  const int32_t taille = TFrameJournalDesEvenementsAS::TailleMaximalePage();
  TFrameJournalDesEvenementsAS::SetTailleMaximalePage(10);
  try {
    // The content alone is exactly 10 characters, which would fit; with its tags the text is 23,
    // and it is refused.
    DocumentDePage(u"<ROOT>0123456789</ROOT>"_s);
    ADD_FAILURE();
  } catch (const Exception& erreur) {
    EXPECT_EQ(erreur.Message(), u"Le journal reçu du serveur dépasse la taille permise (10 caractères)."_s);
  }
  TFrameJournalDesEvenementsAS::SetTailleMaximalePage(taille);
  EXPECT_EQ(DocumentDePage(u"<ROOT/>"_s)->Racine().Nom(), u"ROOT"_s);
}

TEST(FicheModaleJournalEvenements, FenetreJournalDesEvenements) {
  const auto source = CreerInterface<TSourceJournalEssai>();
  source->Pages << TextePage({{DateEssai(2024, 3, 1), u"0"_s, {u"HIST"_s}, u"m"_s}}, u"false"_s);
  TFicheModaleJournalEvenements fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Journal des événements"_s);
  EXPECT_EQ(fiche.BtnFermer()->text(), u"Fermer"_s);
  EXPECT_GE(fiche.minimumWidth(), 600);
  EXPECT_GE(fiche.minimumHeight(), 230);
  // Runs inside the modal loop that Afficher starts and closes the window, which lets Afficher
  // return 1. With the form as context, the call is dropped if the form is destroyed first.
  QTimer::singleShot(0, &fiche, [&] { fiche.BtnFermer()->click(); });
  EXPECT_EQ(fiche.Afficher(source, {u"HIST"_s}, {}, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(fiche.Frame()->Table()->NombreLignesAffichees(), 1);
  EXPECT_GE(fiche.width(), 600);
}

}  // namespace
