#pragma once
// One attribute (claim) that an identity provider announces: its name or type URI and its display name.

#include "Plateforme/TypeInfo.h"

#include <QList>
#include <QString>

struct TypeClaim {
  QString Uri;
  QString Description;
  friend bool operator==(const TypeClaim&, const TypeClaim&) = default;
};
ORQ_RECORD(TypeClaim, ORQ_CHAMP(Uri), ORQ_CHAMP(Description))
using TypeListeClaims = QList<TypeClaim>;
