// The console started as it starts (its services registered, the store given the console's sending manager), its
// main loop replaced by the test: the workstation's mail settings asked through the dialog that the start-up gave the
// settings store, filled, tried against aiosmtpd and validated, land in the common "Config.xcfg".
#include "AdminServeurOrq/ApplicationAdminServeurOrq.h"
#include "AdminServeurOrq/FabriqueApplication.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Application/Fichiers/DossierSpecial.h"
#include "Application/ImplInformationApplication.h"
#include "Application/LigneDeCommande.h"
#include "Application/ServicesApplication.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Courrier/DemandeParametresInternet.h"
#include "Courrier/FicheParametresInternet.h"
#include "ServeursAdministres/Messagerie/ParametresInternet.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/InitialisationDifferee.h"
#include "../ServeurSmtpEssai.h"
#include "support/BoitesEnregistrees.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace demarrage_messagerie_essai {

// The console up to its main loop, where the test runs instead.
class TConsoleEssai : public TApplicationAdminServeurOrq {
  ORQ_CLASSE(TConsoleEssai, TApplicationAdminServeurOrq)

 public:
  explicit TConsoleEssai(std::function<void()> AAvantBoucle)
      : TApplicationAdminServeurOrq(
            IPtr<IInformationApplication>(CreerInterface<TInformationApplication>(
                u"ORQ"_s, ZKV_ORQ, GAT_AdminServeurDonnees, TypeVersion{2025, 0, 1, 3}, TypePlateforme::win64,
                TypePaysDistribution::FRANCE, sedAucune)),
            nullptr, PortsInterditsConsole()),
        FAvantBoucle(std::move(AAvantBoucle)) {}

 protected:
  // The step of the start-up that follows the main window: the store builds its sending services with the console's
  // manager, which it gives back before the store goes.
  void AvantBouclePrincipale() override {
    const auto stockage = GetExtension<IStockageParametresInternet>(true);
    if (stockage) stockage->SetGestionnaireMethodeEnvoiEMail(GetExtension<IGestionnaireMethodeEnvoiEMail>(true));
    FAvantBoucle();
    if (stockage) stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
    throw EAbort(QString());
  }

 private:
  std::function<void()> FAvantBoucle;
};

class DemarrageMessagerie : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FMaison.isValid());
    for (const char* variable :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "ORQ_RACINE_MACHINE"})
      FAnciennes.append({variable, qgetenv(variable)});
    qputenv("HOME", FMaison.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (FMaison.path() + u"/data"_s).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (FMaison.path() + u"/config"_s).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (FMaison.path() + u"/cache"_s).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", FMaison.path().toLocal8Bit());
    qputenv("ORQ_RACINE_MACHINE", (FMaison.path() + u"/machine"_s).toLocal8Bit());
    TLigneDeCommande::DefinirArguments({u"/opt/orq/AdminServeurOrq"_s});
  }
  void TearDown() override {
    TAncienEditeurParametresEmails::AvantAffichage() = nullptr;
    TLigneDeCommande::OublierArguments();
    TSingletonDictionnaireExtensions::Finaliser();
    OublierRestrictionsApiWindows();
    TServicesApplication::Finaliser();
    DefinirBouclePrincipaleActive(false);
    OublierInitialisationsDifferees();
    for (const auto& [variable, valeur] : FAnciennes) qputenv(variable, valeur);
  }

  QTemporaryDir FMaison;
  QList<QPair<const char*, QByteArray>> FAnciennes;
};

}  // namespace demarrage_messagerie_essai

using namespace demarrage_messagerie_essai;

// From an empty settings file: the check opens the dialog, which is filled with the SMTP server's settings, tried
// (the test mail reaches aiosmtpd) and validated; the answer is true and the file holds both sections. Pictures of
// the dialog go to ORQ_CAPTURES_FUMEE when that names a folder. With ORQ_SAISIE_UTILISATEUR set, the dialog is left
// to a person (or a walk under a real window system), who fills it against an SMTP server of their own.
TEST_F(DemarrageMessagerie, LesParametresSaisisDansLeDialogueArriventDansConfigXcfg) {
  const bool parUtilisateur = qEnvironmentVariableIsSet("ORQ_SAISIE_UTILISATEUR");
  TServeurSmtpEssai serveur;
  if (!parUtilisateur && !serveur.Demarrer(u"clair"_s)) GTEST_FAIL() << "python3-aiosmtpd absent (scripts/dependances.sh l'installe)";
  const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FUMEE");
  bool utilisables = false;
  int ouvertures = 0;
  QString fichier;
  QStringList titres;
  QStringList boites;
  {
    TConsoleEssai console([&] {
      // The console's message boxes are noted, not shown: nothing waits for a click (unless a person walks it).
      const auto pile = TSingletonDictionnaireExtensions::Get<IPileGestionMessageSimple>();
      const auto enregistrees = CreerInterface<boites_essai::TBoitesEnregistrees>();
      if (!parUtilisateur) pile->Empiler(IPtr<IGestionMessageSimple>(enregistrees.get()));
      fichier = TSingletonDictionnaireExtensions::Get<IDossierSpecial>()->GetDossier(
                    rdsDonneesCommunes, NDS_Societe, TypeOptionsDossierSpecial{}, u"Commun"_s) +
                u"Config.xcfg"_s;
      TAncienEditeurParametresEmails::AvantAffichage() = [&](TFicheParametresInternet* AFiche) {
        ++ouvertures;
        titres << AFiche->windowTitle();
        if (parUtilisateur) return;
        AFiche->EditerConfigSmtp = [&](TypeConfigSmtp& ANouvelle) {
          ANouvelle = ConfigSmtpParDefaut();
          ANouvelle.NomServeur = u"127.0.0.1"_s;
          ANouvelle.PortTcpServeur = serveur.Port();
          ANouvelle.NomClient = u"poste.college.fr"_s;
          ANouvelle.SansChiffrement = true;
          ANouvelle.Confirmes = true;
          ANouvelle.CompleterValeursParDefaut();
          return true;
        };
        QMetaObject::invokeMethod(
            AFiche,
            [&, AFiche] {
              if (!captures.isEmpty())
                AFiche->grab().save(QDir(captures).filePath(u"demarrage-parametres-vide.png"_s));
              AFiche->EditName->setText(u"Vie scolaire"_s);
              AFiche->EditEmail->setText(u"vs@college.fr"_s);
              AFiche->EditerParametresSmtp();
              AFiche->TesterSmtp(Qt::NoModifier);
              if (!captures.isEmpty())
                AFiche->grab().save(QDir(captures).filePath(u"demarrage-parametres-rempli.png"_s));
              AFiche->Valider();
            },
            Qt::QueuedConnection);
      };
      utilisables = TUtilitaireMailSMTP::VerificationParamSMTP();
      if (parUtilisateur) return;
      pile->Depiler();
      for (const boites_essai::TBoite& b : enregistrees->Boites) boites << b.Titre + u'|' + b.Message;
    });
    console.Execute();
  }
  EXPECT_TRUE(utilisables);
  EXPECT_GE(ouvertures, 1);
  EXPECT_EQ(titres.value(0), u"Paramétrer l'envoi d'e-mails pour ce poste"_s);
  if (!parUtilisateur) {
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(serveur.Journal().size(), 1);
    // First the reason for the dialog, then the test's outcome, and nothing else.
    ASSERT_EQ(boites.size(), 2) << boites.join(u'\n').toStdString();
    EXPECT_TRUE(boites[0].endsWith(u"|Veuillez compléter vos paramètres de connexion au serveur de messagerie."_s));
    EXPECT_TRUE(boites[1].startsWith(u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.|"_s))
        << boites[1].toStdString();
  }
  QFile config(fichier);
  ASSERT_TRUE(config.open(QIODevice::ReadOnly)) << fichier.toStdString();
  const QByteArray contenu = config.readAll();
  EXPECT_TRUE(contenu.contains("<InfoExpediteur")) << contenu.toStdString();
  EXPECT_TRUE(contenu.contains("<ConfigSMTP")) << contenu.toStdString();
  EXPECT_TRUE(contenu.contains("<NomServeur>127.0.0.1</NomServeur>")) << contenu.toStdString();
  EXPECT_TRUE(contenu.contains("vs@college.fr")) << contenu.toStdString();
}
