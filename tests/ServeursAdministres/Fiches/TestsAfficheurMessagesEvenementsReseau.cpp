// The network event messages: one queue per kind, one message on screen at a time, the box chosen by the
// displayer's mode and the message's options, and the first message held while a connection is re-established.

#include "Dialogues/Messages/MessageSimple.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/Messages/AfficheurMessagesEvenementsReseau.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the message service: a box opened through it becomes one line of Notes and is
// answered mrOk at once, so the caller does not wait for a user. The diagnosis box does not pass
// through here; its test finds it as a live modal widget.
class TMessagesReseauNotes : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TMessagesReseauNotes, TObjetInterfacable, IGestionMessageSimple)

 public:
  TMessagesReseauNotes() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t,
                        TypeOptionsMessageSimple AOptions) override {
    // The first arg fills %1, then the three-string overload fills %2, %3 and %4 in one pass, so a
    // percent sequence inside a title or message is not substituted again. A plain message gives
    // "alerte 3 Titre delogue 1|delogue 1".
    Notes << u"alerte %1 %2|%3%4"_s.arg(static_cast<int>(AGenre)).arg(ATitre, AMessage,
                                                               AOptions.Contient(TypeOptionMessageSimple::omsHTML)
                                                                   ? u" html"_s
                                                                   : QString());
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool, uint8_t,
                                 TypeOptionsMessageSimple) override {
    // The buttons are compared as a whole set: OK alone gives "OK", while OK with another button
    // would give "?".
    Notes << u"delai %1 %2 %3 %4|%5"_s.arg(ADelai)
                 .arg(static_cast<int>(AGenre))
                 .arg(ABoutons == TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK} ? u"OK"_s : u"?"_s)
                 .arg(ATitre, AMessage);
    return mrOk;
  }
  bool GetIndicateur() override { return false; }

  QStringList Notes;
};

class TDiagnostiqueurNote : public TObjetInterfacable, public IDiagnostiqueurReseau {
  ORQ_INTERFACES(TDiagnostiqueurNote, TObjetInterfacable, IDiagnostiqueurReseau)

 public:
  TDiagnostiqueurNote() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool DiagnosticDisponible() override { return true; }
  void LancerDiagnostic(bool AAutomatique) override {
    // The modal widget is sampled at the moment of the call, which lets the test prove the order:
    // "boite 0" means the box was already gone when the diagnosis began.
    Appels << u"diagnostic %1 boite %2"_s.arg(AAutomatique).arg(QApplication::activeModalWidget() ? 1 : 0);
  }
  QStringList Appels;
};

class TAutomateEssai : public TObjetInterfacable, public IAutomateClient {
  ORQ_INTERFACES(TAutomateEssai, TObjetInterfacable, IAutomateClient)

 public:
  TAutomateEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
};

class TInfosRetablissementEssai : public TObjetInterfacable, public IInfosRetablissementConnexion {
  ORQ_INTERFACES(TInfosRetablissementEssai, TObjetInterfacable, IInfosRetablissementConnexion)

 public:
  TInfosRetablissementEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Lends the address of a member, so the pointer is good only as long as this object lives; the
  // test keeps the object in infos from the entry into the mode until after the exit.
  TDictionnaireObjetParClasse* GetDictionnaire() override { return &FDictionnaire; }
  TDictionnaireObjetParClasse FDictionnaire{true};
};

class AfficheurMessagesReseau : public ::testing::Test {
 protected:
  // Builds from the inside out: the recorder, a stack holding it, then the registration under the
  // stack's IID, through which the displayer's boxes reach FNotes.
  void SetUp() override {
    FNotes = CreerInterface<TMessagesReseauNotes>();
    FPile = CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FNotes.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID,
                                                       IPtr<IPileGestionMessageSimple>(FPile.get()));
  }
  // Frees the IID for the stack that the next SetUp registers; FNotes and FPile are released
  // later, with the fixture.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }

  IPtr<TAfficheurMessagesEvenementsReseau> Creer(bool ANonBloquant = false, IPtr<IAutomateClient> AAutomate = nullptr,
                                                 IPtr<IDiagnostiqueurReseau> ADiagnostiqueur = nullptr,
                                                 TAfficheurMessagesEvenementsReseau::TInvocateurRetablissement
                                                     AInvocateur = nullptr) {
    return CreerInterface<TAfficheurMessagesEvenementsReseau>(ANonBloquant, AAutomate, nullptr, ADiagnostiqueur,
                                                              nullptr, nullptr, AInvocateur);
  }
  // Host and port are fixed, and the title is the text with "Titre " in front, so a note that
  // swapped title and text would be noticed.
  static void Ajouter(TAfficheurMessagesEvenementsReseau& AAfficheur, TypeGenreMessageReseau AGenre,
                      const QString& ATexte, TypeOptionsMessageReseau AOptions = {}) {
    AAfficheur.AjouterMessage(AGenre, u"10.0.0.5"_s, 49300, ATexte, u"Titre "_s + ATexte, AOptions);
  }

  IPtr<TMessagesReseauNotes> FNotes;
  IPtr<TPileGestionMessageSimple> FPile;
};

TEST_F(AfficheurMessagesReseau, UneFileParGenreEtUnMessageParDemande) {
  EXPECT_EQ(IGestionMessagesEvenementsReseau::IID, TGUID::Litteral("{910CBCC9-ADA6-425A-A00B-62D1128F87E4}"));
  const auto afficheur = Creer();
  Ajouter(*afficheur, GM_Deconnexion, u"perdue 1"_s);
  Ajouter(*afficheur, GM_Deconnexion, u"perdue 2"_s);
  Ajouter(*afficheur, GM_Delogin, u"delogue 1"_s);
  Ajouter(*afficheur, GM_Delogin, u"delogue 2"_s, {TypeOptionMessageReseau::omrFormatHTML});
  // The two kinds queue differently: a second GM_Deconnexion is dropped while one waits, so
  // "perdue 1" is the one shown below, whereas both GM_Delogin messages are kept and shown in
  // order.
  EXPECT_EQ(afficheur->MessagesEnAttente(GM_Deconnexion).size(), 1);
  EXPECT_EQ(afficheur->MessagesEnAttente(GM_Delogin).size(), 2);
  EXPECT_EQ(afficheur->MessagesEnAttente(GM_Delogin).first().Date, 0.0);

  afficheur->AfficherMessageEnAttente(GM_ReussiteTestConnexion, false);  // empty queue: nothing
  afficheur->AfficherMessageEnAttente(GM_Delogin, false);
  afficheur->AfficherMessageEnAttente(GM_Delogin, false);
  // Two messages were queued and two were shown, so this third request finds the queue empty and
  // must leave no note.
  afficheur->AfficherMessageEnAttente(GM_Delogin, false);
  afficheur->AfficherMessageEnAttente(GM_Deconnexion, true);
  EXPECT_EQ(FNotes->Notes, (QStringList{u"alerte 3 Titre delogue 1|delogue 1"_s,
                                        u"alerte 3 Titre delogue 2|delogue 2 html"_s,
                                        u"delai 10000 3 OK Titre perdue 1|perdue 1"_s}));
  EXPECT_FALSE(afficheur->GererMessagesHorsConsole());
}

// A non-blocking displayer, or one with a client automaton, shows even the diagnosis message as the self-closing
// alert.
TEST_F(AfficheurMessagesReseau, SansBlocageLeMessageSeFermeSeul) {
  for (bool automate : {false, true}) {
    // Each turn builds its own displayer, first a non-blocking one, then a blocking one with an
    // automaton. FNotes is shared, hence two identical notes at the end.
    const auto afficheur = automate ? Creer(false, IPtr<IAutomateClient>(CreerInterface<TAutomateEssai>())) : Creer(true);
    Ajouter(*afficheur, GM_Deconnexion, u"perdue"_s, {TypeOptionMessageReseau::omrAvecBoutonDiagReseau});
    afficheur->AfficherMessageEnAttente(GM_Deconnexion, false);
  }
  EXPECT_EQ(FNotes->Notes, (QStringList(2, u"delai 10000 3 OK Titre perdue|perdue"_s)));
}

// "Diagnostiquer ..." closes the box, then the diagnosis starts; closing otherwise starts nothing. A request made
// while the box is on screen is ignored, its message waits.
TEST_F(AfficheurMessagesReseau, LeBoutonDeDiagnosticFermeLaBoiteAvantLeDiagnostic) {
  const auto diagnostiqueur = CreerInterface<TDiagnostiqueurNote>();
  const auto afficheur = Creer(false, nullptr, IPtr<IDiagnostiqueurReseau>(diagnostiqueur.get()));
  // The first turn presses the diagnosis button, the second cancels the box. Each turn must empty
  // the queue, or the size check of the next one would fail.
  for (bool presser : {true, false}) {
    Ajouter(*afficheur, GM_Delogin, u"delogue"_s, {TypeOptionMessageReseau::omrAvecBoutonDiagReseau});
    Ajouter(*afficheur, GM_Delogin, u"suivant"_s);
    QString texte;
    // Queued before the blocking call below, this runs inside the box's own event loop, the one
    // moment when the box can be inspected and closed.
    QTimer::singleShot(0, [&] {
      auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(QApplication::activeModalWidget());
      ASSERT_NE(boite, nullptr);
      auto* nCheck = dynamic_cast<INCheckBoxable*>(boite);
      auto* bouton = boite->findChild<QPushButton*>(u"BtnLancerDiagReseau"_s);
      // The box is cancelled even on this failure, since the call that opened it would otherwise
      // not return and the test would hang.
      if (!nCheck || !bouton) {
        ADD_FAILURE() << "boîte sans message ou sans bouton de diagnostic";
        boite->AnnulerModal();
        return;
      }
      texte = nCheck->GetTitreMessage() + u"|"_s + nCheck->GetTexteMessage();
      // This nested request must not consume "suivant": the queue still holds one message once the
      // box has closed, and the request after that shows it as a plain alert.
      afficheur->AfficherMessageEnAttente(GM_Delogin, false);
      EXPECT_EQ(bouton->text(), u"Diagnostiquer ..."_s);
      if (presser)
        bouton->click();
      else
        boite->AnnulerModal();
    });
    afficheur->AfficherMessageEnAttente(GM_Delogin, false);
    EXPECT_EQ(texte, u"Titre delogue|delogue"_s);
    ASSERT_EQ(afficheur->MessagesEnAttente(GM_Delogin).size(), 1);
    afficheur->AfficherMessageEnAttente(GM_Delogin, false);
  }
  // Two boxes were opened but one diagnosis is recorded, the one from the turn that pressed the
  // button.
  EXPECT_EQ(diagnostiqueur->Appels, QStringList{u"diagnostic 0 boite 0"_s});
  EXPECT_EQ(FNotes->Notes, (QStringList(2, u"alerte 3 Titre suivant|suivant"_s)));
}

// While re-establishing, the first message is held in the re-establishment's dictionary and the others dropped;
// it is queued only when re-establishing fails.
TEST_F(AfficheurMessagesReseau, LePremierMessageAttendLaFinDuRetablissement) {
  const auto invocateur = CreerInvocateurMultiple<IAbonneGestionRetablissementConnexion_>(geiPoursuivre);
  const auto diffuseur = invocateur->Diffuseur<IAbonneGestionRetablissementConnexion_>();
  {
    const auto afficheur = Creer(false, nullptr, nullptr, invocateur);
    // The displayer subscribes when it is created and unsubscribes when it is destroyed; the inner
    // block exists so that the count can be seen to fall back to 0.
    EXPECT_EQ(invocateur->NombreAbonnes(), 1);
    // The failing reason comes last because it leaves "premier" in the queue: placed earlier, it
    // would break the empty-queue checks of the following turn.
    for (TypeRaisonSortieModeRetablissementConnexion raison :
         {RSMRC_Connecte, RSMRC_AbandonUtilisateur, RSMRC_ReconnexionImpossible}) {
      const auto infos = CreerInterface<TInfosRetablissementEssai>();
      diffuseur->SurEntreeModeRetablissementConnexion(IPtr<IInfosRetablissementConnexion>(infos.get()), 60);
      Ajouter(*afficheur, GM_Delogin, u"premier"_s);
      Ajouter(*afficheur, GM_Deconnexion, u"deuxième"_s);
      Ajouter(*afficheur, GM_Delogin, u"troisième"_s);
      EXPECT_TRUE(afficheur->MessagesEnAttente(GM_Delogin).isEmpty());
      EXPECT_TRUE(afficheur->MessagesEnAttente(GM_Deconnexion).isEmpty());
      diffuseur->SurSortieModeRetablissementConnexion(raison, IPtr<IInfosRetablissementConnexion>(infos.get()));
      // Emptied after the exit, since the held message is taken from this dictionary then. The
      // queued message must survive this, as the checks after the loop confirm.
      infos->FDictionnaire.Vider();
    }
    // Three turns leave one message: connecting and giving up by the user queue nothing, and
    // "deuxième" and "troisième" are lost whatever the reason.
    ASSERT_EQ(afficheur->MessagesEnAttente(GM_Delogin).size(), 1);
    EXPECT_EQ(afficheur->MessagesEnAttente(GM_Delogin).first().StrMessage, u"premier"_s);
    EXPECT_EQ(afficheur->MessagesEnAttente(GM_Delogin).first().PortTCPServeur, 49300);
    // Out of the mode, messages queue again; a second end of the mode changes nothing.
    diffuseur->SurSortieModeRetablissementConnexion(RSMRC_ReconnexionImpossible, nullptr);
    Ajouter(*afficheur, GM_Delogin, u"après"_s);
    // "premier" plus "après" make 2; a second exit that queued the held message again would make
    // 3.
    EXPECT_EQ(afficheur->MessagesEnAttente(GM_Delogin).size(), 2);
  }
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
}

}  // namespace
