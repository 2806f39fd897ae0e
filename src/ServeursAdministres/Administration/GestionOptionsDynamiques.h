#pragma once
// The dynamic options of a server: the options an administrator may change while it runs. The console reads
// them as one XML text, lets the administrator edit them in the internal options dialog through the wrappers of
// the product's option records, and sends the new text back with the options to save and the option files to
// delete. The dialog belongs to the developer tools, a later layer: it is reached through
// IDialogueParametrageOptions in the extension dictionary (none: nothing is edited, nothing sent).

#include "Application/Parametres/OptionsWrapper.h"
#include "Application/Parametres/ServiceASOptionsDynamiquesServeur.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class TGestionServeurAdministreSignale;

ORQ_TEXTE(GestionOptionsDynamiques_RS_Titre, "Options dynamique du serveur")
ORQ_TEXTE(GestionOptionsDynamiques_RS_TexteTropLong_D,
          "Les options dynamiques du serveur sont trop volumineuses (plus de %d caractères).")

// The internal options dialog.
struct IDialogueParametrageOptions : IInterface {
  ORQ_INTERFACE(IDialogueParametrageOptions, IInterface, "{B8E4C2A7-19D3-4F6E-8C5B-3A7D0E9F6128}")
  // Shows the wrappers under the title; true when confirmed, with the names of the options to save and of the
  // option files to delete.
  virtual bool Parametrer(const QString& ATitre, const std::vector<TOptionsWrapper*>& AWrappers,
                          QStringList& AOptionsASauvegarder, QStringList& AFichiersOptionsASupprimer) = 0;
};

// The longest options text read from a server, in characters.
inline constexpr int32_t TailleMaxFluxOptionsDynamiquesParDefaut = 4 * 1024 * 1024;

class TReglagesOptionsDynamiques {
 public:
  static int32_t TailleMaxFlux() { return Valeur().load(); }
  // A value below 1 restores the default.
  static void DefinirTailleMaxFlux(int32_t ATaille) {
    Valeur().store(ATaille > 0 ? ATaille : TailleMaxFluxOptionsDynamiquesParDefaut);
  }

 private:
  static std::atomic<int32_t>& Valeur() {
    static std::atomic<int32_t> valeur{TailleMaxFluxOptionsDynamiquesParDefaut};
    return valeur;
  }
};

class TGestionOptionsDynamiques {
 public:
  // Owns the wrappers.
  TGestionOptionsDynamiques(TGestionServeurAdministreSignale* AGestionServeurAdministre,
                            std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers);
  TGestionOptionsDynamiques(const TGestionOptionsDynamiques&) = delete;
  TGestionOptionsDynamiques& operator=(const TGestionOptionsDynamiques&) = delete;

  // Reads the server's options into the wrappers, shows them, and sends them back when confirmed. A server
  // without the service raises EProxyNonRecense_GraveNePasIgnorer, a text that does not load the XML error.
  void ChargerOptionsServeur();
  // Hands each element of the text, at any depth and in document order, to the first wrapper of its "nom".
  void LireFlux(const QString& AFlux);

  std::vector<TOptionsWrapper*> Wrappers() const;

 private:
  TGestionServeurAdministreSignale* FGestionServeurAdministre;
  std::vector<std::unique_ptr<TOptionsWrapper>> FOptionsWrapper;
};
