#pragma once
// The sequencer drives the asynchronous operations of one thread through one completion port. The owner starts
// operations, registers each one, and runs Boucler, which hands every completion to its operation until none is
// pending. Other threads never touch the operations: they queue their requests with the owner and wake the loop
// through the command operation (SignalerCommandes).

#include "Reseau/Sockets/PortTerminaison.h"

#include <QHash>
#include <cstdint>

class TParamOperationOverlapped {
 public:
  TParamOperationOverlapped() = default;
  virtual ~TParamOperationOverlapped() = default;
  TParamOperationOverlapped(const TParamOperationOverlapped&) = delete;
  TParamOperationOverlapped& operator=(const TParamOperationOverlapped&) = delete;

  // The end of the operation: the code (0 = success) and the count of bytes transferred.
  virtual void TraiterFinOperation(int32_t code, uint32_t nbOctets) = 0;

  int32_t CodeDebut() const { return FCodeDebut; }
  void SetCodeDebut(int32_t code) { FCodeDebut = code; }
  uint32_t NbOctetsDebut() const { return FNbOctetsDebut; }
  void SetNbOctetsDebut(uint32_t nb) { FNbOctetsDebut = nb; }
  bool OperationAnnulee() const { return FOperationAnnulee; }
  void SetOperationAnnulee(bool annulee) { FOperationAnnulee = annulee; }
  TOverlapped* PtrOverlapped() { return &FOverlapped; }

 private:
  TOverlapped FOverlapped;
  int32_t FCodeDebut = 0;  // result of the start: 0 finished at once, 997 pending, other = failed at once
  uint32_t FNbOctetsDebut = 0;
  bool FOperationAnnulee = false;
};

class TSequenceurOperationsOverlapped {
 public:
  TSequenceurOperationsOverlapped();
  virtual ~TSequenceurOperationsOverlapped();
  TSequenceurOperationsOverlapped(const TSequenceurOperationsOverlapped&) = delete;
  TSequenceurOperationsOverlapped& operator=(const TSequenceurOperationsOverlapped&) = delete;

  TPortTerminaison& Port() { return FPort; }
  uint64_t PortTerminaison() { return FPort.Handle(); }

  // The sequencer owns the operation from now on and frees it right after its completion. Registering the same
  // operation twice raises.
  void AjouterParamOperation(TParamOperationOverlapped* param);
  void EnleverParamOperation(TParamOperationOverlapped* param);

  // The only operations other threads may call.
  void SignalerPtrOverlapped(TOverlapped* overlapped);
  void SignalerParamOperation(TParamOperationOverlapped* param) { SignalerPtrOverlapped(param->PtrOverlapped()); }
  void SignalerCommandes();

  // Runs until no operation is pending.
  void Boucler();

  // The command operation belongs to the owner, who frees it through DetruireParamCommandes.
  TParamOperationOverlapped* ParamCommandes() const { return FParamCommandes; }
  void SetParamCommandes(TParamOperationOverlapped* param) { FParamCommandes = param; }
  void DetruireParamCommandes();

  // Above 0, the loop wakes at least every AttenteMax ms and runs the command operation with the code 258.
  int64_t AttenteMax() const { return FAttenteMax; }
  void SetAttenteMax(int64_t attente) { FAttenteMax = attente; }

  int NombreOperations() const { return static_cast<int>(FDicParamOperations.size()); }

 protected:
  // A packet on a block that is neither a pending operation nor the command operation.
  virtual void TraiterSignalementInconnu(TOverlapped* overlapped, int32_t code, uint32_t nbOctets);

 private:
  void Completer(TParamOperationOverlapped* param, int32_t code, uint32_t nbOctets);

  TPortTerminaison FPort;
  TParamOperationOverlapped* FParamCommandes = nullptr;
  int64_t FAttenteMax = 0;
  // In order of registration, so that operations finished at their start complete in that order.
  QHash<TOverlapped*, TParamOperationOverlapped*> FDicParamOperations;
  QList<TParamOperationOverlapped*> FOrdre;
};
