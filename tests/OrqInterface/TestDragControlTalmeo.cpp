// The row drag object: the action its image shows for each target's answer, the title kept while the drag
// leaves its origin, the layout of HTML titles and the image's boxes.

#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Listes/DragControlTalmeo.h"
#include "Objets/ObjetInterfacable.h"
#include "OutilsDessin.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Has nothing but its identifier, which is enough to serve as a key in the drag's dictionary of
// extensions.
struct IInfosGlisseesEssai : IInterface {
  ORQ_INTERFACE(IInfosGlisseesEssai, IInterface, "{5B0E2C71-8D4A-4F36-9C1E-7A2D3B4C5D6E}")
};

// Reports its own destruction through a flag of the test, which must therefore outlive it. This is
// how a test sees when the last reference has gone.
class TInfosGlisseesEssai : public TObjetInterfacable, public IInfosGlisseesEssai {
  ORQ_INTERFACES(TInfosGlisseesEssai, TObjetInterfacable, IInfosGlisseesEssai)
 public:
  explicit TInfosGlisseesEssai(bool* ADetruit) : TObjetInterfacable(TLiberation::AuDernierRelease), FDetruit(ADetruit) {}
  ~TInfosGlisseesEssai() override { *FDetruit = true; }

 private:
  bool* FDetruit;
};

class DragControlTalmeo : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    Drag = std::make_unique<TDragControlTalmeo>(&Source, TDragAction::dlaDeplacement);
    // A title is needed for an image to be built at all; the image test ends by checking the case
    // without one.
    Drag->Title = QStringLiteral("Trois lignes");
  }
  // Over ACible with the target's answer.
  void Survoler(QWidget* ACible, TDragAction AAction, bool AAccepte) {
    // Must come first: a change of target resets the action, the answer and the hint, so values
    // set before it would be lost. The rebuild comes last, because the image and glyph are made
    // from those values.
    Drag->ChangerCible(ACible);
    Drag->LookDragAction = AAction;
    Drag->AcceptDrag = AAccepte;
    Drag->RecreateImgDrag(ACible, TDragState::dsDragMove);
  }

  QWidget Source, Autre, Troisieme;
  // Declared after the widgets and so destroyed before them, since it is built on the address of
  // Source.
  std::unique_ptr<TDragControlTalmeo> Drag;
};

// One row of the table: the action, whether the target is the origin and whether it accepts, then
// the index, text and glyph expected.
struct TypeCasAction {
  TDragAction Action;
  bool SurOrigine;
  bool Accepte;
  int32_t Index;
  QString Texte;
  TypeCodeChar Glyphe;
};

TEST_F(DragControlTalmeo, LeTexteEtLeGlypheSuiventLActionEtLaReponseDeLaCible) {
  const TColor rouge = CouleurRouge(false);
  // Most actions have two entries, accepted and then refused, and a change of position has one
  // pair elsewhere and another on the origin. Deletion gives index 1 whatever the target answers.
  // Index 9 has a text but no glyph.
  const std::vector<TypeCasAction> cas = {
      {TDragAction::dlaSuppression, false, false, 1, u"Supprimer la sélection"_s, 0xF00D},
      {TDragAction::dlaSuppression, true, true, 1, u"Supprimer la sélection"_s, 0xF00D},
      {TDragAction::dlaDeplacement, false, true, 2, u"Déplacement"_s, 0xF0EC},
      {TDragAction::dlaDeplacement, false, false, 3, u"Ce déplacement ne peut pas être effectué"_s, 0xE945},
      {TDragAction::dlaChangerPosition, false, true, 4, u"Insérer au rang"_s, 0xE9EA},
      {TDragAction::dlaChangerPosition, false, false, 5, u"L'insertion à ce rang n'est pas possible"_s, 0xE945},
      {TDragAction::dlaChangerPosition, true, true, 6, u"Changer de rang"_s, 0xF074},
      {TDragAction::dlaChangerPosition, true, false, 7, u"Ce rang est réservé"_s, 0xE945},
      {TDragAction::dlaInsererDedans, false, true, 8, u"Déposer dedans"_s, 0xF090},
      {TDragAction::dlaInsererDedans, false, false, 9, u"Impossible d'ajouter ici"_s, 0},
      {TDragAction::dlaExtraire, false, true, 10, u"Retirer"_s, 0xF08B},
      {TDragAction::dlaExtraire, false, false, 11, u"Impossible de retirer"_s, 0xE945},
      {TDragAction::dlaAucun, false, true, 0, QString(), 0},
  };
  for (const TypeCasAction& c : cas) {
    SCOPED_TRACE(c.Index);
    Survoler(c.SurOrigine ? &Source : &Autre, c.Action, c.Accepte);
    EXPECT_EQ(Drag->IndexAction(), c.Index);
    EXPECT_EQ(Drag->TexteActionAffiche(), c.Texte);
    // Without an action text the action box, and its glyph, are left alone.
    if (!c.Texte.isEmpty()) {
      EXPECT_EQ(Drag->FIcone.FCodeChar, c.Glyphe);
    }
    // 0xE945 marks refusals and 0xF00D the deletion; both must be red.
    if (c.Glyphe == 0xE945 || c.Glyphe == 0xF00D) {
      EXPECT_EQ(Drag->FIcone.FontColor, rouge);
    }
    // Without an action text the image is the title box alone.
    EXPECT_EQ(RectVide(Drag->RectAction()), c.Texte.isEmpty());
  }
  EXPECT_EQ(TDragControlTalmeo::GlypheAction(8).FontColor, CouleurVerte(false));
  EXPECT_EQ(TDragControlTalmeo::GlypheAction(10).FontColor, CouleurOrange(false));

  // Over no control every action but the deletion shows nothing.
  Survoler(nullptr, TDragAction::dlaDeplacement, true);
  EXPECT_EQ(Drag->IndexAction(), 0);
  // Deletion needs no target to accept it, so it keeps its index with no control under the
  // pointer.
  Survoler(nullptr, TDragAction::dlaSuppression, false);
  EXPECT_EQ(Drag->IndexAction(), 1);
}

TEST_F(DragControlTalmeo, LaLigneDeDepotChoisitLeTexteDuChangementDeRang) {
  Survoler(&Source, TDragAction::dlaChangerPosition, true);
  const std::vector<std::pair<TDragControlTalmeo::TDropLinePosition, QString>> cas = {
      {TDragControlTalmeo::TDropLinePosition::dlpBottom, u"Déplacer en-dessous"_s},
      {TDragControlTalmeo::TDropLinePosition::dlpTop, u"Déplacer au-dessus"_s},
      {TDragControlTalmeo::TDropLinePosition::dlpInside, QString()},
  };
  for (const auto& [ligne, texte] : cas) {
    // Only OverlayLine changes between the cases and no image is rebuilt, so the text must follow
    // the line directly. The same accepted action on the origin reads Changer de rang in the table
    // above, where the line is left at its initial value.
    Drag->OverlayLine = ligne;
    EXPECT_EQ(Drag->TexteActionAffiche(), texte);
  }
}

TEST_F(DragControlTalmeo, UnHintDeLaCibleRemplaceLeTexteEtGardeLeGlyphe) {
  // The steps of Survoler are written out, because the hint has to be set after the change of
  // target, which clears it. AcceptDrag stays false, hence the refusal glyph and, once
  // HintParDefaut drops the hint, the refusal text.
  Drag->ChangerCible(&Autre);
  Drag->LookDragAction = TDragAction::dlaDeplacement;
  Drag->Hint = QStringLiteral("Liste pleine");
  Drag->RecreateImgDrag(&Autre, TDragState::dsDragMove);
  EXPECT_EQ(Drag->TexteActionAffiche(), QStringLiteral("Liste pleine"));
  EXPECT_EQ(Drag->FIcone.FCodeChar, 0xE945);
  Drag->HintParDefaut();
  EXPECT_EQ(Drag->TexteActionAffiche(), QStringLiteral("Ce déplacement ne peut pas être effectué"));

  // A glyph of the owner's own stays.
  Drag->FIcone = TypeInfoChar::CreateBasic(0xE001, clNone, TypeVornFontState::efsNormal, TypeVornFontRatio::rNormal);
  // Tells the rebuild to leave FIcone alone; without it the glyph of the action, 0xE945 here,
  // would take its place.
  Drag->FCustomImg = true;
  Drag->RecreateImgDrag(&Autre, TDragState::dsDragMove);
  EXPECT_EQ(Drag->FIcone.FCodeChar, 0xE001);
}

TEST_F(DragControlTalmeo, LeTitreSauveEnQuittantLOrigineRevientApresUneAutreListe) {
  int32_t changements = 0;
  Drag->OnNotifyTargetChange = [&] { ++changements; };
  Survoler(&Autre, TDragAction::dlaDeplacement, true);
  // Stands for what a hovered list may set for itself. The title saved on leaving the origin, and
  // the default width of 240, must be back at the next change of target.
  Drag->Title = QStringLiteral("Titre de l'autre liste");
  Drag->DefaultWidth = 400;
  Drag->Hint = QStringLiteral("indice");
  Drag->ChangerCible(&Troisieme);
  EXPECT_EQ(Drag->Title, QStringLiteral("Trois lignes"));
  EXPECT_EQ(Drag->DefaultWidth, 240);
  // Each target starts from the default action.
  EXPECT_EQ(Drag->LookDragAction, TDragAction::dlaDeplacement);
  EXPECT_FALSE(Drag->AcceptDrag);
  EXPECT_TRUE(Drag->Hint.isEmpty());
  // One notification for the move to Autre, made inside Survoler, and one for the move to
  // Troisieme.
  EXPECT_EQ(changements, 2);
  // Back on the origin the saved title stays.
  Drag->ChangerCible(&Source);
  EXPECT_EQ(Drag->Title, QStringLiteral("Trois lignes"));
  EXPECT_TRUE(Drag->OnOrigin());
  Drag->ChangerCible(nullptr);
  // No target at all is a state of its own: it does not count as being somewhere else.
  EXPECT_TRUE(Drag->NoWhere());
  EXPECT_FALSE(Drag->SomeWhereElse());
}

TEST_F(DragControlTalmeo, UnTitreHtmlDeLargeur300EstMisEnPageSur300) {
  Drag->RecreateImgDrag(&Source, TDragState::dsDragMove);
  EXPECT_EQ(Drag->LargeurMiseEnPageTitre(), ScaleDPI(240));
  // The width carried by the HTML mark is used as it is, 300, whereas the default of 240 is scaled
  // to the screen. A mark with width 0 falls back on that default.
  Drag->Title = MarquerTexteHtml(QStringLiteral("<b>Trois</b> lignes"), 300);
  Drag->RecreateImgDrag(&Source, TDragState::dsDragMove);
  EXPECT_EQ(Drag->LargeurMiseEnPageTitre(), 300);
  Drag->Title = MarquerTexteHtml(QStringLiteral("<b>Trois</b> lignes"), 0);
  Drag->RecreateImgDrag(&Source, TDragState::dsDragMove);
  EXPECT_EQ(Drag->LargeurMiseEnPageTitre(), ScaleDPI(240));
}

TEST_F(DragControlTalmeo, LImageSuperposeLaBoiteDActionSousLeTitre) {
  Survoler(&Autre, TDragAction::dlaDeplacement, true);
  const QImage& image = Drag->ImageDrag();
  const TRect titre = Drag->RectTitre(), action = Drag->RectAction();
  ASSERT_FALSE(RectVide(action));
  EXPECT_EQ(image.height(), action.Bottom);
  // The action box starts 5 scaled pixels above the bottom of the title box, so the two overlap,
  // and the image ends where the action box does.
  EXPECT_EQ(action.Top, titre.Bottom - ScaleDPI(5));
  EXPECT_GT(action.Left, 0);
  // Left of the action box, under the title, the image is transparent; inside the boxes it is white.
  EXPECT_EQ(image.pixelColor(0, image.height() - 1).alpha(), 0);
  EXPECT_EQ(image.pixelColor(titre.Left + 2, titre.Top + 2), QColor(Qt::white));
  // A negative hot spot puts the image below and to the right of the pointer, so it does not cover
  // the place being aimed at.
  EXPECT_EQ(Drag->PointChaud(), QPoint(-ScaleDPI(5), -ScaleDPI(5)));

  // Without a title no image is built.
  TDragControlTalmeo sansTitre(&Source, TDragAction::dlaAucun);
  sansTitre.RecreateImgDrag(&Source, TDragState::dsDragMove);
  EXPECT_TRUE(sansTitre.ImageDrag().isNull());
}

TEST_F(DragControlTalmeo, LesExtensionsAttacheesPartentAvecLeGlissement) {
  bool detruit = false;
  {
    // The inner block drops the test's own reference. After it the object lives only through the
    // drag's dictionary, so the flag is still false, and destroying the drag must set it.
    const IPtr<IInfosGlisseesEssai> infos(CreerInterface<TInfosGlisseesEssai>(&detruit));
    Drag->DicoExtensions().AjouterExtension(IInfosGlisseesEssai::IID, infos);
  }
  EXPECT_TRUE(Drag->DicoExtensions().Connait(IInfosGlisseesEssai::IID));
  EXPECT_FALSE(detruit);
  Drag.reset();
  EXPECT_TRUE(detruit);
}

}  // namespace
