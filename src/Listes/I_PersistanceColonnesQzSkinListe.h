#pragma once
// The store of a list's column layout, keyed by column name. No class of the console implements it: a screen
// that wants its layout kept hands an object of its own to its list. Each read answers False when nothing is
// stored for what it asks.

#include "Plateforme/Interface.h"

#include <QString>
#include <cstdint>

// What a save or a load of the columns covers (bits).
enum : uint8_t {
  ccoRangs = 1,
  ccoLargeurs = 2,
  ccoVisibles = 4,
  ccoAffichables = 8,
  ccoEditables = 16,
  ccoTris = 32,
  ccoValeurUtilisateur = 64,
  ccoNiveaux = 128,
};
using TypeOptionsColonnes = uint8_t;

struct IPersistanceColonnes : IInterface {
  ORQ_INTERFACE(IPersistanceColonnes, IInterface, "{A1593FB6-86B0-40C6-9D3B-8178F7CCF9CA}")
  // Operations 1, 10 and 23 to 29 are never called; they keep the places of the others.
  virtual void Reserve1() = 0;
  virtual void DebuterSauvegarde(int32_t APPI, TypeOptionsColonnes AOptions) = 0;
  virtual bool ContientColonne(const QString& ANom) = 0;
  virtual bool LireLargeur(const QString& ANom, int32_t& ALargeur, int32_t APPI) = 0;
  virtual bool LireLargeurImpression(const QString& ANom, int32_t& ALargeur) = 0;
  virtual bool LireAffichable(const QString& ANom, bool& AValeur) = 0;
  virtual bool LireEditable(const QString& ANom, bool& AValeur) = 0;
  virtual bool LireRang(const QString& ANom, int32_t& ARang) = 0;
  virtual bool LireVisible(const QString& ANom, bool& AVisible) = 0;
  virtual void Reserve10() = 0;
  virtual bool LireTri(const QString& ANom, int32_t& ANumeroTri, bool& AAvecSens, int8_t& ASens) = 0;
  virtual bool LireValeurUtilisateur(int32_t& AValeur) = 0;
  virtual bool LireNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) = 0;
  // The column's 1-based position among all columns in display order.
  virtual void EcrireRang(const QString& ANom, int32_t ARang) = 0;
  virtual void EcrireLargeur(const QString& ANom, int32_t ALargeur) = 0;
  virtual void EcrireLargeurImpression(const QString& ANom, int32_t ALargeur) = 0;
  virtual void EcrireVisible(const QString& ANom, bool AVisible) = 0;
  virtual void EcrireAffichable(const QString& ANom, bool AValeur) = 0;
  virtual void EcrireEditable(const QString& ANom, bool AValeur) = 0;
  virtual void EcrireValeurUtilisateur(int32_t AValeur) = 0;
  virtual void EcrireNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) = 0;
  // ANumeroTri: the sort level (1 or 2), -1 for no sort column; ASens only when AAvecSens.
  virtual void EcrireTri(const QString& ANom, bool AAvecTri, int32_t ANumeroTri, bool AAvecSens, int8_t ASens) = 0;
  virtual void Reserve23() = 0;
  virtual void Reserve24() = 0;
  virtual void Reserve25() = 0;
  virtual void Reserve26() = 0;
  virtual void Reserve27() = 0;
  virtual void Reserve28() = 0;
  virtual void Reserve29() = 0;
};
