#pragma once
// The interface concentrator: one object that answers a whole described interface by turning every call of
// any method into one virtual operation, TraiterAppel (position, frame). Generic proxies of remote services
// and multicast invokers are built on it.
//
// No code is generated at run time: the object handed out as the interface is a facade compiled with the
// interface's declaration (ServiceInvocable.h), which lives in a method table taken from the process-wide
// injector. Each entry of the table names the concentrator and the method's position. When the concentrator
// is destroyed its table is neutralised (a call through a stale pointer raises "Tentative d'accès à du code
// dynamique libéré.") and returned to the injector, which hands it again at once to the next concentrator of
// an interface with as many methods, and frees it 10 minutes after its return if nobody took it.

#include "Serialisation/Services/InfoServiceInvocable.h"
#include "Objets/ClasseFinalisable.h"
#include "Objets/ObjetInterfacable.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

ORQ_TEXTE(ConcentrateurDInterface_RS_AccesVTableLiberee, "Tentative d'accès à du code dynamique libéré.")
ORQ_TEXTE(ConcentrateurDInterface_RS_InterfaceNonLocale_S,
          "L'interface %s n'est pas déclarée dans ce programme : aucun objet ne peut la représenter.")

class TConcentrateurDInterface;

// The frame of one call: the address of each value in the method's parameter order (the result first for a
// function). For the three IInterface methods: the arguments (the GUID and the out pointer of
// QueryInterface), the result going to Resultat.
struct TCadreAppel {
  void* const* Adresses = nullptr;
  int64_t Resultat = 0;
};

struct TEntreeTableMethodes {
  TConcentrateurDInterface* Concentrateur = nullptr;  // none once neutralised
  int32_t Position = 0;
  uint8_t MasqueSse = 0;
};

// One method table: an entry per method and the room of the facade that the interface pointer designates.
class TTableMethodes {
 public:
  static constexpr std::size_t TailleFacade = 4 * sizeof(void*);

  explicit TTableMethodes(int32_t nombre) : FEntrees(nombre) {}
  TTableMethodes(const TTableMethodes&) = delete;
  TTableMethodes& operator=(const TTableMethodes&) = delete;

  int32_t Nombre() const { return static_cast<int32_t>(FEntrees.size()); }
  TEntreeTableMethodes& Entree(int32_t position) { return FEntrees[position]; }
  void* EmplacementFacade() { return FFacade; }
  // Hands the call to the entry's concentrator; raises when the table was neutralised.
  int32_t Appeler(int32_t position, TCadreAppel& cadre);
  void Neutraliser();

 private:
  std::vector<TEntreeTableMethodes> FEntrees;
  alignas(std::max_align_t) std::byte FFacade[TailleFacade];
};

// The clock of the recycling deadlines, in tick-count milliseconds; tests set their own.
using THorlogeInjecteur = int64_t (*)();

class TInjecteurCode : public TObject {
  ORQ_CLASSE(TInjecteurCode, TObject)

 public:
  static constexpr int64_t DelaiRecyclage = 600000;

  explicit TInjecteurCode(THorlogeInjecteur horloge);
  ~TInjecteurCode() override;

  // A recycled table of that size when there is one, otherwise a new one; expired tables are freed.
  TTableMethodes* AllouerMemoire(int32_t nombreMethodes);
  // Frees the expired tables, then keeps this one for 10 minutes.
  void LibererMemoire(TTableMethodes* table);
  int32_t NombreTablesRecyclees() const;
  void SetHorloge(THorlogeInjecteur horloge);

 private:
  struct TTableARecycler {
    TTableMethodes* Table;
    int64_t Echeance;
  };
  void LibererExpirees();

  // Concentrators are created and destroyed on the communication threads as well as on the main thread.
  mutable std::mutex FVerrou;
  THorlogeInjecteur FHorloge;
  std::vector<TTableARecycler> FTablesARecycler;
};

class TSingletonInjecteurCode : public TClasseFinalisable {
  ORQ_CLASSE_FINALISABLE(TSingletonInjecteurCode)

 public:
  // Creates the injector on first use and registers it in the early finalisations.
  static TTableMethodes* AllouerMemoire(int32_t nombreMethodes);
  // Without an injector (already finalised) the table is freed at once.
  static void LibererMemoire(TTableMethodes* table);
  static void Finaliser();
  // The injector when it exists.
  static TInjecteurCode* Injecteur();
  // The clock of the injector, now and for an injector created later; none restores the tick count.
  static void DefinirHorloge(THorlogeInjecteur horloge);
};

class TConcentrateurDInterface : public TObjetInterfacable {
  ORQ_CLASSE(TConcentrateurDInterface, TObjetInterfacable)

 public:
  using TObjetInterfacable::TObjetInterfacable;
  ~TConcentrateurDInterface() override;

  // Builds the table and the facade of the described interface, which must be declared in this program.
  void ConstruireTable(IInfoServiceInvocable* description);
  // The facade, with a reference taken (on the concentrator).
  IPtr<IInterface> GetInterfaceConcentree();
  const IPtr<IInfoServiceInvocable>& Description() const { return FDescription; }
  TTableMethodes* Table() const { return FTable; }

  // Positions 0 to 2 are answered here (the result in the frame's Resultat); subclasses answer the others.
  // The value returned is the byte size of the arguments handled, which nobody uses.
  virtual int32_t TraiterAppel(int32_t position, TCadreAppel& appel);
  // Repeats a captured call on method position of another implementation of the described interface; the
  // result of a function returned in a register comes back as an integer.
  int64_t RelayerAppel(IInterface* implementation, int32_t position, TCadreAppel& appel);
  // What RelayerAppel calls, checked once for a call repeated on many implementations: liaison.Invoquer(
  // implementation, position, appel.Adresses) then relays it, the result left in the frame.
  const TLiaisonInterfaceLocale& LiaisonDeRelais(int32_t position) const;

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;

 private:
  IPtr<IInfoServiceInvocable> FDescription;
  TTableMethodes* FTable = nullptr;
  IInterface* FFacade = nullptr;
};
