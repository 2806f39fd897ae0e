/*
 * Keeps the skins and the colour sets they wear, and answers lookups in two catalogues by index or
 * by name. The constructor fills and sorts the catalogues, creates the skins, then gives each its
 * first set through the same setter callers use. Sets reach a skin by two paths:
 * SetJeuCouleurNumero, which also records the set under its number, and the window colour
 * notification, which touches skin 1 alone. Skin numbers are checked in GetSkinData, on which the
 * other numbered skin calls rely, while the anonymous helpers hold the bounds and search rules
 * shared by both catalogues.
 */
#include "CommunProduits/Affichage/Themes/ImplGestionSkin.h"

#include "CommunProduits/Affichage/Themes/QzSkinnable.h"
#include "CommunProduits/Affichage/Themes/ThemeVisuel.h"
#include "Dessin/JeuxCouleurs.h"
#include "Dessin/JeuxCouleursContrastes.h"
#include "Plateforme/ComparaisonTextes.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Options/OptionsLibrairies.h"

#include <QObject>
#include <QWidget>
#include <algorithm>

namespace {

[[noreturn]] void LeverHorsLimites() {
  throw EArgumentOutOfRangeException(ImplGestionSkin_RS_ArgumentHorsLimites.Texte());
}

// Folds A to Z only, so "BLEU" equals "bleu" but "É" and "é" stay different. The length test comes
// first because the loop indexes b with a's positions.
bool MemeNomSansCasseAscii(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= u'A' && x <= u'Z') x += 32;
    if (y >= u'A' && y <= u'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// A linear scan in catalogue order, so the first of several equal names wins. AJeu is overwritten
// even on failure: a caller must not expect its earlier content to survive.
bool Chercher(const QList<TJeuxCouleurs>& ACatalogue, const QString& ANom, TJeuxCouleurs& AJeu) {
  for (const TJeuxCouleurs& jeu : ACatalogue)
    if (MemeNomSansCasseAscii(jeu.Nom, ANom)) {
      AJeu = jeu;
      return true;
    }
  AJeu = TJeuxCouleurs{};
  return false;
}

// The entry at AIndex; past the end, ADefaut; a negative index raises.
template <class TDefaut>
TJeuxCouleurs Entree(const QList<TJeuxCouleurs>& ACatalogue, int32_t AIndex, TDefaut ADefaut) {
  if (AIndex < 0) LeverHorsLimites();
  // ADefaut is a function, called only past the end, so the fallback set is not built for a valid
  // index. With 14 entries, 13 is the last one read and 14 gets the fallback.
  return AIndex < ACatalogue.size() ? ACatalogue[AIndex] : ADefaut();
}

QString Nom(const QList<TJeuxCouleurs>& ACatalogue, int32_t AIndex) {
  if (AIndex < 0) LeverHorsLimites();
  return AIndex < ACatalogue.size() ? ACatalogue[AIndex].Nom : QString();
}

}  // namespace

bool TComparerJeuxCouleurs::operator()(const TJeuxCouleurs& A, const TJeuxCouleurs& B) const {
  return AnsiCompareStr(A.Nom, B.Nom) < 0;
}

TGestionSkin::TGestionSkin(IInvocateurMultiple<TJeuCouleursFenetreChangeEvent>* AInvocateurs)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FInvocateurs(AInvocateurs) {
  FStyleApplique = AppliquerThemeVisuel(OptionsLibrairies()->GestionThemesVCL);

  for (const QString& nom :
       {QzJeuxCouleurs_RS_Framboise.Texte(), QzJeuxCouleurs_RS_Fraise.Texte(), QzJeuxCouleurs_RS_Citrouille.Texte(),
        QzJeuxCouleurs_RS_Mandarine.Texte(), QzJeuxCouleurs_RS_Mure.Texte(), QzJeuxCouleurs_RS_Lavande.Texte(),
        QzJeuxCouleurs_RS_Prune.Texte(), QzJeuxCouleurs_RS_Bleu.Texte(), QzJeuxCouleurs_RS_BleuOcean.Texte(),
        QzJeuxCouleurs_RS_BleuCanard.Texte(), QzJeuxCouleurs_RS_Emeraude.Texte(), QzJeuxCouleurs_RS_Taupe.Texte(),
        QzJeuxCouleurs_RS_Feuille.Texte(), QzJeuxCouleurs_RS_Chocolat.Texte()})
    FJeuxCouleurs.append(JeuCouleursPredefini(nom));
  // The sort is stable, so sets whose names compare equal keep the order listed above.
  std::stable_sort(FJeuxCouleurs.begin(), FJeuxCouleurs.end(), TComparerJeuxCouleurs{});

  FJeuxCouleursContrastes = {JeuxCouleursContrastes::Bordeaux(), JeuxCouleursContrastes::Jaune(),
                             JeuxCouleursContrastes::Bleu(),     JeuxCouleursContrastes::Turquoise(),
                             JeuxCouleursContrastes::Vert(),     JeuxCouleursContrastes::Violet()};
  std::stable_sort(FJeuxCouleursContrastes.begin(), FJeuxCouleursContrastes.end(), TComparerJeuxCouleurs{});
  // Inserted after the sort, which would otherwise move it; the sorted sets therefore start at
  // index 1.
  FJeuxCouleursContrastes.insert(0, JeuxCouleursContrastes::Corail());

  // The skins must exist before the two calls below, because SetJeuCouleurNumero raises for a
  // number that has none.
  for (int i = 0; i < 2; ++i) FSkins.push_back(std::make_unique<TQzSkinData>());
  SetJeuCouleurNumero(0, JeuCouleursPredefini(QzJeuxCouleurs_RS_Citrouille.Texte()));
  SetJeuCouleurNumero(1, JeuCouleursNeutre());

  if (FInvocateurs)
    FInvocateurs->AjouterAbonne(TJeuCouleursFenetreChangeEvent::DeMethode<&TGestionSkin::SurJeuCouleursFenetreChange>(this));
}

TGestionSkin::~TGestionSkin() {
  // Names the same method and object as the subscription in the constructor, so that the invoker
  // no longer calls a destroyed manager.
  if (FInvocateurs)
    FInvocateurs->RetirerAbonne(TJeuCouleursFenetreChangeEvent::DeMethode<&TGestionSkin::SurJeuCouleursFenetreChange>(this));
}

void TGestionSkin::SurJeuCouleursFenetreChange(const TJeuxCouleurs& AJeu) {
  // Bypasses FJeuxParNumero: afterwards GetJeuCouleurSkin reads skin 1 itself, while
  // GetJeuCouleurNumero(1) still answers the set last recorded.
  if (FSkins.size() > 1) FSkins[1]->SetJeuCouleur(AJeu);
}

TQzSkinData* TGestionSkin::GetSkinData(int32_t ANumero) {
  if (ANumero < 0 || static_cast<size_t>(ANumero) >= FSkins.size()) LeverHorsLimites();
  // The manager keeps ownership; the pointer is valid only as long as the manager lives.
  return FSkins[static_cast<size_t>(ANumero)].get();
}

void TGestionSkin::AppliquerSkin(QObject* AComposant, int32_t ANumero) {
  // A null AComposant also gives a null cast, and so raises EInvalidCast. The widget is tested
  // before the number.
  auto* skinnable = dynamic_cast<ISkinnable*>(AComposant);
  if (!skinnable) throw EInvalidCast();
  skinnable->SetQzSkinData(GetSkinData(ANumero));
}

TJeuxCouleurs TGestionSkin::GetJeuCouleurSkin(int32_t ANumero) { return GetSkinData(ANumero)->JeuCouleur(); }

TJeuxCouleurs TGestionSkin::GetJeuCouleurNumero(int32_t ANumero) {
  // A find rather than operator[], which would insert an empty set for an unknown number instead
  // of letting it raise.
  const auto it = FJeuxParNumero.constFind(ANumero);
  if (it == FJeuxParNumero.cend()) throw EListError(ImplGestionSkin_RS_ElementIntrouvable.Texte());
  return *it;
}

void TGestionSkin::SetJeuCouleurNumero(int32_t ANumero, const TJeuxCouleurs& AJeu) {
  TQzSkinData* skin = GetSkinData(ANumero);  // a number without skin raises before anything is recorded
  FJeuxParNumero.insert(ANumero, AJeu);
  skin->SetJeuCouleur(AJeu);
}

QString TGestionSkin::NomJeuCouleurs(int32_t AIndex) { return Nom(FJeuxCouleurs, AIndex); }

bool TGestionSkin::ChercherJeuCouleurs(const QString& ANom, TJeuxCouleurs& AJeu) {
  return Chercher(FJeuxCouleurs, ANom, AJeu);
}

TJeuxCouleurs TGestionSkin::JeuCouleurs(int32_t AIndex) { return Entree(FJeuxCouleurs, AIndex, JeuCouleursNeutre); }

QString TGestionSkin::NomJeuCouleursContraste(int32_t AIndex) { return Nom(FJeuxCouleursContrastes, AIndex); }

bool TGestionSkin::ChercherJeuCouleursContraste(const QString& ANom, TJeuxCouleurs& AJeu) {
  return Chercher(FJeuxCouleursContrastes, ANom, AJeu);
}

TJeuxCouleurs TGestionSkin::JeuCouleursContraste(int32_t AIndex) {
  return Entree(FJeuxCouleursContrastes, AIndex, JeuxCouleursContrastes::Bleu);
}

void TGestionSkin::SetJeuCouleurJauge(const TJeuxCouleurs& AJeu) {
  // The getter answers from this copy, without asking a skin.
  FJeuCouleurJauge = AJeu;
  for (const auto& skin : FSkins) skin->SetJeuCouleurJauge(AJeu);
}

void TGestionSkin::SetAnimationJauge(TProgressionAnimation AAnimation) {
  FAnimationJauge = AAnimation;
  for (const auto& skin : FSkins) skin->SetAnimationJauge(AAnimation);
}
