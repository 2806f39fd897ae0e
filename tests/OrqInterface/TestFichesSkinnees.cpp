// Skinned forms, frames and panels with the skin manager registered: the skin of a form's number, its hand-down
// to the frames and panels placed in it, a change of skin reaching all of them; group boxes and panels telling
// when they become usable again.

#include "CommunProduits/Affichage/Themes/ImplGestionSkin.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzGridPanel.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dialogues/Messages/QzMessagesNCheckBox.h"
#include "Dessin/JeuxCouleurs.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsFiches.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>

#include <type_traits>

namespace {

// The skin manager registered as the graphic layer does at start-up; the style and palette it sets are given back.
class FichesSkinnees : public FixtureEcrans {
 protected:
  void SetUp() override {
    FixtureEcrans::SetUp();
    FStyle = QApplication::style()->name();
    FPalette = QApplication::palette();
    Gestion = CreerInterface<TGestionSkin>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID, IPtr<IGestionSkin>(Gestion));
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    Gestion = nullptr;
    QApplication::setStyle(QStyleFactory::create(FStyle));
    QApplication::setPalette(FPalette);
    qApp->setStyleSheet({});
    FixtureEcrans::TearDown();
  }

  IPtr<TGestionSkin> Gestion;

 private:
  QString FStyle;
  QPalette FPalette;
};

TEST_F(FichesSkinnees, UnChangementDeSkinAtteintLaFicheLeCadreEtLePanneau) {
  TQzSkinForm fiche;
  QList<TQzSkinData*> recusFiche, recusCadre, recusPanneau;
  fiche.OnPostInitSkinData = [&recusFiche](TQzSkinData* s) { recusFiche << s; };
  EXPECT_EQ(fiche.GetQzSkinData(), Gestion->GetSkinData(1));

  // Placed in the form, the frame and the panel inside it take the form's skin.
  auto* cadre = new TQzSkinFrame(&fiche);
  cadre->OnPostInitSkinData = [&recusCadre](TQzSkinData* s) { recusCadre << s; };
  auto* intermediaire = new QWidget(cadre);
  auto* panneau = new TQzSkinPanel(intermediaire);
  panneau->OnPostInitSkinData = [&recusPanneau](TQzSkinData* s) { recusPanneau << s; };
  EXPECT_EQ(cadre->GetQzSkinData(), Gestion->GetSkinData(1));
  EXPECT_EQ(panneau->GetQzSkinData(), Gestion->GetSkinData(1));

  Gestion->AppliquerSkin(&fiche, 0);
  for (const ISkinnable* s : std::initializer_list<const ISkinnable*>{&fiche, cadre, panneau})
    EXPECT_EQ(s->GetQzSkinData(), Gestion->GetSkinData(0));
  EXPECT_EQ(recusFiche, QList<TQzSkinData*>{Gestion->GetSkinData(0)});
  EXPECT_EQ(recusCadre, QList<TQzSkinData*>{Gestion->GetSkinData(0)});
  EXPECT_EQ(recusPanneau, QList<TQzSkinData*>{Gestion->GetSkinData(0)});

  // A new colour set for the skin is the one every control of the form now reads.
  TJeuxCouleurs jeu = JeuCouleursNeutre();
  jeu.Nom = QStringLiteral("Essai");
  Gestion->SetJeuCouleurNumero(0, jeu);
  EXPECT_EQ(panneau->GetQzSkinData()->JeuCouleur().Nom, QStringLiteral("Essai"));
  EXPECT_EQ(cadre->GetQzSkinData()->JeuCouleur().Nom, QStringLiteral("Essai"));
}

TEST_F(FichesSkinnees, LeNumeroDeSkinEtLesControlesPlacesApres) {
  TQzSkinForm fiche(nullptr, QStringLiteral("Sauvegardes"), 0);
  EXPECT_EQ(fiche.GetQzSkinData(), Gestion->GetSkinData(0));
  EXPECT_EQ(fiche.windowTitle(), QStringLiteral("Sauvegardes"));
  EXPECT_THROW(TQzSkinForm(nullptr, 7), EArgumentOutOfRangeException);

  // Created without parent, then placed: the skin comes with the placing.
  TQzSkinPanel panneau;
  EXPECT_FALSE(panneau.IsInitialized());
  panneau.setParent(&fiche);
  EXPECT_EQ(panneau.GetQzSkinData(), Gestion->GetSkinData(0));
  panneau.setParent(nullptr);

  // A frame given its own skin keeps it in a form of another skin.
  TQzSkinFrame cadre(&fiche, Gestion->GetSkinData(1));
  EXPECT_EQ(cadre.GetQzSkinData(), Gestion->GetSkinData(1));
  EXPECT_TRUE(cadre.objectName().isEmpty());
}

TEST_F(FichesSkinnees, SansGestionnaireLaFicheResteSansSkin) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  TQzSkinForm fiche;
  EXPECT_FALSE(fiche.IsInitialized());
  auto* panneau = new TQzSkinPanel(&fiche);
  EXPECT_FALSE(panneau->IsInitialized());
}

// A new skinned form and frame carry the library's defaults: the panel background, Arial 8 (11 pixels at 96 ppi)
// and their style elements.
TEST_F(FichesSkinnees, UneFicheEtUnCadreNeufsPortentLesValeursParDefaut) {
  TQzSkinForm fiche;
  auto* cadre = new TQzSkinFrame(&fiche);
  for (const QWidget* w : std::initializer_list<const QWidget*>{&fiche, cadre}) {
    EXPECT_EQ(w->font().family(), QStringLiteral("Arial")) << w->metaObject()->className();
    EXPECT_EQ(w->font().pixelSize(), 11);
    EXPECT_EQ(QColorVersTColor(w->palette().color(QPalette::Window)), CouleurFondPanneau());
  }
  EXPECT_EQ(fiche.Color(), CouleurFondPanneau());
  EXPECT_EQ(cadre->Color(), CouleurFondPanneau());
  EXPECT_EQ(cadre->Font.Size(), 8);
  EXPECT_EQ(PPIFiche(&fiche), 96);
  EXPECT_EQ(StyleElementsDe(cadre), (TStyleElements{TStyleElement::seClient, TStyleElement::seBorder}));
  EXPECT_FALSE(StyleElementsDe(&fiche).Contient(TStyleElement::seClient));
  EXPECT_FALSE(fiche.Resizeable());
  EXPECT_EQ(fiche.GetPosition(), TPosition::poDesigned);
}

// A form and a frame whose after-creation step reads what their own constructor set: the step runs after the
// most-derived constructor, once, whichever of the event loop, the showing or an explicit end comes first.
class TFicheJournal : public TQzSkinForm {
 public:
  explicit TFicheJournal(QStringList& AJournal) : FJournal(AJournal), FNom(QStringLiteral("fiche")) {
    FJournal << QStringLiteral("constructeur");
  }
  void ApresCreation() override {
    FJournal << QStringLiteral("ApresCreation ") + FNom + (isVisible() ? " visible" : "");
  }

 private:
  QStringList& FJournal;
  QString FNom;
};

class TCadreJournal : public TQzSkinFrame {
 public:
  TCadreJournal(QWidget* AParent, QStringList& AJournal)
      : TQzSkinFrame(AParent), FJournal(AJournal), FNom(QStringLiteral("cadre")) {
    FJournal << QStringLiteral("constructeur");
  }
  ~TCadreJournal() override { FJournal << QStringLiteral("destructeur"); }
  void ApresCreationFrame() override { FJournal << QStringLiteral("ApresCreationFrame ") + FNom; }

 private:
  QStringList& FJournal;
  QString FNom;
};

TEST_F(FichesSkinnees, LaFinDeCreationSuitLeConstructeurLePlusDeriveUneFois) {
  QStringList journal;
  auto brancher = [&journal](TQzSkinFrame* ACadre) {
    ACadre->OnCreate = [&journal] { journal << QStringLiteral("OnCreate"); };
    ACadre->OnLoaded = [&journal] { journal << QStringLiteral("OnLoaded"); };
    ACadre->OnDestroy = [&journal] { journal << QStringLiteral("OnDestroy"); };
  };
  {
    // The event loop's next turn ends it; the events assigned just after the construction are called.
    auto cadre = std::make_unique<TCadreJournal>(nullptr, journal);
    brancher(cadre.get());
    EXPECT_FALSE(cadre->CreationTerminee());
    QCoreApplication::sendPostedEvents(cadre.get());
    EXPECT_TRUE(cadre->CreationTerminee());
    cadre->show();
    QCoreApplication::sendPostedEvents(cadre.get());
  }
  EXPECT_EQ(journal, (QStringList{"constructeur", "ApresCreationFrame cadre", "OnCreate", "OnLoaded", "destructeur",
                                  "OnDestroy"}));

  // A frame shown before the loop turns ends its creation before it is shown, and the loop does not repeat it.
  journal.clear();
  {
    QWidget parent;
    auto* cadre = new TCadreJournal(&parent, journal);
    brancher(cadre);
    parent.show();
    EXPECT_TRUE(cadre->CreationTerminee());
    QCoreApplication::sendPostedEvents();
  }
  EXPECT_EQ(journal, (QStringList{"constructeur", "ApresCreationFrame cadre", "OnCreate", "OnLoaded", "destructeur",
                                  "OnDestroy"}));

  // A form: OnCreate then ApresCreation, before the form is visible when it is shown at once.
  journal.clear();
  {
    TFicheJournal fiche(journal);
    fiche.OnCreate = [&journal] { journal << QStringLiteral("OnCreate"); };
    fiche.show();
    QCoreApplication::sendPostedEvents();
  }
  EXPECT_EQ(journal, (QStringList{"constructeur", "OnCreate", "ApresCreation fiche"}));

  // Ended explicitly at the construction; a form destroyed before the loop turns never runs it.
  journal.clear();
  std::unique_ptr<TFicheJournal> fiche(CreerTermine<TFicheJournal>(journal));
  EXPECT_EQ(journal, (QStringList{"constructeur", "ApresCreation fiche"}));
  fiche.reset();
  journal.clear();
  fiche = std::make_unique<TFicheJournal>(journal);
  fiche.reset();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(journal, (QStringList{"constructeur"}));
}

// The flow and grid panels follow the skin: placed in a skinned form they take its skin and hear of a change.
TEST_F(FichesSkinnees, LesPanneauxDeFluxEtDeGrilleSuiventLeSkin) {
  TQzSkinForm fiche;
  auto* grille = new TQzGridPanel(&fiche);
  TQzFlowPanel flux;
  EXPECT_FALSE(flux.IsInitialized());
  flux.setParent(&fiche);
  for (const ISkinnable* s : std::initializer_list<const ISkinnable*>{grille, &flux})
    EXPECT_EQ(s->GetQzSkinData(), Gestion->GetSkinData(1));
  Gestion->AppliquerSkin(&fiche, 0);
  for (const ISkinnable* s : std::initializer_list<const ISkinnable*>{grille, &flux})
    EXPECT_EQ(s->GetQzSkinData(), Gestion->GetSkinData(0));
  EXPECT_EQ(grille->Font().Size(), 8);
  EXPECT_TRUE(StyleElementsDe(grille).EstVide());
  flux.setParent(nullptr);
}

// A group box tells once when it becomes usable again (while its management is on); a panel only when asked.
TEST(ActivationConteneurs, LaBoiteEtLePanneauPreviennentQuandIlsRedeviennentUtilisables) {
  struct TCas {
    bool Boite;
    bool Gestion;
    int32_t Attendus;
  };
  for (const TCas c : {TCas{true, true, 1}, TCas{true, false, 0}, TCas{false, true, 1}, TCas{false, false, 0}}) {
    QWidget parent;
    std::unique_ptr<QWidget> conteneur;
    if (c.Boite) {
      auto* boite = new TQzGroupBox(&parent);
      EXPECT_TRUE(boite->GestionActivation());  // on at creation
      boite->SetGestionActivation(c.Gestion);
      conteneur.reset(boite);
    } else {
      auto* panneau = new TQzSkinPanel(&parent);
      EXPECT_FALSE(panneau->GestionActivation());  // off at creation
      panneau->SetGestionActivation(c.Gestion);
      conteneur.reset(panneau);
    }
    auto* relais = dynamic_cast<ITransmetteurActivable*>(conteneur.get());
    ASSERT_NE(relais, nullptr);
    QList<QObject*> expediteurs;
    relais->SetSurActivation([&expediteurs](QObject* s) { expediteurs << s; });
    auto* saisie = new QLineEdit(conteneur.get());
    auto* droitManquant = new QCheckBox(conteneur.get());
    droitManquant->setEnabled(false);

    conteneur->setEnabled(false);
    EXPECT_FALSE(saisie->isEnabled());
    EXPECT_TRUE(expediteurs.isEmpty());
    conteneur->setEnabled(true);
    EXPECT_TRUE(saisie->isEnabled());
    EXPECT_FALSE(droitManquant->isEnabled());  // disabled on purpose: stays so
    ASSERT_EQ(expediteurs.size(), c.Attendus) << c.Boite << c.Gestion;
    if (c.Attendus) {
      EXPECT_EQ(expediteurs[0], conteneur.get());
    }
  }
}

}  // namespace

// The frame classes: the custom frame, the frame screens place as it is, and the skinned frame derived from it;
// the message boxes' check-box content is a plain frame.
TEST(ClassesCadres, LaHierarchieDesCadres) {
  static_assert(std::is_base_of_v<TQzCustomFrame, TQzFrame>);
  static_assert(std::is_base_of_v<TQzFrame, TQzSkinFrame>);
  static_assert(std::is_base_of_v<TQzFrame, TFrameNCheckBox>);
  TQzFrame cadre;
  EXPECT_NE(dynamic_cast<TQzCustomFrame*>(&cadre), nullptr);
  TQzSkinFrame skin;
  EXPECT_NE(dynamic_cast<TQzFrame*>(&skin), nullptr);
}
