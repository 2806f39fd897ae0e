/*
 * Finds or creates registry entries under one process-wide lock. TSingletonMetaInfo takes the lock
 * and forwards to the single TListeMetaInfo, which files declared entries by GUID and name, and
 * class entries by name alone. Finaliser deletes that list and raises gRegistre, which makes
 * FaireUneFois run its declarations again for the next list.
 */
#include "Objets/MetaInfo.h"

#include "Objets/DeclarationMetaInfo.h"

#include <mutex>
#include <utility>

TMetaInfo::TMetaInfo(const TGUID& guid, int32_t marqueur, const QString& nom)
    : TObjetInterfacableExtensible(TLiberation::AuDernierRelease), FGuid(guid), FMarqueur(marqueur), FNom(nom) {}

IPtr<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() { return TSingletonMetaInfo::GetMetaInfoClasse(ClassType()); }

TMetaInfoClasse::TMetaInfoClasse(const QString& nomMajuscules, TClass classe, const IPtr<IMetaInfoClasse>& parent)
    : TMetaInfo(TGUID::Vide(), 0, nomMajuscules), FClasse(classe), FParent(parent) {}

// ---- TListeMetaInfo ----

TListeMetaInfo::~TListeMetaInfo() {
  FAssocGuidInterface.clear();
  FAssocStringInterface.clear();
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms) {
  if (const auto it = FAssocGuidInterface.constFind(guid); it != FAssocGuidInterface.cend()) return it.value();
  const IPtr<IMetaInfo> entree(CreerInterface<TMetaInfo>(guid, 1, nom));
  FAssocGuidInterface.insert(guid, entree);
  FAssocStringInterface[Cle(nom)].append(entree);
  // Each name must differ from nom and from the others once in upper case: the same key twice
  // files the entry twice, and GetMetaInfoParNom then answers none.
  for (const QString& autre : autresNoms) FAssocStringInterface[Cle(autre)].append(entree);
  return entree;
}

IPtr<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(TClass classe) {
  if (!classe) return nullptr;
  const QString cle = Cle(classe->ClassName());
  for (const IPtr<IMetaInfo>& entree : FAssocStringInterface.value(cle))
    if (const auto entreeClasse = Supports<IMetaInfoClasse>(entree); entreeClasse && entreeClasse->GetClasse() == classe)
      return entreeClasse;
  // Recurses up to the root class, whose null Parent ends it: a first request for TListeMetaInfo
  // has the entry of TObject ready before its own.
  IPtr<IMetaInfoClasse> parent = GetMetaInfoClasse(classe->Parent);
  const IPtr<IMetaInfoClasse> entree(CreerInterface<TMetaInfoClasse>(cle, classe, parent));
  FAssocStringInterface[cle].append(IPtr<IMetaInfo>(entree));
  return entree;
}

IPtr<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(const QString& nom) const {
  const auto it = FAssocStringInterface.constFind(Cle(nom));
  // A name that resolved can stop doing so: a class entry built later under the same key makes
  // two, and neither is returned.
  if (it == FAssocStringInterface.cend() || it.value().size() != 1) return nullptr;
  return it.value().first();
}

// ---- TSingletonMetaInfo ----

namespace {

// The registry is created on first use and freed by the early finalisation. Its lock lives as long as the
// process: communication threads may enter it first, and one of them may still hold it at the finalisation.
TListeMetaInfo* gListe = nullptr;
// Counts the registries finalised: the declarations made for an earlier one are made again.
std::atomic<uint64_t> gRegistre{1};

// Recursive because the lookups below hold it while Liste takes it again.
std::recursive_mutex& Verrou() {
  static std::recursive_mutex* verrou = new std::recursive_mutex;
  return *verrou;
}

}  // namespace

// The reference holds only while the caller keeps the lock, since Finaliser deletes the list under
// it. A list made after a finalisation is registered again.
TListeMetaInfo& TSingletonMetaInfo::Liste() {
  const std::lock_guard verrou(Verrou());
  if (!gListe) {
    gListe = Creer<TListeMetaInfo>();
    Enregistrer(Classe(), cfFinalisationPrecoce);
  }
  return *gListe;
}

// Lookups take the lock: communication threads read the registry while the main thread declares entries.
IPtr<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const TGUID& guid, const QString& nom, const QStringList& autresNoms) {
  const std::lock_guard verrou(Verrou());
  return Liste().GetMetaInfo(guid, nom, autresNoms);
}

IPtr<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(TClass classe) {
  const std::lock_guard verrou(Verrou());
  return Liste().GetMetaInfoClasse(classe);
}

IPtr<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(const QString& nom) {
  const std::lock_guard verrou(Verrou());
  return Liste().GetMetaInfoParNom(nom);
}

void TSingletonMetaInfo::EntrerSectionCritique() {
  Verrou().lock();
  Liste();
}

void TSingletonMetaInfo::SortirSectionCritique() { Verrou().unlock(); }

void TSingletonMetaInfo::Finaliser() {
  const std::lock_guard verrou(Verrou());
  // gListe is null before the destructor runs, so a call made during it cannot reach the list
  // being deleted.
  delete std::exchange(gListe, nullptr);
  gRegistre.fetch_add(1, std::memory_order_acq_rel);
}

// ---- TDeclarationMetaInfo ----

void TDeclarationMetaInfo::FaireUneFois(void (*ADeclarer)()) {
  if (FRegistre.load(std::memory_order_acquire) == gRegistre.load(std::memory_order_acquire)) return;
  const std::lock_guard verrou(FVerrou);
  // Read before ADeclarer runs: if a finalisation raises the counter from 1 to 2 meanwhile, 1 is
  // stored and the next call declares again. An exception stores nothing, with the same effect.
  const uint64_t registre = gRegistre.load(std::memory_order_acquire);
  if (FRegistre.load(std::memory_order_relaxed) == registre) return;
  ADeclarer();
  FRegistre.store(registre, std::memory_order_release);
}

// ---- TCustomInstanciateur ----

IPtr<IInterface> TCustomInstanciateur::CreerInterface() {
  TObject* instance = CreerInstance();
  if (!instance) return nullptr;
  // Tests the instance's actual class, as CreerInstance promises no more than a TObject.
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(instance)) return IPtr<IInterface>(interfacable->CommeIInterface());
  // Without interfaces nobody could reach or free the instance.
  delete instance;
  return nullptr;
}
