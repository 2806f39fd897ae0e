#pragma once
// The editor of an SDDL text's access list (TEditeurSddl): the accounts it names, each with the rights offered
// allowed or denied, edited in a dialog that a graphic layer registers (IDialogueEditeurSddl). Only the DACL is
// edited: the owner, the group and the SACL of the text stay as they were, and so do the DACL's flags and an
// entry's inheritance flags. A right the dialog does not offer stays in the entries that had it.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/Guid.h"
#include "Plateforme/Interface.h"

#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

// Generic access rights as the SDDL writes them ("GA", "GR", "GW", "GX").
inline constexpr uint32_t DroitSddlToutGenerique = 0x10000000;
inline constexpr uint32_t DroitSddlExecutionGenerique = 0x20000000;
inline constexpr uint32_t DroitSddlEcritureGenerique = 0x40000000;
inline constexpr uint32_t DroitSddlLectureGenerique = 0x80000000;
// A right of the general page of the editor.
inline constexpr uint32_t SI_ACCESS_GENERAL = 0x00020000;

// One right the editor offers: its mask, its name and its flags.
struct TypeDroitAccesSddl {
  TGUID Guid;
  uint32_t Masque = 0;
  QString Nom;
  uint32_t Drapeaux = SI_ACCESS_GENERAL;
};

// One account of the access list: the rights allowed and denied to it.
struct TypeCompteSddl {
  QString Titulaire;  // "BU", "S-1-5-32-545"
  uint32_t Autorise = 0;
  uint32_t Refuse = 0;
  QString DrapeauxEntree{};  // the inheritance flags of its entries ("CIOI"), kept as they were
  friend bool operator==(const TypeCompteSddl&, const TypeCompteSddl&) = default;
};

struct IDialogueEditeurSddl : IInterface {
  ORQ_INTERFACE(IDialogueEditeurSddl, IInterface, "{5C0D4B7E-2A91-4F3C-9E68-1B7A3D05C2F4}")
  // Shows the accounts of the object named ANomObjet with the rights offered; true when the user applied a change,
  // AComptes then holding the accounts as edited.
  virtual bool Editer(QWidget* AOwner, const QString& ANomObjet, QList<TypeCompteSddl>& AComptes,
                      const QList<TypeDroitAccesSddl>& ADroits) = 0;
};

class TEditeurSddl : public TObjetInterfacable {
  ORQ_CLASSE(TEditeurSddl, TObjetInterfacable)

 public:
  // The registered dialog unless one is given.
  explicit TEditeurSddl(const IPtr<IDialogueEditeurSddl>& ADialogue = nullptr);

  // True when the text changed, ASddl then holding the new one. Raises the rights' own message on a text that is
  // not SDDL, before or after the edit; the "Extension non recensée" error without a dialog.
  bool Editer(QWidget* AOwner, const QString& ANomObjet, QString& ASddl, const QList<TypeDroitAccesSddl>& ADroits);

  // The accounts of the DACL, in the order of their first entry.
  static QList<TypeCompteSddl> ComptesSddl(const QString& ASddl);
  // ASddl with its DACL's entries made from the accounts: denials first, then allowances.
  static QString SddlAvecComptes(const QString& ASddlDonne, const QList<TypeCompteSddl>& AComptes);
  // "GXGW", or "0x…" for a mask that is not all generic rights.
  static QString TexteMasqueSddl(uint32_t AMasque);

 private:
  IPtr<IDialogueEditeurSddl> FDialogue;
};
