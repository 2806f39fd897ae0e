#pragma once
// The elevated administration mode (first word "CONFIG_ADMIN_WINDOWS"), started by the console through pkexec.
// It reads its "CAW3" record on its standard input (EntreeConfigAdminWindows.h): a record that does not read is
// refused with "Paramètre incorrect" and nothing is done; no record at all (an empty input, or a terminal) opens
// both pages under the executable's name. The record's changes are then carried out and told in
// message boxes; when the record asks for tabs, the administration window opens on them and the mode ends when it
// is closed. The exit code tells the console how it went: 0 done, 1 a change failed, 2 a wrong record.
//
// When the record says that the console had an update-service client, the mode has one too, registered under
// IClientSvcMaj from its initialisation to its end and connected while it runs: the update service may then ask
// it to stop for an update as it asks the console.

#include "Application/ApplicationTalmeoVcl.h"
#include "Application/Systeme/ParamConfigAdminWindows.h"

#include <QByteArray>
#include <memory>

class TFicheConfigAdminWindows;
struct IClientSvcMaj;

inline constexpr int CodeSortieConfigAdminWindowsEchec = 1;
inline constexpr int CodeSortieConfigAdminWindowsParametreIncorrect = 2;

class TApplicationConfigAdminWindows : public TApplicationTalmeoVcl {
  ORQ_CLASSE(TApplicationConfigAdminWindows, TApplicationTalmeoVcl)

 public:
  explicit TApplicationConfigAdminWindows(const IPtr<IInformationApplication>& informationApplication);
  ~TApplicationConfigAdminWindows() override;

 protected:
  void Initialiser() override;
  void Terminer() override;
  void AvantBouclePrincipale() override;
  void ApresBouclePrincipale() override;
  // The standard input, at most one byte more than a record may take.
  virtual QByteArray LireEntree();
  virtual bool EstAdministrateur();
  // Whether the messages go to skinned boxes (a program with windows; tests keep their own).
  virtual bool MessagesEnFenetres();
  // Whether the tabs asked open in a window (a program with windows).
  virtual bool AvecFiche() { return MessagesEnFenetres(); }
  TFicheConfigAdminWindows* Fiche() const { return FFiche.get(); }
  // The update-service client, when the record asks for one; none here: the program's own mode makes it.
  virtual IPtr<IClientSvcMaj> CreerClientSvcMaj() { return nullptr; }

 private:
  void ArreterClientSvcMaj();

  bool FMessagesEnregistres = false;
  // What this mode registered itself, withdrawn at its end; what a host had registered stays.
  bool FSkinEnregistre = false;
  bool FCacheEnregistre = false;
  bool FSessionsHttpEnregistrees = false;
  std::unique_ptr<TFicheConfigAdminWindows> FFiche;
  // The record, read at the initialisation; the reason it did not read otherwise.
  TypeParamConfigAdminWindows FParametres;
  bool FParametresLus = false;
  QString FErreurParametres;
  IPtr<IClientSvcMaj> FClientSvcMaj;
  bool FClientSvcMajDemarre = false;
};
