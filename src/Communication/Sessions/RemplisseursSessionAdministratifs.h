#pragma once
// The acting users and the rights of the console's sessions on an administration server: an ordinary
// administrator gets the super-administrator's right; the connection made while the server has no
// super-administrator yet (reserved user 0xFFFFFFFF) gets the narrower right of the first connection.
// Internal sessions get no right.

#include "Communication/Sessions/I_RemplisseurSessionUtilisateur.h"
#include "Objets/ObjetInterfacable.h"

// Reserved user identifiers.
inline constexpr uint32_t IdentUtilisateurPremiereConnexion = 0xFFFFFFFFu;
inline constexpr uint32_t IdentUtilisateurReserve = 0xFFFFFFFEu;

// Both factories make a server administrator with the identifier of the profile; they differ in what they accept.
class TInstanciateurQuiAdminServeur : public TObjetInterfacable, public IInstanciateurQui {
  ORQ_INTERFACES(TInstanciateurQuiAdminServeur, TObjetInterfacable, IInstanciateurQui)

 public:
  TInstanciateurQuiAdminServeur() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TQui* Creer(TypeGenreSession AGenre, const TGUID& AIdSession, const IPtr<IInterface>& AContexte,
              uint8_t ACategorie, uint32_t AIdentUtilisateur, uint32_t AValeurCreateur) override;
};

class TInstanciateurQuiAdministratifAS : public TInstanciateurQuiAdminServeur {
  ORQ_CLASSE(TInstanciateurQuiAdministratifAS, TInstanciateurQuiAdminServeur)

 public:
  bool Accepte(TypeGenreSession AGenre, const TGUID& AIdSession, const IPtr<IInterface>& AContexte,
               uint8_t ACategorie, uint32_t AIdentUtilisateur) override;
};

class TRemplisseurSessionAdministratifAS : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurSessionAdministratifAS, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  TRemplisseurSessionAdministratifAS() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Concerne(ISessionUtilisateur* ASession) override;
  bool EstPret(ISessionUtilisateur* /*ASession*/) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};

class TInstanciateurQuiAdminServeurPremiereConnexion : public TInstanciateurQuiAdminServeur {
  ORQ_CLASSE(TInstanciateurQuiAdminServeurPremiereConnexion, TInstanciateurQuiAdminServeur)

 public:
  bool Accepte(TypeGenreSession AGenre, const TGUID& AIdSession, const IPtr<IInterface>& AContexte,
               uint8_t ACategorie, uint32_t AIdentUtilisateur) override;
};

class TRemplisseurSessionAdminServeurPremiereConnexion : public TObjetInterfacable,
                                                         public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurSessionAdminServeurPremiereConnexion, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  TRemplisseurSessionAdminServeurPremiereConnexion() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Concerne(ISessionUtilisateur* ASession) override;
  bool EstPret(ISessionUtilisateur* /*ASession*/) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};
