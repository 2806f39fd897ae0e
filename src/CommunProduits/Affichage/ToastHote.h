#pragma once
// The toast of a form or a panel: asked of the toast factory on first use (no factory, no toast), shown over
// its host, hidden by the host's timer 10 when it was shown for a time.

#include "CommunProduits/Affichage/I_Toast.h"
#include "CommunProduits/Affichage/MinuterieFenetre.h"

#include <QPointer>
#include <QWidget>

class TToastHote {
 public:
  explicit TToastHote(QWidget* AHote) : FHote(AHote), FMinuterie(AHote) {}
  TToastHote(const TToastHote&) = delete;
  TToastHote& operator=(const TToastHote&) = delete;

  void DefinirInstanciateur(const IPtr<IInstanciateurToast>& AInstanciateur) { FInstanciateur = AInstanciateur; }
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
  QPointer<QWidget> FHote;
  TMinuterieFenetre FMinuterie;
  IPtr<IInstanciateurToast> FInstanciateur;
  IToast* FToast = nullptr;
  QPointer<QObject> FToastObjet;
};
