// Every interface the code looks up in the process-wide service registry has its registration in the console: the
// list auxiliaires/interfaces-recherchees.txt says who registers each one, the sources say which are looked up, and
// the console's start-up is run to see them registered.

#include "../Console/ConsoleEnregistreuse.h"

#include "Console/Menus/GestionMenuConfiguration.h"
#include "Console/Pages/FrameConfigurationEnvoiEmailServeur.h"
#include "Impression/FicheApercuImp.h"
#include "Listes/QzSkinListe.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSystemTrayIcon>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace essai_console {
namespace {

QString DossierSources() { return QStringLiteral(ORQ_DOSSIER_SOURCES); }

struct InterfaceListee {
  QString Quand;
  QString Raison;
};

QHash<QString, InterfaceListee> LireListe() {
  QHash<QString, InterfaceListee> liste;
  QFile fichier(QStringLiteral(ORQ_DOSSIER_ESSAIS_CONSOLE) + QStringLiteral("/auxiliaires/interfaces-recherchees.txt"));
  if (!fichier.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "liste illisible : " << fichier.fileName().toStdString();
    return liste;
  }
  for (const QString& ligne : QString::fromUtf8(fichier.readAll()).split(u'\n')) {
    if (ligne.trimmed().isEmpty() || ligne.startsWith(u'#')) continue;
    const QStringList champs = ligne.split(u'|');
    const QString nom = champs.value(0).trimmed();
    liste.insert(nom, {champs.value(1).trimmed(), champs.value(2).trimmed()});
  }
  return liste;
}

// Every source of src/, read once.
const QList<QPair<QString, QString>>& Sources() {
  static const QList<QPair<QString, QString>> sources = [] {
    QList<QPair<QString, QString>> lus;
    QDirIterator it(DossierSources(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile fichier(it.next());
      if (fichier.open(QIODevice::ReadOnly)) lus.append({fichier.fileName(), QString::fromUtf8(fichier.readAll())});
    }
    return lus;
  }();
  return sources;
}

// The interfaces looked up in the process-wide registry, each with a file that looks it up: typed lookups, presence
// tests and untyped lookups on the registry, and the application object's own accessors, which read it too.
QHash<QString, QString> InterfacesRecherchees() {
  static const QRegularExpression recherches[] = {
      QRegularExpression(QStringLiteral(R"(TSingletonDictionnaireExtensions::Get<\s*(\w+)\s*>)")),
      QRegularExpression(QStringLiteral(R"(TSingletonDictionnaireExtensions::Connait\(\s*(\w+)::IID)")),
      QRegularExpression(
          QStringLiteral(R"(GetDictionnaireExtensions\(\)\s*\.\s*(?:TryGetNonType|GetNonType)\(\s*(\w+)::IID)")),
      QRegularExpression(QStringLiteral(R"(GetDictionnaireExtensions\(\)\s*\.\s*Get<\s*(\w+)\s*>)")),
      QRegularExpression(QStringLiteral(R"(\bGetExtension<\s*(\w+)\s*>)")),
  };
  static const QPair<QRegularExpression, QString> accesseurs[] = {
      {QRegularExpression(QStringLiteral(R"(\bGetAttente\()")), QStringLiteral("IAttente")},
      {QRegularExpression(QStringLiteral(R"(\bGetDossierSpecial\()")), QStringLiteral("IDossierSpecial")},
      {QRegularExpression(QStringLiteral(R"(\bGetInformationApplication\()")), QStringLiteral("IInformationApplication")},
  };
  QHash<QString, QString> trouvees;
  for (const auto& [chemin, texte] : Sources()) {
    for (const QRegularExpression& recherche : recherches)
      for (const auto& m : recherche.globalMatch(texte))
        // The registry's own typed lookup names its parameter.
        if (m.captured(1) != u"I") trouvees.insert(m.captured(1), chemin);
    for (const auto& [recherche, nom] : accesseurs)
      if (recherche.match(texte).hasMatch()) trouvees.insert(nom, chemin);
  }
  return trouvees;
}

// The identifier each interface declares.
QHash<QString, TGUID> IdentifiantsDeclares() {
  static const QRegularExpression declaration(
      QStringLiteral(R"re(ORQ_INTERFACE\(\s*(\w+)\s*,\s*[\w:]+\s*,\s*"(\{[0-9A-Fa-f-]{36}\})")re"));
  QHash<QString, TGUID> identifiants;
  for (const auto& [chemin, texte] : Sources())
    for (const auto& m : declaration.globalMatch(texte))
      identifiants.insert(m.captured(1), TGUID::DepuisChaine(m.captured(2)));
  return identifiants;
}

// The names, sorted, on one line for the failure's message.
std::string Noms(QStringList ANoms) {
  ANoms.sort();
  return ANoms.join(QStringLiteral(", ")).toStdString();
}
std::string Noms(const QSet<QString>& AEnsemble) { return Noms(QStringList(AEnsemble.cbegin(), AEnsemble.cend())); }

TEST(ServicesRecherches, LaListeNommeChaqueInterfaceRechercheeEtRienDAutre) {
  const QHash<QString, InterfaceListee> liste = LireListe();
  const QHash<QString, QString> recherchees = InterfacesRecherchees();
  ASSERT_GT(recherchees.size(), 40);
  QSet<QString> nonListees, jamaisRecherchees, sansRaison, sansIdentifiant;
  const QHash<QString, TGUID> identifiants = IdentifiantsDeclares();
  for (auto it = recherchees.cbegin(); it != recherchees.cend(); ++it) {
    if (!liste.contains(it.key())) nonListees << it.key() + QStringLiteral(" (") + it.value() + u')';
    if (!identifiants.contains(it.key())) sansIdentifiant << it.key();
  }
  for (auto it = liste.cbegin(); it != liste.cend(); ++it) {
    if (!recherchees.contains(it.key())) jamaisRecherchees << it.key();
    const bool connu = it->Quand == u"demarrage" || it->Quand == u"distance" || it->Quand == u"absente";
    if (!connu || (it->Quand == u"absente" && it->Raison.isEmpty())) sansRaison << it.key();
  }
  EXPECT_EQ(Noms(nonListees), "") << "recherchées sans être dans la liste";
  EXPECT_EQ(Noms(jamaisRecherchees), "") << "dans la liste sans être recherchées";
  EXPECT_EQ(Noms(sansRaison), "") << "moment inconnu, ou absence sans raison";
  EXPECT_EQ(Noms(sansIdentifiant), "") << "sans identifiant déclaré";
}

class ServicesRecherchesConsole : public ApplicationConsole {
 protected:
  // The listed interfaces of that moment that the registry does not know once the start-up has run: before the
  // main loop, or with ABoucle once the main loop has run past the main window's first exposure (until all are known).
  QStringList Manquantes(const QString& AQuand, bool ABoucle) {
    const QHash<QString, InterfaceListee> liste = LireListe();
    const QHash<QString, TGUID> identifiants = IdentifiantsDeclares();
    const auto absentes = [&] {
      QStringList manquantes;
      for (auto it = liste.cbegin(); it != liste.cend(); ++it)
        if (it->Quand == AQuand && !TSingletonDictionnaireExtensions::Connait(identifiants.value(it.key())))
          manquantes << it.key();
      return manquantes;
    };
    QStringList manquantes;
    bool bouclee = false;
    {
      TConsoleEnregistreuse application(FJournal, [&] {
        bouclee = true;
        manquantes = absentes();
      });
      if (ABoucle) application.JusquA = [&] { return absentes().isEmpty(); };
      application.Execute();
    }
    EXPECT_TRUE(bouclee) << FJournal.join(u'\n').toStdString();
    return manquantes;
  }
};

TEST_F(ServicesRecherchesConsole, LeDemarrageEnregistreChaqueInterfaceAttendue) {
  EXPECT_EQ(Noms(Manquantes(QStringLiteral("demarrage"), false)), "");
}

// Administering remote servers, the console starts the update-service client once its window is on the screen,
// through its real main loop; the client's dialogs and pages take it from the registry. No update service answers
// here.
TEST_F(ServicesRecherchesConsole, LAdministrationADistanceEnregistreLeClientDeMiseAJour) {
  qputenv("ORQ_TUBE_SERVICE_MAJ", QByteArrayLiteral("\\\\.\\pipe\\OrqServicesRecherchesSansService"));
  TLigneDeCommande::DefinirArguments(
      Arguments({"-AdminDistance", "-AdresseServeur", "127.0.0.1", "-PortServeur", "9"}));
  const QStringList manquantes = Manquantes(QStringLiteral("distance"), true);
  qunsetenv("ORQ_TUBE_SERVICE_MAJ");
  EXPECT_EQ(Noms(manquantes), "");
}

// The notification area's icon and its menu come once the main window is on the screen, through the real main loop.
TEST_F(ServicesRecherchesConsole, LIconeDeNotificationVientApresLaPremiereExposition) {
  bool avantLaBoucle = true;
  QSystemTrayIcon* icone = nullptr;
  QMenu* menu = nullptr;
  {
    TConsoleEnregistreuse* console = nullptr;
    TConsoleEnregistreuse application(FJournal, [&] {
      icone = console->FormePrincipale()->TrayIcon();
      menu = icone ? icone->contextMenu() : nullptr;
    });
    console = &application;
    application.JusquA = [&] {
      if (avantLaBoucle) {
        avantLaBoucle = false;
        EXPECT_EQ(application.FormePrincipale()->TrayIcon(), nullptr);
      }
      return application.FormePrincipale()->TrayIcon() != nullptr;
    };
    application.Execute();
  }
  ASSERT_NE(icone, nullptr);
  EXPECT_NE(menu, nullptr);
}

// The commands that lower libraries offer only once the program has given them their action: the print entry of the
// lists' export menu, the preview's mail output (its check of the workstation's settings) and the SMTP button of a
// server's e-mail page, and the mail profiles of the Configuration menu. The console's start-up gives them all.
TEST_F(ServicesRecherchesConsole, LeDemarrageBrancheLesCommandesDesBibliotheques) {
  TQzCustomSkinListe::ImpressionListe = nullptr;
  TFicheApercuImp::VerificationParamMailProcessus = nullptr;
  EnregistrerFormulaireConfigurationSmtpServeur(nullptr);
  EnregistrerGestionProfilsMessagerie(nullptr);
  QStringList absentes;
  {
    TConsoleEnregistreuse application(FJournal, [&] {
      if (!TQzCustomSkinListe::ImpressionListe) absentes << QStringLiteral("ImpressionListe");
      if (!TFicheApercuImp::VerificationParamMailProcessus) absentes << QStringLiteral("VerificationParamMailProcessus");
      if (!FormulaireConfigurationSmtpServeur()) absentes << QStringLiteral("FormulaireConfigurationSmtpServeur");
      if (!GestionProfilsMessagerie()) absentes << QStringLiteral("GestionProfilsMessagerie");
    });
    application.Execute();
  }
  TQzCustomSkinListe::ImpressionListe = nullptr;
  TFicheApercuImp::VerificationParamMailProcessus = nullptr;
  EnregistrerFormulaireConfigurationSmtpServeur(nullptr);
  EnregistrerGestionProfilsMessagerie(nullptr);
  EXPECT_EQ(Noms(absentes), "");
}

// Qt's own dialogs (the file choosers) speak the console's language while it runs, and no longer once it has ended.
TEST_F(ServicesRecherchesConsole, LesDialoguesDeQtParlentLaLangueDeLaConsole) {
  QString pendant;
  {
    TConsoleEnregistreuse application(FJournal, [&] { pendant = QCoreApplication::translate("QFileDialog", "Open"); });
    application.Execute();
  }
  EXPECT_EQ(pendant, QStringLiteral("Ouvrir"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
}

}  // namespace
}  // namespace essai_console
