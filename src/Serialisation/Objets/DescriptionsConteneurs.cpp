/*
 * Non-template helpers of the container operations: an item's text, and the exception that stops a
 * read on a negative count.
 */
#include "Serialisation/Objets/DescriptionsConteneurs.h"

#include "Serialisation/Tables/ChampsRTTI.h"

namespace conteneurs_detail {

QString TexteElement(const void* element, PTypeInfo info) { return TexteValeurTypee(element, info); }

void LeverNombreNegatif() { throw Exception(CustomFormateur_RS_ErreurLectureFlux.Texte()); }

}  // namespace conteneurs_detail
