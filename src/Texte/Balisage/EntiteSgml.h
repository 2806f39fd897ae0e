#pragma once
// Character entities: named references ('&amp;') and numeric ones ('&#233;'), and the tables that find an
// entity by character or by name. Names are case-sensitive; each table maps one code point to one name.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Interface.h"
#include "Plateforme/Objet.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

ORQ_TEXTE(EntiteSgml_RS_EntiteInconnue_S, "L'entité '%s' est inconnue")

struct IEntiteSgml : IInterface {
  ORQ_INTERFACE(IEntiteSgml, IInterface, "{E1265D89-4288-477E-87DF-36A585748A28}")
  virtual uint32_t GetCodeCaractere() = 0;
  // One code unit, or a surrogate pair above U+FFFF.
  virtual QString GetCaractere() = 0;
  // "&name;", or the numeric form when the entity has no name.
  virtual QString GetEntiteNommee() = 0;
  // "&#" + the code point in decimal + ";".
  virtual QString GetEntiteNumerique() = 0;
};

class TEntiteSgml : public TObjetInterfacable, public IEntiteSgml {
  ORQ_INTERFACES(TEntiteSgml, TObjetInterfacable, IEntiteSgml)

 public:
  // A code point that is no Unicode character (a surrogate, or above U+10FFFF) stands for U+FFFD.
  explicit TEntiteSgml(uint32_t codeCaractere, const QString& nom = QString());

  uint32_t GetCodeCaractere() override { return FCodeCaractere; }
  QString GetCaractere() override { return FCaractere; }
  QString GetEntiteNommee() override { return FEntiteNommee; }
  QString GetEntiteNumerique() override { return FEntiteNumerique; }

 private:
  uint32_t FCodeCaractere;
  QString FCaractere;
  QString FEntiteNommee;
  QString FEntiteNumerique;
};

// The four entities of SGML: quot, amp, lt, gt.
class TEntitesSgml : public TObject {
  ORQ_CLASSE(TEntitesSgml, TObject)

 public:
  TEntitesSgml();

  // The table's entity, or a new nameless one (not added) for a code point it does not name. Never fails.
  IPtr<IEntiteSgml> ChercherEntiteParCaractere(uint32_t ACaractere) const;
  // "#" followed by a decimal or hexadecimal number below 2^32 gives the entity of that code point; any other
  // name is looked up exactly.
  bool TryChercherEntiteParNom(const QString& ANom, IPtr<IEntiteSgml>& AEntite) const;
  // Raises "L'entité '<name>' est inconnue" for a name the table does not know.
  IPtr<IEntiteSgml> ChercherEntiteParNom(const QString& ANom) const;

  qsizetype NombreParCaractere() const { return FDictParCaractere.size(); }
  qsizetype NombreParNom() const { return FDictParNom.size(); }
  QStringList Noms() const { return FDictParNom.keys(); }

 protected:
  // Refuses a code point or a name already in the table ("Doublons non autorisés").
  void AjouterEntite(uint32_t ACaractere, const QString& ANom);

 private:
  QHash<uint32_t, IPtr<IEntiteSgml>> FDictParCaractere;
  QHash<QString, IPtr<IEntiteSgml>> FDictParNom;
};

// The SGML table and apos.
class TEntitesXml : public TEntitesSgml {
  ORQ_CLASSE(TEntitesXml, TEntitesSgml)

 public:
  TEntitesXml();
};
