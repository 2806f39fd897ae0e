// The vocabulary of the controls' debug commands and reports: joining texts by kind, the rectangle and error
// texts, the two forms of a command.

#include "CommunProduits/Affichage/Controles/CommandesDebug.h"
#include "Dessin/DrawTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandesDebug, TroisTextesDUnGenreSontJointsParUnSautDeLigne) {
  TypeDicoDebug dico;
  dico.AjouterTexte(TypeDebugGenerique::dgInfos, QStringLiteral("a"));
  // A text of another kind is added in the middle to show that it neither breaks the joining of
  // the others nor gets mixed into it.
  dico.AjouterTexte(TypeDebugGenerique::dgErreur, QStringLiteral("x"));
  dico.AjouterTexte(TypeDebugGenerique::dgInfos, QStringLiteral("b"));
  dico.AjouterTexte(TypeDebugGenerique::dgInfos, QStringLiteral("c"));
  EXPECT_EQ(dico.Texte(TypeDebugGenerique::dgInfos), QStringLiteral("a<br>b<br>c"));
  EXPECT_EQ(dico.Texte(TypeDebugGenerique::dgErreur), QStringLiteral("x"));
  // The count is that of the kinds present, not of the four texts added.
  EXPECT_EQ(dico.Count(), 2);
}

TEST(CommandesDebug, TextesDuRectangleEtDuBlocErreur) {
  EXPECT_EQ(RectVersChaine(1, 2, 30, 40), QStringLiteral("(1,2) (30,40)"));
  // The rectangle overload must give the same text as the four separate coordinates.
  EXPECT_EQ(RectVersChaine(TRect{1, 2, 30, 40}), QStringLiteral("(1,2) (30,40)"));
  EXPECT_EQ(BlocErreurDebug(QStringLiteral("KO")),
            QStringLiteral("<div style=\"color: red; font-weight: bold;\">KO</div>"));
}

TEST(CommandesDebug, LesGenresOntLeursLibellesDansLeurOrdre) {
  EXPECT_EQ(LibelleDebugGenerique(TypeDebugGenerique::dgErreur), QStringLiteral("Erreur"));
  EXPECT_EQ(LibelleDebugGenerique(TypeDebugGenerique::dgInfosColonnes), QStringLiteral("InfoColonnes"));
  EXPECT_EQ(LibelleDebugGenerique(TypeDebugGenerique::dgSurAccederHint), QStringLiteral("SurAccederHint"));
  // One byte, bit i for the kind of ordinal i.
  const TypeGenresDebug genres{TypeDebugGenerique::dgInfosColonnes, TypeDebugGenerique::dgSurAccederHint};
  // 0x24 is 0x04 + 0x20, that is bits 2 and 5. Moving or inserting a kind in the enumeration would
  // change this byte.
  EXPECT_EQ(genres.EnOctets(), QByteArray(1, char(0x24)));
}

TEST(CommandesDebug, UneCommandeParClasseNAAucunGestionnaire) {
  TDbgCommandList liste;
  // The starting value of -1 differs from both tags, so a handler that did not run would be
  // noticed.
  int recu = -1;
  liste.AjouterCommande(QStringLiteral("Lancer"), [&recu](const TDbgCommand& ACmd) { recu = ACmd.Tag; }, 7);
  liste.AjouterCommande(QStringLiteral("Ouvrir unité TTalmeoListe"), QStringLiteral("TTalmeoListe"));
  ASSERT_EQ(liste.Count(), 2u);
  // The handler receives the command as its argument, and this is how it reads the tag 7 given
  // when the command was added.
  liste[0].Execute(liste[0]);
  EXPECT_EQ(recu, 7);
  EXPECT_TRUE(liste[0].ClassName.isEmpty());
  // A command made from a class name carries that name and no handler, so a caller must test
  // Execute and Event before calling them.
  EXPECT_FALSE(liste[1].Execute);
  EXPECT_FALSE(liste[1].Event);
  EXPECT_EQ(liste[1].ClassName, QStringLiteral("TTalmeoListe"));
  EXPECT_EQ(liste[1].Tag, 0);
}

}  // namespace
