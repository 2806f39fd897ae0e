/*
 * Shows the users connected to a server in a sortable list and lets the administrator disconnect
 * them or ask for information about their clients. Remplir loads FTable from the service and
 * ActualiserLignes sizes the list to it; the column objects then fetch their cells one by one
 * through LireLigne. A new action, a new column manager or the grouping button loads the table
 * again. Commands come from the list's delete event or from the context menu, work on the selected
 * lines and go out through FAction. Columns, sort and widths depend on one another, so
 * ConstruireColonnes sets them up together whenever the set of columns may have changed.
 */
#include "Console/Pages/FrameUtilisateursConnectes.h"

#include "CommunProduits/Affichage/Menus/QzPopupMenu.h"
#include "Console/Pages/OutilsPages.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Format.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A command of the list: the server's refusal is shown, never let out into the event loop.
void ExecuterCommandeUtilisateurs(const std::function<void()>& ACommande) {
  try {
    ACommande();
  } catch (const Exception& erreur) {
    AfficherExceptionStandard(erreur);
  }
}

// The order in which the columns are made. The list of columns given to the table follows it too,
// so that the sort and the display agree.
constexpr TypeColonneUtilisateurConnecte OrdreColonnesUtilisateurs[] = {
    TCUC_Poste, TCUC_Appli, TCUC_EtatCnx, TCUC_Mode, TCUC_NomUtil, TCUC_Base, TCUC_DureeCnx};

}  // namespace

// These columns keep their width when the list is resized; the others share what is left.
bool EstColonneLargeurFixeUtilisateurs(TypeColonneUtilisateurConnecte AColonne) {
  return AColonne == TCUC_Mode || AColonne == TCUC_EtatCnx || AColonne == TCUC_DureeCnx;
}

// Shares the width in proportion to the present widths: 100, 200 and 100 over 600 give 150, 300
// and 150. Division rounds down, so 100, 100 and 100 over 200 give 66 each and leave 2 unused. The
// product is made in 64 bits so that it cannot overflow. An empty list, a sum of zero or no width
// to share returns the widths unchanged.
QList<int32_t> RepartirLargeurs(const QList<int32_t>& ALargeurs, int32_t ALargeurPartagee) {
  int64_t somme = 0;
  for (int32_t largeur : ALargeurs) somme += largeur;
  if (somme <= 0 || ALargeurPartagee <= 0) return ALargeurs;
  QList<int32_t> resultat;
  for (int32_t largeur : ALargeurs)
    resultat.append(static_cast<int32_t>(static_cast<int64_t>(largeur) * ALargeurPartagee / somme));
  return resultat;
}

bool TInfoColUtilisateurConnecte::GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
  TypeAffUtilisateurConnecte ligne;
  if (!FFrame->LireLigne(AArticle, ligne)) return false;
  // The console's own session is marked so that it cannot be edited. The test for an empty
  // identifier matters when the own session is not known: lines without a session would otherwise
  // match it.
  if (ligne.IdSession == FFrame->IdSessionPropre() && !ligne.IdSession.EstVide())
    AEtats.Inclure(TOrqDrawState::gdNotEditable);
  QString texte = ligne.StrAffiche[FTypeCol];
  // The clients that come through a relay stand back under it.
  if (!ligne.ConnexionDirecte && ligne.GenreCumul == gcuc_aucun && (FTypeCol == TCUC_NomUtil || FTypeCol == TCUC_EtatCnx))
    texte.prepend(u"  "_s);
  const QString hint = FFrame->HintCellule(ligne, FTypeCol);
  if (FTypeCol == TCUC_Appli) {
    // The provider's picture of the product and application, then the version; nothing without a picture.
    const QString image = FFrame->ImageApplication(ligne);
    if (image.isEmpty()) {
      AInfos.CreateStd(QString(), TAlignment::taLeftJustify, hint);
    } else {
      AInfos.CreateImage(image, TAlignment::taLeftJustify, hint, TVerticalAlignment::taVerticalCenter);
      // CreateImage is given no text, so the version is added to the cell afterwards.
      AInfos.FTexte = texte;
    }
    return true;
  }
  AInfos.CreateStd(texte, TAlignment::taLeftJustify, hint);
  return true;
}

// Builds the controls and columns but does not read the service; lines appear with the first
// Remplir, which SetAction and SetGestionColonneApplication both call.
TFrameUtilisateurConnecte::TFrameUtilisateurConnecte(QWidget* AOwner, const IPtr<IServiceInfosServeur>& AService)
    : TQzSkinFrame(AOwner),
      FListe(new TQzSkinListe(this)),
      FLabelErreur(new QLabel(this)),
      FLabelAucun(new QLabel(FrameUtilisateursConnectes_RS_AucunUtilisateur.Texte(), this)),
      FBoutonFamilles(new QPushButton(FrameUtilisateursConnectes_RS_OrdonnerMode.Texte(), this)),
      FMenu(new TQzPopupMenu(this)),
      FTable(CreerUnique<TAffichageListeUtilisateurConnecte>()),
      FService(AService) {
  setObjectName(u"FrameUtilisateurConnecte"_s);
  FListe->setObjectName(u"ListeConnections"_s);
  FLabelErreur->setObjectName(u"LabelErreurConnections"_s);
  FLabelErreur->setStyleSheet(u"color: red"_s);
  FLabelErreur->setWordWrap(true);
  FLabelErreur->hide();
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FListe, 1);
  disposition->addWidget(FLabelErreur);
  FLabelAucun->setObjectName(u"LabelAucunUtilisateur"_s);
  FLabelAucun->hide();
  disposition->addWidget(FLabelAucun);
  disposition->addWidget(FBoutonFamilles, 0, Qt::AlignLeft);
  // The options are read, added to and given back, so those the list already has are kept.
  TOrqOptions options = FListe->OrqOptions();
  options.Inclure(TOrqOption::AvecMultiSelec);
  options.Inclure(TOrqOption::AvecSuppression);
  options.Inclure(TOrqOption::AvecModification);
  FListe->SetOrqOptions(options);
  FListe->SetAvecBouton(TypeBoutonInterne::bRecherche, true);
  FListe->SetAvecBouton(TypeBoutonInterne::bExport, false);
  // The list panel has no families button of its own: a toggle under the list stands for it.
  FBoutonFamilles->setObjectName(u"BoutonOrdonnerMode"_s);
  FBoutonFamilles->setCheckable(true);
  connect(FBoutonFamilles, &QPushButton::toggled, this, [this](bool ABas) { SetGrouperParMode(ABas); });
  FListe->SurSuppressionEvt = [this](QObject*) {
    ExecuterCommandeUtilisateurs([this] { ListeConnectionsSurSuppression(); });
  };
  // The menu is built at the moment it opens, so its entries match the selection of that moment.
  FMenu->OnInitBeforePopup = [this](QObject*) { ConstruireMenu(FMenu); };
  FListe->Grille()->SetPopupMenu(FMenu);
  // The frame watches the list's own events because the list gets its final size after the frame
  // does; see eventFilter.
  FListe->installEventFilter(this);
  ConstruireColonnes();
}

// The action is shared and may outlive the page, so its link back is cut. The list is detached
// from the table because FTable, a member, is destroyed before FListe, a child widget that Qt
// deletes later in the base destructor.
TFrameUtilisateurConnecte::~TFrameUtilisateurConnecte() {
  if (FAction) FAction->SetActualisable(nullptr);
  FListe->SetInterfaceur(nullptr);
}

void TFrameUtilisateurConnecte::SetAction(const IPtr<IActionAffichageUtilisateurConnecte>& AAction) {
  // The former action is released first, otherwise it would go on refreshing this page beside the
  // new one.
  if (FAction) FAction->SetActualisable(nullptr);
  FAction = AAction;
  if (FAction) {
    if (!FActualisable) FActualisable = CreerInterface<TActualisablePage<TFrameUtilisateurConnecte>>(this);
    FAction->SetActualisable(FActualisable);
    // Read before Remplir, since the cells and PeutAgirSur compare each line with this identifier.
    FIdSessionPropre = FAction->GetIdSessionPropre();
  }
  Remplir();
}

void TFrameUtilisateurConnecte::SetGestionColonneApplication(const IPtr<IGestionColonneApplication>& AGestion) {
  FGestionColonne = AGestion;
  if (FGestionColonne) {
    // The manager is initialised before it is asked whether it is active, and AvecVersion is set
    // before the table is filled again below. The application column itself depends on a manager
    // being present, not on EstActive.
    FGestionColonne->Initialiser();
    FTable->AvecVersion = FGestionColonne->EstActive();
  }
  ConstruireColonnes();
  Remplir();
}

void TFrameUtilisateurConnecte::ConstruireColonnes() {
  TTalmeoListe* grille = FListe->Grille();
  // The list is detached from the table while its columns are removed, so that it does not ask for
  // cells through columns that are going away.
  FListe->SetInterfaceur(nullptr);
  grille->SupprimerColonnes();
  FListe->SetFixedRows(1);
  FListe->SetInterfaceur(FTable->Interfaceur());
  const TObjetsParClasse objets;
  // Positions in this list shift with the application column: TCUC_NomUtil is at index 4 when that
  // column is present and at index 3 when it is not. This is why the list is rebuilt with the
  // columns and handed to the table.
  std::vector<int32_t> colonnesListe;
  for (TypeColonneUtilisateurConnecte colonne : OrdreColonnesUtilisateurs) {
    if (colonne == TCUC_Appli && !FGestionColonne) continue;
    colonnesListe.push_back(colonne);
    Creer<TInfoColUtilisateurConnecte>(this, colonne)
        ->CreateTitre(FListe, objets, TColonneUtilisateurConnecte::VersChaine(colonne),
                      TColonneUtilisateurConnecte::Titre(colonne), TColonneUtilisateurConnecte::TitreLong(colonne),
                      TColonneUtilisateurConnecte::Largeur(colonne), TColonneUtilisateurConnecte::TitreLong(colonne));
  }
  // A second pass, once the columns exist, puts the designed widths to the grid's scale. The
  // lookup by name skips the application column when it was not made.
  for (TypeColonneUtilisateurConnecte colonne : OrdreColonnesUtilisateurs) {
    const QString nom = TColonneUtilisateurConnecte::VersChaine(colonne);
    if (grille->GetInfoColonneParNom(nom))
      grille->SetLargeurColonneNom(nom, grille->EchelleGrille(TColonneUtilisateurConnecte::Largeur(colonne)));
  }
  // The old entries point to the columns removed above, so the list is made again from the grid's
  // present order.
  FListe->FColonnesOrdonnees.clear();
  for (int32_t i = 0; i < grille->NombreColonnes(); ++i)
    if (TAbstractInfoColonneBase* colonne = grille->GetInfoColonneOrdonnee(i)) FListe->FColonnesOrdonnees.push_back(colonne);
  // The titles' sort is the table's: their numbers name these columns.
  FTable->SetColonnesListe(std::move(colonnesListe));
  FListe->SetNombreTris(2);
  // The default sort is by workstation, then by user name. It is given to the table and to the two
  // title cursors, which are numbered from 1, and both sides must name the same columns.
  FTable->SetColonnesTri(TCUC_Poste, TCUC_NomUtil);
  FListe->CurseurTri(1)->SetNomColonne(TColonneUtilisateurConnecte::VersChaine(TCUC_Poste));
  FListe->CurseurTri(2)->SetNomColonne(TColonneUtilisateurConnecte::VersChaine(TCUC_NomUtil));
  // Numbers told before the columns were made again may name others now.
  FTable->Interfaceur()->SetSensTris({FListe->CurseurTri(1)->SensTri(), FListe->CurseurTri(2)->SensTri()});
  FTable->Interfaceur()->SetColonnesTri({FListe->CurseurTri(1)->NumeroColonne(), FListe->CurseurTri(2)->NumeroColonne()});
  AjusterLargeurs();
}

// Ends in one of three states: lines read from the service, an empty table with
// FMessageSansService when there is no service, or the text of the exception that the reading
// raised. Nothing is thrown to the caller for an Exception.
void TFrameUtilisateurConnecte::Remplir() {
  QString erreur;
  try {
    if (FService) {
      FTable->Remplir(FService.get());
    } else {
      // The last clients of a server that went away are no longer connected to it.
      FTable->RemplirDepuis({}, false);
      erreur = FMessageSansService;
    }
  } catch (const Exception& e) {
    erreur = e.Message();
  }
  // The error label is settled before ActualiserLignes, which looks at it to decide whether an
  // empty list means that nobody is connected.
  FLabelErreur->setText(erreur);
  FLabelErreur->setVisible(!erreur.isEmpty());
  ActualiserLignes();
}

QString TFrameUtilisateurConnecte::Erreur() const { return FLabelErreur->text(); }

void TFrameUtilisateurConnecte::ActualiserLignes() {
  // One row more than the lines, for the titles: 3 lines make 4 rows. Below, isHidden reads the
  // error label's own state, so the answer is also right while the page is not on screen.
  FListe->SetRowCount(1 + FTable->NombreLignesAffichees());
  // An empty list read without error: nobody is connected, and the page says so.
  FLabelAucun->setVisible(FTable->NombreLignesAffichees() == 0 && FLabelErreur->isHidden());
  FListe->Grille()->update();
}

void TFrameUtilisateurConnecte::SetGrouperParMode(bool AGrouper) {
  // The table is filled again after the change, so toggling the button also reads the service
  // anew.
  FTable->GrouperParMode = AGrouper;
  Remplir();
}

// Article 0 is refused before the table is asked. ALigne is to be used only when this returns
// true.
bool TFrameUtilisateurConnecte::LireLigne(uint32_t AArticle, TypeAffUtilisateurConnecte& ALigne) const {
  return AArticle != 0 && FTable->Lire(AArticle, ALigne);
}

// Gives the line's own fields, where the cell shows the text prepared for display. For the
// connection state, exclusive mode is tested before its locked form, so a line with both gets the
// first hint.
QString TFrameUtilisateurConnecte::HintCellule(const TypeAffUtilisateurConnecte& ALigne,
                                               TypeColonneUtilisateurConnecte AColonne) const {
  switch (AColonne) {
    case TCUC_Poste: return ALigne.Poste;
    case TCUC_NomUtil: return ALigne.StrIdentite;
    case TCUC_Base: return ALigne.StrBase;
    case TCUC_Appli: return ALigne.StrVersion;
    case TCUC_EtatCnx:
      if (ALigne.ModeExclusif) return Glossaire_UtilisateursConnectes_RS_ModeExclusif.Texte();
      if (ALigne.ModeExclusifVerrouille) return Glossaire_UtilisateursConnectes_RS_ModeExclusifVerrouille.Texte();
      return {};
    default: return {};
  }
}

QString TFrameUtilisateurConnecte::ImageApplication(const TypeAffUtilisateurConnecte& ALigne) const {
  return FGestionColonne ? FGestionColonne->GetImage(ALigne.Produit, ALigne.GenreClient) : QString();
}

// Three kinds of line cannot be disconnected: the heading of a mode group, which is no session,
// the console's own session, and a session that is no longer connected.
bool TFrameUtilisateurConnecte::PeutAgirSur(const TypeAffUtilisateurConnecte& ALigne) const {
  return ALigne.GenreCumul != gcuc_mode && ALigne.IdSession != FIdSessionPropre && EstStatutConnecte(ALigne.Statut);
}

// Turns selection numbers into grid rows, then into articles, then into lines. With the single
// title row, selection number 3 gives row 1 - 1 + 3 = 3. A row that has no article or cannot be
// read is left out, so the result may be shorter than the selection.
QList<TypeAffUtilisateurConnecte> TFrameUtilisateurConnecte::LignesSelectionnees() const {
  QList<TypeAffUtilisateurConnecte> lignes;
  TTalmeoListe* grille = FListe->Grille();
  for (int32_t selectionnee : grille->TableauLignesSelectionnees()) {
    uint32_t article = 0;
    TypeAffUtilisateurConnecte ligne;
    if (grille->ArticleDeLigne(grille->FixedRows() - 1 + selectionnee, article) && LireLigne(article, ligne))
      lignes.append(ligne);
  }
  return lignes;
}

// A single line is checked before the question, and its client kind picks the wording; a kind
// without a question of its own ends the command. With several lines one general question is
// asked, and those that cannot be disconnected are dropped after the answer.
void TFrameUtilisateurConnecte::ListeConnectionsSurSuppression() {
  if (!FAction) return;
  // The sessions are taken before any call: each disconnection refreshes the list and renumbers its rows.
  const QList<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.isEmpty()) return;
  QString question;
  if (lignes.size() == 1) {
    const TypeAffUtilisateurConnecte& ligne = lignes.first();
    if (!PeutAgirSur(ligne)) return;
    switch (ligne.GenreClient) {
      case GAT_Client:
        question = Glossaire_UtilisateursConnectes_RS_DecoUtilisateur.Texte() + u" '"_s +
                   ligne.StrAffiche[TCUC_NomUtil] + u"' ?"_s;
        break;
      case GAT_Relais: question = Glossaire_UtilisateursConnectes_RS_DecoRelais.Texte(); break;
      case GAT_ServeurHttp: question = Glossaire_UtilisateursConnectes_RS_DecoHttp.Texte(); break;
      case GAT_ServiceWeb: question = Glossaire_UtilisateursConnectes_RS_DecoSvcW.Texte(); break;
      case GAT_ClientEchangeData: question = Glossaire_UtilisateursConnectes_RS_DecoClientEchangeData.Texte(); break;
      default: return;
    }
  } else {
    question = Glossaire_UtilisateursConnectes_RS_DecoUtilisateurs.Texte();
  }
  if (MessageConfirmation(question, QString()) != mrYes) return;
  // Sessions are gathered from the last line to the first, each one once: for the lines A, B, A
  // the list becomes A, B.
  QList<TGUID> sessions;
  // A relay shown under several user kinds is disconnected once.
  for (qsizetype i = lignes.size() - 1; i >= 0; --i)
    if (PeutAgirSur(lignes.at(i)) && !sessions.contains(lignes.at(i).IdSession)) sessions.append(lignes.at(i).IdSession);
  // A reference of its own keeps this action alive through the loop, even if a refresh set off by
  // a disconnection replaces FAction.
  const IPtr<IActionAffichageUtilisateurConnecte> action = FAction;
  for (const TGUID& session : sessions)
    action->Deconnecter(session, TypeModeDeconnexionApplicatif::MDA_DeconnexionParAdministrateur);
}

// Only group headings are left out here: unlike a disconnection, the request may include the
// console's own session. The clients go in one call, and nothing is sent for an empty list.
void TFrameUtilisateurConnecte::ListeConnectionsSurDemanderInfosClients() {
  if (!FAction) return;
  TypeSessionsClients clients;
  for (const TypeAffUtilisateurConnecte& ligne : LignesSelectionnees())
    if (ligne.GenreCumul != gcuc_mode) clients.append({ligne.IdSession, NomPosteSession(ligne.Poste)});
  if (!clients.isEmpty()) FAction->DemanderInfosClients(clients);
}

// An empty selection leaves the menu without entries. For one line the entry carries the user's
// name and is greyed when PeutAgirSur refuses it; for several it stays active, as the command
// sorts them out itself. The entries do not keep these lines: the command reads the selection
// again when it runs.
void TFrameUtilisateurConnecte::ConstruireMenu(TQzPopupMenu* AMenu) {
  AMenu->clear();
  const QList<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.isEmpty()) return;
  QString libelle;
  bool actif = true;
  if (lignes.size() == 1) {
    const TypeAffUtilisateurConnecte& ligne = lignes.first();
    const TTexteUtilisateur& texte = ligne.GenreClient == GAT_Relais ? FrameUtilisateursConnectes_RS_DeconnecterLeRelais_S
                                     : ligne.GenreClient == GAT_ServeurHttp
                                         ? FrameUtilisateursConnectes_RS_DeconnecterLeServeurHttp_S
                                         : FrameUtilisateursConnectes_RS_DeconnecterLUtilisateur_S;
    libelle = Format(texte.Texte(), {ligne.StrAffiche[TCUC_NomUtil]});
    actif = PeutAgirSur(ligne);
  } else {
    libelle = FrameUtilisateursConnectes_RS_DeconnecterLesUtilisateurs.Texte();
  }
  QAction* deconnecter = AMenu->addAction(
      libelle, [this] { ExecuterCommandeUtilisateurs([this] { ListeConnectionsSurSuppression(); }); });
  deconnecter->setEnabled(actif);
  if (FAction && FAction->AvecDemandeInfosClients())
    AMenu->addAction(FrameUtilisateursConnectes_RS_DemanderInfosClients.Texte(),
                     [this] { ExecuterCommandeUtilisateurs([this] { ListeConnectionsSurDemanderInfosClients(); }); });
}

void TFrameUtilisateurConnecte::resizeEvent(QResizeEvent* AEvent) {
  TQzSkinFrame::resizeEvent(AEvent);
  AjusterLargeurs();
}

// Only observes: the base class's result is returned, so the list still handles its own resize and
// show events.
bool TFrameUtilisateurConnecte::eventFilter(QObject* AObjet, QEvent* AEvenement) {
  // The list has its new size once the frame is laid out; sized before it shows, it shares its width when it shows.
  if (AObjet == FListe && (AEvenement->type() == QEvent::Resize || AEvenement->type() == QEvent::Show))
    AjusterLargeurs();
  return TQzSkinFrame::eventFilter(AObjet, AEvenement);
}

// Takes the fixed columns from the available width and shares the rest. With a list of 800, 20
// outside the cells and 180 of fixed columns, 600 remain, and widths of 100, 200 and 100 become
// 150, 300 and 150. The present widths serve as proportions, so a column widened by the user keeps
// its larger share. When the fixed columns leave nothing, the widths stay as they are.
void TFrameUtilisateurConnecte::AjusterLargeurs() {
  TTalmeoListe* grille = FListe->Grille();
  // Before it shows, the list has no width of its own: the designed widths stay.
  if (!FListe->isVisible()) return;
  // The list's width less what it takes besides its cells (border, lines between columns, scroll bar).
  int32_t partagee = FListe->width() - FListe->LargeurHorsColonnes();
  QList<QString> noms;
  QList<int32_t> largeurs;
  for (TypeColonneUtilisateurConnecte colonne : OrdreColonnesUtilisateurs) {
    const QString nom = TColonneUtilisateurConnecte::VersChaine(colonne);
    if (!grille->GetInfoColonneParNom(nom)) continue;
    if (EstColonneLargeurFixeUtilisateurs(colonne)) {
      partagee -= grille->GetLargeurColonneNom(nom);
    } else {
      noms.append(nom);
      largeurs.append(grille->GetLargeurColonneNom(nom));
    }
  }
  const QList<int32_t> nouvelles = RepartirLargeurs(largeurs, partagee);
  // Both lists were filled side by side and RepartirLargeurs returns as many widths as it
  // receives, so one index serves for names and widths.
  for (qsizetype i = 0; i < noms.size(); ++i) grille->SetLargeurColonneNom(noms.at(i), nouvelles.at(i));
}
