/*
 * Runs one thread's asynchronous operations over a completion port. AjouterParamOperation files
 * each operation under its overlapped block, and Boucler waits on the port and uses that block to
 * find the operation a packet belongs to. Completer then unregisters the operation, runs its
 * ending and frees it. The hash finds an operation and the list keeps the order of registration,
 * so the two must change together.
 */
#include "Reseau/Sockets/SequenceurOperationsOverlapped.h"

#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/TickCount.h"

ORQ_TEXTE(SequenceurOperationsOverlapped_RS_OperationDejaEnregistree,
          "Erreur interne : opération déjà enregistrée auprès du séquenceur.")

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped() = default;

TSequenceurOperationsOverlapped::~TSequenceurOperationsOverlapped() = default;

void TSequenceurOperationsOverlapped::AjouterParamOperation(TParamOperationOverlapped* param) {
  if (FDicParamOperations.contains(param->PtrOverlapped()))
    throw EListError(SequenceurOperationsOverlapped_RS_OperationDejaEnregistree);
  FDicParamOperations.insert(param->PtrOverlapped(), param);
  FOrdre.append(param);
}

void TSequenceurOperationsOverlapped::EnleverParamOperation(TParamOperationOverlapped* param) {
  if (FDicParamOperations.remove(param->PtrOverlapped())) FOrdre.removeOne(param);
}

void TSequenceurOperationsOverlapped::SignalerPtrOverlapped(TOverlapped* overlapped) {
  FPort.Poster(overlapped, 0, 0);
}

void TSequenceurOperationsOverlapped::SignalerCommandes() {
  if (FParamCommandes) SignalerPtrOverlapped(FParamCommandes->PtrOverlapped());
}

void TSequenceurOperationsOverlapped::DetruireParamCommandes() {
  delete FParamCommandes;
  FParamCommandes = nullptr;
}

void TSequenceurOperationsOverlapped::TraiterSignalementInconnu(TOverlapped*, int32_t, uint32_t) {}

void TSequenceurOperationsOverlapped::Completer(TParamOperationOverlapped* param, int32_t code, uint32_t nbOctets) {
  EnleverParamOperation(param);
  // Holding the operation here frees it on each way out: after its ending, when the ending raises,
  // and when it was cancelled and its ending is skipped.
  std::unique_ptr<TParamOperationOverlapped> libere(param);
  if (!param->OperationAnnulee()) param->TraiterFinOperation(code, nbOctets);
}

void TSequenceurOperationsOverlapped::Boucler() {
  // INFINITE itself means a wait without limit, so a very large FAttenteMax is held just below it.
  const uint32_t attente = FAttenteMax > 0 ? static_cast<uint32_t>(qMin<int64_t>(FAttenteMax, INFINITE - 1)) : INFINITE;
  while (!FDicParamOperations.isEmpty()) {
    TParamOperationOverlapped* finie = nullptr;
    // Looks for an operation whose start did not leave it pending. If there is one, the port is
    // only polled with a wait of 0: a packet already queued goes first, and the start code is used
    // when the port has nothing.
    for (TParamOperationOverlapped* param : std::as_const(FOrdre))
      if (param->CodeDebut() != CodeEnAttente) {
        finie = param;
        break;
      }
    TOverlapped* overlapped = nullptr;
    int32_t code = 0;
    uint32_t octets = 0;
    if (FPort.Attendre(finie ? 0 : attente, overlapped, code, octets)) {
      if (TParamOperationOverlapped* param = FDicParamOperations.value(overlapped))
        Completer(param, code, octets);
      else if (FParamCommandes && overlapped == FParamCommandes->PtrOverlapped())
        FParamCommandes->TraiterFinOperation(code, octets);
      else
        TraiterSignalementInconnu(overlapped, code, octets);
    } else if (finie) {
      Completer(finie, finie->CodeDebut(), finie->NbOctetsDebut());
    } else if (FParamCommandes) {
      FParamCommandes->TraiterFinOperation(CodeAttenteExpiree, 0);
    }
  }
}
