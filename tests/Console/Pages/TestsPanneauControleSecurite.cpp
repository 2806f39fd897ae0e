// "Voir les connexions" of the security page: the title of each level, the machines behind one address shown
// under it, an address row shared with one machine dropped, the suspensions in red, the debug counts, the rows of
// an address counted by its index, and the two buttons handing over to the page.
#include "Console/Pages/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Listes/Grille/TalmeoListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/TickCount.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TypeIPPosteConnecte PosteEssai(const QString& AAdresse, const QString& AMachine, bool ASuspendu = false,
                               uint32_t ASuspensions = 0, uint32_t APoints = 0, int64_t ATick = 1000) {
  TypeIPPosteConnecte poste;
  poste.IP = ChaineVersAdresseIp(AAdresse);
  poste.IdentifiantMachine = AMachine;
  poste.EnBlackListe = ASuspendu;
  poste.NombreSuspension = ASuspensions;
  poste.PointBlackList = APoints;
  poste.TickcountDernierEvenement = ATick;
  return poste;
}

QStringList Colonne(const TFrameCP_PanneauControleSecuriteClientServeur& APanneau, TypeColListIPPosteConnecte AColonne) {
  QStringList textes;
  for (int32_t i = 0; i < APanneau.NombreLignes(); ++i) textes << APanneau.DecrireCellule(AColonne, i).Texte;
  return textes;
}

// The order of a column, chosen as a title clicked chooses it: the list's sort cursor on that column.
void ChoisirOrdre(TFrameCP_PanneauControleSecuriteClientServeur& APanneau, int32_t AOrdre) {
  static const char16_t* const noms[] = {u"ColPosteconnecteHeure", u"ColPosteconnecteIP", u"ColPosteconnecteEtat",
                                         u"ColPosteconnecteNbSusp"};
  if (AOrdre < 1 || AOrdre > 4) return;
  APanneau.OrqSortedStringListIPPosteConnecte->CurseurTri(1)->SetNomColonne(QString::fromUtf16(noms[AOrdre - 1]));
  APanneau.ReconstruireListe();
}

TEST(PanneauControleSecurite, LeTitreSuitLeNiveau) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  const std::pair<int32_t, QString> cas[] = {{1, u"Dernières connexions TCP (60 dernières minutes)"_s},
                                             {2, u"Dernières connexions TCP (30 dernières minutes)"_s},
                                             {3, u"Dernières connexions TCP (30 dernières minutes)"_s},
                                             {4, u"Dernières connexions TCP (10 dernières minutes)"_s},
                                             // Outside 1 to 4 the title stays.
                                             {0, u"Dernières connexions TCP (10 dernières minutes)"_s}};
  for (const auto& [niveau, titre] : cas) {
    panneau.SetNiveau(niveau);
    panneau.ReconstruireListe();
    EXPECT_EQ(panneau.LabelDerniereConnexion->text(), titre) << niveau;
  }
  EXPECT_TRUE(panneau.LabelDerniereConnexion->font().bold());
}

TEST(PanneauControleSecurite, LesMachinesDUneAdresseSontEnItaliqueSousSaLigneEnGras) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  panneau.RemplirTable({PosteEssai(u"10.0.0.9"_s, u"PC-B"_s), PosteEssai(u"10.0.0.9"_s, QString()),
                        PosteEssai(u"10.0.0.9"_s, u"PC-A"_s), PosteEssai(u"10.0.0.20"_s, QString()),
                        PosteEssai(u"10.0.0.30"_s, u"PC-C"_s), PosteEssai(u"10.0.0.30"_s, QString())});
  // The address row shared with exactly one machine is dropped.
  ASSERT_EQ(panneau.NombreLignes(), 5);
  ChoisirOrdre(panneau, 2);
  EXPECT_EQ(Colonne(panneau, colPosteconnecteIP),
            (QStringList{u"10.0.0.9"_s, u"   PC-A (10.0.0.9)"_s, u"   PC-B (10.0.0.9)"_s, u"10.0.0.20"_s,
                         u"10.0.0.30 - PC-C"_s}));
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteIP, 0).Gras);
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteIP, 1).Italique);
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteIP, 2).Italique);
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteIP, 3).Gras);
  EXPECT_FALSE(panneau.DecrireCellule(colPosteconnecteIP, 4).Italique);
  EXPECT_EQ(panneau.NombreEnregistremenIPDansListeIPPosteConnecte(PosteEssai(u"10.0.0.9"_s, u"X"_s)), 3);
  EXPECT_EQ(panneau.NombreEnregistremenIPDansListeIPPosteConnecte(PosteEssai(u"10.0.0.30"_s, QString())), 1);
  // In the other orders, the address and the machine on one line.
  ChoisirOrdre(panneau, 1);
  EXPECT_TRUE(Colonne(panneau, colPosteconnecteIP).contains(u"10.0.0.9 - PC-A"_s));
  // Outside the rows, nothing.
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteIP, 5).Texte.isEmpty());
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteIP, -1).Texte.isEmpty());
}

TEST(PanneauControleSecurite, UneAdresseSuspendueEstEnRougeAvecSesSuspensions) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  panneau.RemplirTable({PosteEssai(u"10.0.0.1"_s, u"A"_s, true, 3, 7), PosteEssai(u"10.0.0.2"_s, u"B"_s, false, 0, 2)});
  ChoisirOrdre(panneau, 2);
  const TypeCellulePosteConnecte etat = panneau.DecrireCellule(colPosteconnecteEtat, 0);
  EXPECT_EQ(etat.Texte, u"S"_s);
  EXPECT_EQ(etat.CouleurFond, RGB(224, 0, 0));
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteEtat, 1).Texte.isEmpty());
  const TypeCellulePosteConnecte nombre = panneau.DecrireCellule(colPosteconnecteNbSusp, 0);
  EXPECT_EQ(nombre.Texte, u"3"_s);
  EXPECT_EQ(nombre.CouleurTexte, RGB(224, 0, 0));
  EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteNbSusp, 1).Texte.isEmpty());
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.debug = true; });
  EXPECT_EQ(panneau.DecrireCellule(colPosteconnecteNbSusp, 0).Texte, u"3 (7)"_s);
  EXPECT_EQ(panneau.DecrireCellule(colPosteconnecteNbSusp, 1).Texte, u"(2)"_s);
  EXPECT_NE(panneau.DecrireCellule(colPosteconnecteNbSusp, 1).CouleurTexte, RGB(224, 0, 0));
  PublicationOptionsLibrairies().Modifier([](TypeOptionsLibrairies& o) { o.debug = false; });
}

TEST(PanneauControleSecurite, LesOrdresEtLesLignesIllisibles) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  TypeIPPosteConnecte illisible = PosteEssai(u"10.0.0.1"_s, u"Z"_s);
  illisible.IP = QByteArray(5, '\x07');
  panneau.RemplirTable({PosteEssai(u"10.0.0.2"_s, u"B"_s, false, 5, 0, 3000), PosteEssai(u"10.0.0.1"_s, u"A"_s, true, 1, 0, 9000),
                        PosteEssai(u"10.0.0.1"_s, u"A"_s), illisible});
  // The repeated row and the row of no family are left out.
  ASSERT_EQ(panneau.NombreLignes(), 2);
  ChoisirOrdre(panneau, 1);
  EXPECT_EQ(Colonne(panneau, colPosteconnecteIP), (QStringList{u"10.0.0.2 - B"_s, u"10.0.0.1 - A"_s}));
  ChoisirOrdre(panneau, 3);
  EXPECT_EQ(Colonne(panneau, colPosteconnecteIP), (QStringList{u"10.0.0.2 - B"_s, u"10.0.0.1 - A"_s}));
  ChoisirOrdre(panneau, 4);
  EXPECT_EQ(Colonne(panneau, colPosteconnecteIP), (QStringList{u"10.0.0.1 - A"_s, u"10.0.0.2 - B"_s}));
  ChoisirOrdre(panneau, 9);
  EXPECT_EQ(panneau.Ordre(), 4);
}

// A click on a column's title moves the sort cursor there and the rows follow at once; with no sort column the
// order is by time, the cursor on "Heure". The titles carry their hints.
TEST(PanneauControleSecurite, UnClicSurUnTitreTrieParSaColonne) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  panneau.RemplirTable({PosteEssai(u"10.0.0.2"_s, u"B"_s, false, 5, 0, 3000),
                        PosteEssai(u"10.0.0.1"_s, u"A"_s, true, 1, 0, 9000)});
  panneau.resize(600, 300);
  panneau.show();
  TQzSkinListe* liste = panneau.OrqSortedStringListIPPosteConnecte;
  EXPECT_EQ(panneau.Ordre(), 1);
  EXPECT_EQ(liste->CurseurTri(1)->NomColonne(), u"ColPosteconnecteHeure"_s);
  EXPECT_TRUE(liste->ShowHintTitre);
  TTalmeoListe* grille = liste->Grille();
  QApplication::processEvents();
  const TRect titre = grille->CellRect(colPosteconnecteIP, 0);
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint((titre.Left + titre.Right) / 2, (titre.Top + titre.Bottom) / 2));
  EXPECT_EQ(liste->CurseurTri(1)->NomColonne(), u"ColPosteconnecteIP"_s);
  EXPECT_EQ(panneau.Ordre(), 2);
  EXPECT_EQ(Colonne(panneau, colPosteconnecteIP), (QStringList{u"10.0.0.1 - A"_s, u"10.0.0.2 - B"_s}));
}

// The tick comes from the server: one that no date of this machine can hold leaves its hour blank, and the row
// is shown (painting the list used to stop the console on it).
TEST(PanneauControleSecurite, UneHeureHorsDePorteeResteVide) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  for (const int64_t tick : {INT64_MAX, INT64_MIN, INT64_MAX - 1000, INT64_MIN + 1000}) {
    panneau.RemplirTable({PosteEssai(u"10.0.0.3"_s, u"C"_s, false, 0, 0, tick)});
    ASSERT_EQ(panneau.NombreLignes(), 1) << tick;
    EXPECT_TRUE(panneau.DecrireCellule(colPosteconnecteHeure, 0).Texte.isEmpty()) << tick;
    EXPECT_EQ(panneau.DecrireCellule(colPosteconnecteIP, 0).Texte, u"10.0.0.3 - C"_s) << tick;
  }
  panneau.RemplirTable({PosteEssai(u"10.0.0.3"_s, u"C"_s, false, 0, 0, TickCountCourant())});
  EXPECT_FALSE(panneau.DecrireCellule(colPosteconnecteHeure, 0).Texte.isEmpty());
}

TEST(PanneauControleSecurite, LesBoutonsPassentLaMainALaPage) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  QStringList appels;
  // Without callbacks, nothing but the button's own refresh.
  panneau.QzbsSkinButtonViderListeIPSuspendues1->click();
  EXPECT_TRUE(appels.isEmpty());
  panneau.SurDemandeRafraichissement = [&] { appels << u"rafraîchir"_s; };
  panneau.SurDemandeDeblocage = [&] { appels << u"débloquer"_s; };
  panneau.QzbsSkinButtonViderListeIPSuspendues1->click();
  panneau.OrqSpeedButtonRafraichir->click();
  EXPECT_EQ(appels, (QStringList{u"débloquer"_s, u"rafraîchir"_s, u"rafraîchir"_s}));
  EXPECT_EQ(panneau.QzbsSkinButtonViderListeIPSuspendues1->text(), u"Débloquer les IP suspendues"_s);
}

// The address column takes the room the other three leave: an address with its machine reads whole.
TEST(PanneauControleSecurite, LaColonneDesAdressesPrendLaPlaceLibre) {
  TFrameCP_PanneauControleSecuriteClientServeur panneau(nullptr);
  panneau.RemplirTable({PosteEssai(u"192.168.100.200"_s, u"SALLE-PROFS-01"_s)});
  panneau.resize(900, 400);
  panneau.show();
  QApplication::processEvents();
  auto* liste = dynamic_cast<TQzSkinListe*>(panneau.findChild<QWidget*>(u"OrqSortedStringListIPPosteConnecte"_s));
  ASSERT_NE(liste, nullptr);
  const int32_t texte = liste->fontMetrics().horizontalAdvance(u"192.168.100.200 - SALLE-PROFS-01"_s);
  EXPECT_GE(liste->Grille()->GetColWidths(colPosteconnecteIP), texte);
  EXPECT_LE(liste->LargeurTotaleColonnes(), liste->width());
}

}  // namespace
