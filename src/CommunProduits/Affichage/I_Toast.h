#pragma once
// A toast: a small borderless coloured notice with a glyph and one line of text, shown over a control, that a
// click or its owner hides. IToast is the toast (a widget owned by its form, so a plain abstract class);
// IInstanciateurToast the reference-counted factory the component services hand out.

#include "Dessin/DrawTypes.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <cstdint>

class QWidget;

// The genre chooses the colour and the glyph.
enum class TypeGenreToast : uint8_t { gtVert, gtBleu, gtViolet, gtRouge };
// Where the toast goes over its control: centred, in the bottom-right corner, in the top-right corner, or
// where it is.
enum class TypePositionToast : uint8_t { ptCentre, ptBasDroite, ptHautDroite, ptAucune };

class IToast {
 public:
  virtual ~IToast() = default;
  virtual void Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) = 0;
  virtual void Masquer() = 0;
  // The rectangle's top-left corner becomes the toast's requested position.
  virtual void Placer(const TRect& ARect) = 0;
  virtual void AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                                       int32_t ADuree) = 0;
  virtual bool EstVisible() const = 0;
};

struct IInstanciateurToast : IInterface {
  ORQ_INTERFACE(IInstanciateurToast, IInterface, "{8B4B3C52-4EA9-4C27-8B73-18A72FA3AE57}")
  // A new hidden toast for the control, owned by the control's form; nullptr for no control.
  virtual IToast* CreerToast(QWidget* AControle) = 0;
};
