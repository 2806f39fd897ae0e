#pragma once
// Information sheets: short help pages named by an identifier ("MFicheParametrerLaGrille"), each a UTF-8 JSON
// object stored as an HTML resource of the language's resource module, or else as the program's Qt resource
// ":/HTML/<name>" (each library's sheets are its fichesInformation/<name>.json, see orq_fiches_information):
//
//   {"html": {"_T": 23, "V": "<p>…</p>"}, "titre": "…", "type": 2, "width": 400, "boutons": {"_T": 18, "V": "66"}}
//
// "type" (its low byte) is the kind of box: 1 a general dialog with the sheet's buttons and the title as caption,
// 2 an information box (queued), 3 a confirmation with the sheet's buttons, 4 a sheet box with the title; any
// other kind shows nothing. "width" is the body's width at 96 dpi; the box is never higher than 768 pixels at
// 96 dpi, the body scrolling beyond. "boutons" holds the dialog buttons as the decimal value of their bits.
//
// TQzTraductionEditeur loads a sheet and builds its box; it frees the box when it is freed.

#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dialogues/Messages/QzBoiteDeDialogue.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringView>

class TJSONValeur;
class TQzHTMLViewer;

// The text of a sheet read; a member missing or of another kind reads as empty or 0.
struct TypeFicheInformation {
  QString Html;
  QString Titre;
  uint8_t Genre = 0;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  TQzBDBoutons Boutons;
};

inline constexpr int32_t TailleMaxTitreFiche = 10000;
inline constexpr int32_t HauteurMaxFiche = 768;

// The member ANom read as a variable of type 18: the buttons of its value's bits, when that value is a whole
// number from 0 to 4294967295; only the bits of the sixteen button kinds count. True when the member exists with
// that type (ABoutons may then still be empty).
bool LireBoutonsMrFiche(const TJSONValeur* AJson, QStringView ANom, TQzBDBoutons& ABoutons);
// A sheet's text; a text that is not a JSON object reads as an empty sheet (kind 0).
TypeFicheInformation LireFicheInformation(const QString& ATexte);
// The bytes as a sheet's text: UTF-8, a leading byte-order mark dropped.
QString TexteFicheInformation(const QByteArray& AOctets);
// The bytes of the sheet of that name: the resource of the attached resource module in the running language
// (the first of the thread's preferred languages it has, else its neutral language, else the module's first),
// else the program's own resource ":/HTML/<name>". False when there is none or the name cannot be a resource's.
bool TrouverFicheInformation(const QString& ANom, QByteArray& AOctets);

class TQzTraductionEditeur : public TQzCustomSkinPanel {
 public:
  explicit TQzTraductionEditeur(QWidget* AOwner = nullptr);
  ~TQzTraductionEditeur() override;

  // Keeps the name and builds from the sheet of that name; raises EResNotFound when there is none.
  void ChargerFiche(const QString& ANomRessource);
  // Builds the viewer and the box from a sheet's bytes; nothing for no bytes or a kind without box.
  void ConstruireDepuisFlux(const QByteArray& AFlux);

  uint8_t Genre() const { return FGenre; }
  const QString& NomRessource() const { return FNomRessource; }
  TQzHTMLViewer* Viewer() const;
  TQzCustomBoiteDeDialogue* Boite() const { return FBoite; }
  // The body's rectangle as laid out, its height cut to the maximum.
  const TRect& RectDocument() const { return FRectDocument; }

 private:
  uint8_t FGenre = 0;
  QPointer<TQzHTMLViewer> FViewer;
  QPointer<TQzCustomBoiteDeDialogue> FBoite;
  QString FNomRessource;
  TRect FRectDocument;
};
