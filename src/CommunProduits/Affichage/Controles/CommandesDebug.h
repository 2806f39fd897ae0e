#pragma once
// The developer commands a control offers to the developer menu: a control that has some answers
// ICommandesDebug (found with dynamic_cast) with a list of named commands, each called with itself.

#include <QMap>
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
  // What the developer tools open for a command without a handler (a unit's name).
  QString Parametre;

  void Executer() const {
    if (Evenement) Evenement(*this);
  }
};

class TDbgCommandList {
 public:
  void AjouterCommande(const QString& ANom, TDbgCommandEvent AEvenement, int32_t ATag, void* AData = nullptr) {
    FCommandes.push_back(TDbgCommand{ANom, std::move(AEvenement), ATag, AData});
  }
  void AjouterCommandeParametre(const QString& ANom, const QString& AParametre) {
    TDbgCommand commande{ANom, nullptr, 0, nullptr};
    commande.Parametre = AParametre;
    FCommandes.push_back(std::move(commande));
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

// The kinds of debug text a control gives the developer tools.
enum class TypeDebug : uint8_t { dgErreur, dgRecommande, dgInfosColonnes, dgInfosMenu, dgInfos, dgSurAccederHint };

// The debug texts of a control, in HTML, by kind; a second text of a kind follows the first after a line break.
class TypeDicoDebug {
 public:
  void AjouterTexte(TypeDebug AGenre, const QString& ATexte) {
    QString& texte = FTextes[AGenre];
    texte = texte.isEmpty() ? ATexte : texte + QStringLiteral("<br>") + ATexte;
  }
  // An error, shown in bold red.
  void AjouterErreur(const QString& ATexte) {
    AjouterTexte(TypeDebug::dgErreur, QStringLiteral("<div style=\"color: red; font-weight: bold;\">") + ATexte +
                                          QStringLiteral("</div>"));
  }
  QString Texte(TypeDebug AGenre) const { return FTextes.value(AGenre); }
  bool Contient(TypeDebug AGenre) const { return FTextes.contains(AGenre); }

 private:
  QMap<TypeDebug, QString> FTextes;
};

// The debug texts a control offers the developer tools (found with dynamic_cast).
class IInfoDebug {
 public:
  virtual ~IInfoDebug() = default;
  virtual std::unique_ptr<TypeDicoDebug> GetInfosDebug() = 0;
};

// "(left,top) (right,bottom)".
inline QString RectVersChaine(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  return QStringLiteral("(%1,%2) (%3,%4)").arg(ALeft).arg(ATop).arg(ARight).arg(ABottom);
}
