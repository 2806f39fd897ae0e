#pragma once
// The toast of a form or a panel: asked on first use of the toast factory of the component services (none
// while they are not set: no toast), shown over its host, hidden by the host's timer 10 when it was shown for a
// time.

#include "CommunProduits/Affichage/Bulles/I_Toast.h"
#include "CommunProduits/Affichage/Fiches/MinuterieFenetre.h"
#include "Dialogues/InstanciateursServicesComposants.h"

#include <QPointer>
#include <QWidget>

class TToastHote {
 public:
  explicit TToastHote(QWidget* AHote) : FHote(AHote), FMinuterie(AHote) {}
  // A toast its owner already destroyed is not released.
  ~TToastHote() { OublierToastDetruit(); }
  TToastHote(const TToastHote&) = delete;
  TToastHote& operator=(const TToastHote&) = delete;

  // The toast, made on first use; nullptr without factory.
  IToast* Toast();
  void Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition);
  void AfficherTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                          int32_t ADuree);
  // Placed on the zone's top-left corner, hidden after ADuree milliseconds.
  void AfficherDansZone(TypeGenreToast AGenre, const QString& ATexte, const TRect& AZone, int32_t ADuree);
  void Masquer();
  bool Visible() const;
  TMinuterieFenetre& Minuterie() { return FMinuterie; }

 private:
  void OublierToastDetruit() {
    if (!FToastObjet) (void)FToast.Detacher();
  }

  QPointer<QWidget> FHote;
  TMinuterieFenetre FMinuterie;
  IPtr<IToast> FToast;
  QPointer<QObject> FToastObjet;
};
