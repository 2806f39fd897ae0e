/*
 * Gives a concentrator the method table and facade through which calls on a described interface
 * reach TraiterAppel, and recycles those tables. ConstruireTable takes a table from the singleton,
 * fills one entry per method and builds the facade in the table's own storage. A call then goes
 * through Appeler, which finds the entry and passes the frame to its concentrator. Two locks are
 * involved, taken in one order: the singleton's, which guards the global pointer and clock, then
 * the injector's own, which guards its list.
 */
#include "Serialisation/Services/ConcentrateurDInterface.h"

#include "Plateforme/TickCount.h"
#include "Serialisation/Services/AppelChaud.h"

#include <cstring>
#include <utility>

namespace {

// The injector and its clock, guarded by the lock (which lives as long as the process).
TInjecteurCode* gInjecteur = nullptr;
THorlogeInjecteur gHorloge = nullptr;

// Allocated and never deleted, so a concentrator destroyed during the destruction of static
// objects can still lock it.
std::mutex& VerrouInjecteur() {
  static std::mutex* verrou = new std::mutex;
  return *verrou;
}

// Reads gHorloge without locking: the caller must already hold VerrouInjecteur().
THorlogeInjecteur HorlogeEnVigueur() { return gHorloge ? gHorloge : &TickCountCourant; }

}  // namespace

// ---- TTableMethodes ----

ORQ_APPEL_CHAUD
int32_t TTableMethodes::Appeler(int32_t position, TCadreAppel& cadre) {
  // The range is tested before the entry is read; an entry without concentrator belongs to a
  // neutralised table.
  if (position < 0 || position >= Nombre() || !FEntrees[position].Concentrateur)
    throw Exception(ConcentrateurDInterface_RS_AccesVTableLiberee.Texte());
  const TEntreeTableMethodes& entree = FEntrees[position];
  return entree.Concentrateur->TraiterAppel(entree.Position, cadre);
}

// Empties the entries but keeps their number, since Nombre() is what AllouerMemoire matches when
// it reuses the table.
void TTableMethodes::Neutraliser() {
  for (TEntreeTableMethodes& entree : FEntrees) entree = TEntreeTableMethodes{};
}

// ---- TInjecteurCode ----

TInjecteurCode::TInjecteurCode(THorlogeInjecteur horloge) : FHorloge(horloge) {}

// Frees the tables waiting in the list; those held by living concentrators are not in it and come
// back through LibererMemoire.
TInjecteurCode::~TInjecteurCode() {
  for (const TTableARecycler& t : FTablesARecycler) delete t.Table;
}

TTableMethodes* TInjecteurCode::AllouerMemoire(int32_t nombreMethodes) {
  const std::lock_guard verrou(FVerrou);
  TTableMethodes* prise = nullptr;
  for (auto it = FTablesARecycler.begin(); it != FTablesARecycler.end(); ++it)
    if (it->Table->Nombre() == nombreMethodes) {
      prise = it->Table;
      // Taken off the list before LibererExpirees runs, which would otherwise delete it if its
      // deadline had passed. A table that is past its deadline but has the right size is thus
      // still reused.
      FTablesARecycler.erase(it);
      break;
    }
  LibererExpirees();
  return prise ? prise : new TTableMethodes(nombreMethodes);
}

void TInjecteurCode::LibererMemoire(TTableMethodes* table) {
  const std::lock_guard verrou(FVerrou);
  LibererExpirees();
  // With the clock at 1,000,000 the deadline is 1,600,000. No timer frees the table: it goes at
  // the first later call that allocates or returns a table once the clock reads 1,600,001 or more.
  FTablesARecycler.push_back({table, FHorloge() + DelaiRecyclage});
}

int32_t TInjecteurCode::NombreTablesRecyclees() const {
  const std::lock_guard verrou(FVerrou);
  return static_cast<int32_t>(FTablesARecycler.size());
}

// Deadlines already in the list keep the values computed with the previous clock.
void TInjecteurCode::SetHorloge(THorlogeInjecteur horloge) {
  const std::lock_guard verrou(FVerrou);
  FHorloge = horloge;
}

// The caller must hold FVerrou, which is not recursive.
void TInjecteurCode::LibererExpirees() {
  const int64_t maintenant = FHorloge();
  // Walks from the end so that an erase shifts just the elements already examined.
  for (auto i = static_cast<int64_t>(FTablesARecycler.size()) - 1; i >= 0; --i)
    if (FTablesARecycler[i].Echeance < maintenant) {
      delete FTablesARecycler[i].Table;
      FTablesARecycler.erase(FTablesARecycler.begin() + i);
    }
}

// ---- TSingletonInjecteurCode ----

TTableMethodes* TSingletonInjecteurCode::AllouerMemoire(int32_t nombreMethodes) {
  const std::lock_guard verrou(VerrouInjecteur());
  if (!gInjecteur) {
    TClasseFinalisable::Enregistrer(Classe(), cfFinalisationPrecoce);
    gInjecteur = Creer<TInjecteurCode>(HorlogeEnVigueur());
  }
  return gInjecteur->AllouerMemoire(nombreMethodes);
}

void TSingletonInjecteurCode::LibererMemoire(TTableMethodes* table) {
  const std::lock_guard verrou(VerrouInjecteur());
  if (gInjecteur)
    gInjecteur->LibererMemoire(table);
  else
    delete table;
}

// The pointer is cleared under the lock, so a table returned afterwards is deleted directly, while
// a later allocation creates and registers a new injector.
void TSingletonInjecteurCode::Finaliser() {
  const std::lock_guard verrou(VerrouInjecteur());
  delete std::exchange(gInjecteur, nullptr);
}

TInjecteurCode* TSingletonInjecteurCode::Injecteur() {
  const std::lock_guard verrou(VerrouInjecteur());
  return gInjecteur;
}

void TSingletonInjecteurCode::DefinirHorloge(THorlogeInjecteur horloge) {
  const std::lock_guard verrou(VerrouInjecteur());
  gHorloge = horloge;
  if (gInjecteur) gInjecteur->SetHorloge(HorlogeEnVigueur());
}

// ---- TConcentrateurDInterface ----

TConcentrateurDInterface::~TConcentrateurDInterface() {
  // No table exists if ConstruireTable was not called or raised before taking one.
  if (!FTable) return;
  // Must precede the return to the injector: from then on another thread may take the table and
  // fill its entries, which a late reset would wipe.
  FTable->Neutraliser();
  TSingletonInjecteurCode::LibererMemoire(std::exchange(FTable, nullptr));
}

void TConcentrateurDInterface::ConstruireTable(IInfoServiceInvocable* description) {
  const TLiaisonInterfaceLocale* liaison = description->GetLiaisonLocale();
  // Checked before any field is set, so a refusal leaves the concentrator as it was.
  if (!liaison) throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {description->GetNomService()});
  FDescription = IPtr<IInfoServiceInvocable>(description);
  const int32_t nombre = description->GetNombreMethodes();
  FTable = TSingletonInjecteurCode::AllouerMemoire(nombre);
  for (int32_t i = 0; i < nombre; ++i)
    FTable->Entree(i) = TEntreeTableMethodes{this, i, description->GetMethodes(i)->MasqueSse};
  FFacade = liaison->ConstruireFacade(FTable->EmplacementFacade(), FTable);
}

IPtr<IInterface> TConcentrateurDInterface::GetInterfaceConcentree() { return IPtr<IInterface>(FFacade); }

bool TConcentrateurDInterface::ChercherInterface(const TGUID& iid, void** obj) {
  // The concentrator's own interfaces come first; the described GUID is tried next and yields the
  // facade, not the concentrator itself.
  if (TObjetInterfacable::ChercherInterface(iid, obj)) return true;
  if (!FDescription || !FFacade || iid != FDescription->GetGuidService()) return false;
  FFacade->_AddRef();
  *obj = FFacade;
  return true;
}

int32_t TConcentrateurDInterface::TraiterAppel(int32_t position, TCadreAppel& appel) {
  switch (position) {
    case 0:
      appel.Resultat = QueryInterface(*static_cast<const TGUID*>(appel.Adresses[0]), static_cast<void**>(appel.Adresses[1]));
      return 24;
    case 1:
      appel.Resultat = _AddRef();
      return 8;
    case 2:
      appel.Resultat = _Release();
      return 8;
    default:
      return 0;
  }
}

const TLiaisonInterfaceLocale& TConcentrateurDInterface::LiaisonDeRelais(int32_t position) const {
  const TLiaisonInterfaceLocale* liaison = FDescription ? FDescription->GetLiaisonLocale() : nullptr;
  if (!liaison) throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {ClassName()});
  // Positions 0 to 2 belong to IInterface and are not relayed. With 5 methods, positions 3 and 4
  // are accepted and 5 is refused.
  if (position < 3 || position >= FDescription->GetNombreMethodes())
    throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {position, FDescription->GetNomService()});
  return *liaison;
}

int64_t TConcentrateurDInterface::RelayerAppel(IInterface* implementation, int32_t position, TCadreAppel& appel) {
  LiaisonDeRelais(position).Invoquer(implementation, position, appel.Adresses);
  TInfoMethodeServiceInvocable* methode = FDescription->GetMethodes(position);
  // Zeroed first because the copy fills just the bytes of the result's type: on a little-endian
  // machine a 4-byte -1 comes back as 4294967295, without sign extension. The copy relies on a
  // register result taking at most 8 bytes.
  int64_t resultat = 0;
  if (methode->ResultatDansRegistre())
    std::memcpy(&resultat, appel.Adresses[0], static_cast<std::size_t>(methode->GetParametres(0)->GetTaille()));
  return resultat;
}
