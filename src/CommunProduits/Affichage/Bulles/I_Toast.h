#pragma once
// A toast: a small borderless coloured notice with a glyph and one line of text, shown over a control, that a
// click or its owner hides. IToast is the toast, a widget owned by its form: references to it count nothing,
// and its holders guard it with a QPointer. Its factory, IInstanciateurToast, comes from the component
// services (Dialogues/InstanciateursServicesComposants.h).

#include "Dessin/DrawTypes.h"
#include "Plateforme/Interface.h"

#include <QString>
#include <cstdint>

// The genre chooses the colour and the glyph.
enum class TypeGenreToast : uint8_t { gtVert, gtBleu, gtViolet, gtRouge };
// Where the toast goes over its control: centred, in the bottom-right corner, in the top-right corner, or
// where it is.
enum class TypePositionToast : uint8_t { ptCentre, ptBasDroite, ptHautDroite, ptAucune };

struct IToast : IInterface {
  ORQ_INTERFACE(IToast, IInterface, "{48474FE7-0E85-4003-8F28-5EBBF1D7C980}")
  virtual void Afficher(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition) = 0;
  virtual void Masquer() = 0;
  // The rectangle's top-left corner becomes the toast's requested position.
  virtual void Placer(const TRect& ARect) = 0;
  virtual void AfficherToastTemporaire(TypeGenreToast AGenre, const QString& ATexte, TypePositionToast APosition,
                                       int32_t ADuree) = 0;
  virtual bool EstVisible() const = 0;
};
