// The user-dictionary editor over a checker holding dictionaries in a temporary folder.

#include "CommunProduits/Affichage/Orthographe/I_SpellTalmeo.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dialogues/Saisies/FicheEditCustomDicts.h"
#include "OrqInterface/AlertesEnregistrees.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace edition_dicos_tests {

// Tests the form through its widgets and click handlers over a stub checker, then compares the
// list rows, the FileLines of the dictionary and the bytes on disk. The fixture makes a fresh stub
// for each test. Ajouter writes a file and registers its TFileDicObj in the stub, and
// TSpellTalmeo::Init has to install that stub before the form is built, because the constructor
// already fills the combo box from it. The stub owns the dictionaries and deletes them in its
// destructor, so the pointers returned by Ajouter die with it.
class TCorrecteurAvecDicos : public TObjetInterfacable, public ITalmeoSpellChecker {
  ORQ_INTERFACES(TCorrecteurAvecDicos, TObjetInterfacable, ITalmeoSpellChecker)
 public:
  TCorrecteurAvecDicos() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  ~TCorrecteurAvecDicos() override { qDeleteAll(Dicos); }
  void SetEtatActivation(int32_t) override {}
  int32_t GetEtatActivation() override { return 1; }
  QString GetNomLangueAffiche() override { return Courante; }
  void ChoisirLangue(const QString&) override {}
  QString GetNomLangue() override { return {}; }
  bool EstPret() override { return true; }
  // Lends the address of the member list, not a copy, so the form and the test work on the same
  // objects. The answer is true even when the list is empty.
  bool GetDictionnaires(TListeFileDicObj*& AListe) override {
    AListe = &Dicos;
    return true;
  }
  void AjouterMot(const QString&) override {}
  bool Suggerer(const QString&, QStringList&) override { return false; }
  bool Verifier(const QString&, QList<TSpellingErrorRec>&) override { return false; }
  void IgnorerMots(const QStringList&) override {}
  void Actualiser(uint8_t AMode) override {
    if (AMode == 1)
      for (TFileDicObj* dico : std::as_const(Dicos)) dico->LoadDic();
  }
  void SetPersistanceEtatActivation(const IPtr<IPersistanceEtatActivationCorrecteur>&) override {}
  TListeFileDicObj Dicos;
  QString Courante;
};

class FicheEditCustomDictsTest : public ::testing::Test {
 protected:
  void SetUp() override { Correcteur = CreerInterface<TCorrecteurAvecDicos>(); }
  // Empties the shared checker slot: SansCorrecteurAlerteEtBoutonsInactifs never calls Init and
  // counts on finding no checker there.
  void TearDown() override { TSpellTalmeo::SetNil(); }
  // FilePath is set in both cases; with AFichier false the entry is registered but nothing is
  // written, which gives a dictionary whose file is missing. LoadDic is not called at this point.
  TFileDicObj* Ajouter(const QString& ATag, const QByteArray& AOctets, bool ADefaut = false, bool AFichier = true) {
    auto dico = new TFileDicObj;
    dico->DictLangName = ATag;
    dico->UIName = ATag + QStringLiteral(" nom");
    dico->Default = ADefaut;
    dico->FilePath = FDossier.filePath(ATag + QStringLiteral("/default.dic"));
    if (AFichier) {
      QDir().mkpath(FDossier.filePath(ATag));
      QFile fichier(dico->FilePath);
      // EXPECT and not ASSERT, which cannot be used in a function that returns a value. Without
      // the Text flag the bytes go out unchanged, so the tests control CRLF and LF themselves.
      EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
      fichier.write(AOctets);
    }
    Correcteur->Dicos.append(dico);
    return dico;
  }
  QByteArray Lire(const QString& ATag) {
    QFile fichier(FDossier.filePath(ATag + QStringLiteral("/default.dic")));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
  static QStringList Mots(QListWidget* AListe) {
    QStringList mots;
    for (int i = 0; i < AListe->count(); ++i) mots.append(AListe->item(i)->text());
    return mots;
  }
  // Stands in for the word prompt: it puts AReponse in AValeur and answers true, as an accepted
  // entry. AReponse is captured by value because the form calls the function later, when the
  // argument is gone.
  static TFormEditCustomDicts::TSaisieMot Repondre(const QString& AReponse) {
    return [AReponse](QWidget*, const QString&, const QString&, QString& AValeur) {
      AValeur = AReponse;
      return true;
    };
  }
  alertes_enregistrees::TEnregistrementAlertes FEnregistrement;
  IPtr<alertes_enregistrees::TAlertesEnregistrees>& Alertes = FEnregistrement.Alertes;
  IPtr<TCorrecteurAvecDicos> Correcteur;
  QTemporaryDir FDossier;
};

TEST_F(FicheEditCustomDictsTest, ListeLesDictionnairesPresentsLeDefautMarque) {
  Ajouter(QStringLiteral("de-DE"), "Wort\n");
  Ajouter(QStringLiteral("fr-FR"), "#LID 1036\r\nbonjour\r\n", true);
  Ajouter(QStringLiteral("es-ES"), {}, false, false);
  Correcteur->Courante = QStringLiteral("fr-FR nom");
  TSpellTalmeo::Init(Correcteur);
  TFormEditCustomDicts fiche;
  // es-ES has no file on disk and is left out, hence two entries for three registered
  // dictionaries.
  ASSERT_EQ(fiche.CBDictNames->count(), 2);
  EXPECT_EQ(fiche.CBDictNames->itemText(0), QStringLiteral("de-DE"));
  EXPECT_EQ(fiche.CBDictNames->itemText(1), QStringLiteral("fr-FR (par défaut)"));
  EXPECT_EQ(fiche.CBDictNames->currentIndex(), 1);
  EXPECT_EQ(Mots(fiche.LBWords), QStringList{QStringLiteral("bonjour")});
  EXPECT_TRUE(Alertes->Messages.isEmpty());
}

TEST_F(FicheEditCustomDictsTest, AjoutModificationIgnorentLaCasseEtValiderRemetLEnTete) {
  TFileDicObj* dico = Ajouter(QStringLiteral("fr-FR"), "#LID 1036\r\nBonjour\r\nchat\r\n", true);
  Ajouter(QStringLiteral("de-DE"), "Wort\n");
  TSpellTalmeo::Init(Correcteur);
  TFormEditCustomDicts fiche;
  // Once trimmed this is "bonjour", which differs from the existing "Bonjour" by case alone, so it
  // is refused and Modified stays false.
  fiche.SetSaisieMot(Repondre(QStringLiteral("  bonjour ")));
  fiche.BtnAddClick();
  EXPECT_FALSE(dico->Modified);
  fiche.SetSaisieMot(Repondre(QStringLiteral(" chien ")));
  fiche.BtnAddClick();
  EXPECT_EQ(Mots(fiche.LBWords), (QStringList{QStringLiteral("Bonjour"), QStringLiteral("chat"), QStringLiteral("chien")}));
  EXPECT_TRUE(fiche.LBWords->item(2)->isSelected());
  fiche.LBWords->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
  // "CHIEN" would replace "chat" at row 1 but matches "chien" at row 2, so row 1 must stay as it
  // is.
  fiche.SetSaisieMot(Repondre(QStringLiteral("CHIEN")));
  fiche.BtnModClick();
  EXPECT_EQ(dico->FileLines.at(1), QStringLiteral("chat"));
  fiche.SetSaisieMot(Repondre(QStringLiteral("chaton")));
  fiche.BtnModClick();
  EXPECT_EQ(dico->FileLines, (QStringList{QStringLiteral("Bonjour"), QStringLiteral("chaton"), QStringLiteral("chien")}));
  fiche.BtnOKClick();
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  // The #LID header is back at the top of the file although FileLines holds the words alone; the
  // last check of the test shows that saving does not insert it there.
  EXPECT_EQ(Lire(QStringLiteral("fr-FR")), QByteArray("#LID 1036\r\nBonjour\r\nchaton\r\nchien\r\n"));
  EXPECT_EQ(Lire(QStringLiteral("de-DE")), QByteArray("Wort\n"));
  EXPECT_EQ(dico->FileLines.first(), QStringLiteral("Bonjour"));
}

TEST_F(FicheEditCustomDictsTest, SupprimerLes2eEt4eSelectionneLeNouveau2e) {
  TFileDicObj* dico = Ajouter(QStringLiteral("fr-FR"), "un\ndeux\ntrois\nquatre\ncinq\n");
  TSpellTalmeo::Init(Correcteur);
  TFormEditCustomDicts fiche;
  fiche.LBWords->item(1)->setSelected(true);
  fiche.LBWords->item(3)->setSelected(true);
  EXPECT_FALSE(fiche.BtnMod->isEnabled());
  EXPECT_TRUE(fiche.BtnDel->isEnabled());
  QTest::keyClick(fiche.LBWords, Qt::Key_Delete);
  EXPECT_EQ(Mots(fiche.LBWords), (QStringList{QStringLiteral("un"), QStringLiteral("trois"), QStringLiteral("cinq")}));
  EXPECT_EQ(dico->FileLines, Mots(fiche.LBWords));
  EXPECT_EQ(fiche.LBWords->selectedItems().size(), 1);
  // With "deux" and "quatre" gone the list is un, trois, cinq. Row 1, the first one deleted, is
  // selected again and now holds "trois"; a single selection makes BtnMod usable once more.
  EXPECT_TRUE(fiche.LBWords->item(1)->isSelected());
  EXPECT_TRUE(fiche.BtnMod->isEnabled());
  QTest::keyClick(fiche.LBWords, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(fiche.LBWords->selectedItems().size(), 3);
}

TEST_F(FicheEditCustomDictsTest, SansCorrecteurAlerteEtBoutonsInactifs) {
  bool demande = false;
  TFormEditCustomDicts fiche;
  fiche.SetSaisieMot([&demande](QWidget*, const QString&, const QString&, QString&) { return demande = true; });
  EXPECT_EQ(Alertes->Messages, QStringList{QStringLiteral("Il n'y a pas de correcteur orthographique chargé")});
  EXPECT_EQ(fiche.CBDictNames->count(), 0);
  EXPECT_FALSE(fiche.BtnAdd->isEnabled());
  EXPECT_FALSE(fiche.BtnDel->isEnabled());
  EXPECT_FALSE(fiche.LBWords->isEnabled());
  // The key goes to the form and not through the disabled button, so adding has to be blocked on
  // this path too.
  QTest::keyClick(&fiche, Qt::Key_Insert);
  EXPECT_FALSE(demande);
}

TEST_F(FicheEditCustomDictsTest, EcritureImpossibleNommeLeFichierEtGardeLaFiche) {
  TFileDicObj* dico = Ajouter(QStringLiteral("fr-FR"), "mot\n");
  TSpellTalmeo::Init(Correcteur);
  TFormEditCustomDicts fiche;
  fiche.SetSaisieMot(Repondre(QStringLiteral("autre")));
  fiche.BtnAddClick();
  // Removing the folder after the form has read the word makes the write fail on validation.
  QDir(FDossier.filePath(QStringLiteral("fr-FR"))).removeRecursively();
  fiche.BtnOKClick();
  EXPECT_EQ(fiche.ModalResult(), 0);
  ASSERT_EQ(Alertes->Messages.size(), 1);
  EXPECT_TRUE(Alertes->Messages.first().contains(dico->FilePath));
  EXPECT_TRUE(dico->Modified);
}

// "Valider" stands right of "Annuler"; Escape cancels, Return in the word list validates.
TEST_F(FicheEditCustomDictsTest, ValiderADroiteEchapAnnuleEntreeValide) {
  Ajouter(QStringLiteral("fr-FR"), "mot\n");
  TSpellTalmeo::Init(Correcteur);
  for (const auto& [touche, attendu] : {std::pair{Qt::Key_Escape, mrCancel}, std::pair{Qt::Key_Return, mrOk}}) {
    TFormEditCustomDicts fiche;
    // Queued before ShowModal because that call blocks; the zero timer fires once the event loop
    // runs, with the form on screen.
    QTimer::singleShot(0, &fiche, [&fiche, touche] {
      EXPECT_GT(fiche.BtnOK->mapTo(&fiche, QPoint()).x(), fiche.BtnCancel->mapTo(&fiche, QPoint()).x());
      EXPECT_EQ(fiche.BtnOK->text(), QStringLiteral("&Valider"));
      EXPECT_EQ(fiche.BtnAdd->geometry().topLeft(), QPoint(3, 3));
      // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it
      // and + 3 the gap. A button at y 3 with a height of 25 has its bottom at 27, and the next
      // one starts at 31.
      EXPECT_EQ(fiche.BtnMod->y(), fiche.BtnAdd->geometry().bottom() + 1 + 3);
      EXPECT_EQ(fiche.BtnAdd->width(), 138 - 6);
      fiche.LBWords->setFocus();
      QTest::keyClick(fiche.LBWords, touche);
    });
    EXPECT_EQ(fiche.ShowModal(), attendu);
  }
}

}  // namespace edition_dicos_tests
