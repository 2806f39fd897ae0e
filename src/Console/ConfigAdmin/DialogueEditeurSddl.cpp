/*
 * Edits the allowed and denied rights of a list of accounts in a modal window. The window works on
 * its own copy, FComptes, and Editer hands that copy back only on OK. Positions tie the widgets to
 * the data: row n of ListeComptes is FComptes[n], row n of TableDroits is FDroits[n], with column
 * 0 for allowed and column 1 for denied. Any change to FComptes must therefore be followed by
 * RemplirComptes, a new current row and AfficherDroitsCompte.
 */
#include "Console/ConfigAdmin/DialogueEditeurSddl.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The accounts proposed for an addition: the service group first, the servers run in it.
const char* const ComptesProposesSddl[] = {"SU", "BA", "SY", "LS", "NS", "BU", "AU", "WD"};

// When NomTitulaireSddl returns the code unchanged, the code is shown alone rather than twice.
QString LibelleCompteSddl(const TypeCompteSddl& ACompte) {
  const QString nom = NomTitulaireSddl(ACompte.Titulaire);
  return nom == ACompte.Titulaire ? nom : QStringLiteral("%1 (%2)").arg(nom, ACompte.Titulaire);
}

}  // namespace

TFicheEditeurSddl::TFicheEditeurSddl(QWidget* AOwner, const QString& ANomObjet, const QList<TypeCompteSddl>& AComptes,
                                     const QList<TypeDroitAccesSddl>& ADroits)
    : TFicheModaleSkin(AOwner), FComptes(AComptes), FDroits(ADroits) {
  setObjectName(QStringLiteral("FicheEditeurSddl"));
  setWindowTitle(Format(DialogueEditeurSddl_RS_Titre_S, {ANomObjet}));
  ListeComptes = new QListWidget(this);
  ListeComptes->setObjectName(QStringLiteral("ListeComptes"));
  ComboNouveauCompte = new QComboBox(this);
  ComboNouveauCompte->setObjectName(QStringLiteral("ComboNouveauCompte"));
  ComboNouveauCompte->setEditable(true);
  for (const char* compte : ComptesProposesSddl) {
    const QString titulaire = QString::fromLatin1(compte);
    // The label is for display; the code travels as item data, which the add button reads back.
    ComboNouveauCompte->addItem(LibelleCompteSddl(TypeCompteSddl{titulaire}), titulaire);
  }
  BtnAjouter = new QPushButton(DialogueEditeurSddl_RS_Ajouter.Texte(), this);
  BtnSupprimer = new QPushButton(DialogueEditeurSddl_RS_Supprimer.Texte(), this);
  FLabelDroits = new QLabel(this);
  TableDroits = new QTableWidget(static_cast<int>(FDroits.size()), 2, this);
  TableDroits->setObjectName(QStringLiteral("TableDroits"));
  TableDroits->setHorizontalHeaderLabels(
      {DialogueEditeurSddl_RS_Autoriser.Texte(), DialogueEditeurSddl_RS_Refuser.Texte()});
  QStringList noms;
  for (const TypeDroitAccesSddl& droit : FDroits) noms << droit.Nom;
  TableDroits->setVerticalHeaderLabels(noms);
  TableDroits->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  BtnOK = new QPushButton(DialogueEditeurSddl_RS_OK.Texte(), this);
  BtnAnnuler = new QPushButton(DialogueEditeurSddl_RS_Annuler.Texte(), this);

  auto* ajout = new QHBoxLayout;
  ajout->addWidget(ComboNouveauCompte, 1);
  ajout->addWidget(BtnAjouter);
  ajout->addWidget(BtnSupprimer);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(BtnAnnuler);
  boutons->addWidget(BtnOK);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(new QLabel(DialogueEditeurSddl_RS_Comptes.Texte(), this));
  disposition->addWidget(ListeComptes, 1);
  disposition->addLayout(ajout);
  disposition->addWidget(FLabelDroits);
  disposition->addWidget(TableDroits, 1);
  disposition->addLayout(boutons);
  resize(420, 460);

  connect(ListeComptes, &QListWidget::currentRowChanged, this, [this] { AfficherDroitsCompte(); });
  connect(TableDroits, &QTableWidget::cellChanged, this, [this](int ALigne, int AColonne) {
    SurChangementDroit(ALigne, AColonne);
  });
  connect(BtnAjouter, &QPushButton::clicked, this, [this] {
    const int index = ComboNouveauCompte->currentIndex();
    const QString texte = ComboNouveauCompte->currentText().trimmed();
    // Typing in an editable combo leaves its current index where it was, so the index alone proves
    // nothing. If the "SU" entry was chosen and "BA" is then typed, the index still points to "SU"
    // but the texts differ, and "BA" is what gets added. An entry left as chosen gives its code,
    // not its label.
    AjouterCompte(index >= 0 && ComboNouveauCompte->itemText(index) == texte
                      ? ComboNouveauCompte->itemData(index).toString()
                      : texte);
  });
  connect(BtnSupprimer, &QPushButton::clicked, this, [this] { SupprimerCompteSelectionne(); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { Fermer(mrOk); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  RemplirComptes();
  if (!FComptes.isEmpty()) ListeComptes->setCurrentRow(0);
  // With no account, no row change is signalled; this call still fills the table with disabled
  // cells and disables the delete button.
  AfficherDroitsCompte();
}

// Clearing the list loses the current row, so callers select one again afterwards.
void TFicheEditeurSddl::RemplirComptes() {
  ListeComptes->clear();
  for (const TypeCompteSddl& compte : FComptes) ListeComptes->addItem(LibelleCompteSddl(compte));
}

void TFicheEditeurSddl::AfficherDroitsCompte() {
  const int ligne = ListeComptes->currentRow();
  const bool avecCompte = ligne >= 0 && ligne < FComptes.size();
  // Putting an item in the table fires cellChanged; the flag keeps SurChangementDroit from taking
  // this filling for the user's clicks.
  FRemplissage = true;
  FLabelDroits->setText(avecCompte ? Format(DialogueEditeurSddl_RS_AutorisationsPour_S,
                                            {NomTitulaireSddl(FComptes[ligne].Titulaire)})
                                   : QString());
  for (int droit = 0; droit < FDroits.size(); ++droit)
    for (int colonne = 0; colonne < 2; ++colonne) {
      // The table owns its items and deletes the one being replaced, so no pointer to a cell may
      // be kept across a refill.
      auto* cellule = new QTableWidgetItem;
      cellule->setFlags(avecCompte ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::NoItemFlags);
      const uint32_t masque = !avecCompte ? 0 : colonne == 0 ? FComptes[ligne].Autorise : FComptes[ligne].Refuse;
      const uint32_t voulu = FDroits[droit].Masque;
      // A box is ticked only if every bit of the right is present: for a right of 0x3, a mask of
      // 0x1 leaves it clear and 0x7 ticks it. The last test keeps a right with an empty mask
      // clear, since 0 == 0 would otherwise tick it.
      cellule->setCheckState((masque & voulu) == voulu && voulu ? Qt::Checked : Qt::Unchecked);
      TableDroits->setItem(droit, colonne, cellule);
    }
  BtnSupprimer->setEnabled(avecCompte);
  FRemplissage = false;
}

void TFicheEditeurSddl::SurChangementDroit(int ALigne, int AColonne) {
  const int compte = ListeComptes->currentRow();
  if (FRemplissage || compte < 0 || compte >= FComptes.size() || ALigne >= FDroits.size()) return;
  const uint32_t masque = FDroits[ALigne].Masque;
  const bool coche = TableDroits->item(ALigne, AColonne)->checkState() == Qt::Checked;
  uint32_t& cible = AColonne == 0 ? FComptes[compte].Autorise : FComptes[compte].Refuse;
  uint32_t& autre = AColonne == 0 ? FComptes[compte].Refuse : FComptes[compte].Autorise;
  // With 0x4 in place and a right of 0x3, ticking gives 0x7 and unticking brings back 0x4.
  cible = coche ? cible | masque : cible & ~masque;
  // A right is allowed or denied, never both.
  if (coche && (autre & masque)) {
    // Only the shared bits leave the opposite mask: 0x7 loses 0x3 and keeps 0x4. The refill then
    // shows the opposite column as it now stands.
    autre &= ~masque;
    AfficherDroitsCompte();
  }
}

bool TFicheEditeurSddl::AjouterCompte(const QString& ATitulaire) {
  const QString titulaire = ATitulaire.trimmed();
  try {
    // Checked through the rights' own reader: a name that is not one raises.
    CreerDroitsWindows(QStringLiteral("D:(A;;GX;;;%1)").arg(titulaire), false);
    // The parser alone is not enough: a text such as "BA)(A;;GX;;;WD" closes the entry early and
    // forms two valid ones. The exception's message can be empty because the handler below shows
    // its own.
    if (titulaire.contains(u'(') || titulaire.contains(u')') || titulaire.contains(u';')) throw Exception(QString());
  } catch (const Exception&) {
    MessageAlerteAvecTitre(Format(DialogueEditeurSddl_RS_CompteInvalide_S, {titulaire}), QString());
    return false;
  }
  // An account already listed is selected, not added twice. The comparison is exact, letter case
  // included.
  qsizetype ligne = 0;
  while (ligne < FComptes.size() && FComptes[ligne].Titulaire != titulaire) ++ligne;
  if (ligne == FComptes.size()) {
    FComptes.append(TypeCompteSddl{titulaire});
    RemplirComptes();
  }
  ListeComptes->setCurrentRow(static_cast<int>(ligne));
  // Selecting the row that is already current signals nothing, so the refresh is explicit.
  AfficherDroitsCompte();
  return true;
}

void TFicheEditeurSddl::SupprimerCompteSelectionne() {
  const int ligne = ListeComptes->currentRow();
  if (ligne < 0 || ligne >= FComptes.size()) return;
  FComptes.removeAt(ligne);
  RemplirComptes();
  // Selects the account that moved into the freed place, or the last one: removing row 2 of 3
  // leaves 2 accounts, and min(2, 1) selects row 1. An empty list gets -1, no selection.
  ListeComptes->setCurrentRow(FComptes.isEmpty() ? -1 : std::min<int>(ligne, FComptes.size() - 1));
  AfficherDroitsCompte();
}

// Returns false and leaves AComptes untouched unless the window is closed by OK.
bool TDialogueEditeurSddl::Editer(QWidget* AOwner, const QString& ANomObjet, QList<TypeCompteSddl>& AComptes,
                                  const QList<TypeDroitAccesSddl>& ADroits) {
  TFicheEditeurSddl fiche(AOwner, ANomObjet, AComptes, ADroits);
  if (fiche.ShowModal() != mrOk) return false;
  AComptes = fiche.Comptes();
  return true;
}

// A registered editor takes precedence, which lets a program or a test substitute its own;
// otherwise a new one is made for each call.
IPtr<IDialogueEditeurSddl> DialogueEditeurSddl() {
  if (auto dialogue = TSingletonDictionnaireExtensions::Get<IDialogueEditeurSddl>(true)) return dialogue;
  return IPtr<IDialogueEditeurSddl>(CreerInterface<TDialogueEditeurSddl>());
}
