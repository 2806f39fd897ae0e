/*
 * Shows the servers found by a UDP search in a list and lets the user choose one. The engine
 * FRecherche owns the server rows; FTable holds just their indexes, and the column objects follow
 * an index back to the engine when a cell is drawn. A change in the engine schedules Rafraichir,
 * which rebuilds FTable and looks up the selected server again by address and port. Preparer must
 * create the columns and start the search before the form is shown, and Executer does both, then
 * copies the chosen server out. Changing the port or the advanced parameters restarts the search
 * in place.
 */
#include "ServeursAdministres/Decouverte/Fiche_RechercheServeurParUDP.h"

#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "Dessin/Couleur.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/Grille/TypeInfoColonne.h"
#include "Listes/QzSkinListe.h"
#include "Listes/TableAffListe.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "ServeursAdministres/Decouverte/Fiche_ParametrageRechercheUDP.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

// A row of the list: the rank of its server in the engine's table.
struct TypeLigneServeurUDPAffichee {
  // Zero-based index into the engine's rows, valid for the state of the engine at the last
  // Rafraichir. The server itself is not copied here.
  int32_t Indice = 0;
  uint32_t Pere = 0;
  bool Deployable = false;
  bool Deploye = true;
  uint32_t Rang = 0;
  bool Visible = false;
};
ORQ_RECORD(TypeLigneServeurUDPAffichee, ORQ_CHAMP(Indice), ORQ_CHAMP(Pere), ORQ_CHAMP(Deployable),
           ORQ_CHAMP(Deploye), ORQ_CHAMP(Rang), ORQ_CHAMP(Visible))

class TTableServeursUDPAffiches : public TXiTableAffListe<TypeLigneServeurUDPAffichee> {
 public:
  TTableServeursUDPAffiches() {
    // These names are those of fields declared to ORQ_RECORD above, so renaming a field means
    // changing both places.
    DefinirChampsStructure({}, {}, u"Deployable"_s, u"Deploye"_s, u"Rang"_s, u"Visible"_s);
  }
  // The engine's order is the display order.
  bool ComparerColonneType(const TypeLigneServeurUDPAffichee&, const TypeLigneServeurUDPAffichee&, int32_t,
                           int32_t&) override {
    return false;
  }
};

namespace {

constexpr int MargeRechercheUDP = 5;
constexpr int HauteurPanelRechercheUDP = 34;
constexpr int LargeurBoutonRechercheUDP = 90;

enum class TypeColonneServeurUDP : uint8_t { NomPoste, AdresseIp, PortTcp, NomBase, Version };

// The columns hand their cells to the form's table and the engine's rows.
class TInfoColonneListeServeursUDP : public TAbstractInfoColonneBase {
 public:
  TInfoColonneListeServeursUDP(TypeColonneServeurUDP AColonne, TTableServeursUDPAffiches* ATable,
                               const TRechercheServeursUDP* ARecherche)
      : FColonne(AColonne), FTable(ATable), FRecherche(ARecherche) {}

  // Goes from article to table row, then from the row's Indice to the engine's server. False means
  // that there is no server to draw for this article.
  bool GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) override {
    TypeLigneServeurUDPAffichee ligne;
    if (!FTable->Lire(AArticle, ligne)) return false;
    const auto& serveurs = FRecherche->Table().Lignes();
    // The list is refreshed later than the engine changes, so a repaint in between can hold an
    // index past the end of the engine's rows.
    if (ligne.Indice < 0 || ligne.Indice >= serveurs.size()) return false;
    const TypeAffichageServeurUDP& s = serveurs[ligne.Indice];
    // Product 0 marks a server that could not be identified: it gets a fixed text in place of its
    // host name, and italics in its cells.
    const bool indetermine = s.GenreProduit == 0;
    switch (FColonne) {
      case TypeColonneServeurUDP::NomPoste:
        AInfos.CreateStd(indetermine ? Fiche_RechercheServeurParUDP_RS_ServeurIndetermine.Texte() : s.Hote,
                         TAlignment::taLeftJustify, {});
        // A server of no product: its text runs across the host and the address.
        if (indetermine) AInfos.ColSpan = 2;
        break;
      case TypeColonneServeurUDP::AdresseIp: AInfos.CreateStd(s.StrAdresseIp, TAlignment::taLeftJustify, {}); break;
      case TypeColonneServeurUDP::PortTcp:
        AInfos.CreateStd(PortTcpVersChaine(s.PortTCP), TAlignment::taLeftJustify, {});
        break;
      case TypeColonneServeurUDP::NomBase: AInfos.CreateStd(s.NomBase, TAlignment::taLeftJustify, {}); break;
      case TypeColonneServeurUDP::Version:
        AInfos.CreateStd(s.StrVersion, TAlignment::taLeftJustify, {});
        // The colour is set on the version cell alone: one colour for a compulsory update, red for
        // incompatible versions or applications, and the list's own colour for other results.
        if (s.VersionCompatible == CA_MiseAJourObligatoire)
          AInfos.FFontColor = static_cast<TColor>(TFicheRechercheServeurParUDP::CouleurMiseAJourObligatoire);
        else if (s.VersionCompatible == CA_VersionsIncompatibles || s.VersionCompatible == CA_ApplicationsIncompatibles)
          AInfos.FFontColor = RGB(255, 0, 0);
        break;
    }
    if (indetermine) AInfos.FFontStyle.Inclure(TFontStyle::fsItalic);
    return true;
  }

 private:
  TypeColonneServeurUDP FColonne;
  // Neither pointer is owned: the form owns both the table and the engine, and must outlive the
  // drawing of these columns.
  TTableServeursUDPAffiches* FTable;
  const TRechercheServeursUDP* FRecherche;
};

}  // namespace

TFicheRechercheServeurParUDP::TFicheRechercheServeurParUDP(
    QWidget* AOwner, const IPtr<IInformationApplication>& AInformation,
    const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments)
    : TFicheModaleSkin(AOwner, 1), FRecherche(AInformation, AArguments),
      FTable(CreerUnique<TTableServeursUDPAffiches>()) {
  SetPosition(TPosition::poMainFormCenter);
  setWindowTitle(Fiche_RechercheServeurParUDP_RS_Titre.Texte());
  setMinimumSize(LargeurMin, HauteurMin);

  PanelConfiguration = new TQzSkinPanel(this);
  LabelConsigne = new TQzLabel(PanelConfiguration);
  LabelConsigne->SetCaption(Fiche_RechercheServeurParUDP_RS_Consigne.Texte());
  EditPortUDP = new TQzEdit(PanelConfiguration);
  EditPortUDP->setObjectName(u"EditPortUDP"_s);
  BoutonParametrage = new TQzFlatBoutonImage(PanelConfiguration);
  BoutonParametrage->setObjectName(u"BoutonParametrage"_s);
  BoutonParametrage->SetImageVornFont(0xF013, clNone);

  ListeServeursUDP = new TQzSkinListe(this);
  ListeServeursUDP->setObjectName(u"ListeServeursUDP"_s);
  ListeServeursUDP->SetFixedCols(0);
  // Row 0 holds the titles, so servers are displayed from row 1 on and a row number of 0 can stand
  // for no selection.
  ListeServeursUDP->SetFixedRows(1);

  PanelBoutons = new TQzSkinPanel(this);
  BoutonFermer = new TQzButton(PanelBoutons);
  BoutonFermer->setObjectName(u"BoutonFermer"_s);
  BoutonFermer->SetCaption(Fiche_RechercheServeurParUDP_RS_Fermer.Texte());
  BoutonCreer = new TQzButton(PanelBoutons);
  BoutonCreer->setObjectName(u"BoutonCreer"_s);
  // Stays disabled until MettreAJourCreer finds a single selected server that may be chosen.
  BoutonCreer->setEnabled(false);
  resize(LargeurMin, HauteurMin);

  FRecherche.OnChangement = [this] {
    // A flood of answers refreshes the list once per turn of the loop.
    if (FRafraichissementDemande) return;
    FRafraichissementDemande = true;
    // A zero delay runs Rafraichir once control is back in the event loop. Rafraichir clears the
    // flag, so a later change schedules a new one. With this form as context, Qt drops the call if
    // the form is destroyed first.
    QTimer::singleShot(0, this, [this] { Rafraichir(); });
  };
  FRecherche.OnErreur = [](const QString& AMessage) { MessageAlerte(AMessage); };
  ListeServeursUDP->SurSelection = [this](QObject*) { MettreAJourCreer(); };
  // This event of the list closes the form as the button does, under the same condition, so an
  // incompatible server cannot be chosen this way either.
  ListeServeursUDP->SurModificationEvt = [this](QObject*) {
    if (BoutonCreer->isEnabled()) Fermer(mrOk);
  };
  EditPortUDP->OnExit = [this](QObject*) { ChangerPort(EditPortUDP->text()); };
  BoutonParametrage->OnClick = [this](QObject*) { OuvrirParametrage(); };
  QObject::connect(BoutonFermer, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BoutonCreer, &QPushButton::clicked, this, [this] {
    if (BoutonCreer->isEnabled()) Fermer(mrOk);
  });
}

TFicheRechercheServeurParUDP::~TFicheRechercheServeurParUDP() {
  // The list is a child widget, deleted by the base class after this form's own members. It must
  // let go of the table and the columns here, or it would keep pointers to destroyed objects.
  ListeServeursUDP->SetInterfaceur(nullptr);
  ListeServeursUDP->Grille()->FColonnesAffichees = {};
}

void TFicheRechercheServeurParUDP::resizeEvent(QResizeEvent* AEvenement) {
  TFicheModaleSkin::resizeEvent(AEvenement);
  const int l = width(), h = height(), m = MargeRechercheUDP;
  PanelConfiguration->setGeometry(0, 0, l, HauteurPanelRechercheUDP);
  LabelConsigne->adjustSize();
  LabelConsigne->move(m, (HauteurPanelRechercheUDP - LabelConsigne->height()) / 2);
  EditPortUDP->setGeometry(LabelConsigne->x() + LabelConsigne->width() + 5, (HauteurPanelRechercheUDP - 21) / 2, 60, 21);
  BoutonParametrage->move(EditPortUDP->x() + EditPortUDP->width() + 5,
                          (HauteurPanelRechercheUDP - BoutonParametrage->height()) / 2);
  PanelBoutons->setGeometry(0, h - HauteurPanelRechercheUDP, l, HauteurPanelRechercheUDP);
  const int yb = (HauteurPanelRechercheUDP - 23) / 2;
  BoutonCreer->setGeometry(l - m - LargeurBoutonRechercheUDP, yb, LargeurBoutonRechercheUDP, 23);
  // Leaves one margin between the buttons: Fermer ends at l - 100 and BoutonCreer starts at l -
  // 95.
  BoutonFermer->setGeometry(l - 2 * (m + LargeurBoutonRechercheUDP), yb, LargeurBoutonRechercheUDP, 23);
  ListeServeursUDP->setGeometry(m, HauteurPanelRechercheUDP + m, l - 2 * m,
                                h - 2 * HauteurPanelRechercheUDP - 2 * m);
  // The host column takes what the others leave.
  if (!FColonnes.empty()) {
    // Columns exist only once Preparer has run; an earlier resize places the controls and stops
    // there. The sum starts at 1 to leave out the host column.
    int autres = 0;
    for (size_t i = 1; i < FColonnes.size(); ++i) autres += FColonnes[i]->Largeur;
    // With a list 700 wide and no database column, the others take 180 + 60 + 180 = 420 and the
    // host gets 700 - 420 - 24 = 256. With the database column they take 600, leaving 76, so the
    // minimum of 80 applies.
    FColonnes.front()->Largeur = std::max(80, ListeServeursUDP->width() - autres - 24);
    ListeServeursUDP->Grille()->update();
  }
}

// Appends to FColonnes without clearing it, so it is meant to run once per form. The host column
// must stay first, because resizeEvent stretches the front one.
void TFicheRechercheServeurParUDP::CreerColonnes(bool AAvecNomBase) {
  struct TypeDescriptionColonneUDP {
    TypeColonneServeurUDP Colonne;
    const char* Nom;
    QString Titre;
    int Largeur;
  };
  QList<TypeDescriptionColonneUDP> descriptions{
      {TypeColonneServeurUDP::NomPoste, "NomPoste", Fiche_RechercheServeurParUDP_RS_Poste.Texte(), 180},
      {TypeColonneServeurUDP::AdresseIp, "AdresseIp", Fiche_RechercheServeurParUDP_RS_AdresseIp.Texte(), 180},
      {TypeColonneServeurUDP::PortTcp, "PortTcp", Fiche_RechercheServeurParUDP_RS_PortTcp.Texte(), 60}};
  // Added between the fixed columns and the version, which thus stays last, whether there are four
  // columns or five.
  if (AAvecNomBase)
    descriptions.append({TypeColonneServeurUDP::NomBase, "NomBase", Fiche_RechercheServeurParUDP_RS_NomBase.Texte(), 180});
  descriptions.append({TypeColonneServeurUDP::Version, "Version", Fiche_RechercheServeurParUDP_RS_Version.Texte(), 180});
  std::vector<TAbstractInfoColonneBase*> affichees;
  for (const TypeDescriptionColonneUDP& d : descriptions) {
    auto colonne = CreerUnique<TInfoColonneListeServeursUDP>(d.Colonne, FTable.get(), &FRecherche);
    colonne->CreateTitre(QString::fromLatin1(d.Nom), d.Titre, d.Titre, d.Largeur, {});
    // The grid receives plain pointers while FColonnes keeps ownership. The pointer is taken
    // before the move, and stays good because moving the owner does not move the column.
    affichees.push_back(colonne.get());
    FColonnes.push_back(std::move(colonne));
  }
  ListeServeursUDP->SetColCount(static_cast<int32_t>(affichees.size()));
  ListeServeursUDP->Grille()->FColonnesAffichees = affichees;
  ListeServeursUDP->SetInterfaceur(FTable->Interfaceur());
}

// An empty ATitre or AConsigne keeps the text set by the constructor. False means that the search
// did not start; the reason has then already been shown.
bool TFicheRechercheServeurParUDP::Preparer(const TypeParametresRechercheUDPClient& AParametres,
                                           const TypeParametresRechercheUDPClient& ADefauts, bool AAvecNomBase,
                                           const QString& ALibelleCreer, const QString& ATitre,
                                           const QString& AConsigne) {
  if (!ATitre.isEmpty()) setWindowTitle(ATitre);
  if (!AConsigne.isEmpty()) LabelConsigne->SetCaption(AConsigne);
  FDefauts = ADefauts;
  CreerColonnes(AAvecNomBase);
  EditPortUDP->setText(PortTcpVersChaine(AParametres.Port));
  BoutonCreer->SetCaption(ALibelleCreer);
  BoutonCreer->setEnabled(false);
  // Brings the list and the button in line with the engine before the search starts, so the form
  // does not depend on a first answer to be consistent.
  Rafraichir();
  try {
    FRecherche.Demarrer(AParametres);
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
    return false;
  }
  return true;
}

int TFicheRechercheServeurParUDP::NombreLignes() const { return static_cast<int>(FRecherche.Table().Lignes().size()); }

uint32_t TFicheRechercheServeurParUDP::NumeroArticleLigne(int ALigne) const { return FTable->NumeroArticleLigne(ALigne); }

// Null unless exactly one row is selected and its index still exists in the engine. The result
// points into the engine's rows, so use it at once or copy it, before the search can change them.
const TypeAffichageServeurUDP* TFicheRechercheServeurParUDP::ServeurSelectionne() const {
  TTalmeoListe* grille = ListeServeursUDP->Grille();
  if (grille->NombreLignesSelectionnees() != 1) return nullptr;
  TypeLigneServeurUDPAffichee ligne;
  if (!FTable->Lire(FTable->NumeroArticleLigne(grille->TableauLignesSelectionnees().front()), ligne)) return nullptr;
  const auto& serveurs = FRecherche.Table().Lignes();
  return ligne.Indice >= 0 && ligne.Indice < serveurs.size() ? &serveurs[ligne.Indice] : nullptr;
}

// ALigne is a displayed row; 0 or less just clears the selection. MettreAJourCreer is called at
// the end so that the button follows a selection made by code.
void TFicheRechercheServeurParUDP::SelectionnerLigne(int ALigne) {
  TTalmeoListe* grille = ListeServeursUDP->Grille();
  grille->FLignesSelectionnees.clear();
  if (ALigne > 0) grille->SelectionnerLigne(ALigne);
  grille->update();
  MettreAJourCreer();
}

void TFicheRechercheServeurParUDP::Rafraichir() {
  // Cleared first, so that a change arriving from here on can schedule another refresh.
  FRafraichissementDemande = false;
  QString adresse;
  // A port is not negative, so -1 means that nothing was selected.
  int port = -1;
  if (const TypeAffichageServeurUDP* choisi = ServeurSelectionne()) {
    adresse = choisi->StrAdresseIp;
    port = choisi->PortTCP;
  }
  // Must come after the selection has been read and its address and port copied, since
  // ServeurSelectionne goes through this table.
  FTable->Vider();
  const auto& serveurs = FRecherche.Table().Lignes();
  for (int i = 0; i < serveurs.size(); ++i) FTable->Ajouter(TypeLigneServeurUDPAffichee{i});
  FTable->RecalculerVisibilite();
  FTable->RecalculerTri();
  // One more than the servers shown, for the title row: three servers make four rows.
  ListeServeursUDP->SetRowCount(1 + FTable->NombreLignesAffichees());
  const int ligne = port < 0 ? -1 : FRecherche.Table().Chercher(adresse, static_cast<uint16_t>(port));
  SelectionnerLigne(ligne < 0 ? 0 : FTable->LigneArticle(FTable->NumeroArticleLigne(ligne + 1)));
}

void TFicheRechercheServeurParUDP::MettreAJourCreer() {
  const TypeAffichageServeurUDP* choisi = ServeurSelectionne();
  BoutonCreer->setEnabled(choisi && TRechercheServeursUDP::EstChoisissable(choisi->VersionCompatible));
}

// The search's timer is suspended for as long as the message is up, and resumed once it returns.
void TFicheRechercheServeurParUDP::AfficherErreur(const QString& AMessage) {
  FRecherche.SuspendreTimer(true);
  MessageAlerte(AMessage);
  FRecherche.SuspendreTimer(false);
}

void TFicheRechercheServeurParUDP::Redemarrer(const TypeParametresRechercheUDPClient& AParametres) {
  try {
    FRecherche.Redemarrer(AParametres);
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
  // Runs after a failure as well, so the list shows what the engine holds in either case.
  Rafraichir();
}

// An empty text is not an error: it falls through to the last line, which puts back the port in
// use. A refused text stays in the edit, with the focus, for correction.
void TFicheRechercheServeurParUDP::ChangerPort(const QString& ATexte) {
  const QString texte = ATexte.trimmed();
  if (!texte.isEmpty()) {
    uint16_t port = 0;
    QString message;
    if (!VerifierPortTcp(texte, true, {}, port, message)) {
      MessageAlerte(message);
      EditPortUDP->setFocus();
      return;
    }
    // The edit calls this whenever it is left, so without the comparison merely passing through it
    // would restart the search.
    if (port != FRecherche.Parametres().Port) {
      TypeParametresRechercheUDPClient parametres = FRecherche.Parametres();
      parametres.Port = port;
      Redemarrer(parametres);
    }
  }
  // Rewrites the edit from the engine's parameters, which also removes spaces typed around the
  // port.
  EditPortUDP->setText(PortTcpVersChaine(FRecherche.Parametres().Port));
}

void TFicheRechercheServeurParUDP::OuvrirParametrage() {
  // The dialog works on a copy, so cancelling it leaves the running search untouched.
  TypeParametresRechercheUDPClient parametres = FRecherche.Parametres();
  if (!TFicheParametrageRechercheUDP::Executer(parametres, FDefauts)) return;
  EditPortUDP->setText(PortTcpVersChaine(parametres.Port));
  Redemarrer(parametres);
}

// AServeur is written only when the answer is true. AParametres is written back in every case,
// cancelling included, so the caller keeps a port or groups changed during the search.
bool TFicheRechercheServeurParUDP::Executer(TypeParametresRechercheUDPClient& AParametres,
                                           const TypeParametresRechercheUDPClient& ADefauts,
                                           const IPtr<IInformationApplication>& AInformation, bool AAvecNomBase,
                                           const TRechercheServeursUDP::TypeArgumentsCompatibilite& AArguments,
                                           const QString& ALibelleCreer, TypeAffichageServeurUDP& AServeur,
                                           const QString& ATitre, const QString& AConsigne) {
  const auto fiche = std::make_unique<TFicheRechercheServeurParUDP>(QApplication::activeWindow(), AInformation,
                                                                     AArguments);
  bool resultat = false;
  // When the search cannot start, the form is not shown at all. After OK the selection is read
  // again, and the answer stays false if it no longer leads to a server.
  if (fiche->Preparer(AParametres, ADefauts, AAvecNomBase, ALibelleCreer, ATitre, AConsigne) &&
      fiche->ShowModal() == mrOk)
    if (const TypeAffichageServeurUDP* choisi = fiche->ServeurSelectionne()) {
      // Copied by value, because the pointer leads into the engine, which is destroyed with the
      // form on return.
      AServeur = *choisi;
      resultat = true;
    }
  AParametres = fiche->Recherche().Parametres();
  return resultat;
}
