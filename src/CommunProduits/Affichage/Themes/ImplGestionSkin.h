#pragma once
// TGestionSkin: the skin manager behind IGestionSkin. At its creation it applies the application's visual style
// from the options of the themes (read once), fills the two catalogues, creates skins 0 ("Citrouille") and 1
// ("NEUTRE") and, given the invoker of the window colour-set notification, makes skin 1 follow the window colour
// set the user chooses.

#include "CommunProduits/Affichage/Themes/I_GestionSkin.h"
#include "CommunProduits/Affichage/Themes/QzSkinData.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QList>
#include <memory>
#include <vector>

ORQ_TEXTE(ImplGestionSkin_RS_ArgumentHorsLimites, "Argument hors limites")
ORQ_TEXTE(ImplGestionSkin_RS_ElementIntrouvable, "Élément introuvable")

class TGestionSkin : public TObjetInterfacable, public IGestionSkin {
  ORQ_INTERFACES(TGestionSkin, TObjetInterfacable, IGestionSkin)

 public:
  // The invoker, when given, must outlive the manager.
  explicit TGestionSkin(IInvocateurMultiple<TJeuCouleursFenetreChangeEvent>* AInvocateurs = nullptr);
  ~TGestionSkin() override;

  TQzSkinData* GetSkinData(int32_t ANumero) override;
  void AppliquerSkin(QObject* AComposant, int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleurSkin(int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleurNumero(int32_t ANumero) override;
  void SetJeuCouleurNumero(int32_t ANumero, const TJeuxCouleurs& AJeu) override;
  int32_t NombreJeuxCouleurs() override { return static_cast<int32_t>(FJeuxCouleurs.size()); }
  QString NomJeuCouleurs(int32_t AIndex) override;
  bool ChercherJeuCouleurs(const QString& ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleurs(int32_t AIndex) override;
  int32_t NombreJeuxCouleursContrastes() override { return static_cast<int32_t>(FJeuxCouleursContrastes.size()); }
  QString NomJeuCouleursContraste(int32_t AIndex) override;
  bool ChercherJeuCouleursContraste(const QString& ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleursContraste(int32_t AIndex) override;
  TJeuxCouleurs GetJeuCouleurJauge() override { return FJeuCouleurJauge; }
  void SetJeuCouleurJauge(const TJeuxCouleurs& AJeu) override;
  TProgressionAnimation GetAnimationJauge() override { return FAnimationJauge; }
  void SetAnimationJauge(TProgressionAnimation AAnimation) override;

  // The name of the style made active at creation ("THEME_QZ", "THEME_QZSOMBRE" or the style file), empty
  // when the theme is off.
  const QString& StyleApplique() const { return FStyleApplique; }

 private:
  void SurJeuCouleursFenetreChange(const TJeuxCouleurs& AJeu);

  TJeuxCouleurs FJeuCouleurJauge;
  std::vector<std::unique_ptr<TQzSkinData>> FSkins;
  QList<TJeuxCouleurs> FJeuxCouleurs;
  QList<TJeuxCouleurs> FJeuxCouleursContrastes;
  QHash<int32_t, TJeuxCouleurs> FJeuxParNumero;
  IPtr<IInvocateurMultiple<TJeuCouleursFenetreChangeEvent>> FInvocateurs;
  TProgressionAnimation FAnimationJauge = TProgressionAnimation::atComboPapillon;
  QString FStyleApplique;
};

// Orders colour sets by name with the user's collation, case counting.
struct TComparerJeuxCouleurs {
  bool operator()(const TJeuxCouleurs& A, const TJeuxCouleurs& B) const;
};
