#pragma once
// What the tests of the export dialogs share: the console identity of a French distribution (thirteen ENT
// partners offered), a folder chooser of the server that accepts the folders of a list and answers a scripted
// choice (or the console's own, over the test server's disk), and the message boxes written down instead of shown.

#include "ExportsEssai.h"

#include "Application/ImplInformationApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "Console/ChoixSystemeFichiersADistanceConsole.h"
#include "ServeursAdministres/CommandesServeurAdministre.h"

#include <QSet>
#include <gtest/gtest.h>

namespace exports_essai {

// Folders accepted as they are typed; the last dialog's title and button; the folder a dialog answers.
class TChoixRepertoireEssai : public TObjetInterfacable, public IGUIChoixRepertoire {
  ORQ_INTERFACES(TChoixRepertoireEssai, TObjetInterfacable, IGUIChoixRepertoire)

 public:
  TChoixRepertoireEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool ChoisirRepertoire(QString& AChemin, bool, const QString& ATitre, const QString& ALabelBouton) override {
    Dialogues << ATitre + QLatin1Char('|') + ALabelBouton + QLatin1Char('|') + AChemin;
    if (Choix.isEmpty()) return false;
    AChemin = Choix;
    return true;
  }
  bool TesterAcces(const QString& AChemin, bool) override {
    Testes << AChemin;
    return Valides.contains(AChemin);
  }
  void Explorer(const QString&) override {}

  QSet<QString> Valides;
  QString Choix;
  QStringList Dialogues;
  // The folders tested, in order.
  QStringList Testes;
};

class TChoixServeurEssai : public TObjetInterfacable,
                           public IInstanciateurChoixSystemeFichiersLocal,
                           public IInstanciateurChoixSystemeFichiersADistance {
  ORQ_INTERFACES(TChoixServeurEssai, TObjetInterfacable, IInstanciateurChoixSystemeFichiersLocal,
                 IInstanciateurChoixSystemeFichiersADistance)

 public:
  explicit TChoixServeurEssai(TChoixRepertoireEssai* AChoix)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FChoix(AChoix) {}
  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(TOpenOptions) override { return nullptr; }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(bool) override { return IPtr<IGUIChoixRepertoire>(FChoix); }
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                    const IPtr<IAttente>&) override {
    return nullptr;
  }
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(const IPtr<IServiceSystemeFichiersADistance>&,
                                                          const IPtr<IAttente>&) override {
    return IPtr<IGUIChoixRepertoire>(FChoix);
  }

 private:
  TChoixRepertoireEssai* FChoix;
};

// The console connected to the test server, with the identity and the choosers above for the test's length.
class FramesExportEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    Choix = CreerInterface<TChoixRepertoireEssai>();
    const IPtr<IInterface> instanciateur(CreerInterface<TChoixServeurEssai>(Choix.get())->CommeIInterface());
    for (const TGUID& guid : {IInstanciateurChoixSystemeFichiersLocal::IID, IInstanciateurChoixSystemeFichiersADistance::IID}) {
      if (TSingletonDictionnaireExtensions::Connait(guid)) TSingletonDictionnaireExtensions::SupprimerExtension(guid);
      TSingletonDictionnaireExtensions::AjouterExtension(guid, instanciateur);
    }
    // The console's own chooser of the server's folders, as its start-up registers it, over the server's disk.
    if (FChoixConsole) {
      TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurChoixSystemeFichiersADistance::IID);
      TSingletonDictionnaireExtensions::AjouterExtension(
          IInstanciateurChoixSystemeFichiersADistance::IID,
          IPtr<IInterface>(CreerInterface<TInstanciateurChoixSystemeFichiersADistanceConsole>()->CommeIInterface()));
    }
    FIdentiteAjoutee = !TSingletonDictionnaireExtensions::Connait(IInformationApplication::IID);
    if (FIdentiteAjoutee)
      TSingletonDictionnaireExtensions::AjouterExtension(
          IInformationApplication::IID,
          IPtr<IInterface>(CreerInterface<TInformationApplication>(
                               QStringLiteral("ORQ"), ZKV_ORQ, GAT_AdminServeurDonnees, VersionExecutable(),
                               TypePlateforme::win64, TypePaysDistribution::FRANCE, sedAucune)
                               ->CommeIInterface()));
    Essai = std::make_unique<TConsoleExportsEssai>(FTcp, !FChoixConsole, FChoixConsole);
    // The choosers wait for the server as the console does.
    FAttenteAjoutee = FChoixConsole && !TSingletonDictionnaireExtensions::Connait(IAttente::IID);
    if (FAttenteAjoutee)
      TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID, IPtr<IInterface>(Essai->Console->Attente.get()));
    ASSERT_TRUE(Essai->Connecter());
  }
  void TearDown() override {
    if (FAttenteAjoutee) TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    Essai.reset();
    for (const TGUID& guid : {IInstanciateurChoixSystemeFichiersLocal::IID, IInstanciateurChoixSystemeFichiersADistance::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(guid);
    if (FIdentiteAjoutee) TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
  serveur_essai::TEtatParametresTacheAutoEssai& Etat() { return Essai->Etat; }
  // "title|message" of every box shown since the connection.
  QStringList& Messages() { return Essai->Console->Fenetres.Messages->Messages; }
  // The calls of the server whose name begins so.
  QStringList Appels(const QString& ADebut) const {
    QStringList appels;
    for (const QString& a : Essai->Etat.Appels)
      if (a.startsWith(ADebut)) appels << a;
    return appels;
  }

  IPtr<TChoixRepertoireEssai> Choix;
  std::unique_ptr<TConsoleExportsEssai> Essai;
  // Set before SetUp: a remote server whose folders the console's own chooser asks of its disk (instead of the
  // local one and the scripted chooser), reached over TCP or the local pipe.
  bool FChoixConsole = false;
  bool FTcp = true;

 private:
  bool FIdentiteAjoutee = false;
  bool FAttenteAjoutee = false;
};

}  // namespace exports_essai
