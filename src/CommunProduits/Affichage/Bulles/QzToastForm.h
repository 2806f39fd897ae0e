#pragma once
// TQzToastForm: the toast window, a borderless 240 × 50 skinned form in the genre's colour with an icon-font
// glyph on its left (its glyph image control) and one line of white text, placed over its control. A click hides it. TInstanciateurToast makes
// them.

#include "CommunProduits/Affichage/Bulles/I_Toast.h"
#include "CommunProduits/Affichage/Fiches/QzForm.h"
#include "CommunProduits/Affichage/Themes/TypeInfoChar.h"
#include "Dessin/ImageVornFont.h"
#include "Dialogues/InstanciateursServicesComposants.h"
#include "Objets/ObjetInterfacable.h"

#include <QPointer>

// The colour and the glyph of a genre.
TColor CouleurGenreToast(TypeGenreToast AGenre);
TypeCodeChar GlypheGenreToast(TypeGenreToast AGenre);
// The top-left corner of a toast of AL × AH over the control's screen rectangle; nothing for ptAucune.
// ABarreV and ABarreH are the thickness of a vertical and of a horizontal scroll bar.
std::optional<QPoint> PositionToast(const TRect& AControle, int32_t AL, int32_t AH, TypePositionToast APosition,
                                    int32_t ABarreV, int32_t ABarreH);

class TQzToastForm : public TQzSkinForm, public IToast {
 public:
  // The toast of a control, owned by the control's form (the main form without control).
  explicit TQzToastForm(QWidget* AControle);

  // A component's references: counting nothing, the form belongs to its owner.
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) override;
  void Masquer() override { hide(); }
  void Placer(const TRect& ARect) override { PlacerA(QPoint(ARect.Left, ARect.Top)); }
  void AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                               int32_t ADuree) override;
  bool EstVisible() const override { return isVisible(); }

  QWidget* Controle() const { return FControle; }
  TColor Couleur() const { return FCouleur; }
  const TypeInfoChar& InfoChar() const { return FVornFontImage->InfoChar(); }
  TQzVornFontImage* VornFontImage() const { return FVornFontImage; }
  // Where the glyph image sits.
  TRect RectGlyphe() const;
  // The timer of AfficherToastTemporaire, for the tests' manual expiry.
  TMinuterieFenetre& MinuterieMasquage() { return FMinuterieMasquage; }

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void timerEvent(QTimerEvent* AEvenement) override;

 private:
  QPointer<QWidget> FControle;
  TColor FCouleur = 0;
  TQzVornFontImage* FVornFontImage;
  TMinuterieFenetre FMinuterieMasquage{this};
};

class TInstanciateurToast final : public TObjetInterfacable, public IInstanciateurToast {
 public:
  ORQ_INTERFACES(TInstanciateurToast, TObjetInterfacable, IInstanciateurToast)

 public:
  TInstanciateurToast() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IToast> CreerToast(QWidget* AControle) override;
};
