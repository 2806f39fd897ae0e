#pragma once
// The simple-message service: every message shown to the user (information, confirmation, alert, a free
// dialog around a control) goes through MessageSimple and its wrappers. The routine builds no window: it hands
// the call to the message stack registered in the process-wide extension dictionary under
// IPileGestionMessageSimple, whose top manager shows the box.
//
// Without a registered stack, or when called from a thread other than the main thread (which never touches the
// dictionary, bound to the main thread), nothing is shown and the answer is the safe one: OK for an
// information or an alert, No or else Cancel for any box that asks, never Yes. The call is traced.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Interface.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

ORQ_TEXTE(MessageSimple_RS_PileDesequilibree, "Opération de pile ou de file non équilibrée")

// The kind of box.
enum class TypeGenreMessageSimple : uint8_t {
  gmsInformation,
  gmsConfirmation,
  gmsDialogue,  // a general dialog whose caption is the title
  gmsAlerte,    // alerts, errors, exception texts
  gmsFiche,     // a box around the control passed
  gmsQuestion   // shown like gmsDialogue, for an OK/Cancel question
};

// Bit n stands for element n; bits 5 and 8 show no button.
enum class TypeBoutonMessageSimple : uint8_t {
  bmsOui,
  bmsNon,
  bmsAnnuler,
  bmsOK,  // OK with exactly {bmsAnnuler, bmsOK}, otherwise a Close button
  bmsReessayer,
  bmsAucun5,
  bmsOuiPourTous,
  bmsNonPourTous,
  bmsAucun8
};
ORQ_ENUM(TypeBoutonMessageSimple, bmsOui, bmsNon, bmsAnnuler, bmsOK, bmsReessayer, bmsAucun5, bmsOuiPourTous,
         bmsNonPourTous, bmsAucun8)
using TypeBoutonsMessageSimple = EnumSet<TypeBoutonMessageSimple>;
static_assert(sizeof(TypeBoutonsMessageSimple) == 2);

enum class TypeOptionMessageSimple : uint8_t { omsHTML };
ORQ_ENUM(TypeOptionMessageSimple, omsHTML)
using TypeOptionsMessageSimple = EnumSet<TypeOptionMessageSimple>;

// The platform's modal results.
inline constexpr int32_t mrNone = 0;
inline constexpr int32_t mrOk = 1;
inline constexpr int32_t mrCancel = 2;
inline constexpr int32_t mrYes = 6;
inline constexpr int32_t mrNo = 7;

// A message manager.
struct IGestionMessageSimple : IInterface {
  ORQ_INTERFACE(IGestionMessageSimple, IInterface, "{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}")
  virtual int32_t MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre,
                                TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons,
                                QWidget* AControle, bool AAjusterLargeur, bool ALiberer,
                                uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) = 0;
  // ADelai: the box's countdown in milliseconds, 0 for none.
  virtual int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                         TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons,
                                         bool ALiberer, uint8_t AModeMiseEnAttente,
                                         TypeOptionsMessageSimple AOptions) = 0;
  virtual bool GetIndicateur() = 0;
};

// The registered service: a stack of managers, the top one answering.
struct IPileGestionMessageSimple : IGestionMessageSimple {
  ORQ_INTERFACE(IPileGestionMessageSimple, IGestionMessageSimple, "{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}")
  // A none reference is pushed too.
  virtual void Empiler(const IPtr<IGestionMessageSimple>& AGestion) = 0;
  // Pops the top manager and releases it.
  virtual void Depiler() = 0;
};

class TPileGestionMessageSimple : public TObjetInterfacable, public IPileGestionMessageSimple {
  ORQ_INTERFACES(TPileGestionMessageSimple, TObjetInterfacable, IPileGestionMessageSimple)

 public:
  // Pushes AGestion when it is assigned.
  explicit TPileGestionMessageSimple(const IPtr<IGestionMessageSimple>& AGestion = nullptr);

  // On an empty stack these three raise EListError (an unbalanced stack operation).
  int32_t MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre,
                        TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, QWidget* AControle,
                        bool AAjusterLargeur, bool ALiberer, uint8_t AModeMiseEnAttente,
                        TypeOptionsMessageSimple AOptions) override;
  int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                                 TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                                 uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions) override;
  void Depiler() override;
  // False, whatever the top manager answers.
  bool GetIndicateur() override { return false; }
  void Empiler(const IPtr<IGestionMessageSimple>& AGestion) override;

  int32_t Taille() const { return static_cast<int32_t>(FPile.size()); }

 private:
  const IPtr<IGestionMessageSimple>& Sommet() const;

  QList<IPtr<IGestionMessageSimple>> FPile;
};

// The answer given when no box can be shown: OK for an information or an alert; otherwise No when the box
// offers it, else Cancel.
int32_t ReponseSansMessage(TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons);

int32_t MessageSimple(bool AAfficher, const QString& AMessage, const QString& ATitre, TypeGenreMessageSimple AGenre,
                      TypeBoutonsMessageSimple ABoutons, QWidget* AControle, bool AAjusterLargeur, bool ALiberer,
                      uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions);
int32_t MessageSimpleAvecDelai(const QString& AMessage, const QString& ATitre, int32_t ADelai,
                               TypeGenreMessageSimple AGenre, TypeBoutonsMessageSimple ABoutons, bool ALiberer,
                               uint8_t AModeMiseEnAttente, TypeOptionsMessageSimple AOptions);

// Yes/No; callers test for mrYes.
int32_t MessageConfirmation(const QString& AMessage, const QString& ATitre, TypeOptionsMessageSimple AOptions = {});
int32_t MessageInformation(const QString& AMessage, const QString& ATitre, TypeOptionsMessageSimple AOptions = {});
// An alert with an empty title.
int32_t MessageAlerte(const QString& AMessage, TypeOptionsMessageSimple AOptions = {});
int32_t MessageAlerteAvecTitre(const QString& AMessage, const QString& ATitre, TypeOptionsMessageSimple AOptions = {});
