#pragma once
// What the print tests share: the boxes shown, recorded in place of the windows; a print system scripted by the
// test; a run at a known resolution.

#include "Dessin/EchelleEcran.h"
#include "Dessin/ImpressionDessin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Impression/GestionImprimante.h"
#include "Objets/DictionnaireExtensions.h"

#include <QPrinter>
#include <QStringList>
#include <memory>

namespace outils_impression {

struct TBoite {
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
    Boites.append({AMessage, ATitre, AGenre});
    return mrOk;
  }
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t, TypeGenreMessageSimple AGenre,
                                 TypeBoutonsMessageSimple, bool, uint8_t, TypeOptionsMessageSimple) override {
    Boites.append({AMessage, ATitre, AGenre});
    return mrOk;
  }
  bool GetIndicateur() override { return false; }
  QList<TBoite> Boites;
};

// The boxes shown while it lives.
class TEnregistrementBoites {
 public:
  TEnregistrementBoites() : FBoites(CreerInterface<TBoitesEnregistrees>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(
            CreerInterface<TPileGestionMessageSimple>(IPtr<IGestionMessageSimple>(FBoites.get())).get()));
  }
  ~TEnregistrementBoites() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  TEnregistrementBoites(const TEnregistrementBoites&) = delete;
  TEnregistrementBoites& operator=(const TEnregistrementBoites&) = delete;
  const QList<TBoite>& Boites() const { return FBoites->Boites; }
  // "title|message" of each box.
  QStringList Textes() const {
    QStringList textes;
    for (const TBoite& b : FBoites->Boites) textes.append(b.Titre + u'|' + b.Message);
    return textes;
  }

 private:
  IPtr<TBoitesEnregistrees> FBoites;
};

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

}  // namespace outils_impression
