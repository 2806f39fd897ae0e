#include "ServeursAdministres/Bases/ImplOuvertureFichierTrouveAdminServeurBvk.h"

#include "Application/ConstNetBase.h"
#include "Objets/DictionnaireExtensions.h"
#include "ServeursAdministres/Bases/GestionASFichierBase.h"
#include "ServeursAdministres/Decouverte/GestionServeurAdministreSignale.h"
#include "ServeursAdministres/I_GestionTraitementDiffere.h"
#include "ServeursAdministres/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include <algorithm>

bool TGestionOuvertureFichierTrouveAdminServeur::ExecuterAction(const QString& AFichier) {
  if (const auto gestion = TSingletonDictionnaireExtensions::Get<IGestionTraitementDiffere>(true))
    // The idle list: the base opens once the console has nothing else to do.
    gestion->Ajouter(CreerInterface<TTraitementOuvertureBase>(FServeur, AFichier, FFenetreAGarder.data()), false);
  return true;
}

// Mapped network drives do not exist here: the file's name is already the one the server reads.
TTraitementOuvertureBase::TTraitementOuvertureBase(TGestionServeurAdministreSignale* AServeur, const QString& AFichier,
                                                   QObject* AFenetreAGarder)
    : TTraitementDiffereAbonneEntiteAdministrable(AServeur), FFichier(AFichier), FFenetreAGarder(AFenetreAGarder) {
  SortirSaisieEtFermerFichesSauf(AFenetreAGarder);
}

// It follows its server, so it waits for the windows as the treatments of that base do, without deriving from it.
uint8_t TTraitementOuvertureBase::PeutEtreExecute(bool terminaison) {
  if (!Entite()) return tdAbandonner;
  return PretApresSortieSaisieEtFermetureFiches(FFenetreAGarder.data(), terminaison);
}

bool TTraitementOuvertureBase::Executer() {
  auto* serveur = dynamic_cast<TGestionServeurAdministreSignale*>(Entite());
  auto* fichierBase = serveur ? serveur->Assistant<TGestionASFichierBase>() : nullptr;
  if (!fichierBase) return false;
  // From the last point of the file's own name, point included (a folder's point does not count).
  const int point = FFichier.lastIndexOf(u'.');
  const int separateur = std::max(FFichier.lastIndexOf(u'/'), FFichier.lastIndexOf(u'\\'));
  const QString extension = point > separateur ? FFichier.mid(point) : QString();
  // Compacted (".zip") or secured (".archs"...) archives are restored under a name the user confirms.
  if (GenreFormatArchive(extension) != gfaNormal) return fichierBase->RecupererBaseCompactee(FFichier);
  return fichierBase->OuvrirFichierBase(FFichier, false);
}
