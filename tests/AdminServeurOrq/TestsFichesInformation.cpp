// Every information sheet that the program's code names ships with the program: a help button would otherwise
// open nothing, or be hidden. The names are read from the sources, each sheet is read, checked and built into its
// box; the help buttons that hide without their sheet are shown and open it.
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "Console/Pages/FicheParametreSecuriteClientServeur.h"
#include "Console/Pages/FrameParametreSecuriteClientServeurAS.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlTypes.h"
#include "Dialogues/ImplMonsieurFiche.h"
#include "Dialogues/Messages/QzMessages.h"
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"
#include "Objets/DictionnaireExtensions.h"
#include "Securite/FicheParametresClientSaml.h"
#include "Securite/FrameAS_DelegationAuthentification.h"
#include "Securite/FrameAS_ParametresClientWsFed.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace essai_fiches_information {

// The sources of the program (their folder given by the build).
QString DossierSources() { return QStringLiteral(ORQ_DOSSIER_SOURCES); }

// Sheet name -> the first place that names it. A sheet is named by a literal in its names' shape, whatever the
// call that takes it (SetFicheAide, SetIdentifiantAide, a table of help buttons, a constant).
QMap<QString, QString> FichesNommeesParLeCode() {
  static const QRegularExpression nom(QStringLiteral(R"re("(MFiche[A-Za-z0-9_]*)")re"));
  QMap<QString, QString> noms;
  QDirIterator it(DossierSources(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) continue;
    const QString texte = QString::fromUtf8(fichier.readAll());
    for (auto m = nom.globalMatch(texte); m.hasNext();) {
      const auto trouve = m.next();
      if (!noms.contains(trouve.captured(1)))
        noms.insert(trouve.captured(1), QDir(DossierSources()).relativeFilePath(chemin) + u':' +
                                            QString::number(texte.left(trouve.capturedStart()).count(u'\n') + 1));
    }
  }
  return noms;
}

// The sheets the program holds as its own resources.
QStringList FichesDuProgramme() { return QDir(QStringLiteral(":/HTML")).entryList(QDir::Files); }

// The sheet names the code gives at run time: the help tables of the delegation dialogs for every product, the
// certificate's and the security page's constants.
QStringList FichesDonneesParLeCode() {
  QStringList noms{QString::fromLatin1(FicheAideCertificatDelegation),
                   QString::fromLatin1(FicheAideCertificatDelegationDistant),
                   QString::fromLatin1(AideFicheParametresSecurite)};
  for (int32_t p = ZKV_NONASSIGNE; p <= ZKV_RESERVE17; ++p) {
    const auto produit = static_cast<TypeProduitTalmeo>(p);
    for (const QString& n : AidesParametresSaml(produit)) noms << n;
    for (const QString& n : FichesAideWsFed(produit)) noms << n;
  }
  noms.removeAll(QString());
  noms.removeDuplicates();
  return noms;
}

TEST(FichesInformationConsole, ChaqueFicheNommeeParLeCodeEstDansLeProgramme) {
  const QMap<QString, QString> nommees = FichesNommeesParLeCode();
  // The scan sees the names that the code hands out at run time: none escapes it.
  const QStringList donnees = FichesDonneesParLeCode();
  EXPECT_GE(donnees.size(), 14);
  for (const QString& nom : donnees) EXPECT_TRUE(nommees.contains(nom)) << nom.toStdString();

  const QStringList programme = FichesDuProgramme();
  for (auto it = nommees.cbegin(); it != nommees.cend(); ++it) {
    QByteArray octets;
    EXPECT_TRUE(TrouverFicheInformation(it.key(), octets))
        << it.key().toStdString() << " (" << it.value().toStdString() << ") : aucune fiche";
  }
  // No sheet that nothing opens.
  for (const QString& nom : programme) EXPECT_TRUE(nommees.contains(nom)) << nom.toStdString() << " : fiche orpheline";
}

// The tags of a body, each one the viewer knows.
QStringList BalisesInconnues(const QString& AHtml) {
  static const QRegularExpression balise(QStringLiteral(R"re(<\s*/?\s*([A-Za-z][A-Za-z0-9]*))re"));
  QStringList inconnues;
  for (auto m = balise.globalMatch(AHtml); m.hasNext();) {
    const QString nom = m.next().captured(1).toLower();
    const auto connue = [&](std::u16string_view ANom) { return QStringView(ANom) == nom; };
    if (std::none_of(NomsBalisesBlocs.cbegin(), NomsBalisesBlocs.cend(), connue) &&
        std::none_of(NomsBalisesInline.cbegin(), NomsBalisesInline.cend(), connue))
      inconnues << nom;
  }
  return inconnues;
}

TEST(FichesInformationConsole, ChaqueFicheSeLitEtTientDansSaBoite) {
  static const QRegularExpression guid(QStringLiteral(R"re([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-)re"));
  static const QRegularExpression ressourceExterne(QStringLiteral(R"re(<\s*(img|a|link|script)\b|\b(src|href)\s*=)re"),
                                                   QRegularExpression::CaseInsensitiveOption);
  const QString captures = qEnvironmentVariable("ORQ_CAPTURES_FICHES");
  const QStringList programme = FichesDuProgramme();
  ASSERT_FALSE(programme.isEmpty());
  for (const QString& nom : programme) {
    SCOPED_TRACE(nom.toStdString());
    QByteArray octets;
    ASSERT_TRUE(TrouverFicheInformation(nom, octets));
    // A strict JSON object, of the members the service reads.
    QJsonParseError erreur;
    const QJsonDocument document = QJsonDocument::fromJson(octets, &erreur);
    ASSERT_EQ(erreur.error, QJsonParseError::NoError) << erreur.errorString().toStdString();
    ASSERT_TRUE(document.isObject());
    const TypeFicheInformation fiche = LireFicheInformation(TexteFicheInformation(octets));
    EXPECT_EQ(fiche.Genre, 4);
    EXPECT_FALSE(fiche.Titre.trimmed().isEmpty());
    EXPECT_FALSE(fiche.Html.trimmed().isEmpty());
    EXPECT_GE(fiche.Largeur, 300);
    EXPECT_LE(fiche.Largeur, 600);
    EXPECT_EQ(BalisesInconnues(fiche.Html), QStringList());
    EXPECT_FALSE(ressourceExterne.match(fiche.Html).hasMatch()) << "lien ou image";
    EXPECT_FALSE(guid.match(fiche.Html + fiche.Titre).hasMatch());
    // One spelling, "événement", but in the name of the security page's tab that a sheet quotes.
    EXPECT_FALSE(QString(fiche.Html)
                     .remove(QStringLiteral("Journal des évènements de sécurité"))
                     .contains(QStringLiteral("évènement")));

    TQzTraductionEditeur editeur;
    editeur.ChargerFiche(nom);
    auto* boite = dynamic_cast<TQzMrFiche*>(editeur.Boite());
    ASSERT_TRUE(boite);
    EXPECT_EQ(boite->windowTitle(), fiche.Titre);
    // The whole body shows without scrolling.
    EXPECT_GT(editeur.RectDocument().Height(), 0);
    EXPECT_LT(editeur.RectDocument().Height(), ScaleDPI(HauteurMaxFiche));
    if (!captures.isEmpty()) {
      boite->show();
      QCoreApplication::processEvents();
      boite->grab().save(captures + u'/' + nom + QStringLiteral(".png"));
      boite->hide();
    }
  }
}

// The visible boxes of the sheets.
QList<TQzCustomBoiteDeDialogue*> BoitesVisibles() {
  QList<TQzCustomBoiteDeDialogue*> boites;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* boite = dynamic_cast<TQzCustomBoiteDeDialogue*>(w); boite && boite->isVisible()) boites << boite;
  return boites;
}

class AideFichesConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) {
      const IPtr<IMonsieurFiche> service(CreerInterface<TMonsieurFiche>());
      TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID, IPtr<IInterface>(service));
    }
    FFiches = TSingletonDictionnaireExtensions::Get<IMonsieurFiche>(true);
    ASSERT_TRUE(FFiches);
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The titles of the boxes that a click opened, each closed once seen.
  QStringList TitresOuverts(const std::function<void()>& AClic) {
    QStringList titres;
    QTimer fermeur;
    QObject::connect(&fermeur, &QTimer::timeout, [&] {
      for (TQzCustomBoiteDeDialogue* boite : BoitesVisibles()) {
        titres << (dynamic_cast<TQzMrFiche*>(boite) && boite->Contenu() ? boite->windowTitle() : QStringLiteral("?"));
        boite->PresserBouton(TQzBDBouton::QzBFermer);
      }
    });
    fermeur.start(0);
    AClic();
    fermeur.stop();
    return titres;
  }

  IPtr<IMonsieurFiche> FFiches;
};

TEST_F(AideFichesConsole, LeTitreDeLaPageDeSecuriteOffreEtOuvreSaFiche) {
  TFicheParametreSecuriteClientServeur page(nullptr);
  page.Initialiser(nullptr, {}, {}, {}, 1u << GAT_ServeurDonnees, QString::fromLatin1(AideFicheParametresSecurite), 0);
  ASSERT_TRUE(page.OrqPanelTitre->Bouton(TypeBoutonTitre::btAide));
  const QString titre = FFiches->GetTitreFiche(QString::fromLatin1(AideFicheParametresSecurite));
  ASSERT_FALSE(titre.isEmpty());
  TQzBoutonTitre* aide = page.OrqPanelTitre->BoutonStd(TypeBoutonTitre::btAide);
  EXPECT_EQ(aide->Hint(), titre);
  EXPECT_EQ(TitresOuverts([&] { aide->Click(); }), QStringList{titre});
}

TEST_F(AideFichesConsole, LeCertificatDesDelegationsOffreEtOuvreSaFiche) {
  TFrameDelegationAuthentificationBvk page(nullptr, nullptr, nullptr, FFiches, nullptr,
                                           {ML_ModeAdministratif, ML_ModeEnseignant}, {}, QString(), QString());
  ASSERT_FALSE(page.btnAideCertificat->isHidden());
  // No server of this machine: the sheet of a remote server's page.
  const QString titre = FFiches->GetTitreFiche(QString::fromLatin1(FicheAideCertificatDelegationDistant));
  EXPECT_EQ(page.btnAideCertificat->Hint(), titre);
  EXPECT_EQ(TitresOuverts([&] { page.btnAideCertificat->Click(); }), QStringList{titre});
}

}  // namespace essai_fiches_information
