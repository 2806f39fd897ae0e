/*
 * Keeps a set of cycles as bits in the four words of Valeur and gives it an order, a text and a
 * stored form. Bit 0 of word 0 links them: Inclure sets it for high cycles, the serialisation uses
 * it to choose between one word and four, and the comparison ignores it.
 */
#include "Serialisation/Objets/TypeDomaine.h"

bool TypeDomaine::Contient(TypeNumCycle cycle) const {
  if (cycle < PremierCycle || cycle > DernierCycle) return false;
  // Cycle 130 is bit 2 of word 2. The range check above also keeps 0 out, whose bit is the flag.
  return (Valeur[static_cast<size_t>(cycle / 64)] >> (cycle % 64)) & 1;
}

TypeDomaine& TypeDomaine::Inclure(TypeNumCycle cycle) {
  if (cycle < PremierCycle || cycle > DernierCycle) return *this;
  Valeur[static_cast<size_t>(cycle / 64)] |= uint64_t{1} << (cycle % 64);
  if (cycle >= 64) SetEtendu(true);
  return *this;
}

TypeDomaine& TypeDomaine::Exclure(TypeNumCycle cycle) {
  // The extended flag is left alone: a domain that has lost its last cycle above 63 still travels
  // as four words.
  if (cycle >= PremierCycle && cycle <= DernierCycle) Valeur[static_cast<size_t>(cycle / 64)] &= ~(uint64_t{1} << (cycle % 64));
  return *this;
}

void TypeDomaine::SetEtendu(bool etendu) {
  if (etendu) Valeur[0] |= 1;
  else Valeur[0] &= ~uint64_t{1};
}

int32_t TypeDomaine::Comparer(const TypeDomaine& gauche, const TypeDomaine& droite) {
  // The highest cycle on which the two differ decides: {1,2} is 6 in word 0 and {3} is 8, so the
  // result is -1.
  for (int i = 3; i >= 0; --i) {
    uint64_t g = gauche.Valeur[static_cast<size_t>(i)], d = droite.Valeur[static_cast<size_t>(i)];
    if (i == 0) {
      g &= ~uint64_t{1};
      d &= ~uint64_t{1};
    }
    if (g != d) return g < d ? -1 : 1;
  }
  return 0;
}

QString TypeDomaine::ToString() const {
  QString texte;
  // 0 means that no run is open, which works because cycles start at 1.
  TypeNumCycle debut = 0;
  const auto emettre = [&](TypeNumCycle fin) {
    if (!texte.isEmpty()) texte += u',';
    texte += QString::number(debut);
    if (fin > debut) texte += QStringLiteral("..") + QString::number(fin);
    debut = 0;
  };
  for (TypeNumCycle c = PremierCycle; c <= DernierCycle; ++c) {
    if (Contient(c)) {
      if (!debut) debut = c;
    } else if (debut) {
      emettre(c - 1);
    }
  }
  // A run that reaches 208 meets no absent cycle to close it in the loop.
  if (debut) emettre(DernierCycle);
  return u'[' + texte + u']';
}

void TypeDomaine::Serialiser(IFormatter* formateur) const {
  formateur->EcrireUInt64(Valeur[0]);
  if (EstEtendu())
    for (size_t i = 1; i < 4; ++i) formateur->EcrireUInt64(Valeur[i]);
}

void TypeDomaine::Deserialiser(IFormatter* formateur) {
  // Read into a local first, so a read that raises leaves Valeur unchanged.
  TypeQuatreUInt64 lu{};
  lu[0] = formateur->LireUInt64();
  if (lu[0] & 1)
    for (size_t i = 1; i < 4; ++i) lu[i] = formateur->LireUInt64();
  Valeur = lu;
}

int32_t ComparerDomaines(const void* a, const void* b) {
  return TypeDomaine::Comparer(*static_cast<const TypeDomaine*>(a), *static_cast<const TypeDomaine*>(b));
}

void SerialiserDomaine(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  auto* domaine = static_cast<TypeDomaine*>(contenu);
  if (mode == mSerialise) domaine->Serialiser(formateur);
  else domaine->Deserialiser(formateur);
}
