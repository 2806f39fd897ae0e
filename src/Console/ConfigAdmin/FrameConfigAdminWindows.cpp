/*
 * Runs the administration screen, with a tab each for URL reservations, certificate bindings and
 * services. The system's state is read into three lists; the tables behind the grids hold only
 * indices into them, which the column classes follow to fetch a cell's text. ActualiserTout
 * reloads lists and tables together, and changes to reservations and bindings go through
 * ModifierPuisActualiser so that the screen follows the system even after a failure. Initialiser
 * applies the opening record and queues its messages until the event loop runs. Without
 * administrator rights, the user's commands that change something return at once.
 */
#include "Console/ConfigAdmin/FrameConfigAdminWindows.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/EditeurSddl.h"
#include "Texte/Options/OptionsCommunProduits.h"
#include "CommunProduits/Affichage/Saisies/GestionSaisies.h"
#include "CommunProduits/Affichage/Saisies/QzEditEntier.h"
#include "CommunProduits/Affichage/Fiches/QzGroupBox.h"
#include "CommunProduits/Affichage/Fiches/QzPageControl.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "Console/ConfigAdmin/ActionsServicesWindows.h"
#include "Console/ConfigAdmin/DialogueEditeurSddl.h"
#include "Console/ConfigAdmin/ExecutionConfigAdminWindows.h"
#include "Console/ConfigAdmin/LiaisonsCertificatsConfigAdmin.h"
#include "Dessin/Couleur.h"
#include "Dialogues/Internet/DialoguesCertificats.h"
#include "Listes/AscenseursListe.h"
#include "Listes/EditionCelluleListe.h"
#include "Listes/QzSkinListe.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// clMoneyGreen, the background of the reservations the filter picks.
constexpr TColor CouleurFondReservationFiltree = 0x00C0DCC0;
constexpr int32_t LongueurMaxPrefixeUrl = 10000;
// Starting text of the creation cell, for the user to complete.
const QString PrefixeUrlPropose = u"http://+:80/"_s;
constexpr int ToucheF5ConfigAdmin = Qt::Key_F5;

QLabel* LibelleConfigAdmin(QWidget* AParent, const QString& ANom, const QString& ATexte = {}) {
  auto* libelle = new QLabel(ATexte, AParent);
  libelle->setObjectName(ANom);
  libelle->setWordWrap(true);
  return libelle;
}

QPushButton* BoutonConfigAdmin(QWidget* AParent, const QString& ANom, const QString& ATexte) {
  auto* bouton = new QPushButton(ATexte, AParent);
  bouton->setObjectName(ANom);
  return bouton;
}

TQzCheckBox* CaseConfigAdmin(QWidget* AParent, const QString& ANom, const QString& ATexte) {
  auto* coche = new TQzCheckBox(AParent);
  coche->setObjectName(ANom);
  coche->SetCaption(ATexte);
  return coche;
}

// The page's lists: the first column (the prefix, the host, the service's name) takes the room the others leave,
// so that a long prefix or name reads whole instead of being cut in a narrow column beside empty space.
class TListeConfigAdmin : public TQzSkinListe {
 public:
  using TQzSkinListe::TQzSkinListe;

 protected:
  // Gives column 0 what the others leave, less 2 pixels, the scroll bar when shown and one line
  // per column. With 600 available, a bar of 16 and 3 columns, that is 600 - 2 - 16 - 3 = 579.
  // When the result is no wider than column 1, the widths stay as the base class set them.
  void resizeEvent(QResizeEvent* AEvenement) override {
    TQzSkinListe::resizeEvent(AEvenement);
    TTalmeoListe* grille = Grille();
    if (!grille || grille->ColCount() < 2) return;
    // The vertical bar stands beside the grid, and each column has its line.
    const int32_t ascenseur = AscenseurV() && !AscenseurV()->isHidden() ? LargeurAscenseurVertical() : 0;
    const int32_t largeur = LargeurDisponiblePourColonne(0) - 2 - ascenseur - grille->ColCount();
    if (largeur <= grille->GetColWidths(1)) return;
    grille->SetColWidths(0, largeur);
    Realigner();
  }
};

// The list reads its rows through the table's interface, which the frame owns. The frame must
// therefore detach it before the table goes, as its destructor does.
TQzSkinListe* ListeConfigAdmin(QWidget* AParent, const QString& ANom, TTableConfigAdminWindows* ATable) {
  auto* liste = new TListeConfigAdmin(AParent);
  liste->setObjectName(ANom);
  liste->SetAvecBouton(TypeBoutonInterne::bExport, false);
  liste->SetScrollBars(TScrollStyle::ssVertical);
  liste->SetFixedRows(1);
  liste->SetInterfaceur(ATable->Interfaceur());
  return liste;
}

// Replaces the four editing options as a set and leaves the list's other options alone. An empty
// AOptions makes the list read-only, which is how the reservations are closed to an ordinary user.
void DefinirOptionsListe(TQzSkinListe* AListe, std::initializer_list<TOrqOption> AOptions) {
  TOrqOptions options = AListe->OrqOptions();
  for (const TOrqOption option : {TOrqOption::AvecCreation, TOrqOption::AvecSuppression,
                                  TOrqOption::AvecModification, TOrqOption::AvecMultiSelec})
    options.Exclure(option);
  for (const TOrqOption option : AOptions) options.Inclure(option);
  AListe->SetOrqOptions(options);
}

// The grid row's data row (1-based).
int32_t LigneDonneeConfigAdmin(TTalmeoListe* AGrille, int32_t ARow) { return ARow - AGrille->FixedRows() + 1; }

int32_t PortReservationHttps(const TypeReservationUrl& AReservation) {
  TypePrefixeUrlDecompose decompose;
  if (!decompose.TrySetUrlComplete(AReservation.PrefixeUrl) || decompose.Schema != u"https"_s) return -1;
  return decompose.Port;
}

}  // namespace

ORQ_TEXTE(FrameConfigAdminWindows_RS_ColHote, "Hôte")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColPortTcp, "Port TCP")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColCertificat, "Certificat")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColPrefixeUrl, "Préfixe d'URL")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColAutorisations, "Autorisations")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColNom, "Nom")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColVersion, "Version")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColEtat, "État")
ORQ_TEXTE(FrameConfigAdminWindows_RS_ColDemarrage, "Démarrage")

// ---- The rows

TTableConfigAdminWindows::TTableConfigAdminWindows() { DefinirChampsStructure({}, {}, {}, {}, u"Rang"_s, u"Visible"_s); }

// Each row stores only its position in the frame's list, so this must be called again whenever
// that list is replaced. Visibility and sort order are computed once, after all rows are in.
void TTableConfigAdminWindows::Remplir(qsizetype ANombre) {
  Vider();
  for (qsizetype i = 0; i < ANombre; ++i) Ajouter(TypeLigneConfigAdminWindows{static_cast<int32_t>(i), 0, true});
  RecalculerVisibilite();
  RecalculerTri();
}

// Converts a displayed row, counted from 1 and placed by the sort, into an index of the frame's
// list. A row with no article gives -1, which callers have to reject before indexing.
int32_t TTableConfigAdminWindows::IndiceLigne(int32_t ALigne) {
  TypeLigneConfigAdminWindows ligne;
  const uint32_t article = NumeroArticleLigne(ALigne);
  return article && Lire(article, ligne) ? ligne.Indice : -1;
}

// ---- The columns

void TInfoColonneReservation::CreateCol(TQzSkinListe* AListe) {
  const bool prefixe = FValeur == crPrefixeUrl;
  const QString titre =
      prefixe ? FrameConfigAdminWindows_RS_ColPrefixeUrl.Texte() : FrameConfigAdminWindows_RS_ColAutorisations.Texte();
  CreateTitre(AListe, TObjetsParClasse{}, prefixe ? u"PrefixeUrl"_s : u"Sddl"_s, titre, titre, 100, titre);
}

bool TInfoColonneReservation::GetInfosCell(uint32_t AArticle, TListOrqDrawState& AEtats, TypeInfosCell& AInfos) {
  // The index is checked against the list because a repaint can come between the replacement of
  // the list and the refilling of the table; such a cell is refused instead of read out of range.
  TypeLigneConfigAdminWindows ligne;
  if (!FFrame->TableReservations()->Lire(AArticle, ligne) || ligne.Indice >= FFrame->Reservations().size())
    return false;
  const TypeReservationUrl& reservation = FFrame->Reservations().at(ligne.Indice);
  const QString texte =
      FValeur == crPrefixeUrl ? reservation.PrefixeUrl : FFrame->DroitsReservations().value(ligne.Indice);
  AInfos.CreateStd(texte, TAlignment::taLeftJustify, texte);
  // Prefixes that begin with the record's filter get the coloured background. Selected rows are
  // left out so that their selection colour stays visible.
  const QString& filtre = FFrame->Parametres().FiltreReservations;
  if (!AEtats.Contient(TOrqDrawState::gdSelected) && !filtre.isEmpty() &&
      reservation.PrefixeUrl.startsWith(filtre, Qt::CaseSensitive))
    AInfos.SetCustomBkgColor(CouleurFondReservationFiltree);
  return true;
}

void TInfoColonneReservation::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                                        bool& AContinuer) {
  // Set before any test, so that every way out, including the early returns, tells the grid not to
  // go on with its own editing.
  AContinuer = false;
  if (!FFrame->Administrateur()) return;
  // With two fixed rows, the title and the creation row, grid row 2 is data row 1 and the creation
  // row, grid row 1, gives 0. A value of 0 or less in the prefix column therefore means a new
  // reservation, and existing prefixes are not edited in place.
  const int32_t donnee = LigneDonneeConfigAdmin(ORQStringList, ARow);
  if (FValeur == crPrefixeUrl && donnee <= 0) {
    QString texte = PrefixeUrlPropose;
    auto* hote = dynamic_cast<IHoteEditionCellule*>(ORQStringList);
    if (!hote || !EditerCelluleListe(hote, LongueurMaxPrefixeUrl, false, true, nullptr, AToucheFinale, texte)) return;
    // Only Enter creates it: leaving the cell otherwise abandons the prefix typed.
    if (AToucheFinale == TypeToucheDeValidation::tvRetour) FFrame->CreerReservation(texte);
    return;
  }
  if (FValeur == crSddl && donnee > 0) FFrame->EditerSddlReservation(FFrame->TableReservations()->IndiceLigne(donnee));
}

void TInfoColonneLiaison::CreateCol(TQzSkinListe* AListe) {
  // Both arrays are indexed by FValeur, so their order has to follow the values of the
  // enumeration; a column added there needs its entry in each.
  static const QString noms[] = {u"Hote"_s, u"PortTcp"_s, u"Certificat"_s};
  const TTexteUtilisateur* titres[] = {&FrameConfigAdminWindows_RS_ColHote, &FrameConfigAdminWindows_RS_ColPortTcp,
                                       &FrameConfigAdminWindows_RS_ColCertificat};
  const QString titre = titres[FValeur]->Texte();
  CreateTitre(AListe, TObjetsParClasse{}, noms[FValeur], titre, titre, 100, titre);
}

bool TInfoColonneLiaison::GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
  TypeLigneConfigAdminWindows ligne;
  if (!FFrame->TableLiaisons()->Lire(AArticle, ligne) || ligne.Indice >= FFrame->Liaisons().size()) return false;
  const TypeLiaisonCertificat& liaison = FFrame->Liaisons().at(ligne.Indice);
  const QString texte = FValeur == crHote      ? liaison.StrHote
                        : FValeur == crPortTcp ? liaison.StrPortTcp
                                               : liaison.ObjetCertificat;
  AInfos.CreateStd(texte, TAlignment::taLeftJustify, texte);
  return true;
}

void TInfoColonneLiaison::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuer) {
  AContinuer = false;
  const int32_t donnee = LigneDonneeConfigAdmin(ORQStringList, ARow);
  // Only the certificate column reacts, and it opens a view, not an edit. That is why the list
  // keeps its modification option for users who are not administrators.
  if (FValeur == crCertificat && donnee > 0)
    FFrame->AfficherCertificatLiaison(FFrame->TableLiaisons()->IndiceLigne(donnee));
}

void TInfoColonneService::CreateCol(TQzSkinListe* AListe) {
  // As for the bindings, the internal names and the titles are both indexed by FValeur and must
  // stay in the enumeration's order.
  static const QString noms[] = {u"Titre"_s, u"Version"_s, u"Etat"_s, u"ModeDeDemarrage"_s};
  const TTexteUtilisateur* titres[] = {&FrameConfigAdminWindows_RS_ColNom, &FrameConfigAdminWindows_RS_ColVersion,
                                       &FrameConfigAdminWindows_RS_ColEtat, &FrameConfigAdminWindows_RS_ColDemarrage};
  const QString titre = titres[FValeur]->Texte();
  CreateTitre(AListe, TObjetsParClasse{}, noms[FValeur], titre, titre, 100, titre);
}

bool TInfoColonneService::GetInfosCell(uint32_t AArticle, TListOrqDrawState&, TypeInfosCell& AInfos) {
  TypeLigneConfigAdminWindows ligne;
  if (!FFrame->TableServices()->Lire(AArticle, ligne) || ligne.Indice >= FFrame->Services().size()) return false;
  const TypeInfosServiceNT& service = FFrame->Services().at(ligne.Indice);
  switch (FValeur) {
    case crTitre:
      AInfos.CreateStd(service.Titre, TAlignment::taLeftJustify, service.Titre);
      break;
    case crVersion: {
      const QString version = service.Version.EnChaine();
      AInfos.CreateStd(version, TAlignment::taLeftJustify, version);
      break;
    }
    case crEtat: {
      const QString etat = service.EtatEnChaine();
      AInfos.CreateStd(etat, TAlignment::taCenter, etat);
      const QColor couleur = CouleurEtatService(service.Etat);
      // A state without a colour of its own gives an invalid QColor; the cell then keeps the
      // normal font, neither coloured nor bold.
      if (couleur.isValid()) {
        AInfos.SetFontColor(QColorVersTColor(couleur));
        TFontStyles gras;
        gras.Inclure(TFontStyle::fsBold);
        AInfos.SetFontStyle(gras);
      }
      break;
    }
    case crModeDeDemarrage: {
      const QString mode = service.ModeDemarrageEnChaine();
      AInfos.CreateStd(mode, TAlignment::taCenter, mode);
      break;
    }
  }
  return true;
}

// ---- The frame

TFrameConfigAdminWindows::TFrameConfigAdminWindows(QWidget* AOwner, bool AAdministrateur)
    : TQzSkinFrame(AOwner),
      FAdministrateur(AAdministrateur),
      FTableReservations(CreerUnique<TTableConfigAdminWindows>()),
      FTableLiaisons(CreerUnique<TTableConfigAdminWindows>()),
      FTableServices(CreerUnique<TTableConfigAdminWindows>()) {
  setObjectName(u"FrameConfigAdminWindows"_s);
  // Created before the tabs are used: AppliquerDroits and each refresh query it for what the
  // system supports.
  FAdmin = std::make_unique<TAdminConfigHttp>();
  // With neither protocol active there is nothing to bind or listen on, so the construction itself
  // fails and the host has to deal with the exception.
  if (!FAdmin->IpV4Actif() && !FAdmin->IpV6Actif())
    throw Exception(FrameConfigAdminWindows_RS_AucunProtocoleIp.Texte());
  // The certificate dialogs are reached through these three replaceable functions, and the
  // commands test each one before calling it. A replacement has to be set after construction,
  // which assigns them here.
  DialoguesCertificats.Choisir = [](QWidget* AParent) {
    return ChoisirCertificatDansMagasin(OuvrirMagasinCertificats(u"MY"_s, true, true).get(), AParent);
  };
  DialoguesCertificats.Afficher = [](ICertificat* ACertificat, QWidget* AParent) {
    AfficherCertificat(ACertificat, AParent);
  };
  DialoguesCertificats.Importer = [](QWidget* AParent) {
    ImporterCertificatAvecAssistant(AParent, FrameConfigAdminWindows_RS_TitreImport.Texte(),
                                    OuvrirMagasinCertificats(u"MY"_s, true).get(), true);
  };

  Onglets = new TQzPageControl(this);
  Onglets->setObjectName(u"Onglets"_s);
  ConstruireOngletReservations();
  ConstruireOngletLiaisons();
  ConstruireOngletServices();
  BtnFermer = BoutonConfigAdmin(this, u"BtnFermer"_s, FrameConfigAdminWindows_RS_Fermer.Texte());
  BtnFermer->setDefault(true);
  // The close is put off to the next turn of the event loop, so that the button's click handling
  // has finished before the host, and this frame with it, may be destroyed.
  connect(BtnFermer, &QPushButton::clicked, this, [this] {
    if (SurFermer) QTimer::singleShot(0, this, [this] { SurFermer(); });
  });
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(Onglets, 1);
  disposition->addWidget(BtnFermer, 0, Qt::AlignRight);
  // Has to follow the construction of all the tabs, since it enables and ticks their controls.
  AppliquerDroits();
  // The boxes were ticked without raising their event, so the button's caption and the host field
  // are brought into line by hand.
  SurChangementTypesLiaisons();
}

// The tables are members and are destroyed before the QWidget base deletes the child lists.
// Without this, the lists would hold a pointer to freed tables during their own destruction.
TFrameConfigAdminWindows::~TFrameConfigAdminWindows() {
  ListeReservations->SetInterfaceur(nullptr);
  ListeLiaisons->SetInterfaceur(nullptr);
  ListeServices->SetInterfaceur(nullptr);
}

void TFrameConfigAdminWindows::ConstruireOngletReservations() {
  OngletReservations = new QWidget(Onglets);
  OngletReservations->setObjectName(u"OngletReservations"_s);
  Onglets->addTab(OngletReservations, FrameConfigAdminWindows_RS_OngletReservations.Texte());
  LabelExplicationReservations = LibelleConfigAdmin(OngletReservations, u"LabelExplicationReservations"_s);
  ListeReservations = ListeConfigAdmin(OngletReservations, u"ListeReservations"_s, FTableReservations.get());
  // The title row, then the creation row.
  ListeReservations->SetRowCount(3);
  // Two fixed rows keep the creation row in place above the data. The count is read back through
  // FixedRows wherever rows are sized or converted, because AppliquerDroits lowers it to 1 for an
  // ordinary user.
  ListeReservations->SetFixedRows(2);
  ListeReservations->Grille()->SetLibellesCreation(FrameConfigAdminWindows_RS_ReserverNouveau.Texte(),
                                                   FrameConfigAdminWindows_RS_ReserverNouveau.Texte());
  DefinirOptionsListe(ListeReservations,
                      {TOrqOption::AvecCreation, TOrqOption::AvecSuppression, TOrqOption::AvecModification});
  // The order of this loop is the order of the columns on screen; the prefix comes first because
  // TListeConfigAdmin widens column 0.
  for (const TypeColReservation valeur : {crPrefixeUrl, crSddl})
    Creer<TInfoColonneReservation>(this, valeur)->CreateCol(ListeReservations);
  ListeReservations->SurSuppressionEvt = [this](QObject*) {
    ExecuterDansSaisie([this] {
      SupprimerReservation(FTableReservations->IndiceLigne(ListeReservations->Grille()->GetLigneSelectionnee(1)));
    });
  };
  auto* disposition = new QVBoxLayout(OngletReservations);
  disposition->addWidget(LabelExplicationReservations);
  disposition->addWidget(ListeReservations, 1);
}

void TFrameConfigAdminWindows::ConstruireOngletLiaisons() {
  OngletLiaisons = new QWidget(Onglets);
  OngletLiaisons->setObjectName(u"OngletLiaisons"_s);
  Onglets->addTab(OngletLiaisons, FrameConfigAdminWindows_RS_OngletLiaisons.Texte());
  LabelExplicationLiaisons = LibelleConfigAdmin(
      OngletLiaisons, u"LabelExplicationLiaisons"_s,
      FrameConfigAdminWindows_RS_ExplicationLiaisons.Texte() + u'\n' +
          FrameConfigAdminWindows_RS_AttentionAutresProgrammes.Texte());

  GroupBoxImport = new TQzCustomGroupBox(OngletLiaisons);
  GroupBoxImport->setObjectName(u"GroupBoxImport"_s);
  GroupBoxImport->SetCaption(FrameConfigAdminWindows_RS_GroupeImport.Texte());
  LabelImportCertificats =
      LibelleConfigAdmin(GroupBoxImport, u"LabelImportCertificats"_s, FrameConfigAdminWindows_RS_LabelImport.Texte());
  BtnAssistantImportCertificats = BoutonConfigAdmin(GroupBoxImport, u"BtnAssistantImportCertificats"_s,
                                                    FrameConfigAdminWindows_RS_LancerAssistant.Texte());
  auto* import = new QHBoxLayout(GroupBoxImport);
  import->addWidget(LabelImportCertificats, 1);
  import->addWidget(BtnAssistantImportCertificats);
  connect(BtnAssistantImportCertificats, &QPushButton::clicked, this, [this] { ImporterCertificats(); });

  GroupBoxCreation = new TQzCustomGroupBox(OngletLiaisons);
  GroupBoxCreation->setObjectName(u"GroupBoxCreation"_s);
  GroupBoxCreation->SetCaption(FrameConfigAdminWindows_RS_GroupeCreation.Texte());
  EdPortTcp = new TQzEditEntier(GroupBoxCreation);
  EdPortTcp->setObjectName(u"EdPortTcp"_s);
  // These limits are those of a 16-bit port, which lets CreerLiaisons narrow the value to uint16_t
  // without losing digits.
  EdPortTcp->SetBornes(false, 0, 65535);
  EdPortTcp->SetValeur(443);
  cbHote = CaseConfigAdmin(GroupBoxCreation, u"cbHote"_s, FrameConfigAdminWindows_RS_LiaisonHote.Texte());
  edHote = new QLineEdit(GroupBoxCreation);
  edHote->setObjectName(u"edHote"_s);
  cbDefautIpV4 = CaseConfigAdmin(GroupBoxCreation, u"cbDefautIpV4"_s, FrameConfigAdminWindows_RS_DefautIpV4.Texte());
  cbDefautIpV6 = CaseConfigAdmin(GroupBoxCreation, u"cbDefautIpV6"_s, FrameConfigAdminWindows_RS_DefautIpV6.Texte());
  BtnCreerLiaisons =
      BoutonConfigAdmin(GroupBoxCreation, u"BtnCreerLiaisons"_s, FrameConfigAdminWindows_RS_CreerLesLiaisons.Texte());
  auto* creation = new QGridLayout(GroupBoxCreation);
  creation->addWidget(LibelleConfigAdmin(GroupBoxCreation, u"LabelPortTcp"_s, FrameConfigAdminWindows_RS_PortTcp.Texte()),
                      0, 0);
  creation->addWidget(EdPortTcp, 0, 1);
  creation->addWidget(
      LibelleConfigAdmin(GroupBoxCreation, u"LabelTypeLiaison"_s, FrameConfigAdminWindows_RS_TypeLiaison.Texte()), 1, 0);
  creation->addWidget(cbHote, 1, 1);
  creation->addWidget(edHote, 1, 2);
  creation->addWidget(cbDefautIpV4, 2, 1, 1, 2);
  creation->addWidget(cbDefautIpV6, 3, 1, 1, 2);
  creation->addWidget(BtnCreerLiaisons, 4, 2, Qt::AlignRight);
  // One handler serves the three boxes, since the caption and state of the button depend on how
  // many are ticked together, not on which one changed.
  for (TQzCheckBox* coche : {cbHote, cbDefautIpV4, cbDefautIpV6})
    coche->OnClick = [this](QObject*) { SurChangementTypesLiaisons(); };
  connect(BtnCreerLiaisons, &QPushButton::clicked, this, [this] { CreerLiaisons(); });

  ListeLiaisons = ListeConfigAdmin(OngletLiaisons, u"ListeLiaisons"_s, FTableLiaisons.get());
  DefinirOptionsListe(ListeLiaisons, {TOrqOption::AvecSuppression, TOrqOption::AvecModification});
  for (const TypeColLiaison valeur : {crHote, crPortTcp, crCertificat})
    Creer<TInfoColonneLiaison>(this, valeur)->CreateCol(ListeLiaisons);
  ListeLiaisons->SurSuppressionEvt = [this](QObject*) {
    ExecuterDansSaisie(
        [this] { SupprimerLiaison(FTableLiaisons->IndiceLigne(ListeLiaisons->Grille()->GetLigneSelectionnee(1))); });
  };
  auto* disposition = new QVBoxLayout(OngletLiaisons);
  disposition->addWidget(LabelExplicationLiaisons);
  disposition->addWidget(GroupBoxImport);
  disposition->addWidget(GroupBoxCreation);
  disposition->addWidget(ListeLiaisons, 1);
}

void TFrameConfigAdminWindows::ConstruireOngletServices() {
  OngletServices = new QWidget(Onglets);
  OngletServices->setObjectName(u"OngletServices"_s);
  Onglets->addTab(OngletServices, FrameConfigAdminWindows_RS_OngletServices.Texte());
  LabelTitreListeServices = LibelleConfigAdmin(OngletServices, u"LabelTitreListeServices"_s,
                                               FrameConfigAdminWindows_RS_TitreListeServices.Texte());
  QzbsSkinButtonRefresh =
      BoutonConfigAdmin(OngletServices, u"QzbsSkinButtonRefresh"_s, FrameConfigAdminWindows_RS_Actualiser.Texte());
  QzbsSkinButtonRefresh->setToolTip(FrameConfigAdminWindows_RS_ActualiserHint.Texte());
  connect(QzbsSkinButtonRefresh, &QPushButton::clicked, this, [this] { ActualiserTout(); });
  ListeServices = ListeConfigAdmin(OngletServices, u"ListeServices"_s, FTableServices.get());
  LabelAucunService =
      LibelleConfigAdmin(OngletServices, u"LabelAucunService"_s, FrameConfigAdminWindows_RS_AucunService.Texte());
  LabelAucunService->hide();
  DefinirOptionsListe(ListeServices, {TOrqOption::AvecMultiSelec});
  for (const TypeColService valeur : {crTitre, crVersion, crEtat, crModeDeDemarrage})
    Creer<TInfoColonneService>(this, valeur)->CreateCol(ListeServices);
  // Each change of selection refreshes both the details below and the captions of the context
  // menu.
  ListeServices->SurSelection = [this](QObject*) { SurSelectionServices(); };

  QzSkinGroupBoxInfoService = new TQzCustomGroupBox(OngletServices);
  QzSkinGroupBoxInfoService->setObjectName(u"QzSkinGroupBoxInfoService"_s);
  QzSkinGroupBoxInfoService->SetCaption(FrameConfigAdminWindows_RS_ProprietesService.Texte());
  LabelContenuDescription = LibelleConfigAdmin(QzSkinGroupBoxInfoService, u"LabelContenuDescription"_s);
  EditExecutable = new QLineEdit(QzSkinGroupBoxInfoService);
  EditExecutable->setObjectName(u"EditExecutable"_s);
  EditExecutable->setReadOnly(true);
  auto* info = new QGridLayout(QzSkinGroupBoxInfoService);
  info->addWidget(LibelleConfigAdmin(QzSkinGroupBoxInfoService, u"LabelDescription"_s,
                                     FrameConfigAdminWindows_RS_Description.Texte()),
                  0, 0);
  info->addWidget(LabelContenuDescription, 0, 1);
  info->addWidget(
      LibelleConfigAdmin(QzSkinGroupBoxInfoService, u"LabelExecutable"_s, FrameConfigAdminWindows_RS_Executable.Texte()),
      1, 0);
  info->addWidget(EditExecutable, 1, 1);
  info->setColumnStretch(1, 1);

  ActionLancerService = new QAction(ActionsServicesWindows_RS_LancerLeService.Texte(), this);
  ActionArreterService = new QAction(ActionsServicesWindows_RS_ArreterLeService.Texte(), this);
  ActionSupprimerService = new QAction(ActionsServicesWindows_RS_SupprimerLeService.Texte(), this);
  // The position in this array is the action's numeric value, so the order must match alsLancer to
  // alsSupprimer. MettreAJourActionsServices relies on the same order.
  const QAction* actions[] = {ActionLancerService, ActionArreterService, ActionSupprimerService};
  for (uint8_t action = alsLancer; action <= alsSupprimer; ++action)
    connect(actions[action], &QAction::triggered, this, [this, action] { ExecuterActionServices(action); });

  auto* titre = new QHBoxLayout;
  titre->addWidget(LabelTitreListeServices, 1);
  titre->addWidget(QzbsSkinButtonRefresh);
  auto* disposition = new QVBoxLayout(OngletServices);
  disposition->addLayout(titre);
  disposition->addWidget(LabelAucunService);
  disposition->addWidget(ListeServices, 1);
  disposition->addWidget(QzSkinGroupBoxInfoService);
}

// Sets what can be used from two things, what the system supports and whether the user is an
// administrator. It reads FAdmin and writes to controls of the tabs, so both must exist when it
// runs.
void TFrameConfigAdminWindows::AppliquerDroits() {
  const bool sni = FAdmin->SupporteSni() && FAdministrateur;
  cbHote->setEnabled(sni);
  edHote->setEnabled(sni);
  // The default bindings start ticked for each active protocol. The variant without event avoids
  // running the handler on a half-updated group; the constructor runs it once at the end.
  cbDefautIpV4->SetCheckedSansEvenement(FAdmin->IpV4Actif());
  cbDefautIpV4->setEnabled(FAdmin->IpV4Actif() && FAdministrateur);
  cbDefautIpV6->SetCheckedSansEvenement(FAdmin->IpV6Actif());
  cbDefautIpV6->setEnabled(FAdmin->IpV6Actif() && FAdministrateur);
  BtnCreerLiaisons->setEnabled(FAdministrateur &&
                               (FAdmin->SupporteSni() || FAdmin->IpV4Actif() || FAdmin->IpV6Actif()));
  if (FAdministrateur) return;
  DefinirOptionsListe(ListeReservations, {});
  // Without the creation option there is no creation row, so only the title stays fixed. Data row
  // 1 is then grid row 1 instead of 2, and the conversions follow because they read FixedRows.
  ListeReservations->SetFixedRows(1);
  BtnAssistantImportCertificats->setEnabled(false);
  EdPortTcp->setEnabled(false);
  // The certificate can still be looked at; a binding cannot be deleted.
  DefinirOptionsListe(ListeLiaisons, {TOrqOption::AvecModification});
}

// ---- Initialisation

bool TFrameConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParametres,
                                           const IPtr<ISessionsClientsHttp>& ASessions,
                                           const IPtr<IAttente>& AAttente) {
  // The record is copied because it changes during the session: the displays it asks for may lose
  // the HTTP tabs here, or gain them when a reservation fails.
  FParametres = AParametres;
  FSessions = ASessions;
  // Later calls to service actions pass FAttente as it is, so a missing one is replaced here by a
  // blocking wait.
  FAttente = AAttente ? AAttente : IPtr<IAttente>(CreerInterface<TAttenteBloquante>());
  try {
    InitialiserCorps();
  } catch (const Exception& e) {
    // The failure is remembered for the host, which reads it when the window closes, and the
    // message is queued. The form can still open to show the present state.
    FEchecInitialisation = true;
    PosterMessage(e.Message(), TypeGenreMessageSimple::gmsAlerte);
  }
  // Comes after InitialiserCorps because a failed reservation may have added the HTTP display
  // meanwhile. When both report that the HTTP configuration is absent, the text is the same and
  // PosterMessage shows it once.
  if (FParametres.Affichages.Contient(cawServeurHttp) && (FAdmin->SansSupportHttpApi() || FAdmin->AccesRefuse())) {
    PosterMessage(FAdmin->SansSupportHttpApi() ? ExecutionConfigAdminWindows_RS_HttpApiAbsente.Texte()
                                               : FrameConfigAdminWindows_RS_AdministrateurReservations.Texte(),
                  TypeGenreMessageSimple::gmsAlerte);
    FParametres.Affichages.Exclure(cawServeurHttp);
    AfficherOngletsHttp(false);
  }
  if (!FAdministrateur && !FParametres.Affichages.EstVide())
    PosterMessage(ExecutionConfigAdminWindows_RS_AdministrateurConsultation.Texte(), TypeGenreMessageSimple::gmsAlerte);
  // False means there is no tab left to show: the host then shows no form, only the queued
  // messages.
  return !FParametres.Affichages.EstVide();
}

void TFrameConfigAdminWindows::AfficherOngletsHttp(bool AVisibles) {
  Onglets->setTabVisible(Onglets->indexOf(OngletReservations), AVisibles);
  Onglets->setTabVisible(Onglets->indexOf(OngletLiaisons), AVisibles);
  ChoisirOngletVisible();
}

// Moves to the first visible tab only when the current one is hidden, so a tab the user is on is
// not left without cause. When none is visible, the index stays as it was.
void TFrameConfigAdminWindows::ChoisirOngletVisible() {
  if (Onglets->isTabVisible(Onglets->currentIndex())) return;
  for (int onglet = 0; onglet < Onglets->count(); ++onglet)
    if (Onglets->isTabVisible(onglet)) {
      Onglets->setCurrentIndex(onglet);
      return;
    }
}

// Applies the record step by step. An exception from any step ends the sequence and goes to
// Initialiser, so the steps after it do not run. The lists are loaded before the reservation step,
// which looks for its prefix in FReservations.
void TFrameConfigAdminWindows::InitialiserCorps() {
  AfficherOngletsHttp(FParametres.Affichages.Contient(cawServeurHttp));
  Onglets->setTabVisible(Onglets->indexOf(OngletServices), FParametres.Affichages.Contient(cawServices));
  Onglets->setCurrentIndex(0);
  ChoisirOngletVisible();
  ActualiserTout();
  // The context menu is attached only here, so a user without rights has no menu at all on the
  // services.
  if (FAdministrateur && FParametres.Affichages.Contient(cawServices)) {
    ListeServices->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListeServices->addActions({ActionLancerService, ActionArreterService, ActionSupprimerService});
  }
  QString explication = FrameConfigAdminWindows_RS_ExplicationReservations.Texte();
  if (!FParametres.FiltreReservations.isEmpty())
    explication += u' ' + Format(FrameConfigAdminWindows_RS_FiltreReservations_S, {FParametres.FiltreReservations});
  LabelExplicationReservations->setText(explication + u'\n' +
                                        FrameConfigAdminWindows_RS_AttentionAutresProgrammes.Texte());
  if (FAdministrateur && !FParametres.DossierConfig.isEmpty()) {
    PosterMessage(OuvrirDossierConfigAdminWindows(FParametres.DossierConfig), TypeGenreMessageSimple::gmsInformation);
  }
  if (FParametres.ChangerConfigHttpSysteme) CopierConfigHttpVersSysteme(FSessions);
  if (!FParametres.UrlAReserver.isEmpty()) ReserverUrlInitiale();
  const QString hote = FParametres.HotePourLiaisonSni.trimmed();
  if (FAdministrateur && FAdmin->SupporteSni() && !hote.isEmpty()) {
    // Prepares the binding form without creating anything: " Srv.Example " is shown as
    // "srv.example" with the host box ticked, and the user still has to press the button.
    edHote->setText(hote.toLower());
    cbHote->SetChecked(true);
  }
  if (FAdministrateur && FParametres.ServiceWindows.Action != GASW_Aucune) {
    // A false result has already been through the action's own reporting, so it is only recorded
    // as a failure and the opening goes on.
    if (!ExecuterActionService(FParametres.ServiceWindows, FParametres.ModeSilencieux,
                               FParametres.SansMessageReussite, FAttente))
      FEchecInitialisation = true;
    // The lists were read before the action, so the services' states have to be read again.
    ActualiserTout();
  }
}

// Reserves the prefix the record names, or selects it when it is already there. Errors are raised
// for Initialiser to queue; successes are queued here, because the form is not on screen yet.
void TFrameConfigAdminWindows::ReserverUrlInitiale() {
  if (FAdmin->SansSupportHttpApi()) throw Exception(ExecutionConfigAdminWindows_RS_HttpApiAbsente.Texte());
  if (FAdmin->AccesRefuse()) throw Exception(ExecutionConfigAdminWindows_RS_AdministrateurRequis.Texte());
  const QString& prefixe = FParametres.UrlAReserver;
  for (qsizetype i = 0; i < FReservations.size(); ++i) {
    if (FReservations[i].PrefixeUrl != prefixe) continue;
    SelectionnerLigne(ListeReservations, FTableReservations.get(), static_cast<int32_t>(i));
    const int32_t port = PortReservationHttps(FReservations[i]);
    if (port >= 0) EdPortTcp->SetValeur(port);
    if (FAdministrateur) PosterMessage(Format(ExecutionConfigAdminWindows_RS_PrefixeDejaReserve_S, {prefixe}),
                                       TypeGenreMessageSimple::gmsInformation);
    return;
  }
  if (!FAdministrateur) throw Exception(ExecutionConfigAdminWindows_RS_AdministrateurConsultation.Texte());
  try {
    TypeReservationUrl reservation;
    reservation.PrefixeUrl = prefixe;
    reservation.Sddl = SddlNouvelleReservationUrl;
    ModifierPuisActualiser([&] { FAdmin->CreerReservation(reservation); });
  } catch (const Exception&) {
    // A reservation that failed makes the HTTP tabs appear even if the record did not ask for
    // them, so that the user can see what exists. The display is added before the refresh, which
    // leaves these lists empty without it.
    if (!FParametres.Affichages.Contient(cawServeurHttp)) {
      FParametres.Affichages.Inclure(cawServeurHttp);
      ActualiserTout();
      AfficherOngletsHttp(true);
    }
    throw;
  }
  for (qsizetype i = 0; i < FReservations.size(); ++i)
    if (FReservations[i].PrefixeUrl == prefixe || FReservations[i].PrefixeUrl == prefixe + u'/')
      SelectionnerLigne(ListeReservations, FTableReservations.get(), static_cast<int32_t>(i));
  PosterMessage(Format(ExecutionConfigAdminWindows_RS_PrefixeReserve_S, {prefixe}),
                TypeGenreMessageSimple::gmsInformation);
}

// AIndice is a position in the frame's list, while the grid selects by displayed row. The sort can
// make them differ, so the rows are searched; when none matches, the present selection is kept.
void TFrameConfigAdminWindows::SelectionnerLigne(TQzSkinListe* AListe, TTableConfigAdminWindows* ATable,
                                                 int32_t AIndice) {
  for (int32_t ligne = 1; ligne <= ATable->NombreLignesAffichees(); ++ligne)
    if (ATable->IndiceLigne(ligne) == AIndice) {
      AListe->Grille()->ViderSelection();
      AListe->Grille()->SelectionnerLigne(ligne);
      return;
    }
}

// ---- Messages

void TFrameConfigAdminWindows::PosterMessage(const QString& ATexte, TypeGenreMessageSimple AGenre) {
  // The same text twice (the rights lacking, said by two steps) is shown once.
  for (const auto& message : FMessagesEnAttente)
    if (message.first == ATexte) return;
  // Queued instead of shown at once, since this is called during initialisation, before the host
  // is on screen. One timer is enough for the whole queue, and the flag keeps a second one from
  // being started.
  FMessagesEnAttente.append({ATexte, AGenre});
  if (FAffichageMessagesDemande) return;
  FAffichageMessagesDemande = true;
  QTimer::singleShot(0, this, [this] { AfficherMessagesEnAttente(); });
}

void TFrameConfigAdminWindows::AfficherMessagesEnAttente() {
  FAffichageMessagesDemande = false;
  // A message box runs its own event loop, in which the form may be closed and this frame deleted.
  // The guarded pointer is tested before the queue is touched again.
  const QPointer<TFrameConfigAdminWindows> moi(this);
  while (moi && !FMessagesEnAttente.isEmpty()) {
    // The entry is copied out and removed before the box opens, so a message posted meanwhile, or
    // a second run of this method, cannot show it twice.
    const auto [texte, genre] = FMessagesEnAttente.takeFirst();
    MessageSimple(true, texte, QString(), genre, TypeBoutonsMessageSimple{TypeBoutonMessageSimple::bmsOK}, nullptr,
                  false, true, 0, {});
  }
}

// Refreshes whether the change succeeds or fails, since a change made of several operations may
// have been carried out in part. The first error is then passed on, and code placed after a call
// to this method runs only on success.
void TFrameConfigAdminWindows::ModifierPuisActualiser(const std::function<void()>& AModification) {
  try {
    AModification();
  } catch (...) {
    ActualiserTout();
    throw;
  }
  ActualiserTout();
}

// Outer limit of the user's commands: they start from Qt signals and grid events, through which an
// exception must not travel. The text of the exception becomes the message, and the rest of the
// command is dropped.
void TFrameConfigAdminWindows::ExecuterCommande(const std::function<void()>& ACommande) {
  try {
    ACommande();
  } catch (const Exception& e) {
    MessageAlerte(e.Message());
  }
}

// ---- Refresh

void TFrameConfigAdminWindows::ActualiserTout() {
  // Without the HTTP display, the API or the access, the three lists are emptied together, so the
  // tables below never keep rows from an earlier reading.
  if (FParametres.Affichages.Contient(cawServeurHttp) && !FAdmin->SansSupportHttpApi() && !FAdmin->AccesRefuse()) {
    FReservations = FAdmin->ListerReservationsUrl();
    // Sorted before the rights are worked out: FDroitsReservations is read with the same indices
    // as FReservations, so sorting later would put rights beside the wrong prefix.
    TAdminConfigHttp::TrierListeReservationsUrl(FReservations);
    FDroitsReservations = TAdminConfigHttp::DroitsEnClair(
        FReservations, OptionsCommunProduits()->serveurhttp.SddlListeReservationsUrl);
    FLiaisons = FAdmin->ListerLiaisonsCertificats();
  } else {
    FReservations.clear();
    FDroitsReservations.clear();
    FLiaisons.clear();
  }
  FTableReservations->Remplir(FReservations.size());
  FTableLiaisons->Remplir(FLiaisons.size());
  // FixedRows is 2 with the creation row and 1 without. Five reservations therefore need 7 rows
  // for an administrator and 6 for another user.
  ListeReservations->SetRowCount(ListeReservations->FixedRows() + static_cast<int32_t>(FReservations.size()));
  ListeLiaisons->SetRowCount(1 + static_cast<int32_t>(FLiaisons.size()));
  for (int32_t ligne = 1; ligne <= FTableReservations->NombreLignesAffichees(); ++ligne) {
    const QString droits = FDroitsReservations.value(FTableReservations->IndiceLigne(ligne));
    // A row is as tall as its rights have lines: a text with two line breaks takes 3 times the
    // default height. Empty rights still take one line.
    const int32_t lignes = static_cast<int32_t>(droits.count(u'\n')) + 1;
    // Data rows count from 1 and grid rows from 0 with the fixed ones first: with 2 fixed rows,
    // data row 1 is grid row 1 + 2 - 1 = 2.
    ListeReservations->Grille()->SetRowHeights(ligne + ListeReservations->FixedRows() - 1,
                                               lignes * ListeReservations->DefaultRowHeight());
  }
  ActualiserServices();
  ListeReservations->Grille()->update();
  ListeLiaisons->Grille()->update();
}

void TFrameConfigAdminWindows::ActualiserServices() {
  QStringList selectionnes;
  // The selection is saved by service identifier before FServices is replaced, because the
  // selected rows only lead to indices of the old list. A service that has disappeared simply is
  // not selected again.
  for (const TypeInfosServiceNT& service : ServicesSelectionnes()) selectionnes << service.Ident;
  FServices = TServiceControlManager::ListerServicesTalmeo(QString(), QString(), true);
  FTableServices->Remplir(FServices.size());
  ListeServices->SetRowCount(1 + static_cast<int32_t>(FServices.size()));
  LabelAucunService->setVisible(FServices.isEmpty());
  // Row numbers left from the previous list could now designate other services, so the selection
  // is emptied and rebuilt from the identifiers.
  ListeServices->Grille()->ViderSelection();
  for (int32_t ligne = 1; ligne <= FTableServices->NombreLignesAffichees(); ++ligne) {
    const int32_t indice = FTableServices->IndiceLigne(ligne);
    if (indice >= 0 && selectionnes.contains(FServices[indice].Ident)) ListeServices->Grille()->SelectionnerLigne(ligne);
  }
  ListeServices->Grille()->update();
  // Called even if the same services are selected, since their state may have changed, and with it
  // the actions that apply.
  SurSelectionServices();
}

// Returns copies, so the result stays usable after a refresh replaces FServices. Rows without a
// valid index are skipped.
QList<TypeInfosServiceNT> TFrameConfigAdminWindows::ServicesSelectionnes() const {
  QList<TypeInfosServiceNT> services;
  for (const int32_t ligne : ListeServices->Grille()->TableauLignesSelectionnees()) {
    const int32_t indice = FTableServices->IndiceLigne(ligne);
    if (indice >= 0 && indice < FServices.size()) services << FServices[indice];
  }
  return services;
}

// ---- Reservations

void TFrameConfigAdminWindows::CreerReservation(const QString& ATexte) {
  if (!FAdministrateur) return;
  // A prefix always ends with "/": the user may leave it out.
  const QString APrefixe = ATexte.trimmed().endsWith(u'/') ? ATexte.trimmed() : ATexte.trimmed() + u'/';
  ExecuterCommande([&] {
    TypeReservationUrl reservation;
    reservation.PrefixeUrl = APrefixe;
    reservation.Sddl = SddlNouvelleReservationUrl;
    ModifierPuisActualiser([&] { FAdmin->CreerReservation(reservation); });
    for (qsizetype i = 0; i < FReservations.size(); ++i)
      if (FReservations[i].PrefixeUrl == APrefixe)
        SelectionnerLigne(ListeReservations, FTableReservations.get(), static_cast<int32_t>(i));
    MessageInformation(Format(ExecutionConfigAdminWindows_RS_PrefixeReserve_S, {APrefixe}), {});
  });
}

void TFrameConfigAdminWindows::EditerSddlReservation(int32_t AIndice) {
  // AIndice comes from IndiceLigne and is -1 when no row corresponds, for instance with nothing
  // selected; the command then does nothing.
  if (!FAdministrateur || AIndice < 0 || AIndice >= FReservations.size()) return;
  // A copy, not a reference: FReservations is replaced by each refresh, while the original entry
  // is still needed to delete it or put it back.
  const TypeReservationUrl reservation = FReservations[AIndice];
  const QList<TypeDroitAccesSddl> droits{
      {TGUID{}, DroitSddlExecutionGenerique, FrameConfigAdminWindows_RS_Ecouter.Texte(), SI_ACCESS_GENERAL},
      {TGUID{}, DroitSddlEcritureGenerique, FrameConfigAdminWindows_RS_Deleguer.Texte(), SI_ACCESS_GENERAL}};
  // The editor works on this text in place. A full right is split beforehand, so that listening
  // and delegating can each be allowed or denied.
  QString sddl = SddlVersEditeur(reservation.Sddl);
  const QPointer<TFrameConfigAdminWindows> moi(this);
  ExecuterCommande([&] {
    auto editeur = CreerUnique<TEditeurSddl>(DialogueEditeurSddl());
    // The order matters: the dialog runs first, then the frame is checked, since it may have been
    // destroyed while the dialog was open. A cancelled edit leaves the system untouched.
    if (!editeur->Editer(this, reservation.PrefixeUrl, sddl, droits) || !moi) return;
    ModifierPuisActualiser([&] { ModifierSddlReservation(*FAdmin, reservation, SddlDepuisEditeur(sddl)); });
  });
}

void TFrameConfigAdminWindows::SupprimerReservation(int32_t AIndice) {
  if (!FAdministrateur || AIndice < 0 || AIndice >= FReservations.size()) return;
  // Copied because the deletion refreshes the list, and the success message still needs the prefix
  // afterwards.
  const TypeReservationUrl reservation = FReservations[AIndice];
  if (MessageConfirmation(Format(FrameConfigAdminWindows_RS_ConfirmerSuppressionReservation_S,
                                 {reservation.PrefixeUrl}),
                          QString()) != mrYes)
    return;
  ExecuterCommande([&] {
    ModifierPuisActualiser([&] { FAdmin->SupprimerReservation(reservation); });
    MessageInformation(Format(FrameConfigAdminWindows_RS_ReservationSupprimee_S, {reservation.PrefixeUrl}), {});
  });
}

// ---- Bindings

void TFrameConfigAdminWindows::SurChangementTypesLiaisons() {
  // The host can be typed only when its box is both ticked and allowed; AppliquerDroits disables
  // the box without SNI support or administrator rights.
  edHote->setEnabled(cbHote->Checked() && cbHote->isEnabled());
  TypeDemandeLiaisonsCertificat demande;
  demande.AvecHote = cbHote->Checked();
  demande.DefautIpV4 = cbDefautIpV4->Checked();
  demande.DefautIpV6 = cbDefautIpV6->Checked();
  // The caption is singular for exactly one binding and plural otherwise. With no box ticked the
  // plural remains, but the button is disabled just below.
  BtnCreerLiaisons->setText(demande.NombreDemande() == 1 ? FrameConfigAdminWindows_RS_CreerLaLiaison.Texte()
                                                          : FrameConfigAdminWindows_RS_CreerLesLiaisons.Texte());
  BtnCreerLiaisons->setEnabled(FAdministrateur && demande.NombreDemande() > 0);
}

void TFrameConfigAdminWindows::CreerLiaisons() {
  if (!FAdministrateur) return;
  ExecuterCommande([&] {
    TypeDemandeLiaisonsCertificat demande;
    // An empty field converts to 0, which goes to the check below like any other port.
    demande.PortTcp = static_cast<uint16_t>(EdPortTcp->text().trimmed().toUInt());
    demande.AvecHote = cbHote->Checked();
    demande.Hote = edHote->text();
    demande.DefautIpV4 = cbDefautIpV4->Checked();
    demande.DefautIpV6 = cbDefautIpV6->Checked();
    // Checked before the certificate is chosen, so that a request that cannot be met is refused
    // before the user goes through the selection dialog.
    VerifierDemandeLiaisonsCertificat(demande);
    const QPointer<TFrameConfigAdminWindows> moi(this);
    const IPtr<ICertificat> certificat = DialoguesCertificats.Choisir ? DialoguesCertificats.Choisir(this) : nullptr;
    // Covers both a cancelled choice and a frame destroyed while the dialog was open; nothing has
    // been created at this point.
    if (!certificat || !moi) return;
    // Declared outside the lambda because the warning and the number created are told only after
    // the refresh. If the creation raises, neither message appears.
    TypeResultatLiaisonsCertificat resultat;
    ModifierPuisActualiser([&] { resultat = CreerLiaisonsCertificat(*FAdmin, certificat, demande, OptionsVerificationCertificatChoisi()); });
    if (!resultat.AvertissementClePrivee.isEmpty()) MessageInformation(resultat.AvertissementClePrivee, QString());
    MessageInformation(MessageLiaisonsCreees(resultat.NombreCreees), QString());
  });
}

void TFrameConfigAdminWindows::AfficherCertificatLiaison(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= FLiaisons.size()) return;
  const TypeLiaisonCertificat liaison = FLiaisons[AIndice];
  // A binding that names no store is looked up in "MY", the personal store of Windows, and that
  // name also appears in the message when the certificate is not found.
  const QString magasin = liaison.NomMagasin.isEmpty() ? u"MY"_s : liaison.NomMagasin;
  ExecuterCommande([&] {
    // A binding keeps only the thumbprint, so the certificate may no longer be in the store. The
    // null result is told to the user with the thumbprint in hexadecimal, which is what identifies
    // it in the Windows tools.
    const IPtr<ICertificat> certificat =
        OuvrirMagasinCertificats(magasin, true, true)->ChercherParEmpreinte(liaison.EmpreinteCertificat);
    if (certificat && DialoguesCertificats.Afficher)
      DialoguesCertificats.Afficher(certificat.get(), this);
    else if (!certificat)
      MessageAlerteAvecTitre(Format(FrameConfigAdminWindows_RS_CertificatIntrouvable_SS,
                                    {QString::fromLatin1(liaison.EmpreinteCertificat.toHex().toUpper()), magasin}),
                             QString());
  });
}

void TFrameConfigAdminWindows::SupprimerLiaison(int32_t AIndice) {
  if (!FAdministrateur || AIndice < 0 || AIndice >= FLiaisons.size()) return;
  // Copied for the same reason as a reservation: the refresh replaces FLiaisons before the last
  // message is built.
  const TypeLiaisonCertificat liaison = FLiaisons[AIndice];
  if (MessageConfirmation(Format(FrameConfigAdminWindows_RS_ConfirmerSuppressionLiaison_S, {liaison.ObjetCertificat}),
                          QString()) != mrYes)
    return;
  ExecuterCommande([&] {
    ModifierPuisActualiser([&] { FAdmin->SupprimerLiaisonCertificat(liaison); });
    MessageInformation(Format(FrameConfigAdminWindows_RS_LiaisonSupprimee_S, {liaison.ObjetCertificat}), {});
  });
}

void TFrameConfigAdminWindows::ImporterCertificats() {
  if (!FAdministrateur) return;
  ExecuterCommande([this] {
    if (DialoguesCertificats.Importer) DialoguesCertificats.Importer(this);
  });
}

// ---- Services

void TFrameConfigAdminWindows::SurSelectionServices() {
  // One service shows its program and description, several show only their number, and none
  // empties both fields. The description is cleared first, so the last two cases need not do it.
  const QList<TypeInfosServiceNT> selection = ServicesSelectionnes();
  LabelContenuDescription->clear();
  if (selection.size() == 1) {
    EditExecutable->setText(selection[0].Executable);
    LabelContenuDescription->setText(selection[0].Description);
    EditExecutable->setEnabled(FAdministrateur);
  } else {
    EditExecutable->setEnabled(false);
    EditExecutable->setText(selection.isEmpty() ? QString()
                                                : Format(FrameConfigAdminWindows_RS_ServicesSelectionnes_D,
                                                         {static_cast<int32_t>(selection.size())}));
  }
  MettreAJourActionsServices();
}

void TFrameConfigAdminWindows::MettreAJourActionsServices() {
  const QList<TypeInfosServiceNT> selection = ServicesSelectionnes();
  QAction* actions[] = {ActionLancerService, ActionArreterService, ActionSupprimerService};
  for (uint8_t action = alsLancer; action <= alsSupprimer; ++action) {
    const auto genre = static_cast<TypeActionListeServices>(action);
    // Captions and availability depend on the services the action applies to, not on all those
    // selected: with three selected of which two qualify, the caption is made for 2. With none,
    // the action is disabled.
    const qsizetype qualifies = ServicesQualifies(genre, selection).size();
    actions[action]->setText(LibelleActionListeServices(genre, qualifies));
    actions[action]->setEnabled(FAdministrateur && qualifies > 0);
  }
}

void TFrameConfigAdminWindows::ExecuterActionServices(uint8_t AAction) {
  if (!FAdministrateur) return;
  // The whole selection is passed; the refresh that follows reads the new states and recomputes
  // the menu through SurSelectionServices.
  ExecuterActionListeServices(static_cast<TypeActionListeServices>(AAction), ServicesSelectionnes(), FAttente);
  ActualiserTout();
}

// ---- The hosting form's events

void TFrameConfigAdminWindows::SurToucheRelachee(int AKey) {
  if (AKey == ToucheF5ConfigAdmin) ActualiserTout();
}

// Asked by the host before it closes; false keeps it open. The question arises only when an
// administrator came to reserve an https prefix that exists and whose port fails the certificate
// binding check.
bool TFrameConfigAdminWindows::SurFermetureDemandee() {
  if (!FAdministrateur || FParametres.UrlAReserver.isEmpty()) return true;
  TypeReservationUrl reservation;
  reservation.PrefixeUrl = FParametres.UrlAReserver;
  // Declared outside the try so that the handler can tell where an exception came from: still -1,
  // the search failed; 0 or more, the binding check did.
  int32_t port = -1;
  try {
    if (!FAdmin->ChercherReservationParPrefixe(reservation)) return true;
    port = PortReservationHttps(reservation);
    if (port < 0) return true;
    FAdmin->VerifierLiaisonsCertificatsAveclePort(static_cast<uint16_t>(port));
    return true;
  } catch (const Exception& e) {
    // An error in the search itself must not hold the window open, so it closes without a
    // question.
    if (port < 0) return true;
    if (MessageConfirmation(e.Message() + u'\n' + FrameConfigAdminWindows_RS_FermerMalgreTout.Texte(), QString()) ==
        mrYes)
      return true;
    // The user chose to stay, so the form is made ready to create the missing binding: its port is
    // filled in and the bindings tab is brought forward.
    EdPortTcp->SetValeur(port);
    Onglets->setCurrentWidget(OngletLiaisons);
    return false;
  }
}
