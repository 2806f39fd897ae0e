/*
 * Checks a tracer that writes UTF-8 text to a file, or to a memory buffer when it has no usable
 * file, and a derived class that indents paragraphs. Each trace call returns the text it produced,
 * prefixes and line end included, so the tests compare both that result and the stream. Line
 * count, indentation and options belong to each tracer, whereas the clock and the format settings
 * are shared and restored after each test.
 */
#include "Texte/Traces/Traceur.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// Gives the bytes of an in-memory tracer; a tracer on a file yields an empty array.
QByteArray Contenu(const TCustomTraceur& traceur) {
  auto* memoire = qobject_cast<QBuffer*>(traceur.Stream());
  return memoire ? memoire->data() : QByteArray();
}

TDateTime HorlogeFixe() { return EncodeDateTime(2024, 3, 9, 7, 5, 4, 0); }

class Traceur : public testing::Test {
 protected:
  void TearDown() override {
    TCustomTraceur::DefinirHorloge(nullptr);
    FormatSettings() = FReglages;
  }
  // Copied before the test body runs, so that a changed separator does not reach other tests.
  TFormatSettings FReglages = FormatSettings();
};

TEST_F(Traceur, UnTexteVideNEcritRien) {
  // An empty path selects the memory stream. An empty text writes not even the byte-order mark and
  // uses no line number.
  TCustomTraceur traceur{QString()};
  EXPECT_EQ(traceur.TracerChaine(QString()), QString());
  EXPECT_EQ(traceur.LigneCourante(), 0);
  EXPECT_TRUE(Contenu(traceur).isEmpty());
}

TEST_F(Traceur, LaMarqueDOrdreDesOctetsNOuvreQueLeFlux) {
  TCustomTraceur traceur{QString()};
  EXPECT_EQ(traceur.TracerChaine(QStringLiteral("un")), QStringLiteral("un\r\n"));
  traceur.TracerChaine(QStringLiteral("deux"));
  EXPECT_EQ(Contenu(traceur), Bom + "un\r\ndeux\r\n");
  // Clearing empties the stream, so the next line writes the mark again, but the line count goes
  // on to 3.
  traceur.Effacer();
  traceur.TracerChaine(QStringLiteral("trois"));
  EXPECT_EQ(Contenu(traceur), Bom + "trois\r\n");
  EXPECT_EQ(traceur.LigneCourante(), 3);
}

TEST_F(Traceur, NumerosDeLigneSurCinqCaracteresAuMoins) {
  TCustomTraceur traceur{QString()};
  traceur.SetAvecNumerosDeLigne(true);
  // The number is right-aligned on five characters between a space on either side.
  EXPECT_EQ(traceur.TracerChaine(QStringLiteral("a")), QStringLiteral("[     1 ] a\r\n"));
  // The field widens past five digits; nothing is cut.
  TCustomTraceur grand{QString()};
  grand.SetAvecNumerosDeLigne(true);
  // Writes 123455 lines so that the next one is number 123456.
  for (int i = 1; i < 123456; ++i) grand.TracerChaine(QStringLiteral("x"));
  EXPECT_EQ(grand.TracerChaine(QStringLiteral("b")), QStringLiteral("[ 123456 ] b\r\n"));
}

TEST_F(Traceur, HorodatageAvecLesSeparateursRegionaux) {
  TCustomTraceur::DefinirHorloge(&HorlogeFixe);
  FormatSettings().DateSeparator = u'-';
  TCustomTraceur traceur{QString()};
  traceur.SetAvecDateEtHeure(true);
  traceur.SetAvecNumerosDeLigne(true);
  // One call takes one line number and one date, placed before its first line only; the number
  // comes before the date.
  EXPECT_EQ(traceur.TracerChaine(QStringLiteral("l1\r\nl2")),
            QStringLiteral("[     1 ] 09-03-24 07:05:04 | l1\r\nl2\r\n"));
}

TEST_F(Traceur, ParagraphesIndentes) {
  TTraceurTexte traceur{QString()};
  traceur.TracerDebutParagraphe(QStringLiteral("T"), QStringLiteral("P1"));
  traceur.TracerDebutParagraphe(QStringLiteral("T"), QStringLiteral("P2"));
  // Two open paragraphs at two spaces each give the four leading spaces.
  EXPECT_EQ(traceur.TracerAttribut(QStringLiteral("Nom"), QStringLiteral("Valeur")), QStringLiteral("    Nom = Valeur\r\n"));
  EXPECT_EQ(traceur.TracerFinParagraphe(QStringLiteral("T")), QString());
  traceur.TracerFinParagraphe(QStringLiteral("T"));
  // One closing more than there were openings: the level stays at 0 instead of going negative.
  traceur.TracerFinParagraphe(QStringLiteral("T"));
  EXPECT_EQ(traceur.Indentation(), 0);
  traceur.TracerChaine(QStringLiteral("fin %d"), {3});
  EXPECT_EQ(Contenu(traceur), Bom + "P1\r\n  P2\r\n    Nom = Valeur\r\nfin 3\r\n");
  // The base class writes the name without indenting what follows.
  TCustomTraceur simple{QString()};
  simple.TracerDebutParagraphe(QStringLiteral("T"), QStringLiteral("P"));
  EXPECT_EQ(simple.Indentation(), 0);
}

TEST_F(Traceur, TexteMultiligneIndenteEtBornesDuPas) {
  TCustomTraceur traceur{QString()};
  traceur.SetIndentation(1);
  // Unlike the number and the date, the indentation is repeated on each line of the text.
  EXPECT_EQ(traceur.TracerChaine(QStringLiteral("a\r\nb")), QStringLiteral("  a\r\n  b\r\n"));
  // The step is held between 1 and 8, so 0 becomes 1 and 20 becomes 8. The indent level is a
  // separate value and does not move.
  traceur.SetTailleIndent(0);
  EXPECT_EQ(traceur.TailleIndent(), 1);
  traceur.SetTailleIndent(20);
  EXPECT_EQ(traceur.TailleIndent(), 8);
  EXPECT_EQ(traceur.Indentation(), 1);
  traceur.SetIndentation(-3);
  EXPECT_EQ(traceur.Indentation(), 0);
}

TEST_F(Traceur, InactifEtEcouteur) {
  TCustomTraceur traceur{QString()};
  QStringList recus;
  traceur.SetOnTraceChangeEvent([&](TCustomTraceur* source, const QString& texte) {
    EXPECT_EQ(source, &traceur);
    recus << texte;
  });
  traceur.TracerAttribut(QStringLiteral("a"), QStringLiteral("1"));
  traceur.SetActif(false);
  EXPECT_EQ(traceur.TracerChaine(QStringLiteral("x")), QString());
  EXPECT_EQ(traceur.TracerAttribut(QStringLiteral("b"), QStringLiteral("2")), QString());
  // The listener receives the finished text with its line end, and hears nothing while the tracer
  // is inactive.
  EXPECT_EQ(recus, QStringList{QStringLiteral("a = 1\r\n")});
}

TEST_F(Traceur, FichierOuvertEnFinEtSecondTraceurEnMemoire) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("trace.txt"));
  {
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("avant\r\n");
  }
  {
    // Opening appends after the existing content, and no byte-order mark is written since the file
    // is not empty.
    TCustomTraceur traceur(chemin);
    ASSERT_TRUE(qobject_cast<QFile*>(traceur.Stream()));
    traceur.TracerChaine(QStringLiteral("après"));
    // The first tracer still holds the file, so this one falls back to memory instead of failing.
    TCustomTraceur second(chemin);
    EXPECT_TRUE(qobject_cast<QBuffer*>(second.Stream())) << "le fichier est déjà tenu en écriture";
  }
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_EQ(fichier.readAll(), QByteArray("avant\r\napr\xC3\xA8s\r\n"));

  TCustomTraceur nouveau(dossier.filePath(QStringLiteral("nouveau.txt")));
  nouveau.TracerChaine(QStringLiteral("z"));
  nouveau.Effacer();
  nouveau.TracerChaine(QStringLiteral("y"));
  // The parent folder does not exist and is not created, so this tracer also falls back to memory.
  TCustomTraceur introuvable(dossier.filePath(QStringLiteral("absent/trace.txt")));
  EXPECT_TRUE(qobject_cast<QBuffer*>(introuvable.Stream()));
}

}  // namespace
