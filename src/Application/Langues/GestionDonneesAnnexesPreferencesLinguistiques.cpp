/*
 * Carries a caller's languages across a remote call. Reading the annex data changes nothing by
 * itself: it returns a transaction whose Commencer and Terminer must run in that order on the
 * thread serving the call.
 */
#include "Application/Langues/GestionDonneesAnnexesPreferencesLinguistiques.h"

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter* AFormateur,
                                                                         int32_t AAutorisations) {
  // Writer and reader test the same flag; if only one did, the reader would lose its place in the
  // data.
  if (AAutorisations & AutorisationAppelNotification) return;
  const TypeListeLangues langues = LanguesPrefereesFil();
  AFormateur->EcrireInteger(static_cast<int32_t>(langues.size()));
  for (const uint16_t langue : langues) AFormateur->EcrireWord(langue);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::LireDonneesAnnexes(
    IFormatter* AFormateur, int32_t AAutorisations) {
  if (AAutorisations & AutorisationAppelNotification) return nullptr;
  const int32_t nombre = AFormateur->LireInteger();
  if (nombre < 0) throw Exception(Format(GestionDonneesAnnexesPreferencesLinguistiques_RS_NombreLanguesInvalide_D, {nombre}));
  // Each identifier is read before it is kept: a forged count ends at the end of the data.
  TypeListeLangues langues;
  for (int32_t i = 0; i < nombre; ++i) langues << AFormateur->LireWord();
  return IPtr<ITransactionBackendServices>(CreerInterface<TTransactionBackendServicesPreferencesLinguistiques>(langues));
}

void TTransactionBackendServicesPreferencesLinguistiques::Commencer(IInterface* /*AJournalInvocation*/) {
  // Saves the thread's own list without the system fallbacks, which would otherwise become
  // explicit choices when restored.
  FLanguesSauvees = LanguesPrefereesFilSeules();
  DefinirLanguesPrefereesFil(FLanguesRecues);
}

void TTransactionBackendServicesPreferencesLinguistiques::Terminer(bool /*ASucces*/) {
  DefinirLanguesPrefereesFil(FLanguesSauvees);
}
