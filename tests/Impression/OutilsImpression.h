#pragma once
// What the print tests share: the boxes shown, recorded in place of the windows; a print system scripted by the
// test; a run at a known resolution.

#include "Dessin/EchelleEcran.h"
#include "Dessin/ImpressionDessin.h"
#include "Impression/GestionImprimante.h"
#include "Objets/DictionnaireExtensions.h"
#include "Objets/Progression.h"
#include "support/BoitesEnregistrees.h"

#include <QPrinter>
#include <QStringList>
#include <memory>

namespace outils_impression {

using boites_essai::TBoite;
using boites_essai::TBoitesEnregistrees;
using boites_essai::TEnregistrementBoites;

// A print system whose printers, default and failing driver the test gives.
class TImprimantesScriptees final : public TImprimantesSysteme {
 public:
  QStringList Imprimantes;
  QString ParDefaut;
  QString PiloteEnPanne;
  int Demandes = 0;

  QStringList Noms() override { return Imprimantes; }
  QString NomParDefaut() override { return ParDefaut; }
  std::unique_ptr<QPrinter> CreerPrinter(const QString& ANom) override {
    ++Demandes;
    if (ANom == PiloteEnPanne) throw Exception(QStringLiteral("pilote en panne"));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
  }
};

// The scripted system in place of the workstation's while it lives.
class TSystemeScripte {
 public:
  TSystemeScripte() {
    auto systeme = std::make_unique<TImprimantesScriptees>();
    Imprimantes = systeme.get();
    TUtilitaireGestionImprimante::DefinirSysteme(std::move(systeme));
  }
  ~TSystemeScripte() { TUtilitaireGestionImprimante::DefinirSysteme(nullptr); }
  TSystemeScripte(const TSystemeScripte&) = delete;
  TSystemeScripte& operator=(const TSystemeScripte&) = delete;
  TImprimantesScriptees* Imprimantes;
};

// A run in progress at 300 dots per inch, on a screen of 96.
class TRunA300Dpi {
 public:
  TRunA300Dpi() {
    DefinirPPIEcran(96);
    FConvertisseur.SetPixelsPerInchPrinter(QSize(300, 300));
    DefinirConvertisseurImpressionCourant(&FConvertisseur);
  }
  ~TRunA300Dpi() {
    DefinirConvertisseurImpressionCourant(nullptr);
    DefinirPPIEcran(0);
  }
  TRunA300Dpi(const TRunA300Dpi&) = delete;
  TRunA300Dpi& operator=(const TRunA300Dpi&) = delete;
  const TConvertisseurUnitesImp& Convertisseur() const { return FConvertisseur; }

 private:
  TConvertisseurUnitesImp FConvertisseur{TypeGenreHandleConvertisseur::ghcManuel};
};

// A progress indicator whose user has asked to stop.
class TProgressionInterrompue : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionInterrompue, TObjetInterfacable, IProgression)
 public:
  TProgressionInterrompue() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool EstInterrompu() override { return true; }
  void NettoyerInterruption() override {}
  void SetTitre(const QString&) override {}
  void SetTexteInfo(const QString&) override {}
  int32_t GetValeur() override { return 0; }
  void SetValeur(int32_t) override {}
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return 0; }
  void SetValeurMax(int32_t) override {}
  void Avancer(int32_t) override {}
  TQzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TQzPatienceOptions) override {}
  bool EstAffiche() override { return false; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {}
  void Masquer() override {}
};

}  // namespace outils_impression
