#include "Impression/QzSkinImprimanteListeDesign.h"

#include "Impression/GestionImprimante.h"
#include "Listes/QzSkinListeParametrable.h"
#include "Listes/QzSkinTransfert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

constexpr int32_t TailleFontPlafond = 39;
constexpr int32_t NombreCopiesListe = 50;

// A group box's caption, padded with one blank on each side.
QString TitreGroupe(const QString& ATexte) { return u' ' + ATexte + u' '; }

template <class T>
T* Nomme(T* AControle, const char* ANom) {
  AControle->setObjectName(QLatin1String(ANom));
  return AControle;
}

// The height a band takes, 0 when hidden.
int32_t HauteurBande(const QWidget* AControle) {
  if (AControle == nullptr || AControle->isHidden()) return 0;
  return std::max(AControle->sizeHint().height(), AControle->minimumSizeHint().height());
}

QHBoxLayout* Ligne(QWidget* AParent) {
  auto* ligne = new QHBoxLayout(AParent);
  ligne->setContentsMargins(0, 0, 0, 0);
  return ligne;
}

}  // namespace

TQzSkinImprimanteListeDesign::TQzSkinImprimanteListeDesign(QWidget* AParent) : TQzCustomSkinPanel(AParent) {
  setObjectName(QStringLiteral("ImprimanteListeDesign"));
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(3, 3, 3, 3);
  disposition->setSpacing(8);

  // The top band: the rows to print and the output.
  FBandeHaut = new QWidget(this);
  auto* bande = new QVBoxLayout(FBandeHaut);
  bande->setContentsMargins(0, 0, 0, 0);
  bande->setSpacing(8);
  GBRessAImprimer = Nomme(new QGroupBox(FBandeHaut), "GBRessAImprimer");
  auto* lignesRess = Ligne(GBRessAImprimer);
  lignesRess->setContentsMargins(5, 0, 5, 5);
  RBSelection = Nomme(new QRadioButton(GBRessAImprimer), "RBSelection");
  RBExtraction = Nomme(new QRadioButton(GBRessAImprimer), "RBExtraction");
  RBTout = Nomme(new QRadioButton(GBRessAImprimer), "RBTout");
  for (QRadioButton* r : {RBSelection, RBExtraction, RBTout}) lignesRess->addWidget(r);
  lignesRess->addStretch();
  bande->addWidget(GBRessAImprimer);

  GBSortieImpression = Nomme(new QGroupBox(FBandeHaut), "GBSortieImpression");
  auto* sortie = new QVBoxLayout(GBSortieImpression);
  sortie->setContentsMargins(3, 3, 3, 3);
  auto* typeSortie = Nomme(new QWidget(GBSortieImpression), "PanelTypeSortie");
  auto* lignesSortie = Ligne(typeSortie);
  auto* titreSortie = new QLabel(typeSortie);
  titreSortie->setObjectName(QStringLiteral("LabelTypeSortie"));
  lignesSortie->addWidget(titreSortie);
  RBSortieImprimante = Nomme(new QRadioButton(typeSortie), "RBSortieImprimante");
  RBSortieEmail = Nomme(new QRadioButton(typeSortie), "RBSortieEmail");
  RBSortiePDF = Nomme(new QRadioButton(typeSortie), "RBSortiePDF");
  RBSortieIcal = Nomme(new QRadioButton(typeSortie), "RBSortieIcal");
  RBSortieMaileva = Nomme(new QRadioButton(typeSortie), "RBSortieMaileva");
  for (QRadioButton* r : {RBSortieImprimante, RBSortieEmail, RBSortiePDF, RBSortieIcal, RBSortieMaileva})
    lignesSortie->addWidget(r);
  RBSortieIcal->hide();
  RBSortieMaileva->hide();
  lignesSortie->addStretch();
  sortie->addWidget(typeSortie);
  auto* panelImprimante = Nomme(new QWidget(GBSortieImpression), "PanelImprimante");
  auto* grille = new QVBoxLayout(panelImprimante);
  grille->setContentsMargins(0, 0, 0, 0);
  auto* ligneNom = new QHBoxLayout;
  LabelImp1 = Nomme(new QLabel(panelImprimante), "LabelImp1");
  LabelImp2 = Nomme(new QLabel(panelImprimante), "LabelImp2");
  BoutonImprimante = Nomme(new QToolButton(panelImprimante), "BoutonImprimante");
  BoutonImprimante->setText(QStringLiteral("…"));
  ligneNom->addWidget(LabelImp1);
  ligneNom->addWidget(LabelImp2, 1);
  ligneNom->addWidget(BoutonImprimante);
  grille->addLayout(ligneNom);
  auto* ligneFormat = new QHBoxLayout;
  LabelFormat = Nomme(new QLabel(panelImprimante), "LabelFormat");
  ELabelFormat = Nomme(new QComboBox(panelImprimante), "ELabelFormat");
  ELabelFormat->setFixedWidth(185);
  LabelCopies = Nomme(new QLabel(panelImprimante), "LabelCopies");
  ELabelCopies = Nomme(new QComboBox(panelImprimante), "ELabelCopies");
  ELabelCopies->setFixedWidth(50);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelFormat, ELabelFormat, LabelCopies, ELabelCopies}) ligneFormat->addWidget(w);
  ligneFormat->addStretch();
  grille->addLayout(ligneFormat);
  auto* ligneOptions = new QHBoxLayout;
  CopiesTriees = Nomme(new QCheckBox(panelImprimante), "CopiesTriees");
  ImpressionNoirEtBlanc = Nomme(new QCheckBox(panelImprimante), "ImpressionNoirEtBlanc");
  AdapterLisibiliteNoirEtBlanc = Nomme(new QCheckBox(panelImprimante), "AdapterLisibiliteNoirEtBlanc");
  CBUnDocumentParRessource = Nomme(new QCheckBox(panelImprimante), "CBUnDocumentParRessource");
  for (QCheckBox* c : {CopiesTriees, ImpressionNoirEtBlanc, AdapterLisibiliteNoirEtBlanc, CBUnDocumentParRessource}) {
    ligneOptions->addWidget(c);
    c->hide();
  }
  ligneOptions->addStretch();
  grille->addLayout(ligneOptions);
  sortie->addWidget(panelImprimante);
  bande->addWidget(GBSortieImpression);
  disposition->addWidget(FBandeHaut);

  // The page control and its tabs.
  PageControle = Nomme(new TQzPageControl(this), "PageControle");
  TabMiseEnPage = Nomme(new QWidget, "TabMiseEnPage");
  TabContenu = Nomme(new QWidget, "TabContenu");
  TabOptions = Nomme(new QWidget, "TabOptions");
  TabAutresOptions = Nomme(new QWidget, "TabAutresOptions");
  TabParametreEmail = Nomme(new QWidget, "TabParametreEmail");
  for (QWidget* onglet : {TabMiseEnPage, TabContenu, TabOptions, TabAutresOptions, TabParametreEmail})
    PageControle->addTab(onglet, QString());
  auto* miseEnPage = new QVBoxLayout(TabMiseEnPage);
  FCadreMMP = Nomme(new QWidget(TabMiseEnPage), "CadreMMP");
  auto* cadre = Ligne(FCadreMMP);
  GBPolice = Nomme(new QGroupBox(FCadreMMP), "GBPolice");
  auto* police = new QHBoxLayout(GBPolice);
  EFont = Nomme(new QComboBox(GBPolice), "EFont");
  EFont->setFixedWidth(160);
  TailleFont = Nomme(new QLabel(GBPolice), "TailleFont");
  ETailleFont = Nomme(new QComboBox(GBPolice), "ETailleFont");
  ETailleFont->setFixedWidth(45);
  police->addWidget(EFont);
  police->addWidget(TailleFont);
  police->addWidget(ETailleFont);
  GBOrientation = Nomme(new QGroupBox(FCadreMMP), "GBOrientation");
  auto* orientation = new QHBoxLayout(GBOrientation);
  Portrait = Nomme(new QRadioButton(GBOrientation), "Portrait");
  Paysage = Nomme(new QRadioButton(GBOrientation), "Paysage");
  orientation->addWidget(Portrait);
  orientation->addWidget(Paysage);
  GBMarges = Nomme(new QGroupBox(FCadreMMP), "GBMarges");
  auto* marges = new QGridLayout(GBMarges);
  const char* nomsMarges[] = {"EHaut", "EBas", "EGauche", "EDroite"};
  const char* nomsLibelles[] = {"Haut", "Bas", "Gauche", "Droite"};
  QDoubleSpinBox** edits[] = {&EHaut, &EBas, &EGauche, &EDroite};
  for (int i = 0; i < 4; ++i) {
    auto* libelle = Nomme(new QLabel(GBMarges), nomsLibelles[i]);
    auto* edit = Nomme(new QDoubleSpinBox(GBMarges), nomsMarges[i]);
    edit->setRange(0, 99);
    edit->setDecimals(2);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setFixedWidth(45);
    *edits[i] = edit;
    marges->addWidget(libelle, i / 2, (i % 2) * 2);
    marges->addWidget(edit, i / 2, (i % 2) * 2 + 1);
  }
  cadre->addWidget(GBPolice);
  cadre->addWidget(GBOrientation, 1);
  cadre->addWidget(GBMarges);
  miseEnPage->addWidget(FCadreMMP);
  GBTitrePage = Nomme(new QGroupBox(TabMiseEnPage), "GBTitrePage");
  auto* titrePage = new QVBoxLayout(GBTitrePage);
  PanelEntete = Nomme(new QWidget(GBTitrePage), "PanelEntete");
  PanelTitrePage = Nomme(new QWidget(GBTitrePage), "PanelTitrePage");
  PanelPiedDePage = Nomme(new QWidget(GBTitrePage), "PanelPiedDePage");
  {
    auto* ligne = Ligne(PanelEntete);
    ligne->addWidget(Nomme(new QLabel(PanelEntete), "ImpressionEntete"));
    for (const char* nom : {"ImpressionDateEtHeure", "ImpressionNumeroPage", "AvecNomBase", "ImpressionNomEtablissement"})
      ligne->addWidget(Nomme(new QCheckBox(PanelEntete), nom));
    ligne->addStretch();
  }
  for (auto [panel, libelle, coche, edit, choix, libelleChoix] :
       {std::tuple{PanelTitrePage, "ImpressionTitreDePage", "ChkTitre", "ETitre", "ChoixEnteteEtablissement", "FLblChoixEnteteEtab"},
        std::tuple{PanelPiedDePage, "ImpressionPiedDePage", "ChkPied", "EPied", "ChoixPiedDePagePersonnalise", "FLblChoixPied"}}) {
    auto* ligne = Ligne(panel);
    ligne->addWidget(Nomme(new QLabel(panel), libelle));
    ligne->addWidget(Nomme(new QCheckBox(panel), coche));
    auto* saisie = Nomme(new QLineEdit(panel), edit);
    saisie->setMaxLength(250);
    ligne->addWidget(saisie, 1);
    ligne->addWidget(Nomme(new QLabel(panel), libelleChoix));
    ligne->addWidget(Nomme(new QComboBox(panel), choix));
  }
  for (QWidget* rangee : {PanelEntete, PanelTitrePage, PanelPiedDePage}) titrePage->addWidget(rangee);
  miseEnPage->addWidget(GBTitrePage);
  miseEnPage->addStretch();
  auto* contenu = new QVBoxLayout(TabContenu);
  GBContenu = Nomme(new QGroupBox(TabContenu), "GBContenu");
  GBContenu->setMinimumHeight(190);
  auto* selection = new QVBoxLayout(GBContenu);
  selection->setContentsMargins(6, 0, 6, 0);
  EdtSelection = new TQzSkinTransfert(GBContenu);
  EdtSelection->setObjectName(QStringLiteral("EdtSelection"));
  selection->addWidget(EdtSelection);
  contenu->addWidget(GBContenu);
  disposition->addWidget(PageControle, 1);

  // The button bar.
  PanelBoutons = Nomme(new QWidget(this), "PanelBoutons");
  PanelBoutons->setFixedHeight(30);
  auto* boutons = Ligne(PanelBoutons);
  BoutonFormatImpression = Nomme(new QPushButton(PanelBoutons), "BoutonFormatImpression");
  BoutonFormatImpression->hide();
  BoutonPrint = Nomme(new QPushButton(PanelBoutons), "BoutonPrint");
  BoutonPreview = Nomme(new QPushButton(PanelBoutons), "BoutonPreview");
  BoutonQuitter = Nomme(new QPushButton(PanelBoutons), "BoutonQuitter");
  boutons->addWidget(BoutonFormatImpression);
  boutons->addStretch();
  for (QPushButton* b : {BoutonPrint, BoutonPreview, BoutonQuitter}) boutons->addWidget(b);
  disposition->addWidget(PanelBoutons);
  const std::pair<QPushButton*, TypeBouton> numeros[] = {{BoutonQuitter, TypeBouton::BoutonFermer},
                                                         {BoutonPreview, TypeBouton::BoutonApercu},
                                                         {BoutonPrint, TypeBouton::BoutonImprimer},
                                                         {BoutonFormatImpression, TypeBouton::BoutonFormatImpression}};
  for (const auto& [bouton, numero] : numeros)
    QObject::connect(bouton, &QPushButton::clicked, this, [this, numero = numero] {
      if (OnClickButton) OnClickButton(this, static_cast<uint32_t>(numero));
    });
  QObject::connect(ELabelCopies, &QComboBox::currentIndexChanged, this, [this] { MettreAJourEtatsImprimante(); });
  QObject::connect(ImpressionNoirEtBlanc, &QCheckBox::toggled, this, [this] { MettreAJourEtatsImprimante(); });

  // The visible tabs: the page set-up alone until the host asks for more.
  for (QWidget* onglet : {TabContenu, TabOptions, TabAutresOptions, TabParametreEmail})
    PageControle->setTabVisible(PageControle->indexOf(onglet), false);
  PageControle->setCurrentIndex(0);
  SetBoutonsVisible(FBoutonsVisible);
  TraduireLibelles();
}

TQzSkinImprimanteListeDesign::~TQzSkinImprimanteListeDesign() = default;

void TQzSkinImprimanteListeDesign::Loaded() {
  RemplirPolices();
  RemplirTaillesPolice();
  RemplirCopies();
  if (OnDefinirContenuListe) OnDefinirContenuListe(this, EdtSelection);
  TraduireLibelles();
  MettreAJourEtatsImprimante();
}

void TQzSkinImprimanteListeDesign::RemplirPolices() {
  EFont->clear();
  uint64_t poignee = 0;
  if (!TUtilitaireGestionImprimante::GetPrinterHandle(poignee)) return;
  // A family offered by several foundries is named once, without its foundry between brackets.
  QStringList familles;
  for (QString famille : QFontDatabase::families()) {
    const qsizetype crochet = famille.indexOf(QStringLiteral(" ["));
    if (crochet > 0) famille.truncate(crochet);
    if (!familles.contains(famille)) familles.append(famille);
  }
  familles.sort(Qt::CaseInsensitive);
  EFont->addItems(familles);
  const int arial = EFont->findText(QStringLiteral("Arial"));
  EFont->setCurrentIndex(arial >= 0 ? arial : 0);
}

void TQzSkinImprimanteListeDesign::RemplirTaillesPolice() {
  ETailleFont->clear();
  for (int32_t taille = FTailleFontMin; taille <= FTailleFontMax; ++taille) ETailleFont->addItem(QString::number(taille));
  if (FTailleFontMax < FTailleFontMin) ETailleFont->setCurrentIndex(-1);
  else if (FTailleFontMax < 8 || FTailleFontMin > 8) ETailleFont->setCurrentIndex(0);
  else ETailleFont->setCurrentIndex(ETailleFont->findText(QStringLiteral("8")));
}

void TQzSkinImprimanteListeDesign::RemplirCopies() {
  ELabelCopies->clear();
  for (int32_t n = 1; n <= NombreCopiesListe; ++n) ELabelCopies->addItem(QString::number(n));
  ELabelCopies->setCurrentIndex(0);
}

void TQzSkinImprimanteListeDesign::MettreAJourEtatsImprimante() {
  CopiesTriees->setEnabled(ELabelCopies->currentIndex() > 0);
  AdapterLisibiliteNoirEtBlanc->setEnabled(FAffichageAdapterLisibilite && ImpressionNoirEtBlanc->isChecked());
}

void TQzSkinImprimanteListeDesign::TraduireLibelles() {
  GBRessAImprimer->setTitle(TitreGroupe(ImprimanteListe_RS_DonneesAImprimer));
  RBSelection->setText(ImprimanteListe_RS_Selection);
  RBExtraction->setText(ImprimanteListe_RS_Extraction);
  RBTout->setText(ImprimanteListe_RS_Tout);
  if (auto* titre = findChild<QLabel*>(QStringLiteral("LabelTypeSortie"))) titre->setText(ImprimanteListe_RS_TypeDeSortie);
  RBSortieImprimante->setText(ImprimanteListe_RS_Imprimante);
  RBSortieEmail->setText(ImprimanteListe_RS_EMail);
  RBSortiePDF->setText(ImprimanteListe_RS_PDF);
  RBSortieIcal->setText(ImprimanteListe_RS_ICal);
  RBSortieMaileva->setText(ImprimanteListe_RS_Maileva);
  LabelImp1->setText(ImprimanteListe_RS_Nom);
  // The current printer, "Aucune" when the list of printers is empty or cannot be read.
  QString imprimante;
  try {
    if (!TUtilitaireGestionImprimante::Systeme().Noms().isEmpty())
      imprimante = TUtilitaireGestionImprimante::NomImprimanteCourante();
  } catch (const std::exception&) {
  }
  LabelImp2->setText(imprimante.isEmpty() ? ImprimanteListe_RS_Aucune.Texte() : imprimante);
  LabelImp2->setToolTip(LabelImp2->text());
  LabelFormat->setText(ImprimanteListe_RS_Format);
  LabelCopies->setText(ImprimanteListe_RS_NbCopies);
  CopiesTriees->setText(ImprimanteListe_RS_CopiesTriees);
  ImpressionNoirEtBlanc->setText(ImprimanteListe_RS_NoirEtBlanc);
  AdapterLisibiliteNoirEtBlanc->setText(ImprimanteListe_RS_AmeliorerLisibilite);
  CBUnDocumentParRessource->setText(ImprimanteListe_RS_UnDocumentParRessource);
  BoutonImprimante->setToolTip(ImprimanteListe_RS_Configuration);
  BoutonImprimante->setAccessibleName(ImprimanteListe_RS_Configuration);
  const std::pair<QWidget*, const TTexteUtilisateur*> onglets[] = {
      {TabMiseEnPage, &ImprimanteListe_RS_MiseEnPage},     {TabContenu, &ImprimanteListe_RS_Contenu},
      {TabOptions, &ImprimanteListe_RS_Options},           {TabAutresOptions, &ImprimanteListe_RS_AutresOptions},
      {TabParametreEmail, &ImprimanteListe_RS_ParametresEMail}};
  for (const auto& [onglet, texte] : onglets) PageControle->setTabText(PageControle->indexOf(onglet), texte->Texte());
  GBPolice->setTitle(TitreGroupe(ImprimanteListe_RS_Police));
  TailleFont->setText(ImprimanteListe_RS_TailleStandard);
  GBOrientation->setTitle(TitreGroupe(ImprimanteListe_RS_Orientation));
  Portrait->setText(ImprimanteListe_RS_Portrait);
  Paysage->setText(ImprimanteListe_RS_Paysage);
  GBMarges->setTitle(TitreGroupe(ImprimanteListe_RS_Marges));
  const std::pair<const char*, const TTexteUtilisateur*> libelles[] = {
      {"Haut", &ImprimanteListe_RS_Haut},           {"Bas", &ImprimanteListe_RS_Bas},
      {"Gauche", &ImprimanteListe_RS_Gauche},       {"Droite", &ImprimanteListe_RS_Droite},
      {"ImpressionTitreDePage", &ImprimanteListe_RS_TitreDePage}, {"FLblChoixEnteteEtab", &ImprimanteListe_RS_ChoixEntete},
      {"ImpressionPiedDePage", &ImprimanteListe_RS_PiedDePage},   {"FLblChoixPied", &ImprimanteListe_RS_ChoixPied}};
  for (const auto& [nom, texte] : libelles)
    if (auto* libelle = findChild<QLabel*>(QLatin1String(nom))) libelle->setText(texte->Texte());
  if (auto* entete = findChild<QLabel*>(QStringLiteral("ImpressionEntete")))
    entete->setText(ImprimanteListe_RS_Entete.Texte() + QStringLiteral(" :"));
  const std::pair<const char*, const TTexteUtilisateur*> coches[] = {
      {"ImpressionDateEtHeure", &ImprimanteListe_RS_DateEtHeure},
      {"ImpressionNumeroPage", &ImprimanteListe_RS_NumeroDePage},
      {"AvecNomBase", &ImprimanteListe_RS_NomDeBase},
      {"ImpressionNomEtablissement", &ImprimanteListe_RS_NomEtablissement}};
  for (const auto& [nom, texte] : coches)
    if (auto* coche = findChild<QCheckBox*>(QLatin1String(nom))) coche->setText(texte->Texte());
  GBTitrePage->setTitle(TitreGroupe(ImprimanteListe_RS_EnteteEtPied));
  GBContenu->setTitle(TitreGroupe(ImprimanteListe_RS_PersonnalisationColonnes));
  BoutonFormatImpression->setText(ImprimanteListe_RS_GestionParametres);
  BoutonPrint->setText(ImprimanteListe_RS_Imprimer);
  BoutonPreview->setText(ImprimanteListe_RS_Apercu);
  BoutonQuitter->setText(ImprimanteListe_RS_Fermer);
}

void TQzSkinImprimanteListeDesign::MajCadreMMP() {
  FCadreMMP->setVisible(!GBOrientation->isHidden() || !GBMarges->isHidden() || !GBPolice->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixOrientation(bool AValeur) {
  GBOrientation->setVisible(AValeur);
  MajCadreMMP();
}

void TQzSkinImprimanteListeDesign::SetAvecChoixMarges(bool AValeur) {
  GBMarges->setVisible(AValeur);
  MajCadreMMP();
}

void TQzSkinImprimanteListeDesign::SetAvecChoixPolice(bool AValeur) {
  GBPolice->setVisible(AValeur);
  MajCadreMMP();
}

void TQzSkinImprimanteListeDesign::SetAvecChoixDonnees(bool AValeur) { GBRessAImprimer->setVisible(AValeur); }
void TQzSkinImprimanteListeDesign::SetAvecChoixCible(bool AValeur) { GBSortieImpression->setVisible(AValeur); }

void TQzSkinImprimanteListeDesign::SetAvecChoixInfosPageEntete(bool AValeur) {
  PanelEntete->setVisible(AValeur);
  GBTitrePage->setVisible(!PanelEntete->isHidden() || !PanelTitrePage->isHidden() || !PanelPiedDePage->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixInfosPageTitreDePage(bool AValeur) {
  PanelTitrePage->setVisible(AValeur);
  GBTitrePage->setVisible(!PanelEntete->isHidden() || !PanelTitrePage->isHidden() || !PanelPiedDePage->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecChoixInfosPagePiedDePage(bool AValeur) {
  PanelPiedDePage->setVisible(AValeur);
  GBTitrePage->setVisible(!PanelEntete->isHidden() || !PanelTitrePage->isHidden() || !PanelPiedDePage->isHidden());
}

void TQzSkinImprimanteListeDesign::SetAvecOnglets(bool AValeur) { PageControle->setVisible(AValeur); }

void TQzSkinImprimanteListeDesign::SetBoutonsVisible(TypeBoutons AValeur) {
  FBoutonsVisible = AValeur;
  BoutonQuitter->setVisible((AValeur & BitBouton(TypeBouton::BoutonFermer)) != 0);
  BoutonPreview->setVisible((AValeur & BitBouton(TypeBouton::BoutonApercu)) != 0);
  BoutonPrint->setVisible((AValeur & BitBouton(TypeBouton::BoutonImprimer)) != 0);
  BoutonFormatImpression->setVisible((AValeur & BitBouton(TypeBouton::BoutonFormatImpression)) != 0);
  PanelBoutons->setVisible(AValeur != 0);
}

void TQzSkinImprimanteListeDesign::SetAffichageUnDocumentParRessource(bool AValeur) {
  CBUnDocumentParRessource->setVisible(AValeur);
}

void TQzSkinImprimanteListeDesign::SetAffichageAdapterLisibiliteNoirEtBlanc(bool AValeur) {
  FAffichageAdapterLisibilite = AValeur;
  AdapterLisibiliteNoirEtBlanc->setVisible(AValeur);
  MettreAJourEtatsImprimante();
}

void TQzSkinImprimanteListeDesign::SetContenu_Affichage(bool AValeur) {
  GBContenu->setVisible(AValeur);
  PageControle->setTabVisible(PageControle->indexOf(TabContenu), AValeur);
}

void TQzSkinImprimanteListeDesign::SetOptions_Affichage(bool AValeur) {
  PageControle->setTabVisible(PageControle->indexOf(TabOptions), AValeur);
}

void TQzSkinImprimanteListeDesign::SetOptions2_Affichage(bool AValeur) {
  PageControle->setTabVisible(PageControle->indexOf(TabAutresOptions), AValeur);
}

void TQzSkinImprimanteListeDesign::SetListeParametrable(TQzSkinListeParametrable* AListe) {
  FListeParametrable = AListe;
  if (AListe == nullptr) return;
  AListe->setParent(this);
  // At the bottom, above the button bar.
  auto* disposition = static_cast<QVBoxLayout*>(layout());
  disposition->insertWidget(disposition->indexOf(PanelBoutons), AListe);
}

void TQzSkinImprimanteListeDesign::SetTailleFontMin(int32_t AValeur) {
  if (AValeur < 1 || AValeur > TailleFontPlafond) return;
  FTailleFontMin = std::min(AValeur, FTailleFontMax);
}

void TQzSkinImprimanteListeDesign::SetTailleFontMax(int32_t AValeur) {
  if (AValeur < 1 || AValeur > TailleFontPlafond) return;
  FTailleFontMax = std::max(AValeur, FTailleFontMin);
}

int32_t TQzSkinImprimanteListeDesign::HauteurFixe() const {
  const QMargins marges = layout()->contentsMargins();
  const int32_t espacement = layout()->spacing();
  int32_t hauteur = marges.top() + marges.bottom();
  int32_t bandes = 0;
  for (const QWidget* bande : {static_cast<const QWidget*>(GBRessAImprimer), static_cast<const QWidget*>(GBSortieImpression)}) {
    if (bande->isHidden()) continue;
    hauteur += HauteurBande(bande);
    ++bandes;
  }
  if (bandes > 1) hauteur += static_cast<QVBoxLayout*>(FBandeHaut->layout())->spacing();
  if (!PanelBoutons->isHidden()) hauteur += PanelBoutons->height() + (bandes > 0 ? espacement : 0);
  return hauteur;
}

int32_t TQzSkinImprimanteListeDesign::HauteurNecessaire() const {
  const int32_t fixe = HauteurFixe();
  int32_t hauteur = 0;
  if (!PageControle->isHidden()) {
    // The tab bar and the frame around the pages, then the tallest visible tab's content.
    const int32_t nonClient = PageControle->tabBar()->sizeHint().height() + 2 * PageControle->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    for (int i = 0; i < PageControle->count(); ++i) {
      if (!PageControle->isTabVisible(i)) continue;
      const QWidget* onglet = PageControle->widget(i);
      hauteur = std::max(hauteur, fixe + onglet->sizeHint().height() + nonClient + layout()->spacing());
    }
  }
  if (hauteur == 0) hauteur = fixe;
  if (FListeParametrable != nullptr && !FListeParametrable->isHidden())
    hauteur += FListeParametrable->sizeHint().height() + layout()->spacing();
  return hauteur;
}

// --- the print dialog --------------------------------------------------------------------------------------------

TQzSkinImprimanteListeDesign* TQzSkinFormImpression::ChercherPanneauImpression() const {
  // The panel declares no meta-object of its own: the children are looked through by their C++ type.
  for (QObject* enfant : children())
    if (auto* panneau = dynamic_cast<TQzSkinImprimanteListeDesign*>(enfant)) return panneau;
  return nullptr;
}

void TQzSkinFormImpression::AjusterHauteur() {
  TQzSkinImprimanteListeDesign* panneau = ChercherPanneauImpression();
  if (panneau == nullptr) return;
  resize(width(), panneau->y() + panneau->HauteurNecessaire());
  panneau->setGeometry(0, panneau->y(), width(), panneau->HauteurNecessaire());
}
