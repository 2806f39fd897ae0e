// The dynamic options of a server against the Orq test server: read into the console's wrappers, edited in the
// internal options dialog, sent back only when confirmed.

#include "Application/Parametres/OptionsWrappers.h"
#include "LoginEssai.h"
#include "ServeursAdministres/Administration/GestionOptionsDynamiques.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

using namespace login_essai;
using serveur_essai::TEtatLoginServeurEssai;

namespace {

// Confirms (or cancels) with the lists given, recording the title and the wrappers shown.
class TDialogueOptionsEssai : public TObjetInterfacable, public IDialogueParametrageOptions {
  ORQ_INTERFACES(TDialogueOptionsEssai, TObjetInterfacable, IDialogueParametrageOptions)

 public:
  TDialogueOptionsEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The title and names are recorded even when the dialog is cancelled, so a test can tell that it
  // was shown. On cancel the two output lists are left alone; on confirmation Modifier runs first,
  // as a user's edits would, and the lists are filled afterwards.
  bool Parametrer(const QString& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                  QStringList& AOptionsASauvegarder, QStringList& AFichiersOptionsASupprimer) override {
    Titres << ATitre;
    for (TOptionsWrapper* wrapper : AWrappers) Noms << wrapper->Nom();
    if (!Confirmer) return false;
    if (Modifier) Modifier(AWrappers);
    AOptionsASauvegarder = ASauvegarder;
    AFichiersOptionsASupprimer = ASupprimer;
    return true;
  }
  bool Confirmer = true;
  std::function<void(const std::vector<TOptionsWrapper*>&)> Modifier;
  QStringList ASauvegarder, ASupprimer, Titres, Noms;
};

struct TOptionsEssai {
  // The console takes the address of this state, so the state must be declared first and destroyed
  // last.
  TEtatLoginServeurEssai Etat;
  TConsoleLoginEssai Console{&Etat};
  IPtr<TDialogueOptionsEssai> Dialogue = CreerInterface<TDialogueOptionsEssai>();
  // Borrowed pointer: the wrapper belongs to Gestion once the constructor has run, and the pointer
  // is valid as long as Gestion lives.
  TOptionsWrapperLibrairiesAS* Librairies = nullptr;
  std::unique_ptr<TGestionOptionsDynamiques> Gestion;

  TOptionsEssai() {
    // The dialog is found through a dictionary shared by the whole process, so this entry would
    // remain for later tests if the destructor did not remove it.
    TSingletonDictionnaireExtensions::AjouterExtension(IDialogueParametrageOptions::IID,
                                                       IPtr<IInterface>(Dialogue->CommeIInterface()));
    std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
    auto librairies = CreerUnique<TOptionsWrapperLibrairiesAS>();
    // The address is taken before the move, which leaves the local pointer empty.
    Librairies = librairies.get();
    wrappers.push_back(std::move(librairies));
    wrappers.push_back(CreerUnique<TOptionsWrapperServeurBravikAS>());
    Gestion = std::make_unique<TGestionOptionsDynamiques>(Console.Serveur.get(), std::move(wrappers));
  }
  ~TOptionsEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueParametrageOptions::IID); }
  // Ordinary calls travel once the channel is keyed: logged in.
  bool Connecter() {
    serveur_essai::TUtilisateurServeurEssai utilisateur;
    utilisateur.Login = QStringLiteral("admin");
    utilisateur.MotDePasse = QStringLiteral("Secret 1");
    Etat.Utilisateurs << utilisateur;
    Console.Fenetres.Dialogues->Identifiants << qMakePair(QStringLiteral("admin"), QStringLiteral("Secret 1"));
    // Unlocking is tried only if the connection succeeded, and both must succeed for the test to
    // go on.
    return Console.Connecter() && Console.Serveur->Deverrouiller();
  }
};

// Three sets: a known one with 5000, one whose name matches no wrapper, and the known name again
// with 7000, nested one level deeper. Reading in document order must therefore leave 7000.
const QString FluxEssai = QStringLiteral(
    "<?xml version=\"1.0\"?><root>"
    "<optionsdyn nom=\"Options Librairies\"><Proprietes nom=\"Interlocuteur\">"
    "<Integer nom=\"DelaiAttenteMax\" val=\"5000\"/></Proprietes></optionsdyn>"
    "<optionsdyn nom=\"Options Inconnues\"><Boolean nom=\"debug\" val=\"-1\"/></optionsdyn>"
    "<groupe><optionsdyn nom=\"Options Librairies\"><Proprietes nom=\"Interlocuteur\">"
    "<Integer nom=\"DelaiAttenteMax\" val=\"7000\"/></Proprietes></optionsdyn></groupe></root>");

TEST(OptionsDynamiquesServeur, LuesEditeesEtRenvoyees) {
  TOptionsEssai essai;
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.FluxOptions = FluxEssai;
  essai.Dialogue->ASauvegarder = QStringList{"Options Librairies"};
  essai.Dialogue->ASupprimer = QStringList{"Options Serveur BRAVIK"};
  int lu = 0;
  // Reads the value while the dialog is open, which proves that the server's options were loaded
  // before the user sees them and not merely by the end of the call.
  essai.Dialogue->Modifier = [&](const std::vector<TOptionsWrapper*>&) {
    lu = essai.Librairies->Options().Interlocuteur.DelaiAttenteMax;
  };
  essai.Gestion->ChargerOptionsServeur();
  EXPECT_EQ(essai.Dialogue->Titres, QStringList{"Options dynamique du serveur"});
  EXPECT_EQ(essai.Dialogue->Noms, (QStringList{"Options Librairies", "Options Serveur BRAVIK"}));
  // Both sets of the same name are read, at any depth, the later last; the unknown one changes nothing.
  EXPECT_EQ(lu, 7000);
  ASSERT_EQ(essai.Etat.EnvoisOptions.size(), 1);
  const serveur_essai::TEnvoiOptionsEssai& envoi = essai.Etat.EnvoisOptions[0];
  EXPECT_EQ(envoi.OptionsASauvegarder, QStringList{"Options Librairies"});
  EXPECT_EQ(envoi.FichiersASupprimer, QStringList{"Options Serveur BRAVIK"});
  // The text sent is parsed again and queried by path, so the check depends on the value 7000 and
  // not on layout or attribute order.
  const auto document = TDocumentXml::ChargerTexte(envoi.Flux);
  EXPECT_EQ(document->Racine()
                .SelectionnerNoeud(u"optionsdyn[@nom='Options Librairies']/Proprietes[@nom='Interlocuteur']/Integer")
                .Attribut(u"val"),
            "7000");
  // A set without a wrapper is not carried along: what goes back is written from the wrappers, not
  // copied from the text received.
  EXPECT_FALSE(envoi.Flux.contains(QStringLiteral("Options Inconnues")));
}

TEST(OptionsDynamiquesServeur, AnnulerNEnvoieRien) {
  TOptionsEssai essai;
  ASSERT_TRUE(essai.Connecter());
  essai.Etat.FluxOptions = FluxEssai;
  // The dialog still opens and records its title, but its refusal must stop the sending.
  essai.Dialogue->Confirmer = false;
  essai.Gestion->ChargerOptionsServeur();
  EXPECT_EQ(essai.Dialogue->Titres.size(), 1);
  EXPECT_TRUE(essai.Etat.EnvoisOptions.isEmpty());
}

TEST(OptionsDynamiquesServeur, UnServeurSansOptionsLesMontreSansErreur) {
  TOptionsEssai essai;
  ASSERT_TRUE(essai.Connecter());
  // An empty text and one made of blanks both mean that there are no options. Neither may reach
  // the user as an XML error, and the dialog opens with the value at 0.
  for (const QString& flux : {QString(), QStringLiteral(" \n")}) {
    essai.Etat.FluxOptions = flux;
    essai.Dialogue->Titres.clear();
    EXPECT_NO_THROW(essai.Gestion->ChargerOptionsServeur());
    EXPECT_EQ(essai.Dialogue->Titres.size(), 1);
    EXPECT_EQ(essai.Librairies->Options().Interlocuteur.DelaiAttenteMax, 0);
  }
}

TEST(OptionsDynamiquesServeur, TextesRefuses) {
  TOptionsEssai essai;
  struct TCas {
    const char* Nom;
    QString Flux;
  };
  // The third text pads with as many blanks as the limit allows, and the 13 characters of the two
  // root tags take it over. LireFlux is called directly, so no connection is needed.
  const TCas cas[] = {
      {"mal formé", QStringLiteral("<root><optionsdyn")},
      {"déclaration de type", QStringLiteral("<!DOCTYPE root [<!ENTITY e \"x\">]><root>&e;</root>")},
      {"trop long", QStringLiteral("<root>") + QString(TailleMaxFluxOptionsDynamiquesParDefaut, u' ') +
                        QStringLiteral("</root>")},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_THROW(essai.Gestion->LireFlux(c.Flux), EErreurXml);
    // A refused text must leave the wrapper as it was, with nothing half read.
    EXPECT_EQ(essai.Librairies->Options().Interlocuteur.DelaiAttenteMax, 0);
  }
  // Checks the wording for the oversized text apart, because the loop would accept an XML error of
  // another kind.
  EXPECT_EQ(MessageLeve<EErreurXml>([&] { essai.Gestion->LireFlux(cas[2].Flux); }),
            "Les options dynamiques du serveur sont trop volumineuses (plus de 4194304 caractères).");
}

TEST(OptionsDynamiquesServeur, UnServeurSansLeServiceLeve) {
  // Without a server state the connection succeeds but the options service is not offered, so the
  // call must raise the lookup's error rather than open a dialog.
  TConsoleLoginEssai console(nullptr);
  ASSERT_TRUE(console.Connecter());
  TGestionOptionsDynamiques gestion(console.Serveur.get(), {});
  EXPECT_THROW(gestion.ChargerOptionsServeur(), EProxyNonRecense_GraveNePasIgnorer);
}

}  // namespace
