// The explorer of a server's machine and the remote chooser, against a fake file-system service: a small tree of
// folders and files, answering at once, failing or staying silent on demand, on a fake clock.

#include "AlertesEnregistrees.h"
#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Dessin/EchelleEcran.h"
#include "Dialogues/Fichiers/ExplorateurADistance.h"
#include "Dialogues/Fichiers/Fiche_ChoixRepertoireOuFichierADistance.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/QzTreeviewListe.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "support/HorlogeFactice.h"
#include "support/MessageLeve.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using alertes_enregistrees::TEnregistrementAlertes;

namespace {

// Runs the remote explorer frame and the chooser form against this in-memory service, which logs
// requests in Appels before it answers, so the tests check both what is shown and what was asked.
// The service reads its maps at the time of the call: a test fills them before Initialiser, or
// before the action that lists a folder again. The ExplorateurADistance fixture joins service,
// waiter and frame, and ChoixADistance adds the form. Waits advance a shared fake clock, so a
// timeout takes no real time. The path functions and the mount table are tested without the
// fixture.
class TSystemeFichiersFactice : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TSystemeFichiersFactice, TObjetInterfacable, IServiceSystemeFichiersADistance)

 public:
  // The default machine has one disk with two folders. Accessibles is searched by exact text, so
  // C:\Bases is entered with and without its final backslash; C:\Temp is listed but not declared
  // accessible.
  TSystemeFichiersFactice() : TObjetInterfacable(TLiberation::AuDernierRelease) {
    Infos.NomMachineServeur = u"SRV"_s;
    Infos.DisquesLocaux = {{u"Disque C"_s, u"C:\\"_s}};
    Sous[u"C:"_s] = QStringList{u"C:\\Bases"_s, u"C:\\Temp"_s};
    Accessibles = {u"C:\\Bases"_s, u"C:\\Bases\\"_s};
  }

  void EnregistrementCible(const QString&, const PCallbackWorkerServiceSystemeFichiersADistance&) override {}
  void GetInfosServeur(const QString&, const IPtr<ICallbackInfoServeur>& ACallback,
                       const PCallbackStatutOperation& AStatut) override {
    Appels << u"GetInfosServeur"_s;
    // The data goes out before the status, and only when the call succeeds. On an error the caller
    // gets the failure status alone, and in silent mode it gets neither.
    if (Repondre(AStatut)) ACallback->Invoke(Infos);
    Finir(AStatut);
  }
  void GetPartageMemorises(const QString&, const IPtr<ICallbackPartageMemorises>& ACallback,
                           const PCallbackStatutOperation& AStatut) override {
    Appels << u"GetPartageMemorises"_s;
    if (Repondre(AStatut)) ACallback->Invoke(Infos.PartagesMemorises);
    Finir(AStatut);
  }
  void TestAccesChemin(const QString& ACible, const QString& AChemin, bool AFichier, bool AEcrire,
                       const IPtr<ICallbackAccesChemin>& ACallback, const PCallbackStatutOperation& AStatut) override {
    // The two flags are logged as 0 or 1, file first and write second: "TestAccesChemin poste
    // C:\Bases 0 0" is a folder tested for reading.
    Appels << u"TestAccesChemin %1 %2 %3 %4"_s.arg(ACible, AChemin).arg(AFichier).arg(AEcrire);
    if (Repondre(AStatut))
      ACallback->Invoke(Accessibles.contains(AChemin) && (!AFichier || !AChemin.endsWith(u'\\')) &&
                        (!AEcrire || !NonModifiables.contains(AChemin)));
    Finir(AStatut);
  }
  void GetRepertoiresFils(const QString&, const QString& APere, bool, const IPtr<ICallbackListeRepertoire>& ACallback,
                          const PCallbackStatutOperation& AStatut) override {
    Appels << u"GetRepertoiresFils "_s + APere;
    if (Repondre(AStatut)) ACallback->Invoke(Sous.value(chemins_distants::SansBarreFinale(APere)));
    Finir(AStatut);
  }
  void GetRepertoiresEtFichiers(const QString&, const QString& APere, const QStringList& AFiltres, bool,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const PCallbackStatutOperation& AStatut) override {
    // The filters are logged, joined by a bar, but not applied to the content returned. The folder
    // is searched as received, so an entry of Contenus needs its final backslash.
    Appels << u"GetRepertoiresEtFichiers %1 %2"_s.arg(APere, AFiltres.join(u'|'));
    if (Repondre(AStatut)) ACallback->Invoke(Contenus.value(APere));
    Finir(AStatut);
  }
  void CreerDossier(const QString&, const QString& APere, const QString& ANom,
                    const PCallbackStatutOperation& AStatut) override {
    // Creating or renaming a folder is only logged and leaves Sous as it was. A test that expects
    // the new name in the tree has to change Sous itself before the action.
    Appels << u"CreerDossier %1 %2"_s.arg(APere, ANom);
    Finir(AStatut);
  }
  void RenommerDossier(const QString&, const QString& APere, const QString& AAncien, const QString& ANouveau,
                       const PCallbackStatutOperation& AStatut) override {
    Appels << u"RenommerDossier %1 %2 %3"_s.arg(APere, AAncien, ANouveau);
    Finir(AStatut);
  }
  void EditerPartage(const QString&, const QString& APartage, bool ADeclarer,
                     const PCallbackStatutOperation& AStatut) override {
    Appels << u"EditerPartage %1 %2"_s.arg(APartage).arg(ADeclarer);
    // A declared share joins the list that GetPartageMemorises returns, so the frame can find it
    // when it asks again. FormePartageDeclare, when filled, is stored in place of the name asked
    // for, like a server that keeps another spelling.
    if (ADeclarer) Infos.PartagesMemorises.append({QString(), FormePartageDeclare.isEmpty() ? APartage : FormePartageDeclare});
    Finir(AStatut);
  }
  void RecupererContenuFichier(const QString&, const QString& AChemin, const IPtr<ICallbackContenuFichier>& ACallback,
                               const PCallbackStatutOperation& AStatut) override {
    Appels << u"RecupererContenuFichier "_s + AChemin;
    if (Repondre(AStatut)) ACallback->Invoke(Fichiers.value(AChemin));
    Finir(AStatut);
  }
  void EnregistrerContenuFichier(const QString&, const QString& AChemin, const QByteArray& AContenu,
                                 const PCallbackStatutOperation& AStatut) override {
    Appels << u"EnregistrerContenuFichier "_s + AChemin;
    Fichiers[AChemin] = AContenu;
    Finir(AStatut);
  }

  // Keeps the calls in order and matches by prefix, so the text must be long enough to separate
  // two methods: "GetRepertoires" would match both folder listings.
  QStringList AppelsDe(const QString& ADebut) const {
    QStringList resultat;
    for (const QString& a : Appels)
      if (a.startsWith(ADebut)) resultat << a;
    return resultat;
  }

  TypeInfosServeur Infos;
  QMap<QString, QStringList> Sous;  // folder without final backslash: full paths of its subfolders
  QMap<QString, TFichierOuRepertoireDynArray> Contenus;  // folder with final backslash
  QSet<QString> Accessibles;
  QSet<QString> NonModifiables;
  QMap<QString, QByteArray> Fichiers;
  QString FormePartageDeclare;
  // A text here makes the calls that report a status fail with it. Muet has priority: when both
  // are set, no failure is reported.
  QString Erreur;
  bool Muet = false;
  QStringList Appels;
  // The status callbacks received while Muet is set are kept here without being called, like
  // requests still waiting for their answer.
  QList<PCallbackStatutOperation> Retenus;

 private:
  bool Repondre(const PCallbackStatutOperation&) const { return !Muet && Erreur.isEmpty(); }
  // Each logged request ends here, exactly once: status kept, failure or success. A method added
  // to this service must call it too, or the waiting side would see a silent server.
  void Finir(const PCallbackStatutOperation& AStatut) {
    if (Muet)
      Retenus << AStatut;
    else if (!Erreur.isEmpty())
      AStatut->SignalerEchec(Erreur);
    else
      AStatut->SignalerSucces();
  }
};

// Checks the condition, then lets the fake clock run by the check period.
class TAttenteExplorateurEssai : public TObjetInterfacable, public IAttente {
  ORQ_INTERFACES(TAttenteExplorateurEssai, TObjetInterfacable, IAttente)

 public:
  explicit TAttenteExplorateurEssai(THorlogeFactice& AHorloge)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FHorloge(AHorloge) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilInactiviteLongue() override {}
  void DesactiverReveilInactiviteLongue() override {}
  // The condition is tested before the clock moves, so an answer already received costs no time.
  // There is no limit in this loop: the condition must end by itself once the clock has passed its
  // delay, and ADelai must be above zero for that to happen.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t ADelai) override {
    for (int64_t ecoule = 0;; ecoule += ADelai) {
      if (ACondition->AttenteTerminee(false, false)) return;
      // Notes how long the wait had lasted when the override cursor was first seen. -1 means not
      // seen yet, and a value once set is kept.
      if (QGuiApplication::overrideCursor() && SablierDepuis < 0) SablierDepuis = ecoule;
      FHorloge.Avancer(ADelai);
    }
  }
  bool AttenteEnCours() override { return false; }
  std::unique_ptr<TListeFenetresDesactivees> DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(std::unique_ptr<TListeFenetresDesactivees>) override {}
  int64_t SablierDepuis = -1;

 private:
  // Only a reference, so the clock must outlive the waiter. The fixture ensures it by declaring
  // Horloge before Attente.
  THorlogeFactice& FHorloge;
};

// The default date, 46000.5, is shown as 09/12/2025 12:00:00: the whole part counts days and the
// half is noon.
TypeFichierOuRepertoire Entree(bool AFichier, const QString& ANom, int64_t ATaille, TDateTime ADate = 46000.5) {
  TypeFichierOuRepertoire e;
  e.EstUnFichier = AFichier;
  e.Nom = ANom;
  e.Taille = ATaille;
  e.DateModification = ADate;
  return e;
}

// The final true adds an all-files item in front, so these two definitions fill three items and
// .horq stands at index 2.
TypeDefinitionsFiltre FiltresOrqHorq() {
  return TypeDefinitionsFiltre({TypeDefinitionFiltre(u"Base Orq"_s, u".orq"_s),
                                TypeDefinitionFiltre(u"Base horaire"_s, u".horq"_s)},
                               true);
}

class ExplorateurADistance : public ::testing::Test {
 protected:
  void SetUp() override {
    Serveur = CreerInterface<TSystemeFichiersFactice>();
    Attente = CreerInterface<TAttenteExplorateurEssai>(Horloge);
    Frame = std::make_unique<TFrameExplorateurADistance>();
    // The list is read when the frame asks for it, so a test can fill Lecteurs after SetUp, as
    // long as it does so before Initialiser.
    Frame->LecteursReseau = [this] { return Lecteurs; };
    // Stands in for the input window: the values queued in Valeurs are offered in turn until the
    // verifier accepts one, and an exhausted queue acts as a cancelled prompt. The title is logged
    // once however many values are refused, so Saisies counts prompts and not attempts.
    Frame->Saisie = [this](const QString& ATitre, const QString&, QString& AValeur,
                           const std::function<bool(const QString&)>& AVerifier) {
      Saisies << ATitre;
      while (!Valeurs.isEmpty()) {
        const QString valeur = Valeurs.takeFirst();
        if (AVerifier(valeur)) {
          AValeur = valeur;
          return true;
        }
      }
      return false;
    };
  }
  // The service is given before Init, which starts asking at once. Reported choices go into
  // Selections, with "!" in front when the frame also asks to validate: "!C:\Bases\c.txt" comes
  // from a double click.
  void Initialiser(const QString& AChemin, TypeOptionsExplorateur AOptions,
                   const TypeDefinitionsFiltre& AFiltres = TypeDefinitionsFiltre()) {
    Frame->DefinirAccesServeur(IPtr<IServiceSystemeFichiersADistance>(Serveur.get()), u"poste"_s);
    Frame->Init(AChemin, AOptions, AFiltres,
                [this](const QString& AChoisi, bool AValider) { Selections << (AValider ? u"!"_s : QString()) + AChoisi; },
                IPtr<IAttente>(Attente.get()));
  }
  // A node that cannot be read marks the test as failed but lets it go on, with a default node as
  // the result.
  TypeTreeNode Noeud(uint32_t ANumero) {
    TypeTreeNode n;
    EXPECT_TRUE(Frame->Arbre()->LireNoeud(ANumero, n)) << ANumero;
    return n;
  }
  // Parent 0 stands for the top of the tree, so Legendes(0) gives the captions of the roots.
  QStringList Legendes(uint32_t APere) {
    QStringList resultat;
    for (uint32_t f : Frame->Arbre()->GetListeFils(APere)) resultat << Noeud(f).Caption;
    return resultat;
  }
  // Returns 0 when no child has the caption. The tests take 0 as "no node", so a caller must check
  // it before using the result as a parent, where it would mean the roots.
  uint32_t Fils(uint32_t APere, const QString& ALegende) {
    for (uint32_t f : Frame->Arbre()->GetListeFils(APere))
      if (Noeud(f).Caption == ALegende) return f;
    return 0;
  }
  // The names come in display order, after filtering and sorting, so a comparison with this list
  // checks both.
  QStringList NomsListes() {
    QStringList noms;
    for (int32_t i = 0; i < Frame->ModeleFichiers()->Nombre(); ++i) noms << Frame->ModeleFichiers()->Ligne(i).Nom;
    return noms;
  }
  QStringList TextesMenu() {
    QStringList textes;
    for (QAction* a : Frame->MenuContextuel()->actions()) textes << a->text();
    return textes;
  }
  // Works on the actions left by the last PreparerMenuContextuel, so that call must come first. A
  // missing text fails the test instead of passing unnoticed.
  void Declencher(const QString& ATexte) {
    for (QAction* a : Frame->MenuContextuel()->actions())
      if (a->text() == ATexte) return a->trigger();
    ADD_FAILURE() << ATexte.toStdString();
  }

  THorlogeFactice Horloge;
  TEnregistrementAlertes Alertes;
  IPtr<TSystemeFichiersFactice> Serveur;
  IPtr<TAttenteExplorateurEssai> Attente;
  std::unique_ptr<TFrameExplorateurADistance> Frame;
  QList<TypeLecteurReseauPoste> Lecteurs;
  QStringList Selections;
  QStringList Saisies;
  QStringList Valeurs;
};

TEST_F(ExplorateurADistance, LesRacinesEtLeCheminInitialSontConstruitsEnChargeantSeulementLeNecessaire) {
  Lecteurs = {{u"\\\\nas\\partage"_s, u"/mnt/nas"_s}};
  Initialiser(u"C:\\Bases"_s, {});
  EXPECT_EQ(Legendes(0), (QStringList{u"Disques locaux du poste hébergeant le serveur (SRV)"_s,
                                      u"Partages vus de mon poste (%1)"_s.arg(NomCompletMachine()),
                                      u"Autres partages"_s}));
  // The caption joins the share and its mount point. This root exists because Lecteurs is not
  // empty; without a network drive its number is 0.
  EXPECT_EQ(Legendes(Frame->NoeudLecteursPoste()), QStringList{u"\\\\nas\\partage (/mnt/nas)"_s});
  const uint32_t disque = Fils(Frame->NoeudDisquesServeur(), u"Disque C"_s);
  EXPECT_EQ(Legendes(disque), (QStringList{u"Bases"_s, u"Temp"_s}));
  const uint32_t bases = Fils(disque, u"Bases"_s);
  EXPECT_EQ(Frame->Arbre()->NoeudSelectionne(), bases);
  EXPECT_EQ(Noeud(bases).Rare().IdString, u"C:\\Bases"_s);
  EXPECT_EQ(Noeud(bases).CustomSortIndex, static_cast<int32_t>(TypeNoeudExplorateur::tneDossier));
  // Reading the last entry with value gives an empty string if nothing was reported, where a
  // direct index would be out of range.
  EXPECT_EQ(Selections.value(Selections.size() - 1), u"C:\\Bases"_s);
  // Folders only: the file panel stays hidden; only the disk on the way was listed.
  EXPECT_TRUE(Frame->PanelVueFichiers()->isHidden());
  EXPECT_TRUE(Frame->PanelBas()->isHidden());
  // The whole log is compared, so one more request of any kind, such as the memorised shares,
  // would fail here.
  EXPECT_EQ(Serveur->Appels, (QStringList{u"GetInfosServeur"_s, u"TestAccesChemin poste C:\\Bases 0 0"_s,
                                          u"GetRepertoiresFils C:\\"_s}));
  // A loaded disk is not asked again.
  Frame->Arbre()->DeployerNoeud(disque, false);
  EXPECT_EQ(Serveur->AppelsDe(u"GetRepertoiresFils"_s).size(), 1);
}

TEST_F(ExplorateurADistance, SansDisqueNiCheminAccessibleLesRacinesSontDeployeesSansSelection) {
  // With no disk, no network drive and a path the server cannot reach, nothing is left to select,
  // and only the two roots that do not depend on the drives remain.
  Serveur->Infos.DisquesLocaux.clear();
  Initialiser(u"Z:\\Nulle part"_s, {});
  EXPECT_EQ(Legendes(0), (QStringList{u"Disques locaux du poste hébergeant le serveur (SRV)"_s, u"Autres partages"_s}));
  EXPECT_EQ(Frame->NoeudLecteursPoste(), 0u);
  EXPECT_EQ(Frame->Arbre()->NoeudSelectionne(), 0u);
  // The empty shares root was expanded by Init: no prompt then, but one when the user opens it.
  EXPECT_TRUE(Saisies.isEmpty());
  // Valeurs is empty, so the prompt ends as cancelled, and a cancelled prompt must not raise an
  // alert.
  Frame->Arbre()->DeployerNoeud(Frame->NoeudAutresPartages(), false);
  EXPECT_EQ(Saisies, QStringList{u"Ajouter un partage"_s});
  EXPECT_TRUE(Alertes.Alertes->Messages.isEmpty());
}

TEST_F(ExplorateurADistance, LesFiltresSuiventLesDefinitionsEtLeCheminChoisitLeSien) {
  // The initial path is a file, and its extension decides the filter: .horq is the second
  // definition, which comes after the all-files item.
  Serveur->Accessibles << u"C:\\Bases\\a.horq"_s;
  Initialiser(u"C:\\Bases\\a.horq"_s, {TypeOptionExplorateur::oeAvecFichiers}, FiltresOrqHorq());
  QStringList items;
  for (int i = 0; i < Frame->Filtres()->count(); ++i) items << Frame->Filtres()->itemText(i);
  EXPECT_EQ(items, (QStringList{u"Tous les fichiers (*.orq;*.horq)"_s, u"Base Orq (*.orq)"_s,
                                u"Base horaire (*.horq)"_s}));
  EXPECT_EQ(Frame->Filtres()->currentIndex(), 2);
  EXPECT_EQ(Frame->EditNomFichier()->text(), u"a.horq"_s);
  EXPECT_TRUE(Frame->EditNomFichier()->isReadOnly());
  // A single definition sends its extension as it was declared, .horq, without the star that the
  // all-files item puts before each of its own.
  EXPECT_EQ(Serveur->AppelsDe(u"GetRepertoiresEtFichiers"_s).last(), u"GetRepertoiresEtFichiers C:\\Bases\\ .horq"_s);
  // The all-files item sends each pattern; another definition changes the typed name's extension.
  Frame->Filtres()->setCurrentIndex(0);
  // In Qt, setCurrentIndex does not emit activated, which is kept for a choice by the user, so the
  // test emits it by hand.
  emit Frame->Filtres()->activated(0);
  EXPECT_EQ(Serveur->AppelsDe(u"GetRepertoiresEtFichiers"_s).last(),
            u"GetRepertoiresEtFichiers C:\\Bases\\ *.orq|*.horq"_s);
  Frame->Filtres()->setCurrentIndex(1);
  emit Frame->Filtres()->activated(1);
  EXPECT_EQ(Frame->EditNomFichier()->text(), u"a.orq"_s);
}

// A server that lists every file of the folder whatever the patterns: the chosen filter keeps its own files (case
// aside), folders always shown. An extension this machine does not know is typed by its own name ("Fichier ORQ",
// "Fichier HPHOTOS"), as the console's own file dialogs type it, whatever the title of the filter that lets it
// through; never "inconnu".
TEST_F(ExplorateurADistance, LeFiltreChoisiSAppliqueMemeQuandLeServeurListeTout) {
  Serveur->Accessibles << u"C:\\Bases\\a.orq"_s;
  Serveur->Contenus[u"C:\\Bases\\"_s] = {Entree(true, u"a.orq"_s, 10), Entree(true, u"a.horq"_s, 10),
                                         Entree(true, u"b.ORQ"_s, 10), Entree(true, u"a.HPhotos"_s, 10),
                                         Entree(false, u"Archives"_s, 0)};
  Initialiser(u"C:\\Bases\\a.orq"_s, {TypeOptionExplorateur::oeAvecFichiers}, FiltresOrqHorq());
  // b.ORQ passes the .orq filter because case is ignored, and a.horq does not because the whole
  // extension must match. The folder stays whatever the filter.
  EXPECT_EQ(NomsListes(), (QStringList{u"Archives"_s, u"a.orq"_s, u"b.ORQ"_s}));
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(1).Type, u"Fichier ORQ"_s);
  Frame->Filtres()->setCurrentIndex(0);
  emit Frame->Filtres()->activated(0);
  // The all-files item covers only the declared extensions, so a.HPhotos is still left out. It
  // appears further down, under a filter that lets everything through.
  EXPECT_EQ(NomsListes(), (QStringList{u"Archives"_s, u"a.horq"_s, u"a.orq"_s, u"b.ORQ"_s}));
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(1).Type, u"Fichier HORQ"_s);

  // The second part starts from a new frame, which has lost the functions given by SetUp.
  // LecteursReseau is set again so that the drives still come from the test.
  Frame = std::make_unique<TFrameExplorateurADistance>();
  Frame->LecteursReseau = [this] { return Lecteurs; };
  Initialiser(u"C:\\Bases\\a.orq"_s, {TypeOptionExplorateur::oeAvecFichiers},
              TypeDefinitionsFiltre({TypeDefinitionFiltre(u"Tout"_s, u".*"_s)}, false));
  EXPECT_EQ(NomsListes().size(), 5);
  const auto type = [&](const QString& ANom) {
    // The row is found by name, so the check does not depend on the sort order. A negative rank
    // gives an empty type, which fails the comparison without reading outside the model.
    const int32_t rang = Frame->ModeleFichiers()->RangDuNom(ANom);
    return rang < 0 ? QString() : Frame->ModeleFichiers()->Ligne(rang).Type;
  };
  EXPECT_EQ(type(u"a.HPhotos"_s), u"Fichier HPHOTOS"_s);
  EXPECT_EQ(type(u"a.orq"_s), u"Fichier ORQ"_s);
}

// Every filter's text fits its box, the longest (the all-files entry of the bases' four extensions) included: none
// is cut.
TEST_F(ExplorateurADistance, LeTexteDeChaqueFiltreTientDansSaBoite) {
  Serveur->Accessibles << u"C:\\Bases\\a.orq"_s;
  // The four definitions share one title and differ by extension. With the all-files item they
  // make the five entries counted below.
  const TypeDefinitionsFiltre filtres({TypeDefinitionFiltre(u"Bases"_s, u".orq"_s), TypeDefinitionFiltre(u"Bases"_s, u".bak"_s),
                                       TypeDefinitionFiltre(u"Bases"_s, u".sauv"_s), TypeDefinitionFiltre(u"Bases"_s, u".arch"_s)},
                                      true);
  Initialiser(u"C:\\Bases\\a.orq"_s, {TypeOptionExplorateur::oeAvecFichiers}, filtres);
  // Widths mean something only once the layout has run, so the frame gets a size, is shown and has
  // its events processed before anything is measured.
  Frame->resize(915, 410);
  Frame->show();
  QCoreApplication::processEvents();
  ASSERT_EQ(Frame->Filtres()->count(), 5);
  for (int i = 0; i < Frame->Filtres()->count(); ++i) {
    const QString item = Frame->Filtres()->itemText(i);
    EXPECT_GE(Frame->Filtres()->width(), Frame->Filtres()->fontMetrics().horizontalAdvance(item) + 20)
        << item.toStdString();
  }
}

// The tree, which has no horizontal scroll bar, shows its roots' captions whole in the chooser of files: the first one
// ends with the server's name, wider than a third of the frame.
TEST_F(ExplorateurADistance, LesLegendesDesRacinesTiennentDansLArbre) {
  Serveur->Infos.NomMachineServeur = u"SERVEUR-ESSAI"_s;
  Serveur->Accessibles << u"C:\\Bases\\a.orq"_s;
  Initialiser(u"C:\\Bases\\a.orq"_s, {TypeOptionExplorateur::oeAvecFichiers}, FiltresOrqHorq());
  // At a width of 915, the last check asks the file panel for at least 915 / 2 - 2 = 455 pixels,
  // the division being an integer one. A wider tree for the captions must not go below that.
  Frame->resize(915, 410);
  Frame->show();
  QCoreApplication::processEvents();
  TTalmeoListe* grille = Frame->Arbre()->Grille();
  const QString premiere = Noeud(Frame->NoeudDisquesServeur()).Caption;
  // Confirms that the caption measured really carries the long server name; with a shorter text
  // the width check would prove little.
  ASSERT_TRUE(premiere.endsWith(u"(SERVEUR-ESSAI)"_s));
  // A root's caption is drawn after its expand glyph and its icon, some 35 pixels into the tree's grid, which the
  // tree lays out as wide as its column.
  EXPECT_GE(grille->width(), grille->fontMetrics().horizontalAdvance(premiere) + ScaleDPI(35)) << premiere.toStdString();
  // The files keep at least half of the frame.
  EXPECT_GE(Frame->PanelVueFichiers()->width(), 915 / 2 - 2);
}

TEST_F(ExplorateurADistance, UneExtensionEnDoubleSortDInit) {
  const TypeDefinitionsFiltre filtres({TypeDefinitionFiltre(u"A"_s, u".orq"_s), TypeDefinitionFiltre(u"B"_s, u".orq"_s)},
                                      false);
  // The filters are checked before the server is asked anything, so the exception leaves Init with
  // an empty log.
  EXPECT_EQ(MessageLeve<Exception>([&] { Initialiser(u"C:\\"_s, {TypeOptionExplorateur::oeAvecFichiers}, filtres); }),
            u"Extension de filtre en double : .orq"_s);
  EXPECT_TRUE(Serveur->Appels.isEmpty());
}

TEST_F(ExplorateurADistance, LesDossiersPrecedentLesFichiersEtLaTailleSeTrieEnOctets) {
  // The sizes are chosen so that bytes and text sort differently: 9216 is shown as 9,00Ko, which
  // as text would come after a size beginning with 10. The dates follow neither the names nor the
  // sizes.
  Serveur->Contenus[u"C:\\Bases\\"_s] = {Entree(true, u"b.ORQ"_s, 10240, 46001), Entree(true, u"a.orq"_s, 9216, 46003),
                                         Entree(false, u"Zeta"_s, 0, 46002), Entree(true, u"c.txt"_s, 100, 46000)};
  Initialiser(u"C:\\Bases\\"_s, {TypeOptionExplorateur::oeAvecFichiers},
              TypeDefinitionsFiltre({TypeDefinitionFiltre(u"Tout"_s, u".*"_s)}, false));
  EXPECT_EQ(NomsListes(), (QStringList{u"Zeta"_s, u"a.orq"_s, u"b.ORQ"_s, u"c.txt"_s}));
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(0).Type, u"Dossier de fichiers"_s);
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(0).Taille, QString());
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(1).Taille, u"9,00Ko"_s);
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(1).Donnees->FChemin, u"C:\\Bases\\a.orq"_s);
  // The same extension in two cases: two entries.
  EXPECT_TRUE(Frame->DictionnaireFiltres().contains(u".ORQ"_s));
  EXPECT_TRUE(Frame->DictionnaireFiltres().contains(u".orq"_s));
  Frame->ColonneCliquee(0);  // same column: descending, folders last
  EXPECT_EQ(NomsListes(), (QStringList{u"c.txt"_s, u"b.ORQ"_s, u"a.orq"_s, u"Zeta"_s}));
  // A click on another column keeps the current direction, here descending: 10240, 9216, 100, then
  // the folder. Only a second click on the same column reverses it.
  Frame->ColonneCliquee(3);  // by size, still descending
  EXPECT_EQ(NomsListes(), (QStringList{u"b.ORQ"_s, u"a.orq"_s, u"c.txt"_s, u"Zeta"_s}));
  Frame->ColonneCliquee(3);
  EXPECT_EQ(NomsListes(), (QStringList{u"Zeta"_s, u"c.txt"_s, u"a.orq"_s, u"b.ORQ"_s}));
  // The files follow their dates, 46000, 46001 and 46003. Zeta, dated 46002, stays in front
  // because folders are grouped before the column is compared.
  Frame->ColonneCliquee(1);
  EXPECT_EQ(NomsListes(), (QStringList{u"Zeta"_s, u"c.txt"_s, u"b.ORQ"_s, u"a.orq"_s}));
  // Choosing a file reports it; a double click asks to validate it.
  Frame->VueFichiers()->selectionModel()->select(Frame->ModeleFichiers()->index(1, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(Selections.value(Selections.size() - 1), u"C:\\Bases\\c.txt"_s);
  EXPECT_EQ(Frame->EditNomFichier()->text(), u"c.txt"_s);
  // A double click reports the file again, this time marked as validated, and it is the caller's
  // function that closes a window if there is one.
  emit Frame->VueFichiers()->doubleClicked(Frame->ModeleFichiers()->index(1, 0));
  EXPECT_EQ(Selections.value(Selections.size() - 1), u"!C:\\Bases\\c.txt"_s);
  // Selecting a folder row reports an empty path, since a folder is no answer where a file is
  // expected. This also clears the file chosen before.
  Frame->VueFichiers()->selectionModel()->select(Frame->ModeleFichiers()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(Selections.value(Selections.size() - 1), QString());
}

TEST_F(ExplorateurADistance, UnDossierOuUnFichierSansDateLaisseLaDateEnBlanc) {
  // A date of 0 means that the date is unknown, and must give an empty cell rather than the first
  // day of the calendar. One dated folder is kept beside the others to show that the normal format
  // still works.
  Serveur->Contenus[u"C:\\Bases\\"_s] = {Entree(false, u"Sans date"_s, 0, 0), Entree(false, u"Date"_s, 0, 46000.5),
                                         Entree(true, u"a.orq"_s, 10, 0)};
  Initialiser(u"C:\\Bases\\"_s, {TypeOptionExplorateur::oeAvecFichiers},
              TypeDefinitionsFiltre({TypeDefinitionFiltre(u"Tout"_s, u".*"_s)}, false));
  ASSERT_EQ(NomsListes(), (QStringList{u"Date"_s, u"Sans date"_s, u"a.orq"_s}));
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(0).Date, u"09/12/2025 12:00:00"_s);
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(1).Date, QString());
  EXPECT_EQ(Frame->ModeleFichiers()->Ligne(2).Date, QString());
}

// A double click on a folder of the tree opens it, whether it was selected or not; no click edits its name in
// place (a folder is renamed on the server through the menu).
TEST_F(ExplorateurADistance, UnDoubleClicOuvreLeDossierSansEditerSonNom) {
  std::vector<QString> editions;
  // Replaces the cell editor for the whole program by one that records the text it is asked to
  // edit and then declines. An empty record at the end proves that no click started an edit.
  DefinirEditeurTexteCellule([&](const TDemandeEditionTexte&, TypeToucheDeValidation&, QString& ATexte) {
    editions.push_back(ATexte);
    return false;
  });
  // Temp gets a subfolder so that its opening can be seen in the tree and not only in the log.
  Serveur->Sous[u"C:\\Temp"_s] = QStringList{u"C:\\Temp\\2025"_s};
  Initialiser(u"C:\\Bases"_s, {});
  Frame->resize(600, 400);
  Frame->show();
  const uint32_t disque = Fils(Frame->NoeudDisquesServeur(), u"Disque C"_s);
  const uint32_t bases = Fils(disque, u"Bases"_s);
  const uint32_t temp = Fils(disque, u"Temp"_s);
  ASSERT_NE(temp, 0u);
  ASSERT_EQ(Frame->Arbre()->NoeudSelectionne(), bases);
  // Turns a node into a click position. The table's row is shifted by the fixed rows less one, so
  // row 1 under one fixed row is grid row 1. The 30 pixels past the text offset put the click on
  // the caption, clear of the expand glyph.
  const auto point = [&](uint32_t ANumero) {
    TypeInfoCumul infos;
    EXPECT_TRUE(Frame->Arbre()->InfosCumulNoeud(ANumero, infos));
    const int32_t ligne = Frame->Arbre()->Table()->LigneArticle(ANumero) + Frame->Arbre()->FixedRows() - 1;
    const TRect rect = Frame->Arbre()->Grille()->CellRect(0, ligne);
    return QPoint(Frame->Arbre()->Grille()->DecalageTexteCumul(infos) + 30, (rect.Top + rect.Bottom) / 2);
  };
  // Not selected: selected and opened.
  QTest::mouseDClick(Frame->Arbre()->Grille(), Qt::LeftButton, {}, point(temp));
  EXPECT_EQ(Frame->Arbre()->NoeudSelectionne(), temp);
  EXPECT_EQ(Legendes(temp), QStringList{u"2025"_s});
  EXPECT_EQ(Serveur->AppelsDe(u"GetRepertoiresFils"_s).last(), u"GetRepertoiresFils C:\\Temp"_s);
  // Selected: a click, then a double click, open no editor.
  QTest::mouseClick(Frame->Arbre()->Grille(), Qt::LeftButton, {}, point(bases));
  QTest::mouseClick(Frame->Arbre()->Grille(), Qt::LeftButton, {}, point(bases));
  QTest::mouseDClick(Frame->Arbre()->Grille(), Qt::LeftButton, {}, point(bases));
  EXPECT_EQ(Frame->Arbre()->NoeudSelectionne(), bases);
  EXPECT_TRUE(editions.empty());
  EXPECT_EQ(Noeud(bases).Caption, u"Bases"_s);
  // The editor set above refers to a local variable, so it must be removed before the test
  // function ends.
  DefinirEditeurTexteCellule(nullptr);
}

TEST_F(ExplorateurADistance, LeMenuDependDuNoeudEtLesNomsSontVerifies) {
  Initialiser(u"C:\\Bases"_s, {});
  const uint32_t disque = Fils(Frame->NoeudDisquesServeur(), u"Disque C"_s);
  const uint32_t bases = Fils(disque, u"Bases"_s);
  EXPECT_FALSE(Frame->PreparerMenuContextuel(disque));  // not the selected node
  EXPECT_TRUE(Frame->PreparerMenuContextuel(bases));
  EXPECT_EQ(TextesMenu(), (QStringList{u"Créer un nouveau dossier ..."_s, u"Renommer ..."_s, u"Rafraîchir"_s}));
  // The parent's name or a forbidden character keeps the prompt; the same name then calls nothing.
  Valeurs = {u".."_s, u"a:b"_s, u"Bases"_s};
  Declencher(u"Renommer ..."_s);
  // One title for three values shows that the prompt stayed open instead of being started again.
  EXPECT_EQ(Saisies, QStringList{u"Renommer un dossier"_s});
  EXPECT_EQ(Alertes.Alertes->Messages,
            (QStringList{u"Le nom du dossier ne peut être ni vide, ni « . », ni « .. »."_s,
                         u"Un nom de dossier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"_s}));
  EXPECT_TRUE(Serveur->AppelsDe(u"RenommerDossier"_s).isEmpty());
  // A new name: renamed under the parent, which is listed again with it selected.
  Serveur->Sous[u"C:"_s] = QStringList{u"C:\\Archives"_s, u"C:\\Temp"_s};
  Valeurs = {u"Archives"_s};
  Frame->PreparerMenuContextuel(bases);
  Declencher(u"Renommer ..."_s);
  EXPECT_EQ(Serveur->AppelsDe(u"RenommerDossier"_s), QStringList{u"RenommerDossier C:\\ Bases Archives"_s});
  // The node is searched again by caption, because the parent's children were listed anew and the
  // earlier number may no longer be valid.
  const uint32_t archives = Fils(disque, u"Archives"_s);
  ASSERT_NE(archives, 0u);
  EXPECT_EQ(Frame->Arbre()->NoeudSelectionne(), archives);

  Frame->Arbre()->SelectionnerNoeud(Frame->NoeudDisquesServeur());
  // The root of the disks has no menu even when it is selected, unlike the root of the shares just
  // below.
  EXPECT_FALSE(Frame->PreparerMenuContextuel(Frame->NoeudDisquesServeur()));
  Frame->Arbre()->SelectionnerNoeud(Frame->NoeudAutresPartages());
  EXPECT_TRUE(Frame->PreparerMenuContextuel(Frame->NoeudAutresPartages()));
  EXPECT_EQ(TextesMenu(), QStringList{u"Déclarer un nouveau partage ..."_s});
  Alertes.Alertes->Messages.clear();
  // The name without its two leading backslashes is refused and the complete one is accepted, so a
  // single declaration reaches the server, with 1 for "declare".
  Valeurs = {u"serveur\\partage"_s, u"\\\\serveur\\partage"_s};
  Declencher(u"Déclarer un nouveau partage ..."_s);
  EXPECT_EQ(Alertes.Alertes->Messages, QStringList{u"Nom de partage invalide"_s});
  EXPECT_EQ(Serveur->AppelsDe(u"EditerPartage"_s), QStringList{u"EditerPartage \\\\serveur\\partage 1"_s});
  const uint32_t partage = Fils(Frame->NoeudAutresPartages(), u"\\\\serveur\\partage"_s);
  ASSERT_NE(partage, 0u);
  EXPECT_EQ(Frame->Arbre()->NoeudSelectionne(), partage);
  EXPECT_TRUE(Frame->PreparerMenuContextuel(partage));
  // A share's own menu offers to withdraw its declaration where a folder's menu offers to rename
  // it.
  EXPECT_EQ(TextesMenu(), (QStringList{u"Créer un nouveau dossier ..."_s, u"Supprimer déclaration du partage"_s,
                                       u"Rafraîchir"_s}));
}

TEST_F(ExplorateurADistance, LaSaisieDuNomResteOuverteTantQueLeNomEstRefuse) {
  // A new frame is needed because SetUp replaced the prompt on the first one. This one keeps its
  // own input window, which is what the test is about.
  Frame = std::make_unique<TFrameExplorateurADistance>();
  Frame->LecteursReseau = [] { return QList<TypeLecteurReseauPoste>(); };
  Initialiser(u"C:\\Bases"_s, {});
  const uint32_t bases = Frame->Arbre()->NoeudSelectionne();
  ASSERT_TRUE(Frame->PreparerMenuContextuel(bases));
  QString titre;
  bool ouverteApresRefus = false;
  // Declencher does not return before the window is closed, so the user's part is queued
  // beforehand and runs inside the window's own event loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* edit = w->findChild<QLineEdit*>(u"EditSaisieExplorateur"_s);
      // The window is recognised by its named edit field. Other top-level widgets, and a matching
      // window that is not visible, are passed over.
      if (!edit || !w->isVisible()) continue;
      titre = w->windowTitle();
      auto* valider = w->findChild<QAbstractButton*>(u"BtnValiderSaisie"_s);
      edit->setText(u"a?b"_s);
      valider->click();
      // Visibility is read between the two clicks: after the refused name the window must still be
      // there, and the valid name then closes it, which lets Declencher return.
      ouverteApresRefus = w->isVisible();
      edit->setText(u"Neuf"_s);
      valider->click();
    }
  });
  Declencher(u"Créer un nouveau dossier ..."_s);
  EXPECT_EQ(titre, u"Créer un nouveau dossier"_s);
  EXPECT_TRUE(ouverteApresRefus);
  EXPECT_EQ(Alertes.Alertes->Messages,
            QStringList{u"Un nom de dossier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"_s});
  EXPECT_EQ(Serveur->AppelsDe(u"CreerDossier"_s), QStringList{u"CreerDossier C:\\Bases Neuf"_s});
}

TEST_F(ExplorateurADistance, UnPartageDeclareMaisIntrouvableNeSeRedemandePasSansFin) {
  Serveur->Accessibles << u"\\\\nas2\\docs\\"_s;
  // The server keeps the share under another spelling, so looking for the requested name after the
  // declaration fails again. The frame must then stop with a message: one declaration in the log
  // shows that it did not start over.
  Serveur->FormePartageDeclare = u"\\\\nas2.domaine\\docs"_s;
  Initialiser(u"\\\\nas2\\docs\\"_s, {});
  // The path given to Init ends with a backslash, but the share is declared without it.
  EXPECT_EQ(Serveur->AppelsDe(u"EditerPartage"_s), QStringList{u"EditerPartage \\\\nas2\\docs 1"_s});
  EXPECT_EQ(Alertes.Alertes->Messages,
            QStringList{u"Le partage \\\\nas2\\docs a été déclaré sur le serveur mais reste introuvable dans "
                        u"l'arborescence."_s});
}

TEST_F(ExplorateurADistance, UneErreurDuServeurEstMontreeEtCeQuiEstAtteintReste) {
  Serveur->Erreur = u"Accès refusé"_s;
  Initialiser(u"C:\\Bases"_s, {});
  // The first request already fails, so no root can be built. One message and not several shows
  // that Init stops there.
  EXPECT_EQ(Alertes.Alertes->Messages, QStringList{u"Accès refusé"_s});
  EXPECT_EQ(Frame->Arbre()->NombreNoeuds(), 0);
}

TEST_F(ExplorateurADistance, UnServeurMuetAbandonneAuBoutDe45SecondesAvecLeSablierDes2Secondes) {
  Serveur->Muet = true;
  // The time is read before Init, so the difference covers the whole opening. A single message and
  // about 45 seconds in all show that the first timeout ends it, with no second wait for another
  // request.
  const int64_t debut = Horloge.TickCount();
  Initialiser(u"C:\\Bases"_s, {});
  EXPECT_EQ(Alertes.Alertes->Messages, QStringList{u"Délai d'attente dépassé"_s});
  EXPECT_GT(Horloge.TickCount() - debut, 45000);
  // The limit is noticed at the first check after 45000 ms, so the total may pass it slightly. The
  // margin of 200 leaves room for the checking period.
  EXPECT_LE(Horloge.TickCount() - debut, 45200);
  EXPECT_GE(Attente->SablierDepuis, 2000);
  EXPECT_LE(Attente->SablierDepuis, 2100);
  // The hourglass must go when the wait is abandoned, not only when an answer arrives.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A server's paths are built with its own delimiter: slashes from the root of a Linux server, backslashes on a
// drive or a share; a name from the root may hold a backslash or a colon.
TEST(CheminsDistants, LeDelimiteurEstCeluiDuServeur) {
  namespace cd = chemins_distants;
  // The cases without an obvious result are the root "/", which keeps its only delimiter, and
  // "C:", which is its own folder and has an empty name. In "/srv/a\b:c.orq" only the slash
  // separates, so the name is "a\b:c.orq". "C:/Temp" keeps the slash it was written with.
  const struct {
    QString Chemin, AvecBarre, SansBarre, Dossier, Nom;
  } cas[] = {
      {u"/srv/orq/Bases"_s, u"/srv/orq/Bases/"_s, u"/srv/orq/Bases"_s, u"/srv/orq/"_s, u"Bases"_s},
      {u"/srv/orq/Bases/"_s, u"/srv/orq/Bases/"_s, u"/srv/orq/Bases"_s, u"/srv/orq/Bases/"_s, QString()},
      {u"/"_s, u"/"_s, u"/"_s, u"/"_s, QString()},
      {u"/srv/a\\b:c.orq"_s, u"/srv/a\\b:c.orq/"_s, u"/srv/a\\b:c.orq"_s, u"/srv/"_s, u"a\\b:c.orq"_s},
      {u"C:\\Bases"_s, u"C:\\Bases\\"_s, u"C:\\Bases"_s, u"C:\\"_s, u"Bases"_s},
      {u"C:"_s, u"C:\\"_s, u"C:"_s, u"C:"_s, QString()},
      {u"\\\\nas\\partage"_s, u"\\\\nas\\partage\\"_s, u"\\\\nas\\partage"_s, u"\\\\nas\\"_s, u"partage"_s},
      {u"C:/Temp"_s, u"C:/Temp/"_s, u"C:/Temp"_s, u"C:/"_s, u"Temp"_s},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Chemin.toStdString());
    EXPECT_EQ(cd::AvecBarreFinale(c.Chemin), c.AvecBarre);
    // The input here is the form with the final delimiter, so this check also shows that the two
    // functions undo each other.
    EXPECT_EQ(cd::SansBarreFinale(c.AvecBarre), c.SansBarre);
    EXPECT_EQ(cd::Dossier(c.Chemin), c.Dossier);
    EXPECT_EQ(cd::NomFichier(c.Chemin), c.Nom);
  }
  // The delimiter added is the one the folder already uses, so the same function serves both kinds
  // of server.
  EXPECT_EQ(cd::Joindre(u"/srv/orq/Bases"_s, u"College.orq"_s), u"/srv/orq/Bases/College.orq"_s);
  EXPECT_EQ(cd::Joindre(u"D:\\Bases"_s, u"college.orq"_s), u"D:\\Bases\\college.orq"_s);
  // Only a dot after the last delimiter starts an extension. The one in "a.b" belongs to a folder,
  // so .orq is appended and nothing is cut.
  EXPECT_EQ(cd::ChangerExtension(u"/srv/a.b/base"_s, u".orq"_s), u"/srv/a.b/base.orq"_s);
}

TEST(MontagesReseauPoste, SeulsLesPartagesReseauDevientDesLecteurs) {
  // The table has the form of a Linux mount list, where a space in a path is written \040. The
  // cifs, smb3 and nfs4 lines are kept, local file systems are dropped, and a line without enough
  // fields is ignored.
  const QByteArray table =
      "/dev/vda1 / ext4 rw 0 0\n"
      "//nas/partage\\040commun /mnt/nas\\040commun cifs rw 0 0\n"
      "fichiers:/export/home /home/partage nfs4 rw 0 0\n"
      "//srv/x /mnt/x smb3 rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "incomplet\n";
  // The host and path of an NFS source are rewritten as a share: fichiers:/export/home becomes
  // \\fichiers\export\home. Escaped spaces are restored in both the share and the mount point.
  EXPECT_EQ(LecteursReseauDepuisMontages(table),
            (QList<TypeLecteurReseauPoste>{{u"\\\\nas\\partage commun"_s, u"/mnt/nas commun"_s},
                                           {u"\\\\fichiers\\export\\home"_s, u"/home/partage"_s},
                                           {u"\\\\srv\\x"_s, u"/mnt/x"_s}}));
}

// ---- The chooser form

class ChoixADistance : public ExplorateurADistance {
 protected:
  // Builds the form without opening it, so a test can call its handlers directly and needs no
  // modal loop. The network drives are emptied first, since Initialiser could otherwise depend on
  // the mounts of the machine that runs the tests.
  std::unique_ptr<TFicheChoixRepertoireOuFichierADistance> Fiche(const QString& AChemin, const QString& AExtension,
                                                                  const TypeDefinitionsFiltre& AFiltres,
                                                                  bool ASauvegarde) {
    auto fiche = std::make_unique<TFicheChoixRepertoireOuFichierADistance>();
    fiche->FrameExplorateur()->LecteursReseau = [] { return QList<TypeLecteurReseauPoste>(); };
    fiche->Initialiser(IPtr<IServiceSystemeFichiersADistance>(Serveur.get()), {}, AChemin, AExtension, AFiltres,
                       u"poste"_s, IPtr<IAttente>(Attente.get()), ASauvegarde, false);
    fiche->PreparerAffichage();
    return fiche;
  }
};

TEST_F(ChoixADistance, UnRepertoireSeChoisitSansQuestionnerLeServeur) {
  auto fiche = Fiche(u"C:\\Bases"_s, QString(), TypeDefinitionsFiltre(), false);
  EXPECT_EQ(fiche->Chemin(), u"C:\\Bases"_s);
  // An empty selection disables the button and a real one enables it again, so the state follows
  // the latest report.
  fiche->SurSelection(QString(), false);
  EXPECT_FALSE(fiche->BtnValider()->isEnabled());
  fiche->SurSelection(u"C:\\Temp"_s, false);
  EXPECT_TRUE(fiche->BtnValider()->isEnabled());
  // The number of calls is taken after the opening, which asks the server itself, so the final
  // comparison covers the validation alone.
  const qsizetype appels = Serveur->Appels.size();
  fiche->BtnValiderClick();
  EXPECT_EQ(fiche->ModalResult(), mrOk);
  EXPECT_EQ(fiche->Chemin(), u"C:\\Temp"_s);
  EXPECT_EQ(Serveur->Appels.size(), appels);
}

// One row of the validation table: what the server accepts, what the user types and answers, and
// what must follow. Reponses feeds the questions in order, Ferme tells whether the form ends with
// mrOk, and Messages lists the texts expected, questions included.
struct TypeCasValidation {
  const char* Nom;
  bool Sauvegarde;
  QString Chemin;
  QString Extension;
  QStringList Accessibles;
  QStringList NonModifiables;
  QList<int32_t> Reponses;
  bool Ferme;
  QStringList Messages;
};

TEST_F(ChoixADistance, LaValidationDUnFichierSuitLesReponsesDuServeur) {
  // When saving, a missing file is accepted if its folder is accessible, an existing one needs the
  // user's agreement, and one that cannot be modified is refused without a question. When opening,
  // the file itself must be accessible.
  const TypeCasValidation cas[] = {
      {"nouveau nom dans un dossier existant", true, u"C:\\Bases\\neuf.orq"_s, {}, {u"C:\\Bases\\"_s}, {}, {}, true, {}},
      {"dossier inaccessible", true, u"C:\\Nulle\\neuf.orq"_s, {}, {}, {}, {}, false,
       {u"C:\\Nulle\\\r\nRépertoire inaccessible par le serveur\r\nVous devez sélectionner un répertoire existant"_s}},
      {"sans nom de fichier", true, u"C:\\Bases\\"_s, {}, {u"C:\\Bases\\"_s}, {}, {}, false,
       {u"Vous devez fournir un nom de fichier"_s}},
      {"nom interdit", true, u"C:\\Bases\\a*b"_s, {}, {u"C:\\Bases\\"_s}, {}, {}, false,
       {u"Un nom de fichier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"_s}},
      {"remplacement refusé", true, u"C:\\Bases\\a.orq"_s, {}, {u"C:\\Bases\\a.orq"_s}, {}, {mrNo}, false,
       {u"C:\\Bases\\a.orq\r\nVoulez-vous remplacer ce fichier ?"_s}},
      {"remplacement accepté", true, u"C:\\Bases\\a.orq"_s, {}, {u"C:\\Bases\\a.orq"_s}, {}, {mrYes}, true,
       {u"C:\\Bases\\a.orq\r\nVoulez-vous remplacer ce fichier ?"_s}},
      {"fichier non modifiable", true, u"C:\\Bases\\a.orq"_s, {}, {u"C:\\Bases\\a.orq"_s}, {u"C:\\Bases\\a.orq"_s}, {},
       false, {u"C:\\Bases\\a.orq\r\nFichier non modifiable par le serveur\r\nChoisissez un autre nom de fichier"_s}},
      {"fichier à ouvrir absent", false, u"C:\\Bases\\x.orq"_s, {}, {}, {}, {}, false,
       {u"C:\\Bases\\x.orq\r\nFichier inaccessible par le serveur\r\nVérifiez le nom du fichier et réessayez"_s}},
      {"extension par défaut", false, u"C:\\Bases\\a"_s, u"orq"_s, {u"C:\\Bases\\a.orq"_s}, {}, {}, true, {}},
  };
  for (const TypeCasValidation& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The server's state is replaced on each turn and before the form is built, since opening the
    // form already asks for access to the path.
    Serveur->Accessibles = QSet<QString>(c.Accessibles.begin(), c.Accessibles.end());
    Serveur->NonModifiables = QSet<QString>(c.NonModifiables.begin(), c.NonModifiables.end());
    auto fiche = Fiche(c.Chemin, c.Extension, FiltresOrqHorq(), c.Sauvegarde);
    fiche->SurSelection(c.Chemin, false);
    // The opening and the selection may have left messages and calls behind. They are cleared only
    // now, so that what is compared below comes from the click.
    Alertes.Alertes->Messages.clear();
    Alertes.Alertes->Reponses = c.Reponses;
    Serveur->Appels.clear();
    fiche->BtnValiderClick();
    EXPECT_EQ(fiche->ModalResult() == mrOk, c.Ferme);
    EXPECT_EQ(Alertes.Alertes->Messages, c.Messages);
    // The path keeps the text that was typed: with the default extension the server is asked about
    // C:\Bases\a.orq while Chemin still gives C:\Bases\a.
    EXPECT_EQ(fiche->Chemin(), c.Chemin);
    if (!c.Extension.isEmpty()) {
      EXPECT_EQ(Serveur->Appels.first(), u"TestAccesChemin poste C:\\Bases\\a.orq 1 0"_s);
    }
  }
}

// Return, the keyboard in the tree, chooses its selected folder; in the list, it does what a double click does: a
// folder opens, a file is chosen and the window closes.
TEST_F(ChoixADistance, EntreeDansLArbreOuLaListeChoisitLaSelection) {
  auto repertoire = Fiche(u"C:\\Bases"_s, QString(), TypeDefinitionsFiltre(), false);
  repertoire->show();
  const QString choisi = repertoire->Chemin();
  ASSERT_FALSE(choisi.isEmpty());
  repertoire->FrameExplorateur()->Arbre()->Grille()->setFocus();
  QTest::keyClick(repertoire->FrameExplorateur()->Arbre()->Grille(), Qt::Key_Return);
  EXPECT_EQ(repertoire->ModalResult(), mrOk);
  EXPECT_EQ(repertoire->Chemin(), choisi);

  // The same folder is described twice because the two panels use different requests: Contenus
  // fills the list, and Sous gives the tree the node that Return will select.
  Serveur->Contenus[u"C:\\Bases\\"_s] = {Entree(false, u"Zeta"_s, 0, 46002), Entree(true, u"a.orq"_s, 9216, 46003)};
  Serveur->Accessibles.insert(u"C:\\Bases\\a.orq"_s);
  Serveur->Sous[u"C:\\Bases"_s] = QStringList{u"C:\\Bases\\Zeta"_s};
  const TypeDefinitionsFiltre tous({TypeDefinitionFiltre(u"Tout"_s, u".*"_s)}, false);
  auto fichier = Fiche(u"C:\\Bases\\"_s, QString(), tous, false);
  QTreeView* liste = fichier->FrameExplorateur()->VueFichiers();
  // Sets the current row as well as the selected one, since a key acts on the current item while
  // the frame follows the selection. It uses the variable liste itself, so it works on the second
  // form once liste is assigned again.
  const auto choisir = [&](int ALigne) {
    liste->setCurrentIndex(liste->model()->index(ALigne, 0));
    liste->selectionModel()->select(liste->model()->index(ALigne, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    liste->setFocus();
  };
  ASSERT_EQ(fichier->FrameExplorateur()->ModeleFichiers()->Nombre(), 2);
  ASSERT_EQ(fichier->FrameExplorateur()->ModeleFichiers()->Ligne(0).Nom, u"Zeta"_s);
  choisir(0);
  QTest::keyClick(liste, Qt::Key_Return);
  // The folder is gone to, not chosen.
  EXPECT_NE(fichier->ModalResult(), mrOk);
  TypeTreeNode ouvert;
  ASSERT_TRUE(fichier->FrameExplorateur()->Arbre()->LireNoeud(
      fichier->FrameExplorateur()->Arbre()->NoeudSelectionne(), ouvert));
  EXPECT_EQ(ouvert.Caption, u"Zeta"_s);
  // The first form has moved into Zeta, so the file is chosen in a new one. Assigning it destroys
  // the old form with its list, which is why liste must be read again at once.
  fichier = Fiche(u"C:\\Bases\\"_s, QString(), tous, false);
  liste = fichier->FrameExplorateur()->VueFichiers();
  ASSERT_EQ(fichier->FrameExplorateur()->ModeleFichiers()->Nombre(), 2);
  ASSERT_EQ(fichier->FrameExplorateur()->ModeleFichiers()->Ligne(1).Nom, u"a.orq"_s);
  choisir(1);
  QTest::keyClick(liste, Qt::Key_Return);
  EXPECT_EQ(fichier->ModalResult(), mrOk);
  EXPECT_EQ(fichier->Chemin(), u"C:\\Bases\\a.orq"_s);
}

TEST_F(ChoixADistance, LesInterfacesDeChoixPassentParLeServeur) {
  const IPtr<TGUIChoixFichierADistance> choix = CreerInterface<TGUIChoixFichierADistance>(
      IPtr<IServiceSystemeFichiersADistance>(Serveur.get()), IPtr<IAttente>(Attente.get()), QString());
  IPtr<IGUIChoixFichier> fichier(choix.get());
  // The same object is reached through two interfaces: this one sets the target machine, which the
  // requests logged below carry, and the other handles the files.
  IPtr<IGUISystemeFichiersADistance>(choix.get())->DefinirCible(u"poste"_s);
  Serveur->Fichiers[u"C:\\vide.txt"_s] = QByteArray();
  // The old content shows that reading an empty file succeeds and replaces what was there, so an
  // empty result is not mistaken for a failure.
  QByteArray contenu("ancien");
  EXPECT_TRUE(fichier->RecupererContenu(u"C:\\vide.txt"_s, contenu));
  EXPECT_TRUE(contenu.isEmpty());
  EXPECT_TRUE(fichier->EnregistrerContenu(u"C:\\b.txt"_s, "abc"));
  EXPECT_EQ(Serveur->Fichiers.value(u"C:\\b.txt"_s), QByteArray("abc"));
  Serveur->Appels.clear();
  fichier->TesterAcces(u"C:\\Bases\\a.orq"_s, true);
  fichier->TesterAcces(u"C:\\Bases\\"_s, false);
  const IPtr<TGUIChoixRepertoireADistance> repertoire = CreerInterface<TGUIChoixRepertoireADistance>(
      IPtr<IServiceSystemeFichiersADistance>(Serveur.get()), IPtr<IAttente>(Attente.get()), u"poste"_s);
  EXPECT_TRUE(IPtr<IGUIChoixRepertoire>(repertoire.get())->TesterAcces(u"C:\\Bases"_s, true));
  EXPECT_EQ(Serveur->Appels, (QStringList{u"TestAccesChemin poste C:\\Bases\\ 0 1"_s,
                                          u"TestAccesChemin poste C:\\Bases 1 0"_s,
                                          u"TestAccesChemin poste C:\\Bases 0 1"_s}));
  // Outside the frame, a server error reaches the caller as an exception carrying the server's
  // text, and not as an alert.
  Serveur->Erreur = u"Accès refusé"_s;
  EXPECT_EQ(MessageLeve<Exception>([&] { fichier->TesterAcces(u"C:\\x"_s, false); }), u"Accès refusé"_s);
}

// The folder choice, opened by its routine: "&Sélectionner" 5 pixels from the right edge, "&Annuler" 5 pixels left of
// it, each as wide as its caption needs.
TEST_F(ChoixADistance, LesBoutonsSeRangentACinqPixelsDuBordEtEntreEux) {
  QRect valider, annuler;
  int largeur = 0;
  QString texteValider;
  // The choice below blocks until its window closes, so the measures are queued first. They are
  // taken while the window is visible, and the click on cancel then lets the call return false.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(w); fiche && fiche->isVisible()) {
        valider = QRect(fiche->BtnValider()->mapTo(fiche, QPoint()), fiche->BtnValider()->size());
        annuler = QRect(fiche->BtnAnnuler()->mapTo(fiche, QPoint()), fiche->BtnAnnuler()->size());
        largeur = fiche->width();
        texteValider = fiche->BtnValider()->text();
        fiche->BtnAnnuler()->click();
      }
  });
  QString chemin = u"C:\\Bases"_s;
  EXPECT_FALSE(ChoisirRepertoireADistance(IPtr<IServiceSystemeFichiersADistance>(Serveur.get()), QString(), QString(),
                                          chemin, u"poste"_s, IPtr<IAttente>(Attente.get())));
  EXPECT_EQ(texteValider, u"&Sélectionner"_s);
  // The right side of a QRect is its last pixel, left + width - 1, so 1 is added to get the edge
  // from which the gap is counted.
  EXPECT_EQ(valider.right() + 1, largeur - 5);
  EXPECT_EQ(annuler.right() + 1, valider.left() - 5);
}

TEST_F(ChoixADistance, LExplorateurSimpleNOffreQueFermer) {
  QString titre, annuler;
  // Starts as true so that the check on the hidden button fails if the queued function never
  // reached the window.
  bool validerVisible = true;
  int droiteAnnuler = 0, largeur = 0;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFicheChoixRepertoireOuFichierADistance*>(w); fiche && fiche->isVisible()) {
        titre = fiche->windowTitle();
        annuler = fiche->BtnAnnuler()->text();
        validerVisible = fiche->BtnValider()->isVisibleTo(fiche);
        // Maps the point just past the button's last column, so this value is already the edge and
        // needs no added 1.
        droiteAnnuler = fiche->BtnAnnuler()->mapTo(fiche, QPoint(fiche->BtnAnnuler()->width(), 0)).x();
        largeur = fiche->width();
        fiche->BtnAnnuler()->click();
      }
  });
  ExplorerADistance(IPtr<IServiceSystemeFichiersADistance>(Serveur.get()), u"C:\\Bases\\"_s, u"poste"_s,
                    IPtr<IAttente>(Attente.get()));
  EXPECT_EQ(titre, u"Explorateur de fichiers"_s);
  EXPECT_EQ(annuler, u"Fermer"_s);
  EXPECT_FALSE(validerVisible);
  EXPECT_EQ(droiteAnnuler, largeur - 5);
  // The plain explorer sets no choice of files: its first listing asks for .* in the folder it was
  // given.
  EXPECT_EQ(Serveur->AppelsDe(u"GetRepertoiresEtFichiers"_s).value(0), u"GetRepertoiresEtFichiers C:\\Bases\\ .*"_s);
}

}  // namespace
