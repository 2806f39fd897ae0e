/*
 * Lets the user edit a set of mail profiles on local rows, then replays the differences on the
 * service. Each row carries a status (unmodified, created, modified), and the identifiers of
 * deleted server profiles are kept in a separate list. A single settings frame serves all the
 * rows: selecting one loads its configuration into the frame, and the frame's content must be
 * written back to that row before the selection changes or the form closes. Rows are addressed by
 * position in the name order, which can shift, or by article number, which is used to read and
 * write them. The static method at the end runs the whole sequence.
 */
#include "Courrier/FicheGestionProfilsMessagerie.h"

#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Courrier/FrameParametresMessagerie.h"
#include "Dessin/TexteCanevas.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Serialisation/Tables/IndexXi.h"

#include <QLabel>
#include <algorithm>

namespace {
constexpr int LargeurListeProfils = 220;
constexpr int HauteurBoutonsProfils = 42;
constexpr int32_t LongueurMaxNomProfil = 100;

// Used both for the frame's initial content and for each new profile, so the two start from the
// same completed defaults.
TypeConfigSmtp ConfigSmtpNouveauProfil() {
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.CompleterValeursParDefaut();
  return config;
}
}  // namespace

// ---- TAffichageProfilMessagerie ----

TAffichageProfilMessagerie::TAffichageProfilMessagerie()
    : FChampsDetailles(CreerInfosChamps(Description().FTypeInfo, true)) {
  // The name is a field of the nested profile: the comparer reads the detailed field table.
  FIndexNom = Creer<TIndexComparaison_>(
      this, TComparateurChamps::CreerDepuisChamps({QStringLiteral("Profil.Nom")}, FChampsDetailles.get()),
      CreerModeIndex(this, QString(), true));
}

TAffichageProfilMessagerie::~TAffichageProfilMessagerie() = default;

uint32_t TAffichageProfilMessagerie::NumeroA(int32_t APosition) const {
  // Positions run from 1 to the number of indexed rows. Anything else gives 0, the value callers
  // test for "no row", so title and creation rows can be passed in without a prior check.
  if (APosition < 1 || APosition > FIndexNom->NbElements()) return 0;
  return FIndexNom->NumeroA(APosition);
}

int32_t TAffichageProfilMessagerie::PositionDe(uint32_t ANumero) const { return FIndexNom->PositionDe(ANumero); }

bool TAffichageProfilMessagerie::LigneA(int32_t APosition, TypeAffProfilMessagerie& ALigne) const {
  const uint32_t numero = NumeroA(APosition);
  return numero != 0 && Lire(numero, ALigne);
}

// ---- TInfoColProfilMessagerie ----

void TInfoColProfilMessagerie::CreateCol(TQzSkinListe* AListe, const QString& ANom, int32_t ALargeur) {
  const QString titre = FicheGestionProfilsMessagerie_RS_Nom.Texte();
  CreateTitre(AListe, TObjetsParClasse{}, ANom, titre, titre, ALargeur, titre);
}

void TInfoColProfilMessagerie::DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListOrqDrawState) {
  ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
  if (!canvas) return;
  TypeAffProfilMessagerie ligne;
  // Converts a grid row into a position. With two fixed rows (title and creation), grid row 2
  // gives 2 - 2 + 1 = 1; in read-only mode there is one fixed row and grid row 1 gives 1.
  if (!FAffichageProfils->LigneA(ARow - ORQStringList->FixedRows() + 1, ligne)) return;
  const TGardeCanevas garde(*canvas);
  canvas->Brush.Style = TBrushStyle::bsClear;
  TRect texte = ARect;
  texte.Left += 3;
  DessinerTexteAligne(*canvas, texte, ligne.Profil.Nom, 0, OptionTexteUneLigne, clNone);
}

void TInfoColProfilMessagerie::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListOrqDrawState) {
  ICanvas* canvas = ORQStringList ? ORQStringList->GetCanvasDessin() : nullptr;
  if (!canvas) return;
  const TGardeCanevas garde(*canvas);
  canvas->Brush.Style = TBrushStyle::bsClear;
  DessinerTexteAligne(*canvas, ARect, FicheGestionProfilsMessagerie_RS_Nom.Texte(), AlignCentreH, OptionTexteUneLigne,
                      clNone);
}

// Serves both creation and renaming, depending on the row edited. The cell editor works on a local
// text, and the form is called only once that edit has succeeded.
void TInfoColProfilMessagerie::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                                         bool& AContinuer) {
  AContinuer = false;
  if (!FFiche->Modifiable() || !ORQStringList) return;
  const int32_t position = ARow - ORQStringList->FixedRows() + 1;
  // With two fixed rows, the creation row is grid row 1 and gives 1 - 2 + 1 = 0, while the first
  // profile gives 1.
  const bool creation = position <= 0;
  QString texte;
  if (!creation) {
    TypeAffProfilMessagerie ligne;
    if (!FAffichageProfils->LigneA(position, ligne)) return;
    texte = ligne.Profil.Nom;
  }
  auto* hote = dynamic_cast<IHoteEditionCellule*>(ORQStringList);
  if (!hote || !EditerCelluleListe(hote, LongueurMaxNomProfil, true, true, nullptr, AToucheFinale, texte)) return;
  // An empty name is dropped without a message: nothing is created, and an existing profile keeps
  // its name.
  if (texte.isEmpty()) return;
  if (creation)
    FFiche->CreerProfil(texte);
  else
    FFiche->RenommerProfil(position, texte);
}

// ---- TFicheGestionProfilsMessagerie ----

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(
    QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<ISessionsClientsHttp>& ASessionsHttp, const IPtr<IAttente>& AAttente,
    bool AAvecOptionAnciennesVersionsTLS)
    : TFicheModaleSkin(AOwner, 1),
      FInformationApplication(AInformationApplication),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FAffichage(CreerUnique<TAffichageProfilMessagerie>()),
      FAvecOptionAnciennesVersionsTLS(AAvecOptionAnciennesVersionsTLS) {
  setObjectName(QStringLiteral("FicheGestionProfilsMessagerie"));
  setWindowTitle(FicheGestionProfilsMessagerie_RS_Titre.Texte());
  SetPosition(TPosition::poMainFormCenter);
  // The frame needs a configuration to be built, but this one is not shown: the frame stays hidden
  // until SurSelection loads a row into it.
  TypeParametresSmtp parametres = ParametresSmtpParDefaut();
  parametres.ConfigSmtp = ConfigSmtpNouveauProfil();

  PanelParametres = new TQzSkinPanel(this);
  PanelParametres->setObjectName(QStringLiteral("PanelParametres"));
  FFrame = new TFrameParametresMessagerie(PanelParametres, FInformationApplication, FSessionsHttp, FAttente, parametres,
                                          FAvecOptionAnciennesVersionsTLS);
  const int lf = FFrame->width(), hf = FFrame->height();
  PanelListe = new TQzSkinPanel(this);
  PanelListe->setObjectName(QStringLiteral("PanelListe"));
  PanelListe->setGeometry(0, 0, LargeurListeProfils, hf);
  ListeProfils = new TQzSkinListe(PanelListe);
  ListeProfils->setObjectName(QStringLiteral("ListeProfils"));
  ListeProfils->setGeometry(8, 8, LargeurListeProfils - 16, hf - 16);
  ListeProfils->SetAvecBouton(TypeBoutonInterne::bExport, false);
  ListeProfils->SetScrollBars(TScrollStyle::ssVertical);
  ListeProfils->Grille()->SetLibellesCreation(FicheGestionProfilsMessagerie_RS_NouveauProfil.Texte(),
                                              FicheGestionProfilsMessagerie_RS_NouveauProfil.Texte());
  Creer<TInfoColProfilMessagerie>(this, FAffichage.get())
      ->CreateCol(ListeProfils, FicheGestionProfilsMessagerie_RS_Nom.Texte(), 1);
  PanelParametres->setGeometry(LargeurListeProfils, 0, lf, hf);
  // The label and the frame occupy the same panel. SurSelection shows one or the other, depending
  // on whether a profile is selected.
  LabelParametres = new QLabel(FicheGestionProfilsMessagerie_RS_SelectionnerProfil.Texte(), PanelParametres);
  LabelParametres->setObjectName(QStringLiteral("LabelParametres"));
  LabelParametres->setAlignment(Qt::AlignCenter);
  LabelParametres->setWordWrap(true);
  LabelParametres->setGeometry(16, 0, lf - 32, hf);
  FFrame->move(0, 0);
  // The hidden state also tells EnregistrerProfilCourant that the frame holds no row's
  // configuration.
  FFrame->hide();

  PanelBoutons = new TQzSkinPanel(this);
  PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
  const int l = LargeurListeProfils + lf;
  PanelBoutons->setGeometry(0, hf, l, HauteurBoutonsProfils);
  BtnAnnuler = new TQzButton(PanelBoutons);
  BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
  BtnAnnuler->SetCaption(FicheGestionProfilsMessagerie_RS_Annuler.Texte());
  BtnAnnuler->setGeometry(l - 2 * (8 + 100), 8, 100, 26);
  BtnValider = new TQzButton(PanelBoutons);
  BtnValider->setObjectName(QStringLiteral("BtnValider"));
  BtnValider->SetCaption(FicheGestionProfilsMessagerie_RS_Valider.Texte());
  BtnValider->setGeometry(l - 8 - 100, 8, 100, 26);
  resize(l, hf + HauteurBoutonsProfils);

  // Both request handlers store the frame's edits in the current row first, because the selection
  // that follows reloads the frame and would lose them.
  ListeProfils->SurRequeteCreationEvt = [this](QObject*, const TListCoord&) {
    EnregistrerProfilCourant();
    return true;
  };
  ListeProfils->SurRequeteSelectionEvt = [this](QObject*, const TListCoord&) {
    EnregistrerProfilCourant();
    return true;
  };
  ListeProfils->SurSelection = [this](QObject*) { SurSelection(); };
  ListeProfils->SurSuppressionEvt = [this](QObject*) { SupprimerSelection(); };
  // The hint is the profile's name; title and creation rows give a position below 1 and so an
  // empty text.
  ListeProfils->SurAccederHint = [this](QObject*, int32_t, int32_t ALigne, const QString&, int32_t&) {
    TypeAffProfilMessagerie ligne;
    return FAffichage->LigneA(ALigne - ListeProfils->FixedRows() + 1, ligne) ? ligne.Profil.Nom : QString();
  };
  QObject::connect(BtnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  QObject::connect(BtnValider, &QPushButton::clicked, this, [this] { Valider(); });
  // The form starts read-only. This comes last because it uses the list and the settings panel
  // created above.
  SetModifiable(false);
}

// The handlers capture this form. The list is a child widget, destroyed by the base class after
// members such as FAffichage are gone, so a late event would otherwise reach rows that no longer
// exist.
TFicheGestionProfilsMessagerie::~TFicheGestionProfilsMessagerie() {
  ListeProfils->SurSelection = nullptr;
  ListeProfils->SurSuppressionEvt = nullptr;
  ListeProfils->SurRequeteCreationEvt = nullptr;
  ListeProfils->SurRequeteSelectionEvt = nullptr;
  ListeProfils->SurAccederHint = nullptr;
}

// Adds to the rows already present without clearing them. Each configuration is duplicated, and
// the rows start as unmodified, so they cause no remote call unless edited.
void TFicheGestionProfilsMessagerie::ChargerProfils(const TArrayProfilMessagerie& AProfils) {
  for (const TypeProfilMessagerie& profil : AProfils)
    FAffichage->Ajouter(TypeAffProfilMessagerie{{profil.Identifiant, profil.Nom, profil.ConfigSmtp.Dupliquer()},
                                                 SMP_NonModifie});
  RafraichirNombreLignes();
}

// Switches creation, deletion and in-place editing together. It can be called again at any time,
// since it sets every option either way.
void TFicheGestionProfilsMessagerie::SetModifiable(bool AModifiable) {
  FModifiable = AModifiable;
  TOrqOptions options = ListeProfils->OrqOptions();
  for (const TOrqOption o : {TOrqOption::AvecCreation, TOrqOption::AvecSuppression, TOrqOption::AvecModification}) {
    if (FModifiable)
      options.Inclure(o);
    else
      options.Exclure(o);
  }
  ListeProfils->SetOrqOptions(options);
  // Editable mode has a second fixed row for creating a profile. The total row count depends on
  // this number and must be refreshed after it: 5 profiles take 7 rows when editable and 6 when
  // read-only.
  ListeProfils->SetFixedRows(FModifiable ? 2 : 1);
  RafraichirNombreLignes();
  PanelParametres->setEnabled(FModifiable);
}

void TFicheGestionProfilsMessagerie::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  SetModifiable(FModifiable);
  // The single column fills the list's panel: the grid is only as wide as its columns.
  if (ListeProfils->Grille()->ColCount() > 0) {
    // 220 - 16 - 24 = 180 pixels, which is 24 less than the list's own width of 204.
    ListeProfils->Grille()->SetColWidths(0, LargeurListeProfils - 16 - 24);
    ListeProfils->Realigner();
  }
}

void TFicheGestionProfilsMessagerie::RafraichirNombreLignes() {
  ListeProfils->SetRowCount(ListeProfils->FixedRows() + FAffichage->NbLignes());
}

// Gives 0 both when nothing is selected and when the selected line no longer matches a profile, so
// callers need only one test.
int32_t TFicheGestionProfilsMessagerie::PositionSelectionnee() const {
  if (ListeProfils->NombreLignesSelectionnees() == 0) return 0;
  const int32_t position = ListeProfils->Grille()->GetLigneSelectionnee(1);
  return FAffichage->NumeroA(position) != 0 ? position : 0;
}

// The save has to come before the selection is cleared, because EnregistrerProfilCourant finds the
// row to write through the selection. A position of 0 or less just deselects.
void TFicheGestionProfilsMessagerie::Selectionner(int32_t APosition) {
  EnregistrerProfilCourant();
  ListeProfils->Grille()->ViderSelection();
  if (APosition > 0) ListeProfils->Grille()->SelectionnerLigne(APosition);
  SurSelection();
}

// Brings the right-hand panel in line with the selection. Loading overwrites the frame, so edits
// not yet stored by EnregistrerProfilCourant are lost here.
void TFicheGestionProfilsMessagerie::SurSelection() {
  TypeAffProfilMessagerie ligne;
  const int32_t position = PositionSelectionnee();
  const bool avecSelection = position > 0 && FAffichage->LigneA(position, ligne);
  if (avecSelection) FFrame->ChargerConfiguration(ligne.Profil.ConfigSmtp);
  FFrame->setVisible(avecSelection);
  LabelParametres->setVisible(!avecSelection);
}

void TFicheGestionProfilsMessagerie::EnregistrerProfilCourant() {
  const int32_t position = PositionSelectionnee();
  // isHidden reflects an explicit hide, not whether the form is on screen, so edits are stored
  // even while the form itself is not shown.
  if (position == 0 || FFrame->isHidden()) return;
  const uint32_t numero = FAffichage->NumeroA(position);
  TypeAffProfilMessagerie ligne;
  if (!FAffichage->Lire(numero, ligne)) return;
  const TypeConfigSmtp config = FFrame->LireConfiguration();
  // An unchanged configuration keeps the row's status; without this test, merely visiting a
  // profile would mark it as modified and send it to the service.
  if (config.Equals(ligne.Profil.ConfigSmtp)) return;
  ligne.Profil.ConfigSmtp = config.Dupliquer();
  // A created row stays created whatever is edited afterwards: it has no identifier yet, so it
  // must be sent as an addition and not as a change.
  if (ligne.Statut != SMP_Cree) ligne.Statut = SMP_Modifie;
  FAffichage->Modifier(numero, ligne);
}

// The row is added with an empty identifier and default settings, then selected so that its
// configuration can be entered at once.
bool TFicheGestionProfilsMessagerie::CreerProfil(const QString& ANom) {
  EnregistrerProfilCourant();
  const uint32_t numero =
      FAffichage->Ajouter(TypeAffProfilMessagerie{{QString(), ANom, ConfigSmtpNouveauProfil()}, SMP_Cree});
  // The grid must have its new row before that row can be selected below.
  RafraichirNombreLignes();
  // Ajouter gives 0 when the name is refused. The previous selection and the frame are then left
  // as they were.
  if (numero == 0) {
    MessageAlerte(FicheGestionProfilsMessagerie_RS_NomExistant.Texte());
    return false;
  }
  ListeProfils->Grille()->ViderSelection();
  // The new row's position depends on where its name sorts, so it is looked up from the article
  // number.
  ListeProfils->Grille()->SelectionnerLigne(FAffichage->PositionDe(numero));
  SurSelection();
  return true;
}

// Works through the article number, which still designates the row if the new name moves it in the
// order. Keeping the same name counts as success and does not mark the profile as modified.
bool TFicheGestionProfilsMessagerie::RenommerProfil(int32_t APosition, const QString& ANom) {
  const uint32_t numero = FAffichage->NumeroA(APosition);
  TypeAffProfilMessagerie ligne;
  if (numero == 0 || !FAffichage->Lire(numero, ligne)) return false;
  if (ligne.Profil.Nom == ANom) return true;
  ligne.Profil.Nom = ANom;
  if (ligne.Statut != SMP_Cree) ligne.Statut = SMP_Modifie;
  const bool accepte = FAffichage->Modifier(numero, ligne);
  if (!accepte) MessageAlerte(FicheGestionProfilsMessagerie_RS_NomExistant.Texte());
  RafraichirNombreLignes();
  return accepte;
}

// The identifier is recorded before the article is removed, since it is read from the row. With
// nothing selected, only the frame is hidden.
void TFicheGestionProfilsMessagerie::SupprimerSelection() {
  const int32_t position = PositionSelectionnee();
  TypeAffProfilMessagerie ligne;
  if (position > 0 && FAffichage->LigneA(position, ligne)) {
    // A profile created here leaves no trace on the server.
    if (ligne.Statut != SMP_Cree) FProfilsSupprimes << ligne.Profil.Identifiant;
    FAffichage->SupprimerArticle(FAffichage->NumeroA(position));
    ListeProfils->Grille()->ViderSelection();
    RafraichirNombreLignes();
  }
  // Hiding the frame keeps EnregistrerProfilCourant from writing the deleted profile's settings
  // into another row.
  FFrame->hide();
  LabelParametres->show();
}

void TFicheGestionProfilsMessagerie::Valider() {
  // Edits to the selected profile may exist only in the frame until now, and the caller reads the
  // rows after the form closes.
  EnregistrerProfilCourant();
  Fermer(mrOk);
}

// Returned by reference so that a caller can install its function; it is empty by default and
// shared by all the forms.
std::function<void(TFicheGestionProfilsMessagerie*)>& TFicheGestionProfilsMessagerie::AvantAffichage() {
  static std::function<void(TFicheGestionProfilsMessagerie*)> avant;
  return avant;
}

void TFicheGestionProfilsMessagerie::GererProfilsMessagerie(
    const IPtr<IInformationApplication>& AInformationApplication, const IPtr<ISessionsClientsHttp>& ASessionsHttp,
    const IPtr<IAttente>& AAttente, bool AModifiable, const IPtr<IServiceProfilsMessagerie>& AService,
    bool AAvecOptionAnciennesVersionsTLS) {
  // Without a service no form opens. A failure of the initial fetch is not caught here and reaches
  // the caller before anything is shown.
  if (!AService) return;
  TFicheGestionProfilsMessagerie fiche(nullptr, AInformationApplication, ASessionsHttp, AAttente,
                                       AAvecOptionAnciennesVersionsTLS);
  fiche.ChargerProfils(AService->RecupererListe());
  fiche.SetModifiable(AModifiable);
  if (AvantAffichage()) AvantAffichage()(&fiche);
  if (fiche.ShowModal() != mrOk) return;
  QStringList erreurs;
  // Deletions go first, so a new profile that takes the name of a deleted one is sent after that
  // deletion.
  for (const QString& identifiant : fiche.ProfilsSupprimes()) {
    try {
      AService->SupprimerProfil(identifiant);
    } catch (const Exception& e) {
      // The first refusal stops the deletions: the server's state is no longer the one shown.
      erreurs << e.Message();
      break;
    }
  }
  TAffichageProfilMessagerie& affichage = fiche.Affichage();
  // Unlike the deletions, a failure here does not stop the loop: each remaining created or
  // modified row is still sent, and the messages add up.
  for (int32_t position = 1; position <= affichage.NbLignes(); ++position) {
    TypeAffProfilMessagerie ligne;
    if (!affichage.LigneA(position, ligne) || ligne.Statut == SMP_NonModifie) continue;
    try {
      if (ligne.Statut == SMP_Cree)
        AService->AjouterProfil(ligne.Profil);
      else
        AService->ModifierProfil(ligne.Profil.Identifiant, ligne.Profil);
    } catch (const Exception& e) {
      erreurs << e.Message();
    }
  }
  // All failures are reported in one message. Two of them give "2 échec(s)" followed by the two
  // messages, one per line.
  if (!erreurs.isEmpty())
    MessageAlerte(Format(FicheGestionProfilsMessagerie_RS_Echecs_D.Texte(), {static_cast<int32_t>(erreurs.size())}) +
                  QStringLiteral("\r\n") + erreurs.join(QStringLiteral("\r\n")));
}
