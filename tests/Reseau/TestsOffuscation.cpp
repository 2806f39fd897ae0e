#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "support/MessageLeve.h"

#include <gtest/gtest.h>

namespace {

const QString kErreurDesoffuscation = QStringLiteral("Erreur de déssoffuscation.");
const QString kHexaIncorrect = QStringLiteral("Valeur héxadécimale incorrecte");

// A 20-byte obfuscated array whose 16 decoded bytes are clair.
QByteArray Forger(const QByteArray& entete, const QByteArray& clair) {
  // The stream depends on the header alone, so XORing with it here is undone by the decoder. clair
  // must hold at least 16 bytes, since the loop reads that many.
  const QByteArray flux = FluxCleOffuscation(entete, 16);
  QByteArray resultat = entete;
  for (int i = 0; i < 16; ++i) resultat += static_cast<char>(clair[i] ^ flux[i]);
  return resultat;
}

TEST(OffuscationMemoire, QuatreOctetsDEnTetePlusUnMultipleNonNulDeSeize) {
  // Padding adds at least one byte, so the size is 4 + 16 * (n / 16 + 1): 15 letters fill one
  // block with their padding and give 20, while 16 letters need a second block and give 36.
  for (const auto& [longueur, attendu] : {std::pair{0, 20}, {1, 20}, {15, 20}, {16, 36}, {31, 36}, {32, 52}}) {
    const QString texte(longueur, QLatin1Char('a'));
    const QByteArray offusque = OffusquerChaine(texte);
    EXPECT_EQ(offusque.size(), attendu) << longueur;
    EXPECT_EQ(DesoffusquerChaine(offusque), texte);
    // A text of a few letters may meet its own bytes among the random ones by chance.
    if (longueur >= 4) {
      EXPECT_FALSE(offusque.contains(QByteArray(longueur, 'a'))) << "texte visible en clair";
    }
  }
}

TEST(OffuscationMemoire, DeuxOffuscationsDifferentesDuMemeTexte) {
  const QByteArray a = OffusquerChaine(QStringLiteral("Martin"));
  const QByteArray b = OffusquerChaine(QStringLiteral("Martin"));
  // The bytes differ for the same text, so equality has to be tested on decoded values, as
  // ComparerOffusques does, and not on the arrays.
  EXPECT_NE(a, b);
  EXPECT_EQ(DesoffusquerChaine(a), QStringLiteral("Martin"));
  EXPECT_EQ(DesoffusquerChaine(b), QStringLiteral("Martin"));
  EXPECT_EQ(ComparerOffusques(a, b, 0), 0);
  QByteArray meme = a;
  // Source and destination are the same object here: the decoder must not clear or overwrite its
  // output before it has finished reading its input.
  EXPECT_TRUE(EssayerDesoffusquerOctets(meme, meme));
  EXPECT_EQ(meme, QByteArray("Martin"));
}

// The generator's constants are part of every stored text: this value was written by an earlier build.
TEST(OffuscationMemoire, TexteStockeParUneAutreConstructionRelu) {
  const auto login = TypeLoginOffusque::CreateHexa(u"8628820B227E552F2F3A3343D1DA280158598BA001000000");
  EXPECT_EQ(login.EnClair(), QStringLiteral("Élodie.Durand"));
  EXPECT_EQ(login.ModeComparaison, EnsembleOption(coIgnoreCase));
}

TEST(OffuscationMemoire, TableauxInvalidesRefuses) {
  // Starts non-empty, so the first refusal has to clear it and not merely leave it alone.
  QByteArray clair("reste");
  // The first four have a wrong size: nothing at all, a header without a block, then one byte less
  // and one more than 20. The forged ones have the right size but bad padding: a last byte of 0,
  // one of 17, which exceeds the block, and a count of 3 whose three bytes are not all 3.
  for (const QByteArray& invalide : {QByteArray(), QByteArray(4, 'x'), QByteArray(19, 'x'), QByteArray(21, 'x'),
                                     Forger("ABCD", QByteArray(15, 'p') + '\0'),
                                     Forger("ABCD", QByteArray(15, 'p') + '\x11'),
                                     Forger("ABCD", QByteArray(13, 'p') + "\x03\x02\x03")}) {
    EXPECT_FALSE(EssayerDesoffusquerOctets(invalide, clair)) << invalide.toHex().toStdString();
    EXPECT_TRUE(clair.isEmpty());
    EXPECT_EQ(MessageLeve<Exception>([&] { DesoffusquerOctets(invalide); }), kErreurDesoffuscation);
  }
  // A last byte of 3 removes three bytes and leaves 13. A block made of sixteen bytes of 16 is all
  // padding, which is how an empty text is encoded.
  EXPECT_EQ(DesoffusquerOctets(Forger("ABCD", QByteArray(13, 'p') + "\x03\x03\x03")), QByteArray(13, 'p'));
  EXPECT_EQ(DesoffusquerOctets(Forger("ABCD", QByteArray(16, '\x10'))), QByteArray());
  // Bytes that are not UTF-8 are no text.
  QString texte;
  // The padding is valid here: 14 bytes of 14 leave FF FE. The refusal therefore comes from the
  // UTF-8 step, not from the block checks.
  EXPECT_FALSE(EssayerDesoffusquerChaine(Forger("ABCD", QByteArray("\xff\xfe") + QByteArray(14, '\x0e')), texte));
}

TEST(IdentifiantsOffusques, LoginRogneEtSansCasseMotDePasseExact) {
  const auto login = TypeLoginOffusque::Create(QStringLiteral("  durand  "));
  EXPECT_EQ(login.EnClair(), QStringLiteral("durand"));
  EXPECT_EQ(login.ModeComparaison, EnsembleOption(coIgnoreCase));
  // Blanks are part of a password.
  const auto motDePasse = TypeMotDePasseOffusque::Create(QStringLiteral("  secret\t"));
  EXPECT_EQ(motDePasse.EnClair(), QStringLiteral("  secret\t"));
  EXPECT_EQ(motDePasse.ModeComparaison, 0);

  EXPECT_EQ(TypeLoginOffusque::Comparer(TypeLoginOffusque::Create(QStringLiteral("Martin")),
                                        TypeLoginOffusque::Create(QStringLiteral("MARTIN"))),
            0);
  EXPECT_NE(TypeMotDePasseOffusque::Comparer(TypeMotDePasseOffusque::Create(QStringLiteral("Secret")),
                                             TypeMotDePasseOffusque::Create(QStringLiteral("secret"))),
            0);
  EXPECT_FALSE(TypeMotDePasseOffusque::Create(QStringLiteral("secret"))
                   .MemeValeurQue(TypeMotDePasseOffusque::Create(QStringLiteral("secret "))));
  EXPECT_EQ(TypeLoginOffusque::Comparer(TypeLoginOffusque::Create(QStringLiteral("abc")),
                                        TypeLoginOffusque::Create(QStringLiteral("abd"))),
            -1);
}

TEST(IdentifiantsOffusques, TexteStockeSansLeClair) {
  const auto login = TypeLoginOffusque::Create(QStringLiteral("Hélène"));
  // Hélène takes 8 bytes in UTF-8, hence one block: 20 bytes, 40 digits, plus 8 for the options.
  // These are written low byte first, so 1 gives 01000000.
  const QString stocke = login.VersChaineStockage();
  EXPECT_TRUE(stocke.endsWith(QStringLiteral("01000000")));
  EXPECT_EQ(stocke.size(), 2 * 20 + 8);
  EXPECT_EQ(stocke, stocke.toUpper());
  EXPECT_TRUE(TypeMotDePasseOffusque::Create(QStringLiteral("x")).VersChaineStockage().endsWith(QStringLiteral("00000000")));

  const auto relu = TypeLoginOffusque::CreateHexa(stocke.toLower());
  EXPECT_EQ(relu.EnClair(), QStringLiteral("Hélène"));
  EXPECT_EQ(relu.ModeComparaison, EnsembleOption(coIgnoreCase));

  TypeLoginOffusque sansAccents = TypeLoginOffusque::Create(QStringLiteral("helene"));
  EXPECT_NE(TypeLoginOffusque::Comparer(login, sansAccents), 0);
  // Adds the second option bit to the first: 1 + 2 = 3, stored as 03000000.
  sansAccents.ModeComparaison |= EnsembleOption(coIgnoreNonSpace);
  const QString avecAccentsStocke = sansAccents.VersChaineStockage();
  EXPECT_TRUE(avecAccentsStocke.endsWith(QStringLiteral("03000000")));
  const auto relu2 = TypeLoginOffusque::CreateHexa(avecAccentsStocke);
  EXPECT_EQ(relu2.ModeComparaison, kOptionsRechercheUsuelles);
  // login itself still distinguishes accents; the option carried by relu2 is enough for the two to
  // match.
  EXPECT_EQ(TypeLoginOffusque::Comparer(login, relu2), 0);

  // Stored without options, it still ignores case against a login set from text.
  const auto sansOptions = TypeLoginOffusque::CreateHexa(TypeMotDePasseOffusque::Create(QStringLiteral("MARTIN")).VersChaineStockage());
  EXPECT_EQ(sansOptions.ModeComparaison, 0);
  EXPECT_TRUE(sansOptions.MemeValeurQue(TypeLoginOffusque::Create(QStringLiteral("martin"))));
}

TEST(IdentifiantsOffusques, TextesStockesIllisibles) {
  // Eight digits are options with no value before them. This is not an encoded empty text, which
  // would take 20 bytes, so reading it in clear raises an error.
  const auto vide = TypeLoginOffusque::CreateHexa(u"01000000");
  EXPECT_TRUE(vide.EstVide());
  EXPECT_EQ(vide.ModeComparaison, EnsembleOption(coIgnoreCase));
  EXPECT_EQ(MessageLeve<Exception>([&] { vide.EnClair(); }), kErreurDesoffuscation);
  EXPECT_EQ(MessageLeve<Exception>([] { TypeMotDePasseOffusque().EnClair(); }), kErreurDesoffuscation);

  // In turn: a lone bad digit, a bad digit among the options, another at their end, an odd count
  // of value digits (three before the eight), seven digits where the options need eight, and
  // nothing.
  for (const char16_t* illisible : {u"G", u"0G000000", u"AB0100000G", u"ABC01000000", u"0100000", u""}) {
    EXPECT_EQ(MessageLeve<EConvertError>([&] { TypeLoginOffusque::CreateHexa(illisible); }), kHexaIncorrect)
        << QString::fromUtf16(illisible).toStdString();
  }
}

TEST(IdentifiantsOffusques, CopiesEtEffacement) {
  const auto original = TypeMotDePasseOffusque::Create(QStringLiteral("secret"));
  const auto copie = original.Dupliquer();
  EXPECT_EQ(copie.ValeurOffusquee, original.ValeurOffusquee);
  // Differing addresses show that Dupliquer made its own buffer, where a plain copy of the byte
  // array would share it.
  EXPECT_NE(copie.ValeurOffusquee.constData(), original.ValeurOffusquee.constData());
  {
    // A copy that goes away leaves the value another record shares untouched.
    TypeMotDePasseOffusque partage = original;
    partage = TypeMotDePasseOffusque::Create(QStringLiteral("autre"));
  }
  EXPECT_EQ(original.EnClair(), QStringLiteral("secret"));

  QByteArray seul("abc");
  QByteArray partage = seul;
  // partage and seul share one buffer until this call, so erasing in place must not reach the
  // bytes seul still shows.
  EffacerOctets(partage);
  EXPECT_TRUE(partage.isEmpty());
  EXPECT_EQ(seul, QByteArray("abc"));
  QString texte = QStringLiteral("clair");
  // The literal's characters lie in static read-only data; detaching gives the text a writable
  // buffer of its own to erase.
  texte.detach();
  EffacerTexte(texte);
  EXPECT_TRUE(texte.isEmpty());
}

}  // namespace
