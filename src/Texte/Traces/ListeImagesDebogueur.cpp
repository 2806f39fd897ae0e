/*
 * Collects the texts given to the trace calls into one set per kind, beside a cached table of
 * glyph names, all in a single heap state. Tracing and name lookups go through Inventaire, which
 * creates that state at first need and registers the class for finalisation. Reset and Contenu
 * test the pointer themselves, so they never create it.
 */
#include "Texte/Traces/ListeImagesDebogueur.h"

#include "Objets/TypeEnsemble.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QHash>
#include <memory>
#include <optional>

namespace {

struct TEtatListeImage {
  QHash<uint8_t, TypeEnsemble<QString>> Traces;
  // No value until the first request, so that even a table with no entries is fetched just once.
  std::optional<std::vector<TNomGlyphe>> Noms;
};

TEtatListeImage*& EtatListeImage() {
  static TEtatListeImage* etat = nullptr;
  return etat;
}

TEtatListeImage& Inventaire() {
  TEtatListeImage*& etat = EtatListeImage();
  if (!etat) {
    etat = new TEtatListeImage;
    TClasseFinalisable::Enregistrer(TDebuggerListeImage::Classe(), cfFinalisationTardive);
  }
  return *etat;
}

}  // namespace

void TDebuggerListeImage::Tracer(TDebugType AType, const QString& ATexte) {
  if (!OptionsLibrairies()->EspionStructureTalmeo) return;
  if (ATexte.isEmpty() || (ATexte.size() == 1 && ATexte[0] == QChar(0))) return;
  Inventaire().Traces[AType].Ajouter(ATexte);
}

void TDebuggerListeImage::Reset() {
  // Only the traced texts go; the glyph names stay cached.
  if (EtatListeImage()) EtatListeImage()->Traces.clear();
}

QStringList TDebuggerListeImage::Contenu(TDebugType AType) {
  QStringList textes;
  if (!EtatListeImage()) return textes;
  // A lookup by constFind adds no empty set for a kind that was never traced.
  const auto it = EtatListeImage()->Traces.constFind(AType);
  if (it == EtatListeImage()->Traces.cend()) return textes;
  for (int32_t i = 0; i < it->Count(); ++i) textes.append((*it)[i]);
  return textes;
}

const std::vector<TNomGlyphe>& TDebuggerListeImage::NomsGlyphes() {
  TEtatListeImage& etat = Inventaire();
  if (!etat.Noms) etat.Noms = CreerListeNomsGlyphes();
  return *etat.Noms;
}

QString TDebuggerListeImage::NomGlyphe(uint32_t ACode) {
  for (const TNomGlyphe& nom : NomsGlyphes())
    if (nom.CodePoint == ACode) return nom.Nom;
  return QString();
}

QString DescriptionGlyphe(char16_t AGlyphe) {
  const QString nom = TDebuggerListeImage::NomGlyphe(AGlyphe);
  // The code is padded to four lowercase hexadecimal digits: 0x41 gives "#0041:".
  const QString code = QStringLiteral("#%1:").arg(static_cast<uint32_t>(AGlyphe), 4, 16, QLatin1Char('0'));
  return nom.isEmpty() ? code : code + u' ' + nom;
}

void TDebuggerListeImage::Finaliser() {
  delete EtatListeImage();
  EtatListeImage() = nullptr;
}
