// Every picture that the program's code names (a list cell, a tab, a button, a banner, a flag) is one of the
// pictures built into the program: a missing one would be drawn as the cache's red square.
#include "Application/GestionColonneApplication.h"
#include "Dessin/ImagePng.h"
#include "Objets/PaysDistribution.h"
#include "Plateforme/Exceptions.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <array>

namespace {

// The sources of the program, beside the test fixtures.
QString DossierSources() { return qEnvironmentVariable("ORQ_FIXTURES") + QStringLiteral("/../../src"); }

using TypeNomsImages = QMap<QString, QString>;  // picture name -> where it is named first

void Noter(TypeNomsImages& ANoms, const QString& ANom, const QString& ALieu) {
  if (!ANoms.contains(ANom)) ANoms.insert(ANom, ALieu);
}

// The picture names a source names in three ways: the literal argument of a call that loads or shows a picture;
// the literals of a table, a constant or a field whose name says it holds pictures (images…, Image…, NomImage…,
// Icone…); a literal in the names' own shape (Icone…, Evenement…, Diode…, Coche…, Verrou…, Console…, flag…).
void LireNomsImages(const QString& AFichier, const QString& ATexte, TypeNomsImages& ANoms) {
  static const QRegularExpression appel(QStringLiteral(
      R"re(\b(?:CreateImage|CreatePng|ImageDepuisCache|HtmlImageDepuisCache|LoadFromResourceName|)re"
      R"re(LoadFromResourceNameNoDPI|ChargerPng|SetImagePng|SetIcone|ImageRessourceConsole|)re"
      R"re(ChargerPngRessource)\(\s*(?:QStringLiteral\(|QString::fromLatin1\(|QString::fromUtf16\()?)re"
      R"re(\s*u?"([A-Za-z][A-Za-z0-9_]*)")re"));
  static const QRegularExpression table(
      QStringLiteral(
          R"re(\b(?:F|Nom)?(?:images?|icones?)\w*\s*(?:\[\])?\s*(?:=\s*\{|\{|=\s*(?:QStringLiteral\(|u?")))re"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression litteral(QStringLiteral(R"re(\bu?"([A-Za-z][A-Za-z0-9_]*)")re"));
  static const QRegularExpression forme(
      QStringLiteral(R"re("((?:Icone|Evenement|Diode|Coche|Verrou|Console|flag)[A-Z][A-Za-z0-9_]*)")re"));
  const auto lieu = [&](qsizetype APosition) {
    return AFichier + u':' + QString::number(ATexte.left(APosition).count(u'\n') + 1);
  };
  for (auto m = appel.globalMatch(ATexte); m.hasNext();) {
    const auto trouve = m.next();
    Noter(ANoms, trouve.captured(1), lieu(trouve.capturedStart()));
  }
  for (auto m = table.globalMatch(ATexte); m.hasNext();) {
    const auto trouve = m.next();
    // The literal of a constant (the match ends on its quote) or those of a table, up to the statement's end.
    const qsizetype debut = trouve.capturedEnd() - (trouve.captured().endsWith(u'"') ? 2 : 0);
    const qsizetype fin = ATexte.indexOf(u';', debut);
    const QString morceau = ATexte.mid(debut, fin < 0 ? -1 : fin - debut);
    for (auto l = litteral.globalMatch(morceau); l.hasNext();) {
      const auto nom = l.next();
      Noter(ANoms, nom.captured(1), lieu(debut + nom.capturedStart()));
    }
  }
  for (auto m = forme.globalMatch(ATexte); m.hasNext();) {
    const auto trouve = m.next();
    Noter(ANoms, trouve.captured(1), lieu(trouve.capturedStart()));
  }
}

TypeNomsImages NomsImagesDesSources() {
  TypeNomsImages noms;
  QDirIterator fichiers(DossierSources(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
  while (fichiers.hasNext()) {
    const QString chemin = fichiers.next();
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) continue;
    // Comments name no picture the program asks for (a usage example, a former name).
    static const QRegularExpression commentaire(QStringLiteral("(^|\\s)//[^\\n]*"));
    QString texte = QString::fromUtf8(fichier.readAll());
    texte.replace(commentaire, QStringLiteral("\\1"));
    LireNomsImages(chemin.mid(DossierSources().size() + 1), texte, noms);
  }
  return noms;
}

// Whether the picture loads from the program's resources (the cache draws a red square where it does not).
bool ImageDuProgramme(const QString& ANom, QString& AErreur) {
  try {
    TQzPngImage image;
    image.LoadFromResourceNameNoDPI(ANom);
    if (image.Empty()) AErreur = QStringLiteral("image vide");
    return !image.Empty();
  } catch (const Exception& e) {
    AErreur = e.Message();
    return false;
  }
}

}  // namespace

TEST(ImagesNommees, LaLectureDesSourcesTrouveLesImagesDesPagesEtDesListes) {
  // What the reading must find, whatever its rules become: the journal's levels, the connected users'
  // applications, a tab's icon, a state diode and a banner button.
  const TypeNomsImages noms = NomsImagesDesSources();
  for (const char* attendu : {"EvenementInformation", "EvenementAvertissement", "EvenementErreur", "IconeClientORQ",
                              "IconeQMNet", "IconeAjouterServeur", "ConsoleJournal", "ConsoleListeServeur",
                              "DiodeVerte", "ConsoleSystemeOuvrir", "BoutonVerrou", "Sigma", "CocheVerte"})
    EXPECT_TRUE(noms.contains(QString::fromLatin1(attendu))) << attendu;
  EXPECT_GT(noms.size(), 40);
}

TEST(ImagesNommees, ChaqueImageNommeeParLeCodeEstUneImageDuProgramme) {
  const TypeNomsImages noms = NomsImagesDesSources();
  ASSERT_FALSE(noms.isEmpty()) << "sources introuvables sous " << DossierSources().toStdString();
  for (auto it = noms.cbegin(); it != noms.cend(); ++it) {
    QString erreur;
    EXPECT_TRUE(ImageDuProgramme(it.key(), erreur))
        << it.key().toStdString() << " (" << it.value().toStdString() << ") : " << erreur.toStdString();
  }
}

TEST(ImagesNommees, LesImagesDesApplicationsEtLesDrapeauxExistent) {
  // Names that the code builds rather than writes: a product's application pictures, a country's flag.
  const auto colonne = CreerInterface<TGestionColonneApplicationBVK>();
  colonne->Initialiser();
  for (const auto& [produit, genre] : std::array{std::pair{ZKV_ORQ, GAT_Client}, std::pair{ZKV_MERLUNE, GAT_Client},
                                                 std::pair{ZKV_ORQ, GAT_Relais}, std::pair{ZKV_MERLUNE, GAT_Relais},
                                                 std::pair{ZKV_ORQ, GAT_ServeurHttp},
                                                 std::pair{ZKV_MERLUNEPRIM, GAT_Client}}) {
    QString erreur;
    const QString nom = colonne->GetImage(produit, genre);
    EXPECT_TRUE(ImageDuProgramme(nom, erreur)) << nom.toStdString() << " : " << erreur.toStdString();
  }
  for (int pays = 0; !CodePaysDistribution(static_cast<TypePaysDistribution>(pays)).isEmpty(); ++pays) {
    QString erreur;
    const QString nom = NomRessourceDrapeau(static_cast<TypePaysDistribution>(pays));
    EXPECT_TRUE(ImageDuProgramme(nom, erreur)) << nom.toStdString() << " : " << erreur.toStdString();
  }
}

TEST(ImagesNommees, UneImageAbsenteEstRefusee) {
  QString erreur;
  EXPECT_FALSE(ImageDuProgramme(QStringLiteral("ImageQuiNExistePas"), erreur));
  EXPECT_FALSE(erreur.isEmpty());
}
