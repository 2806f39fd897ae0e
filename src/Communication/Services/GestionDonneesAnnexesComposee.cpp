#include "Communication/Services/GestionDonneesAnnexesComposee.h"

#include <exception>

void TGestionDonneesAnnexesComposee::EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) {
  for (const IPtr<IGestionDonneesAnnexes>& composant : FComposants)
    if (composant) composant->EcrireDonneesAnnexes(AFormateur, AAutorisations);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesComposee::LireDonneesAnnexes(IFormatter* AFormateur,
                                                                                    int32_t AAutorisations) {
  std::vector<IPtr<ITransactionBackendServices>> transactions;
  for (const IPtr<IGestionDonneesAnnexes>& composant : FComposants) {
    if (!composant) continue;
    if (IPtr<ITransactionBackendServices> t = composant->LireDonneesAnnexes(AFormateur, AAutorisations))
      transactions.push_back(std::move(t));
  }
  if (transactions.empty()) return nullptr;
  if (transactions.size() == 1) return transactions.front();
  return IPtr<ITransactionBackendServices>(CreerInterface<TTransactionBackendServicesComposee>(std::move(transactions)));
}

void TGestionDonneesAnnexesComposee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireInteger(static_cast<int32_t>(FComposants.size()));
  for (const IPtr<IGestionDonneesAnnexes>& composant : FComposants) formateur->EcrireInterface(composant.get(), format);
}

void TGestionDonneesAnnexesComposee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  const int32_t nombre = formateur->LireInteger();
  if (nombre < 0) throw Exception(GestionDonneesAnnexesComposee_RS_NombreComposantsInvalide_D, {nombre});
  // Each component is read before it is kept: a forged count ends at the end of the data.
  std::vector<IPtr<IGestionDonneesAnnexes>> composants;
  for (int32_t i = 0; i < nombre; ++i) {
    const IPtr<IInterface> objet = formateur->LireInterface(format);
    if (!objet) {
      composants.emplace_back();
      continue;
    }
    IPtr<IGestionDonneesAnnexes> composant = Supports<IGestionDonneesAnnexes>(objet);
    if (!composant) throw EInvalidCast();
    composants.push_back(std::move(composant));
  }
  FComposants = std::move(composants);
}

// ---- TTransactionBackendServicesComposee ----

void TTransactionBackendServicesComposee::Commencer(IInterface* AJournalInvocation) {
  std::size_t commencees = 0;
  try {
    for (; commencees < FComposants.size(); ++commencees) FComposants[commencees]->Commencer(AJournalInvocation);
  } catch (...) {
    // The failure of the beginning is the one that goes on.
    while (commencees > 0) {
      try {
        FComposants[--commencees]->Terminer(false);
      } catch (...) {
      }
    }
    throw;
  }
}

void TTransactionBackendServicesComposee::Terminer(bool ASucces) {
  // Every component is ended even after one fails: a component left open would keep the call's context (the
  // caller's session, its language) in force for the calls served after it. The first failure goes on.
  std::exception_ptr premiere;
  for (auto i = FComposants.rbegin(); i != FComposants.rend(); ++i) {
    try {
      (*i)->Terminer(ASucces);
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}
