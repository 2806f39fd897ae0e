#pragma once
// Shared by the tests of the in-place editors: a shown, active form with a host panel and another button, the
// boxes answered and recorded, and the steps that drive the editor while its entry routine runs its loop.

#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "OutilsDessin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace saisie_en_place {

struct TBoiteVue {
  QString Message;
  QString Titre;
  TypeGenreMessageSimple Genre;
};

class TBoitesEnregistrees : public TObjetInterfacable, public IGestionMessageSimple {
  ORQ_INTERFACES(TBoitesEnregistrees, TObjetInterfacable, IGestionMessageSimple)

 public:
  TBoitesEnregistrees() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  int32_t MessageSimple(bool, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                        TypeBoutonsMessageSimple, QWidget*, bool, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.push_back({AMessage, ATitre, AGenre});
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple AGenre,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.push_back({AMessage, ATitre, AGenre});
    return mrOk;
  }
  bool GetIndicateur() override { return true; }
  std::vector<TBoiteVue> Boites;
};

// One step runs the action on the running editor; each step waits for the loop turn after the previous one.
using TEtape = std::function<void(QLineEdit*)>;

class FixtureSaisieEnPlace : public FixtureDessin {
 protected:
  void SetUp() override {
    FixtureDessin::SetUp();
    FBoites = CreerInterface<TBoitesEnregistrees>();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID, IPtr<IPileGestionMessageSimple>(CreerInterface<TPileGestionMessageSimple>(
                                            IPtr<IGestionMessageSimple>(FBoites.get()))));
    FFiche = std::make_unique<QWidget>();
    FFiche->setGeometry(QRect(QPoint(20, 20), QSize(400, 200)));
    FFiche->setProperty("KeyPreview", true);
    FHote = new TQzPanelEdit(FFiche.get());
    FHote->setGeometry(10, 10, 200, 24);
    FHote->SetCaption(QStringLiteral("initial"));
    FAutre = new QPushButton(QStringLiteral("Autre"), FFiche.get());
    FAutre->setGeometry(10, 100, 80, 24);
    QObject::connect(FAutre, &QPushButton::clicked, [this] { ++FClicsAutre; });
    FFiche->show();
    QApplication::setActiveWindow(FFiche.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    QApplication::setActiveWindow(nullptr);
    FFiche.reset();
    QApplication::processEvents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    FixtureDessin::TearDown();
  }

  static QLineEdit* EditeurCourant() {
    IControleDynamiqueSaisie* controle = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    return controle ? dynamic_cast<QLineEdit*>(controle->GetHandleSaisie()) : nullptr;
  }
  // Plans the steps for the edit about to start; an edit the steps leave running is cancelled as a failure,
  // so that a failing test cannot hang. The steps of an earlier plan left pending do nothing.
  void Planifier(std::vector<TEtape> AEtapes) {
    auto etapes = std::make_shared<std::vector<TEtape>>(std::move(AEtapes));
    auto suivante = std::make_shared<std::function<void(size_t)>>();
    const int plan = ++FPlan;
    // The step holds itself weakly: the pending timer call holds it, so nothing is left once the plan ends.
    const std::weak_ptr<std::function<void(size_t)>> elleMeme = suivante;
    *suivante = [this, etapes, elleMeme, plan](size_t i) {
      QLineEdit* editeur = EditeurCourant();
      if (plan != FPlan || !editeur || TSingletonGestionSaisies::EtatSaisie() != esInit) return;
      if (i == etapes->size()) {
        ADD_FAILURE() << "la saisie n'est pas terminée";
        TSingletonGestionSaisies::SortirSiEnSaisie(true);
        return;
      }
      (*etapes)[i](editeur);
      QTimer::singleShot(0, FFiche.get(), [fort = elleMeme.lock(), i] { (*fort)(i + 1); });
    };
    QTimer::singleShot(0, FFiche.get(), [suivante] { (*suivante)(0); });
  }
  // The rectangle of the host's cell.
  static TRect Cellule() { return TRect{2, 2, 150, 22}; }

  std::unique_ptr<QWidget> FFiche;
  TQzPanelEdit* FHote = nullptr;
  QPushButton* FAutre = nullptr;
  int FClicsAutre = 0;
  int FPlan = 0;
  IPtr<TBoitesEnregistrees> FBoites;
};

}  // namespace saisie_en_place
