#pragma once
// The acting user of a user session: who works in it. The session owns it and frees it with itself; the only
// kind this console makes is the administrator of an administration server.

#include "Objets/ObjetInterfacable.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"

#include <QString>
#include <cstdint>

class TQui : public TObjetInterfacable {
  ORQ_CLASSE(TQui, TObjetInterfacable)

 public:
  TQui() : TObjetInterfacable(TLiberation::ParProprietaire) {}

  virtual uint32_t GetIdentUtilisateur() = 0;
  virtual int32_t GetEntierSpecifique() = 0;
  virtual uint8_t GetGenreUtilisateur() = 0;
  // Run when the owning session ends or is taken up again.
  virtual void SurFinSession() {}
  virtual QString GetNom(uint8_t AForme) = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  virtual QString GetTexteSpecifique() { return {}; }
  virtual int32_t GetEntierSpecifique2() { return 0; }
};

// The display-name forms: the connected-users list and the session journal.
inline constexpr uint8_t FormeNomQuiListeUtilisateurs = 3;
inline constexpr uint8_t FormeNomQuiJournal = 5;

class TQuiAdminServeur : public TQui {
  ORQ_CLASSE(TQuiAdminServeur, TQui)

 public:
  // The super-administrator still to be created at the first connection to a server.
  static constexpr uint32_t IdentPremiereConnexion = 0xFFFFFFFFu;
  static constexpr uint8_t GenreAdminServeur = 255;

  explicit TQuiAdminServeur(uint32_t AIdentUtilisateur) : FIdentUtilisateur(AIdentUtilisateur) {}

  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  int32_t GetEntierSpecifique() override { return 0; }
  uint8_t GetGenreUtilisateur() override { return GenreAdminServeur; }
  QString GetNom(uint8_t AForme) override;
  TypeLoginOffusque GetLogin() override;
  TypeMotDePasseOffusque GetMotDePasse() override;

 private:
  const uint32_t FIdentUtilisateur;
};
