#pragma once
// The developer commands a control offers to the developer menu: a control that has some answers
// ICommandesDebug (found with dynamic_cast) with a list of named commands, each called with itself.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TDbgCommand;
using TDbgCommandEvent = std::function<void(const TDbgCommand& ACommande)>;

struct TDbgCommand {
  QString Nom;
  TDbgCommandEvent Evenement;
  // Lets the control find what the command stands for (a menu item's index, say).
  int32_t Tag = 0;
  void* Data = nullptr;

  void Executer() const {
    if (Evenement) Evenement(*this);
  }
};

class TDbgCommandList {
 public:
  void AjouterCommande(const QString& ANom, TDbgCommandEvent AEvenement, int32_t ATag, void* AData = nullptr) {
    FCommandes.push_back(TDbgCommand{ANom, std::move(AEvenement), ATag, AData});
  }
  const std::vector<TDbgCommand>& Commandes() const { return FCommandes; }
  size_t Count() const { return FCommandes.size(); }

 private:
  std::vector<TDbgCommand> FCommandes;
};

class ICommandesDebug {
 public:
  virtual ~ICommandesDebug() = default;
  virtual std::unique_ptr<TDbgCommandList> GetCommandesDebug() = 0;
};
