/*
 * Gathers what an inspector shows about a widget: class names, alignment, anchors, visibility,
 * hints, sizing and a list of anomalies, plus a status line on the process. Small predicates and
 * readers answer one question each, and most of them build on ControlesEnfants and
 * EstControleFenetre, which decide what counts as a child and as a windowed control.
 * RemplirLignesProprietes calls them in display order and fills a TLignesProprietes, whose Html
 * lays the lines out in two columns. EfficienceHtml and HintNoeudEspion build separate HTML
 * fragments from the same helpers. Settings without a member of their own, such as anchors, live
 * in dynamic Qt properties on the widget.
 */
#include "CommunProduits/Affichage/Inspecteur/OutilsEspion.h"

#include "Application/Systeme/ObjRegistre.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzRadioCheck.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzFrame.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Themes/QzStyleElements.h"
#include "Dessin/Couleur.h"
#include "Dessin/HtmlUtils.h"
#include "Dessin/JeuxCouleurs.h"
#include "Objets/ClasseFinalisable.h"
#include "Plateforme/Format.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QMap>
#include <QMetaObject>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <cxxabi.h>
#include <sys/resource.h>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace {

// Key of the dynamic property shared by DefinirAncrages and Ancrages; both must use the same one.
constexpr const char* ProprieteAncragesEspion = "Ancrages";
// The glyph of the inspector's marker 1 (a windowed control holding only an alClient child).
constexpr TypeCodeChar GlypheSeulAlClient = 0xF059;
constexpr TColor CouleurSeulAlClient = 42495;

// Turns a name given by typeid into a readable one. If the demangling fails, the raw name is used
// instead.
QString DemelerNomEspion(const char* ANom) {
  int statut = 0;
  char* nom = abi::__cxa_demangle(ANom, nullptr, nullptr, &statut);
  QString resultat = QString::fromLatin1(statut == 0 && nom ? nom : ANom);
  // The demangler allocates its result with malloc, so it is released with free, and only after
  // the text was copied into the QString. Freeing null after a failure does nothing.
  std::free(nom);
  // Classes of a nested scope keep their own name only.
  const qsizetype fin = resultat.lastIndexOf(QStringLiteral("::"));
  // "(anonymous namespace)::TRepere" gives "TRepere": the 2 skips the "::" itself.
  return fin >= 0 ? resultat.mid(fin + 2) : resultat;
}

// Labels and forms hold their own colour, which is asked first; for other widgets the palette
// entry of their background role is what counts.
TColor CouleurFondEspion(const QWidget* AControle) {
  if (const auto* label = dynamic_cast<const TQzCustomLabel*>(AControle)) return label->Color();
  if (const auto* fiche = dynamic_cast<const TQzCustomForm*>(AControle)) return fiche->Color();
  return QColorVersTColor(AControle->palette().color(AControle->backgroundRole()));
}

TColor CouleurPoliceEspion(const QWidget* AControle) {
  return QColorVersTColor(AControle->palette().color(AControle->foregroundRole()));
}

// A widget that has no ShowHint property counts as showing its hint, so the anomaly "Hint sans
// ShowHint" needs an explicit false.
bool ShowHintEspion(const QWidget* AControle) {
  if (const auto* label = dynamic_cast<const TQzCustomLabel*>(AControle)) return label->ShowHint();
  if (const auto* bouton = dynamic_cast<const TQzFlatBoutonImage*>(AControle)) return bouton->ShowHint;
  const QVariant valeur = AControle->property("ShowHint");
  return !valeur.isValid() || valeur.toBool();
}

// QWIDGETSIZE_MAX is Qt's default maximum, meaning no limit. It becomes 0, which the Constraints
// line treats as no constraint.
int32_t ContrainteEspion(int32_t AValeur) { return AValeur >= QWIDGETSIZE_MAX ? 0 : AValeur; }

// The position of the windowed control among the windowed children of its parent.
int32_t OrdreTabulationEspion(const QWidget* AControle) {
  // Counts the windowed siblings found before the control. With a label, an edit and a second edit
  // as children, the second edit gets 1, since the label is skipped. Without a parent, or when
  // ControlesEnfants leaves the control out, the answer is 0.
  const QWidget* parent = AControle->parentWidget();
  if (!parent) return 0;
  int32_t ordre = 0;
  for (const QWidget* enfant : ControlesEnfants(parent)) {
    if (enfant == AControle) return ordre;
    if (EstControleFenetre(enfant)) ++ordre;
  }
  return 0;
}

// Walks the whole branch below the control, which is not counted itself. In each pair, first is
// the number of visible controls of the class and second the number of hidden ones; a class met
// for the first time starts at zero for both. A child under a hidden parent counts as hidden.
void CompterClassesEspion(const QWidget* AControle, QMap<QString, std::pair<int32_t, int32_t>>& AComptes) {
  for (const QWidget* enfant : ControlesEnfants(AControle)) {
    auto& compte = AComptes[NomClasseControle(enfant)];
    (EstVisibleAvecParents(enfant) ? compte.first : compte.second)++;
    if (EstControleFenetre(enfant)) CompterClassesEspion(enfant, AComptes);
  }
}

}  // namespace

TypeParametresEspion TypeParametresEspion::Init() {
  TypeParametresEspion parametres;
  // The positions are the numeric values of TypeDebugGenerique, as Genres casts them, so these
  // defaults select the values 0, 1 and 4. Reordering that enumeration changes what is selected
  // here.
  parametres.GenresAffiches = {true, true, false, false, true, false};
  return parametres;
}

TypeGenresDebug TypeParametresEspion::Genres() const {
  TypeGenresDebug genres;
  for (int32_t i = 0; i < NombreGenresDebug; ++i)
    if (GenresAffiches[static_cast<size_t>(i)]) genres += static_cast<TypeDebugGenerique>(i);
  return genres;
}

void DefinirAncrages(QWidget* AControle, TAnchors AAncrages) {
  // The set is stored as its first byte, in a property that Ancrages reads back.
  AControle->setProperty(ProprieteAncragesEspion, static_cast<int>(AAncrages.Octets()[0]));
}

TAnchors Ancrages(const QWidget* AControle) {
  const QVariant valeur = AControle->property(ProprieteAncragesEspion);
  // A control whose anchors were never set answers left and top. An empty set that was stored is a
  // valid 0 and stays empty, so the two cases remain distinct.
  if (!valeur.isValid()) return {TAnchorKind::akLeft, TAnchorKind::akTop};
  TAnchors ancrages;
  // Keeps the four low bits, one for each of the four anchor kinds.
  ancrages.Octets()[0] = static_cast<uint8_t>(valeur.toInt() & 0x0F);
  return ancrages;
}

// typeid on the dereferenced object gives its real class, even for one declared without Q_OBJECT,
// where the meta-object would name a base class.
QString NomClasseControle(const QObject* AObjet) { return AObjet ? DemelerNomEspion(typeid(*AObjet).name()) : QString(); }

// Starts with the real class, then climbs the meta-objects up to AArret, which is left out. A
// class TRepere without Q_OBJECT, derived from QWidget, gives "TRepere > QWidget > QObject" with
// no stop name, and "TRepere" when the stop is QWidget. If the object is itself of the stop class,
// that single name is returned.
QString ChaineClasses(const QObject* AObjet, const QString& AArret) {
  if (!AObjet) return QString();
  QStringList chaine{NomClasseControle(AObjet)};
  if (chaine.front() == AArret) return chaine.front();
  for (const QMetaObject* meta = AObjet->metaObject(); meta; meta = meta->superClass()) {
    const QString nom = QString::fromLatin1(meta->className());
    if (nom == AArret) break;
    // For a class with Q_OBJECT the first meta-object repeats the name already in the list.
    if (nom != chaine.back()) chaine << nom;
  }
  return chaine.join(QStringLiteral(" > "));
}

QString NomOuPasDeNom(const QWidget* AControle) {
  const QString nom = AControle ? AControle->objectName() : QString();
  return nom.isEmpty() ? Espion_RS_PasDeNom.Texte() : nom;
}

// Unlike NomOuPasDeNom, this needs a control that is not null.
QString NomOuClasse(const QWidget* AControle) {
  const QString nom = AControle->objectName();
  return nom.isEmpty() ? NomClasseControle(AControle) : nom;
}

// Everything but labels and flat image buttons counts as windowed. Tab order, recursion in the
// class counts, AutoSize handling and the handle lines all depend on this choice.
bool EstControleFenetre(const QWidget* AControle) {
  return AControle && !dynamic_cast<const QLabel*>(AControle) && !dynamic_cast<const TQzFlatBoutonImage*>(AControle);
}

bool EstControleDefilant(const QWidget* AControle) {
  return AControle && (AControle->isWindow() || dynamic_cast<const TQzCustomFrame*>(AControle) ||
                       dynamic_cast<const QAbstractScrollArea*>(AControle));
}

// Both the window state and the visibility matter. A control that is not windowed relies on its
// parent's created state, since it is drawn within that parent.
bool EstVisibleALEcran(const QWidget* AControle) {
  if (!AControle) return false;
  if (EstControleFenetre(AControle))
    return AControle->testAttribute(Qt::WA_WState_Created) && AControle->isVisible();
  const QWidget* parent = AControle->parentWidget();
  return parent && parent->testAttribute(Qt::WA_WState_Created) && parent->isVisible() && AControle->isVisible();
}

// Compares the state Qt reports with the state requested. WA_ForceDisabled marks an explicit
// disabling, so under an enabled parent isEnabled must be its opposite: enabled while the mark is
// set, or disabled without it, is a mismatch. A control not yet created is never reported.
bool EstDesynchroniseVcl(const QWidget* AControle) {
  if (!AControle || !AControle->testAttribute(Qt::WA_WState_Created)) return false;
  const QWidget* parent = AControle->parentWidget();
  // What the window shows against what the control asks, where its parent lets it show.
  if (!AControle->isWindow() && (!parent || parent->isEnabled()) &&
      AControle->isEnabled() == AControle->testAttribute(Qt::WA_ForceDisabled))
    return true;
  // What should be seen: the control is not hidden and its parent, if it has one, is visible.
  const bool visibleDemande = !AControle->isHidden() && (!parent || parent->isVisible());
  return AControle->isVisible() != visibleDemande;
}

bool ZoneClienteVisible(const QWidget* AControle, QRect& ARect) {
  // Cleared first, so a caller that gets false holds an empty rectangle and not an old one.
  ARect = QRect();
  if (!AControle || !AControle->testAttribute(Qt::WA_WState_Created) || !AControle->isVisible()) return false;
  ARect = QRect(AControle->mapToGlobal(QPoint(0, 0)), AControle->size());
  // A scrolling area is extended to its whole scrollable content, since a child further down can
  // still be reached. A scroll bar maximum of 600 with a viewport 400 high gives a height of 1000.
  // The top left corner does not move.
  if (const auto* zone = dynamic_cast<const QAbstractScrollArea*>(AControle)) {
    if (zone->verticalScrollBar()->isVisible())
      ARect.setHeight(std::max(ARect.height(), zone->verticalScrollBar()->maximum() + zone->viewport()->height()));
    if (zone->horizontalScrollBar()->isVisible())
      ARect.setWidth(std::max(ARect.width(), zone->horizontalScrollBar()->maximum() + zone->viewport()->width()));
  }
  return true;
}

// True as soon as part of the control lies outside its parent's zone, not only when all of it
// does. Hidden controls, windows and controls whose parent is not visible are never reported.
bool EstHorsZoneVisibleParent(const QWidget* AControle) {
  if (!AControle || AControle->isHidden() || AControle->isWindow()) return false;
  const QWidget* parent = AControle->parentWidget();
  QRect zone;
  if (!parent || !ZoneClienteVisible(parent, zone)) return false;
  // Both rectangles must be in screen coordinates to be compared; pos is relative to the parent,
  // hence the mapping through it.
  const QRect controle(parent->mapToGlobal(AControle->pos()), AControle->size());
  return !zone.contains(controle);
}

// Hidden children count too, so a container with one alClient child and a second hidden one does
// not qualify.
bool ContientSeulAlClient(const QWidget* AControle) {
  const QList<QWidget*> enfants = ControlesEnfants(AControle);
  return enfants.size() == 1 && Alignement(enfants.front()) == TAlign::alClient;
}

// Applies to a direct child of a title panel that the panel does not recognise as one of its
// contained controls.
bool EstDelegueNonPlace(const QWidget* AControle) {
  const auto* panneau = AControle ? dynamic_cast<const TQzCustomPanelTitre*>(AControle->parentWidget()) : nullptr;
  return panneau && !panneau->ContientControle(AControle);
}

bool EstVisibleAvecParents(const QWidget* AControle) {
  // Climbs up to the window and tests it as well, but goes no further: the owner of a dialog does
  // not affect the answer.
  for (const QWidget* w = AControle; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (w->isHidden()) return false;
  return true;
}

// The common definition of a child for this code: direct child widgets, without those that are
// windows of their own. The order is that of Qt's child list, on which the tab order depends. A
// null control gives an empty list.
QList<QWidget*> ControlesEnfants(const QWidget* AControle) {
  QList<QWidget*> enfants;
  if (!AControle) return enfants;
  // The scroll bars of a form or a frame are its own, not controls placed in it.
  const bool barresPropres = dynamic_cast<const TQzCustomFrame*>(AControle) || dynamic_cast<const TQzCustomForm*>(AControle);
  for (QObject* objet : AControle->children())
    if (auto* w = qobject_cast<QWidget*>(objet); w && !w->isWindow() && !(barresPropres && qobject_cast<QScrollBar*>(w)))
      enfants << w;
  return enfants;
}

QString NomAlignement(TAlign AAlign) {
  // Indexed by the value of TAlign, so the names must stay in the order of that enumeration.
  static const std::array<QString, 7> noms = {u"alNone"_s,  u"alTop"_s,    u"alBottom"_s, u"alLeft"_s,
                                              u"alRight"_s, u"alClient"_s, u"alCustom"_s};
  return noms[static_cast<size_t>(AAlign)];
}

QString TexteAncrages(TAnchors AAncrages) {
  QString texte;
  if (AAncrages.Contient(TAnchorKind::akLeft)) texte += u"akLeft,"_s;
  if (AAncrages.Contient(TAnchorKind::akTop)) texte += u"akTop,"_s;
  if (AAncrages.Contient(TAnchorKind::akRight)) texte += u"akRight,"_s;
  if (AAncrages.Contient(TAnchorKind::akBottom)) texte += u"akBottom,"_s;
  // Each name brings its own comma, so the last one is removed: "akLeft,akTop," becomes
  // "akLeft,akTop". An empty set gives an empty text.
  if (texte.endsWith(u',')) texte.chop(1);
  return texte;
}

void TLignesProprietes::AjouterPropriete(const QString& ANom, const QString& AValeur) {
  FLignes.push_back({Format(u"%13s : %s", {ANom, AValeur}), false});
}

void TLignesProprietes::AjouterLigne(const QString& ATexte) {
  // An empty text is dropped, because a blank entry would take a cell and shift the following
  // lines between the two columns.
  if (!ATexte.isEmpty()) FLignes.push_back({ATexte, false});
}

// The true mark is what makes Html write the line in red.
void TLignesProprietes::AjouterAnomalie(const QString& ATexte) { FLignes.push_back({ATexte, true}); }

// Puts two consecutive lines in each row: three lines give one full row and a second row with a
// single cell. Texts are escaped here, so callers add them as plain text.
QString TLignesProprietes::Html() const {
  QString html = u"<table style=\"width: 100%;\">"_s;
  for (size_t i = 0; i < FLignes.size(); i += 2) {
    const TypeLigneEspion& premiere = FLignes[i];
    QString cellules = Format(premiere.Anomalie ? u"<td style=\"width: 50%%; color: red;\">%s</td>"
                                                : u"<td style=\"width: 50%%;\">%s</td>",
                              {premiere.Texte.toHtmlEscaped()});
    if (i + 1 < FLignes.size()) {
      const TypeLigneEspion& seconde = FLignes[i + 1];
      cellules += Format(seconde.Anomalie ? u"<td style=\"color: red;\">%s</td>" : u"<td>%s</td>",
                         {seconde.Texte.toHtmlEscaped()});
    }
    html += Format(u"<tr>%s</tr>", {cellules});
  }
  return html + u"</table>"_s;
}

// The specific classes are tested before the general windowed case, otherwise a button would fall
// into it and be reported. The last value, the advice against AutoSize, is true only for a numeric
// edit or another windowed control whose AutoSize is on.
TypeAutoSizeEspion AutoSizeEspion(const QWidget* AControle) {
  if (const auto* label = dynamic_cast<const TQzCustomLabel*>(AControle)) return {true, label->AutoSize(), false};
  if (const auto* bouton = dynamic_cast<const TQzButton*>(AControle)) return {true, bouton->AutoSize(), false};
  if (const auto* plat = dynamic_cast<const TQzFlatBoutonImage*>(AControle)) return {true, plat->Autosize(), false};
  if (const auto* coche = dynamic_cast<const TQzBoutonCocheHtml*>(AControle)) return {true, coche->AutoSize(), false};
  // A plain Qt label has no setting of its own: its size hint follows its content.
  if (!EstControleFenetre(AControle)) return {};
  if (const auto* nombre = dynamic_cast<const TQzNumericEdit*>(AControle))
    return {true, nombre->AutoSize(), nombre->AutoSize()};
  // Other windowed controls keep the setting as a property, like ShowHint.
  const bool actif = AControle->property("AutoSize").toBool();
  return {true, actif, actif};
}

// The tests follow the same order as AutoSizeEspion, so a value written here is read back from the
// same place. A control that is neither of a listed class nor windowed is left unchanged.
void DefinirAutoSizeEspion(QWidget* AControle, bool AValeur) {
  if (auto* label = dynamic_cast<TQzCustomLabel*>(AControle))
    label->SetAutoSize(AValeur);
  else if (auto* bouton = dynamic_cast<TQzButton*>(AControle))
    bouton->SetAutoSize(AValeur);
  else if (auto* plat = dynamic_cast<TQzFlatBoutonImage*>(AControle))
    plat->SetAutoSize(AValeur);
  else if (auto* coche = dynamic_cast<TQzBoutonCocheHtml*>(AControle))
    coche->SetAutoSize(AValeur);
  else if (auto* nombre = dynamic_cast<TQzNumericEdit*>(AControle))
    nombre->SetAutoSize(AValeur);
  else if (EstControleFenetre(AControle))
    AControle->setProperty("AutoSize", AValeur);
}

// Needs a control that is not null. The order of the calls is the display order, and each anomaly
// that appears shifts the later lines by one cell in the two columns.
void RemplirLignesProprietes(const QWidget* AControle, TLignesProprietes& ALignes) {
  if (AutoSizeEspion(AControle).Deconseille) ALignes.AjouterAnomalie(u"Autosize non recommandé sur un TWinControl"_s);
  ALignes.AjouterPropriete(u"ParentFont"_s, AControle->testAttribute(Qt::WA_SetFont) ? u"False"_s : u"True"_s);
  // pointSize is -1 for a font set in pixels, so the pixel size comes from QFontInfo, which
  // describes the font really used.
  const QFont police = AControle->font();
  ALignes.AjouterPropriete(u"Font"_s, Format(u"%s (%d) %dpx, %s", {police.family(), police.pointSize(),
                                                                    QFontInfo(police).pixelSize(),
                                                                    NomJeuCouleurs(CouleurPoliceEspion(AControle))}));
  const auto* label = dynamic_cast<const TQzCustomLabel*>(AControle);
  const QString hint = label ? label->GetHint() : AControle->toolTip();
  // An automatic hint is reported as such, without its text and without the ShowHint check.
  if (label && label->HintAutomatique()) {
    ALignes.AjouterPropriete(u"AutoShowHint"_s, u"True"_s);
  } else if (!hint.isEmpty()) {
    ALignes.AjouterPropriete(u"Hint"_s, hint);
    if (!ShowHintEspion(AControle)) ALignes.AjouterAnomalie(u"Hint sans ShowHint :"_s + hint);
  }
  if (EstDelegueNonPlace(AControle)) ALignes.AjouterAnomalie(u"Il faut placer ce ctrl avec DelegateCtrlPos"_s);
  const TAlign alignement = Alignement(AControle);
  if (alignement == TAlign::alNone || alignement == TAlign::alCustom) {
    const TAnchors ancrages = Ancrages(AControle);
    const QString texte = TexteAncrages(ancrages);
    // alCustom is always reported. With alNone, left and top alone are accepted: adding akRight
    // gives "Anchors incompatible DPI ! [akLeft,akTop,akRight]".
    if (alignement == TAlign::alCustom || ancrages != TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop})
      ALignes.AjouterAnomalie(Format(u"Anchors incompatible DPI ! [%s]", {texte}));
    else
      ALignes.AjouterPropriete(u"Anchors"_s, texte);
  } else {
    ALignes.AjouterPropriete(u"Anchors"_s, u"Align"_s);
  }
  // Qt widgets scale through the library's own model: no scaling flag of their own.
  ALignes.AjouterPropriete(u"ScalingFlags"_s, u"aucun"_s);
  ALignes.AjouterPropriete(u"CurrentPPI"_s, QString::number(PPIControle(AControle)));
  ALignes.AjouterPropriete(u"Tag"_s, QString::number(AControle->property("Tag").toLongLong()));
  if (CouleurFondEspion(AControle) == CouleurPoliceEspion(AControle))
    ALignes.AjouterAnomalie(u"Couleur Font = Arrière-plan !!!"_s);
  if (EstControleFenetre(AControle)) {
    ALignes.AjouterPropriete(u"TabOrder"_s, QString::number(OrdreTabulationEspion(AControle)));
    // internalWinId only reads the handle. winId would create a native window, so that inspecting
    // the control would alter it.
    ALignes.AjouterPropriete(u"Handle"_s, AControle->internalWinId()
                                             ? QString::number(static_cast<qulonglong>(AControle->internalWinId()))
                                             : u"NOT ALLOCATED"_s);
    if (EstDesynchroniseVcl(AControle)) ALignes.AjouterAnomalie(u"Desynchronisation Vcl Enabled/Visible !"_s);
    if (ContientSeulAlClient(AControle)) ALignes.AjouterAnomalie(u"Contrôle seul AlClient"_s);
  }
  // The line appears if at least one limit is set. A minimum width of 100 alone gives "W(100 > 0)
  // , H(0 > 0 )", where 0 means no limit.
  const int32_t minL = ContrainteEspion(AControle->minimumWidth()), maxL = ContrainteEspion(AControle->maximumWidth());
  const int32_t minH = ContrainteEspion(AControle->minimumHeight()), maxH = ContrainteEspion(AControle->maximumHeight());
  if (minL || maxL || minH || maxH)
    ALignes.AjouterPropriete(u"Constraints"_s, Format(u"W(%d > %d) , H(%d > %d )", {minL, maxL, minH, maxH}));
}

QString EfficaciteHtml(int32_t AVisibles, int32_t AInvisibles) {
  // Also prevents the division by zero when nothing was counted.
  if (AVisibles + AInvisibles <= 0) return u"."_s;
  // The share of visible controls, truncated: 1 visible and 2 hidden give 33, shown in orange,
  // while 1 and 3 give 25, shown in red. From 50 upwards the text is plain.
  const auto pourcent = static_cast<int32_t>(static_cast<double>(AVisibles * 100) / (AVisibles + AInvisibles));
  const QString texte = Format(u"%d%%", {pourcent});
  if (pourcent < 30)
    return Format(u"<span style=\"font-weight: bold; background-color: red; color: white;\">%s</span>", {texte});
  if (pourcent < 50)
    return Format(u"<span style=\"font-weight: bold; background-color: orange; color: white;\">%s</span>", {texte});
  return texte;
}

QString EfficienceHtml(const QWidget* AControle) {
  QMap<QString, std::pair<int32_t, int32_t>> comptes;
  // A control that is not windowed is not searched, so it gives an empty result, as does one
  // without children.
  if (EstControleFenetre(AControle)) CompterClassesEspion(AControle, comptes);
  if (comptes.isEmpty()) return QString();
  QString lignes;
  int32_t visibles = 0, invisibles = 0;
  // QMap iterates in key order, so the classes come out sorted by name. Zero counts are left blank
  // in the rows to make the others stand out.
  for (auto it = comptes.cbegin(); it != comptes.cend(); ++it) {
    const auto [v, i] = it.value();
    visibles += v;
    invisibles += i;
    lignes += Format(u"<tr><td style=\"text-align: left;\">%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
                     {it.key(), v ? QString::number(v) : QString(), i ? QString::number(i) : QString(),
                      EfficaciteHtml(v, i)});
  }
  // The last row holds the number of distinct classes, not of controls, followed by both totals
  // and the percentage computed from these totals rather than an average of the rows.
  return Format(u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th>"
                u"<th>INVISIBLE</th><th>EFFICACITE</th></tr>%s<tr><th>%d</th><th>%d</th><th>%d</th><th>%s</th></tr>"
                u"</table>",
                {lignes, static_cast<int32_t>(comptes.size()), visibles, invisibles,
                 EfficaciteHtml(visibles, invisibles)});
}

// Title and content are inserted as HTML, so any plain text must be escaped beforehand.
QString SectionHtml(const QString& ATitre, const QString& AContenu) {
  return Format(u"<div style=\"text-decoration: underline; font-weight: bold;font-size: 12pt; margin-bottom: 6px;\">"
                u"%s</div>",
                {ATitre}) +
         AContenu;
}

QString TexteCompteur(int32_t ANombre, int32_t ANiveau, int32_t ANiveauMax) {
  // The values 12, 2 and 5 give " [ 12 - 2/5 ]".
  return Format(u" [ %d - %d/%d ]", {ANombre, ANiveau, ANiveauMax});
}

QString HintNoeudEspion(const QWidget* AControle, int32_t ANombreFils, const QList<uint32_t>& ANumeros) {
  QString hint;
  // The three figures are read by position: total of controls, depth, greatest depth. With fewer
  // than three the table is left out, and the notice on a lone alClient child can still appear.
  if (ANumeros.size() >= 3) {
    const auto ligne = [](const QString& ALibelle, int64_t AValeur) {
      return Format(u"<tr><td>%s</td><td style=\"text-align: center;\"><b>%d</td></tr>", {ALibelle, AValeur});
    };
    hint = u"<table style=\"margins: 3px;\" border=\"1\">"_s + ligne(u"Nombre de fils directs"_s, ANombreFils) +
           ligne(u"Nombre de contrôles total sous ce père"_s, ANumeros[0]) +
           ligne(u"Profondeur du contrôle dans sa branche"_s, ANumeros[1]) +
           ligne(u"Profondeur max de la branche"_s, ANumeros[2]) + u"</table>"_s;
  }
  if (AControle && EstControleFenetre(AControle) && ContientSeulAlClient(AControle)) {
    const QString P = NomOuClasse(AControle);
    // ContientSeulAlClient has just ensured that there is exactly one child, so front is valid.
    const QString C = NomOuClasse(ControlesEnfants(AControle).front());
    hint += Format(
        u"<div style=\"font-weight: bold;\">%s%s ne contient que %s aligné alClient</div><ul><li>Vérifier si un autre "
        u"contrôle est parfois parenté en plus de <b>%s</b> dans <b>%s</b></li><li>Si oui, ces 2 conteneurs sont "
        u"potentiellement utiles</li><li>Si non et que <b>%s</b> a un DFM, peut-être que celui-ci ne sert à rien et "
        u"que <b>%s</b> est utilisable directement</li></ul><ul style=\"list-style-type: arrow\"><li>Pour tous les "
        u"autres cas il devrait être possible de supprimer soit <b>%s</b>, soit <b>%s</b>, pour accélerer les "
        u"redimensionnements et la mise à l'échelle au DPI</li></ul>",
        {HtmlVornFontDepuisCode(GlypheSeulAlClient, CouleurSeulAlClient, QString(), 0, QString()), P, C, C, P, P, C,
         P, C});
  }
  // An empty hint stays empty instead of being wrapped, so a caller can still tell that there is
  // nothing to show.
  return hint.isEmpty() ? hint : MarquerTexteHtml(hint, 640);
}

// Accepts surrounding spaces and gives 0 for a text that is not an unsigned number. Only the low
// 16 bits are kept: 10000 stays 10000, but 65546 gives 10.
uint16_t QuotaDepuisValeur(const QString& AValeur) {
  bool ok = false;
  const qulonglong valeur = AValeur.trimmed().toULongLong(&ok);
  return ok ? static_cast<uint16_t>(valeur & 0xFFFF) : 0;
}

QString LigneStatutEspion(uint64_t AMemoire, int32_t AHandles, int32_t AQuotaHandles, int32_t AObjets,
                          int32_t AQuotaObjets) {
  // The memory arrives in bytes: 157286400 is shown as 150 Mo, without decimals.
  return Format(u" RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d ",
                {static_cast<double>(AMemoire) / 1048576.0, AHandles, AQuotaHandles, AObjets, AQuotaObjets});
}

// Each figure that cannot be obtained falls back to 0, so the status line is still produced.
QString LigneStatutEspionProcessus() {
  uint64_t memoire = 0;
  try {
    memoire = TMemory::ProcessMemory();
  } catch (const std::exception&) {
    memoire = 0;
  }
  // Each entry of /proc/self/fd is an open descriptor. QDir::System is needed because pipes and
  // sockets appear there as links without a real target, which QDir would otherwise skip.
  const auto descripteurs =
      static_cast<int32_t>(QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
  rlimit limite{};
  // An unlimited quota is a huge rlim_t, so it is capped at INT32_MAX before the cast.
  const int32_t quotaDescripteurs =
      getrlimit(RLIMIT_NOFILE, &limite) == 0 ? static_cast<int32_t>(std::min<rlim_t>(limite.rlim_cur, INT32_MAX)) : 0;
  TRegistre registre;
  const uint16_t quotaWidgets =
      QuotaDepuisValeur(registre.LireClef(u"SOFTWARE\\Orq\\Console\\Espion"_s, u"QuotaObjetsInterface"_s));
  // Under a plain QCoreApplication there are no widgets to count, so the figure is 0.
  const auto widgets = qobject_cast<QApplication*>(QCoreApplication::instance())
                           ? static_cast<int32_t>(QApplication::allWidgets().size())
                           : 0;
  return LigneStatutEspion(memoire, descripteurs, quotaDescripteurs, widgets, quotaWidgets);
}
