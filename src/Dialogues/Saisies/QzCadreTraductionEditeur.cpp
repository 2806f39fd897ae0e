/*
 * Finds a named information sheet, decodes its JSON and builds the dialog box that presents it.
 * ChargerFiche gets the bytes from TrouverFicheInformation and passes them to
 * ConstruireDepuisFlux, which parses them, measures the HTML in a viewer and wraps that viewer in
 * the box chosen by the sheet's kind. The viewer and box are held by QPointer, so either may be
 * destroyed elsewhere without leaving a dangling pointer. The free functions need no panel and can
 * be used alone.
 */
#include "Dialogues/Saisies/QzCadreTraductionEditeur.h"

#include "Application/ModuleRessources.h"
#include "Application/Langues/PreferencesLinguistiques.h"
#include "CommunProduits/Affichage/Fiches/OutilsDisposition.h"
#include "Dessin/EchelleEcran.h"
#include "Dessin/HtmlDocument.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/QzMessages.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Texte/Balisage/JSONUtilitaire.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QFile>
#include <algorithm>

namespace {

using enum TQzBDBouton;

// The bits of the sixteen button kinds, QzBYes (1) to QzBInfo (16); bit 0 is "no button".
constexpr uint32_t MasqueBoutonsFiche = 0x1FFFEu;

// A resource name as modules store them: ASCII letters, digits and "_", 1 to 255 characters.
bool NomRessourceValide(const QString& ANom) {
  // Limiting names to these characters also means that toLatin1() loses nothing and that no slash
  // can enter the ":/HTML/" path.
  if (ANom.isEmpty() || ANom.size() > 255) return false;
  return std::all_of(ANom.cbegin(), ANom.cend(), [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  });
}

bool LangueDuModule(const TypeListeLangues& ADisponibles, uint16_t& ALangue) {
  if (ADisponibles.isEmpty()) return false;
  const TypeListeLangues preferees = LanguesPrefereesFil();
  // Exact matches are tried for the whole preference list before any neutral one, so a second
  // preference present as such wins over a first preference matched only by its neutral language.
  for (const uint16_t langue : preferees)
    if (ADisponibles.contains(langue)) {
      ALangue = langue;
      return true;
    }
  for (const uint16_t langue : preferees)
    for (const uint16_t disponible : ADisponibles)
      if (LangueNeutre(disponible) == LangueNeutre(langue)) {
        ALangue = disponible;
        return true;
      }
  ALangue = ADisponibles.first();
  return true;
}

}  // namespace

bool LireBoutonsMrFiche(const TJSONValeur* AJson, QStringView ANom, TQzBDBoutons& ABoutons) {
  ABoutons = {};
  QString texte;
  if (!TJSONUtilitaire::GetVariable(AJson, ANom, TypeHttpSetOf_MrFiche, texte)) return false;
  int64_t valeur = 0;
  // A value that is not a number or is out of range becomes 0 and gives no buttons, yet the
  // function still returns true because the member exists.
  if (!TryStrToInt64(texte, valeur) || valeur < 0 || valeur > 0xFFFFFFFFll) valeur = 0;
  const uint32_t bits = static_cast<uint32_t>(valeur) & MasqueBoutonsFiche;
  for (int32_t i = 1; i < TQzCustomBoiteDeDialogue::NbBoutons; ++i)
    if (bits & (1u << i)) ABoutons.Inclure(static_cast<TQzBDBouton>(i));
  return true;
}

TypeFicheInformation LireFicheInformation(const QString& ATexte) {
  TypeFicheInformation fiche;
  if (ATexte.isEmpty()) return fiche;
  const std::unique_ptr<TJSONValeur> json = TJSONUtilitaire::Parse(ATexte);
  TJSONUtilitaire::GetStringBrute(json.get(), u"html", fiche.Html);
  TJSONUtilitaire::GetString(json.get(), u"titre", fiche.Titre, TailleMaxTitreFiche);
  int32_t genre = 0;
  TJSONUtilitaire::GetInteger(json.get(), u"type", genre);
  // The cast keeps the low byte only, so a type of 258 reads as 2.
  fiche.Genre = static_cast<uint8_t>(genre);
  TJSONUtilitaire::GetInteger(json.get(), u"width", fiche.Largeur);
  TJSONUtilitaire::GetInteger(json.get(), u"height", fiche.Hauteur);
  LireBoutonsMrFiche(json.get(), u"boutons", fiche.Boutons);
  return fiche;
}

QString TexteFicheInformation(const QByteArray& AOctets) {
  QString texte = QString::fromUtf8(AOctets);
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  return texte;
}

bool TrouverFicheInformation(const QString& ANom, QByteArray& AOctets) {
  AOctets.clear();
  if (!NomRessourceValide(ANom)) return false;
  if (const TModuleRessourcesCharge* module = ModuleRessourcesAttache()) {
    const QByteArray nom = ANom.toLatin1();
    uint16_t langue = 0;
    // When the module has no usable language for the name, or the resource cannot be fetched, the
    // search goes on to the program's own resources.
    if (LangueDuModule(module->LanguesRessource(nom), langue) && module->TrouverRessource(nom, langue, AOctets))
      return true;
  }
  QFile ressource(QStringLiteral(":/HTML/") + ANom);
  if (!ressource.open(QIODevice::ReadOnly)) return false;
  AOctets = ressource.readAll();
  return true;
}

// The panel itself stays hidden; what the user sees is the viewer inside the box.
TQzTraductionEditeur::TQzTraductionEditeur(QWidget* AOwner) : TQzCustomSkinPanel(AOwner) { hide(); }

TQzTraductionEditeur::~TQzTraductionEditeur() {
  // If deleting the box takes the viewer with it, FViewer becomes null and the second delete does
  // nothing. A viewer that never got a box is freed by that second delete.
  delete FBoite.data();
  delete FViewer.data();
}

TQzHTMLViewer* TQzTraductionEditeur::Viewer() const { return FViewer; }

void TQzTraductionEditeur::ChargerFiche(const QString& ANomRessource) {
  // Kept before the search, as ConstruireDepuisFlux may put the name in the title.
  FNomRessource = ANomRessource;
  QByteArray octets;
  if (!TrouverFicheInformation(ANomRessource, octets))
    throw EResNotFound(QString::fromUtf16(RtlTextes::RessourceIntrouvable), {ANomRessource});
  ConstruireDepuisFlux(octets);
}

void TQzTraductionEditeur::ConstruireDepuisFlux(const QByteArray& AFlux) {
  const QString texte = TexteFicheInformation(AFlux);
  // With no text, the viewer, box and kind from an earlier sheet stay as they are.
  if (texte.isEmpty()) return;
  TypeFicheInformation fiche = LireFicheInformation(texte);
  FGenre = fiche.Genre;
  // With this option on, the title is preceded by the resource name in brackets.
  if (OptionsLibrairies()->EspionStructureTalmeo)
    fiche.Titre = Format(u"[%s] %s", {FNomRessource, fiche.Titre});

  delete FViewer.data();
  FViewer = new TQzHTMLViewer(this);
  FViewer->SetCouleur(Color());
  FViewer->SetAutoScroll(true);
  FViewer->SetCompactMode(true);
  FViewer->Document()->SetLineSpacing(TypeLineSpacing::lsTiny);
  FViewer->SetHTMLString(fiche.Html);
  // The body is laid out at the sheet's width; the viewer keeps a scroll bar's width beside it.
  const int32_t ascenseur = FViewer->LargeurAscenseur();
  FViewer->CalculerRectDocument(FRectDocument, ScaleDPI(fiche.Largeur) + ascenseur, nullptr, false);
  // The cap is scaled like the width: 768 at 96 dpi, 1536 at 192 dpi.
  FRectDocument.SetHeight(std::min(FRectDocument.Height(), ScaleDPI(HauteurMaxFiche)));

  QWidget* proprietaire = FicheActive(nullptr);
  switch (FGenre) {
    case 1: FBoite = new TQzBoiteDeDialogueGenerale(proprietaire, fiche.Boutons, fiche.Titre, FViewer); break;
    case 2: FBoite = new TQzInformation(proprietaire, FViewer); break;
    case 3: FBoite = new TQzConfirmation(proprietaire, fiche.Boutons, FViewer); break;
    case 4: FBoite = new TQzMrFiche(proprietaire, fiche.Titre, FViewer); break;
    // For an unknown kind the viewer exists but no box is made, so callers must be ready for a
    // null Boite().
    default: return;
  }
  FBoite->SetTailleContenu(FRectDocument.Width() + ascenseur, FRectDocument.Height());
  // The first load served to measure the body; the HTML is given again now that the box has its
  // content size.
  FViewer->SetHTMLString(fiche.Html);
}
