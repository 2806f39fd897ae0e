#pragma once
// IGestionSkin: the skin manager, registered in the service registry by the graphic layer at start-up. It owns
// the skins (numbers 0 and 1), the colour set given to each number and the two catalogues of colour sets the
// user chooses from (window colour sets, contrast colour sets). Main thread only.

#include "CommunProduits/Affichage/Progression/QzProgressionTypes.h"
#include "Dessin/TypeJeuCouleur.h"
#include "Plateforme/Interface.h"
#include "Serialisation/Services/InvocateurMultiple.h"

#include <QString>
#include <cstdint>

class QObject;
class TQzSkinData;

// The notification of a new window colour set chosen by the user: its invoker tells every subscriber the set.
using TJeuCouleursFenetreChangeEvent = TPtrMethode<void(const TJeuxCouleurs&)>;

struct IGestionSkin : IInterface {
  ORQ_INTERFACE(IGestionSkin, IInterface, "{963E875E-9014-4F46-8E76-BC030FBE1F9A}")

  // A number outside the skins raises EArgumentOutOfRangeException.
  virtual TQzSkinData* GetSkinData(int32_t ANumero) = 0;
  // The skin of that number given to a skinnable widget; anything else raises EInvalidCast.
  virtual void AppliquerSkin(QObject* AComposant, int32_t ANumero) = 0;
  // A copy of that skin's colour set.
  virtual TJeuxCouleurs GetJeuCouleurSkin(int32_t ANumero) = 0;
  // The set last given to the number; EListError "Élément introuvable" when none was.
  virtual TJeuxCouleurs GetJeuCouleurNumero(int32_t ANumero) = 0;
  // Records the set for the number, then gives it to that skin.
  virtual void SetJeuCouleurNumero(int32_t ANumero, const TJeuxCouleurs& AJeu) = 0;

  // The window colour sets, sorted by name. An index past the end answers an empty name and the set "NEUTRE";
  // a negative one raises EArgumentOutOfRangeException.
  virtual int32_t NombreJeuxCouleurs() = 0;
  virtual QString NomJeuCouleurs(int32_t AIndex) = 0;
  // The first set of that name, ASCII letters compared without case; false and an empty set when none.
  virtual bool ChercherJeuCouleurs(const QString& ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleurs(int32_t AIndex) = 0;

  // The contrast colour sets, "Thème Merlune Tessel" first and the others sorted; past the end, "Bleu".
  virtual int32_t NombreJeuxCouleursContrastes() = 0;
  virtual QString NomJeuCouleursContraste(int32_t AIndex) = 0;
  virtual bool ChercherJeuCouleursContraste(const QString& ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleursContraste(int32_t AIndex) = 0;

  // The colours and the animation of the progress gauge, given to every skin.
  virtual TJeuxCouleurs GetJeuCouleurJauge() = 0;
  virtual void SetJeuCouleurJauge(const TJeuxCouleurs& AJeu) = 0;
  virtual TProgressionAnimation GetAnimationJauge() = 0;
  virtual void SetAnimationJauge(TProgressionAnimation AAnimation) = 0;
};
