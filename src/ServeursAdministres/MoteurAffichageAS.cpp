/*
 * Builds the console's tabs for a server and draws them in a vertical strip. RemplirOngletsServeur
 * fills a collection with TOngletAS objects, and the strip makes a TGraphicOngletAS for each
 * display it shows. A click passes through the activation query set in TAffichageAS, and
 * ActiverOnglet then reports the display to show through OnChangementAffichage. Tab size and text
 * position both derive from the normal icon and one fixed font, so measuring and painting must
 * keep using the same ones.
 */
#include "ServeursAdministres/MoteurAffichageAS.h"

#include "Dessin/EchelleEcran.h"
#include "Dessin/JeuxCouleurs.h"
#include "ServeursAdministres/I_ServeurProduitAdministre.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// A server answers its own authentication check; any other entity lets the tab through.
bool AuthentificationMoteurAffichage(TEntiteAdministrable* AEntite) {
  // The cast gives null for a null entity as well as for one that is not a server, and both are
  // let through.
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(AEntite);
  IServeurProduitAdministre* produit = serveur ? ServeurProduit(serveur) : nullptr;
  return !produit || produit->VerifierAuthentification();
}

// Tahoma 10, regular, whatever the tab's state.
QFont PoliceOngletAS() {
  QFont police(QStringLiteral("Tahoma"));
  police.setPointSize(10);
  return police;
}

}  // namespace

TAffichageAS::TAffichageAS(TCollectionAffichage* ACollection, const QString& AID, TEntiteAdministrable* AEntite)
    : TObjetAffichage(ACollection, AID), FEntite(AEntite) {
  // Made current by a click: the entity's authentication decides; by code: always.
  OnQueryActivation = [this](TObjetAffichage*, bool AFromUserInterface, bool& AActiver) {
    // The order of the test matters: an activation by code never reaches VerifierAuthentification.
    AActiver = !AFromUserInterface || AuthentificationMoteurAffichage(FEntite);
  };
}

TOngletAS::TOngletAS(TCollectionAffichage* ACollection, const QString& AID, TEntiteAdministrable* AEntite)
    : TAffichageAS(ACollection, AID, AEntite) {
  // While this sub-collection shows nothing, ActiverOnglet reports the tab itself as the display.
  SetSousCollection(Creer<TCollectionAffichage>(this));
}

TOngletAS::~TOngletAS() = default;

void TOngletAS::SetIcone(const QString& ANomRessource) {
  // Resetting destroys the images, so pointers obtained earlier from the Icone… accessors are no
  // longer valid.
  if (ANomRessource.isEmpty()) {
    FIconeNormale.reset();
    FIconeInactive.reset();
    FIconeActive.reset();
    return;
  }
  TQzPngImage complet;
  try {
    complet.LoadFromResourceNameNoDPI(ANomRessource);
  } catch (const Exception&) {
    // A picture the program lacks leaves the tab without icon rather than without tab.
    SetIcone(QString());
    return;
  }
  // Existing image objects are kept and refilled, so changing from one icon to another does not
  // replace them.
  for (auto* icone : {&FIconeNormale, &FIconeInactive, &FIconeActive})
    if (!*icone) *icone = std::make_unique<TQzPngImage>();
  // The strip holds three states side by side in a fixed order: 0 normal, 1 inactive, 2 active.
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*FIconeNormale, complet, 0, 3);
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*FIconeInactive, complet, 1, 3);
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*FIconeActive, complet, 2, 3);
}

// ---- Drawn tab --------------------------------------------------------------------------------------------------

TGraphicOngletAS::TGraphicOngletAS(TQzControleCollectionAffichageAS* AOwner, TObjetAffichage* AObjet)
    : TGraphicTab(AOwner, AObjet) {
  setFont(PoliceOngletAS());
}

TOngletAS* TGraphicOngletAS::Onglet() const {
  TObjetAffichage* objet = ObjetAffichage();
  // The class is checked before the static_cast; a display of another kind gives null, which the
  // measuring and painting methods accept.
  return objet && objet->InheritsFrom(TOngletAS::StaticClass()) ? static_cast<TOngletAS*>(objet) : nullptr;
}

QRect TGraphicOngletAS::RectTexteOnglet() const {
  const TOngletAS* onglet = Onglet();
  const TQzPngImage* icone = onglet ? onglet->IconeNormale() : nullptr;
  // Leaves a gap of a tenth of the icon's width: an icon 32 pixels wide puts the text at 35. The
  // normal icon serves for all states, so the text does not move on hover.
  const int32_t gauche = icone ? static_cast<int32_t>(icone->Width() * 1.1) : 0;
  const int32_t bas = 3 * QFontMetrics(PoliceOngletAS()).boundingRect(QStringLiteral("0")).height();
  // QRect built from two points includes both, hence the -1 on each side. HauteurOnglet adds 1 to
  // bottom() to get the height back.
  return QRect(QPoint(gauche, 0), QPoint(width() - 1, bas - 1));
}

int32_t TGraphicOngletAS::HauteurOnglet() const {
  const TOngletAS* onglet = Onglet();
  const TQzPngImage* icone = onglet ? onglet->IconeNormale() : nullptr;
  const int32_t hauteurIcone = icone ? static_cast<int32_t>(icone->Height() * 1.1) : 0;
  // With an icon 40 pixels high and a "0" box of 12, the icon's 44 wins over the text's 36.
  return std::max(hauteurIcone, RectTexteOnglet().bottom() + 1);
}

int32_t TGraphicOngletAS::LargeurSouhaitee(uint8_t AVariante) const {
  // The vertical strip takes a tab's size along its axis: its height.
  if (Controle()->Orientation() == TOrientationGraphicTab::OGT_Vertical) return HauteurOnglet();
  return TGraphicTab::LargeurSouhaitee(AVariante);
}

// Paints in layers: the panel's background, the coloured shape, the icon, then the text. A tab
// whose display is not a TOngletAS gets the background only.
void TGraphicOngletAS::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), TColorVersQColor(CouleurFondPanneau()));
  TOngletAS* onglet = Onglet();
  if (!onglet) return;
  const bool courant = EstCourant();
  const bool actif = isEnabled() && Controle()->isEnabled();
  // The current tab keeps its dark shape even when disabled, whereas hovering counts only on an
  // enabled tab in an enabled strip.
  if (courant || (Survol() && actif)) {
    const TJeuxCouleurs& jeu = Controle()->JeuxCouleurs;
    const QColor couleur = TColorVersQColor(courant ? jeu.CouleurFoncee : jeu.CouleurClaire);
    // Two left corners rounded, the right edge straight.
    const qreal d = ScaleDPI(8);
    // For a QRectF, right() is x + width, unlike QRect. The right() + 1 used below therefore falls
    // outside the widget, where clipping hides that side of the outline.
    const QRectF r = QRectF(rect());
    QPainterPath chemin;
    chemin.moveTo(r.right() + 1, r.top());
    chemin.lineTo(r.left() + d / 2, r.top());
    // Qt's angles run counter-clockwise from three o'clock: this arc goes from the top (90) to the
    // left (180), the next from the left to the bottom (270). d is the diameter, so 8 gives a
    // radius of 4.
    chemin.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
    chemin.lineTo(r.left(), r.bottom() + 1 - d / 2);
    chemin.arcTo(QRectF(r.left(), r.bottom() + 1 - d, d, d), 180, 90);
    chemin.lineTo(r.right() + 1, r.bottom() + 1);
    chemin.closeSubpath();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(couleur);
    peintre.setBrush(couleur);
    peintre.drawPath(chemin);
    // Smoothing is for the curved outline only and is switched off before the icon and text are
    // drawn.
    peintre.setRenderHint(QPainter::Antialiasing, false);
  }
  // Disabled comes first, so even the current tab shows the inactive icon then. The result is null
  // when the tab has no icon.
  const TQzPngImage* icone =
      !actif ? onglet->IconeInactive() : (courant || Survol() ? onglet->IconeActive() : onglet->IconeNormale());
  if (icone && !icone->Empty()) {
    // Only ever shrinks, keeping the proportions: a 48 × 48 icon in a tab 200 wide and 36 high
    // becomes 36 × 36. A smaller one keeps its size and is centred vertically.
    QSize taille = icone->Image().size();
    if (taille.height() > height() || taille.width() > width())
      taille.scale(std::min(width(), taille.width()), std::min(height(), taille.height()), Qt::KeepAspectRatio);
    peintre.drawImage(QRect(QPoint(0, (height() - taille.height()) / 2), taille), icone->Image());
  }
  peintre.setFont(PoliceOngletAS());
  peintre.setPen(courant ? QColor(Qt::white) : TColorVersQColor(CouleurTexte(true)));
  const QRect zone = RectTexteOnglet();
  // No accelerator: an ampersand of the caption is drawn as it is.
  QString texte = Caption();
  // Taken from the painter after its font is set, so the measures match what drawText produces.
  const QFontMetrics mesures(peintre.font());
  // Word-wrapped; what does not fit ends with an ellipsis.
  const QRect besoin = mesures.boundingRect(zone, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, texte);
  // The text is cut to a single-line budget equal to all the lines that fit: a zone 150 wide and
  // 48 high with 16-pixel lines allows 450 pixels. At least one line is counted, even in a lower
  // zone.
  if (besoin.height() > zone.height() || besoin.width() > zone.width())
    texte = mesures.elidedText(texte, Qt::ElideRight, zone.width() * std::max(1, zone.height() / mesures.height()));
  peintre.drawText(zone, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, texte);
}

// ---- Strip ------------------------------------------------------------------------------------------------------

TQzControleCollectionAffichageAS::TQzControleCollectionAffichageAS(QWidget* AParent)
    : TQzControleCollectionAffichage(AParent) {
  // Makes the base strip create this unit's drawn tabs. The static_cast holds because the function
  // is set on this strip, which is then the owner passed to it.
  SetClasseOnglet([](TQzControleCollectionAffichage* AOwner, TObjetAffichage* AObjet) -> TGraphicTab* {
    return new TGraphicOngletAS(static_cast<TQzControleCollectionAffichageAS*>(AOwner), AObjet);
  });
  SetOrientation(TOrientationGraphicTab::OGT_Vertical);
}

void TQzControleCollectionAffichageAS::ActiverOnglet(TGraphicTab* AOnglet, bool AParCode) {
  // The base activation runs first, so the current display read below is the one after the change.
  // AOnglet must not be null.
  TQzControleCollectionAffichage::ActiverOnglet(AOnglet, AParCode);
  update();
  TObjetAffichage* affichage = AOnglet->ObjetAffichage();
  // A tab whose sub-collection shows something shows its current display.
  if (affichage && affichage->SousCollection() && affichage->SousCollection()->ADesElementsVisiblesDroitAcces())
    affichage = affichage->SousCollection()->ObjetAffichageCourant();
  // The display may be null, when the tab has none or its sub-collection has no current one, so a
  // handler must allow for it.
  if (OnChangementAffichage) OnChangementAffichage(this, affichage);
  Disposer();
}

// ---- A server's tabs --------------------------------------------------------------------------------------------

void RemplirOngletsServeur(TCollectionAffichage* ACollection, TGestionServeurAdministre* AServeur,
                           const IPtr<IFabriqueInstanciateursPagesAS>& AFabrique) {
  // A null factory is not refused here: the tabs are still made, without pages. Nothing empties
  // the collection first.
  if (!ACollection || !AServeur) return;
  struct TypeOngletServeur {
    const char* Id;
    QString Libelle;
    const char* Icone;
  };
  // The list's order is the order of creation, and its first entry becomes the current tab at the
  // end. Each identifier is also the key given to the factory, so renaming one here means renaming
  // it there.
  QList<TypeOngletServeur> onglets{
      {"UTILISATEURSCONNECTES", Const_AffichageAdministration_RS_AffUtilisateurConnectes, "ConsoleUtilisateurConnecte"},
      {"SAUVEGARDEETARCHIVAGE", MoteurAffichageAS_RS_SauvegardesArchives, "ConsoleSauvegardeArchive"},
      {"PARAMETRESCONNEXION", MoteurAffichageAS_RS_ParametresPublication, "ConsoleParametreConnexion"},
      {"DELEGUERAUTHENTIFICATION", MoteurAffichageAS_RS_DeleguerAuthentification, "ConsoleDeleguerAuthentification"},
      {"PARAMETRESSECURITE", MoteurAffichageAS_RS_ParametresSecurite, "ConsoleParametreSecurite"},
      {"EMAILSSERVEUR", MoteurAffichageAS_RS_ParametresEmails, "ConsoleJournal"},
      {"MISEAJOUR", MoteurAffichageAS_RS_MiseAJour, "ConsoleMiseAJour"},
      {"JOURNALADMIN", MoteurAffichageAS_RS_JournalOperations, "ConsoleJournal"}};
  if (AServeur->EstLocal())
    onglets << TypeOngletServeur{"ADMINISTRATIONDISTANCE", MoteurAffichageAS_RS_AdministrationDistance,
                                 "ConsoleServeurDistant"};
  for (const TypeOngletServeur& description : onglets) {
    const QString id = QString::fromLatin1(description.Id);
    auto* onglet = Creer<TOngletAS>(ACollection, id, AServeur);
    onglet->Libelle = description.Libelle;
    onglet->SetIcone(QString::fromLatin1(description.Icone));
    // Set before the activation below, so the first tab already has its instanciator when it
    // becomes current.
    if (AFabrique) onglet->FInstanciateur = AFabrique->Instanciateur(id, AServeur);
  }
  // The first tab is current without authentication.
  if (TObjetAffichage* premier = ACollection->GetItemFromID(QString::fromLatin1(onglets.first().Id)))
    ActiverObjetAffichage(premier, false, false);
}
