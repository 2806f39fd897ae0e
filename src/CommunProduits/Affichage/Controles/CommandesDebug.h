#pragma once
// What a control tells the control inspector about itself: the debug commands it offers (listed in the
// inspector's menus, run on demand) and its debug report, HTML fragments sorted by kind. A control offers them by
// deriving from ICommandesDebug or IInfoDebug (found with dynamic_cast); one that does not has nothing to offer.
// Lists and reports are made anew on each request and belong to the caller.
//
//   auto commandes = std::make_unique<TDbgCommandList>();
//   commandes->AjouterCommande(u"ShowCaption := True"_s, basculer, 1);
//   commandes->AjouterCommande(u"Ouvrir unité "_s + classe, classe);   // opens the class's source

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/Guid.h"
#include "Plateforme/TypeInfo.h"

#include <QMap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TRect;

// The kinds of debug report, each shown under its caption (LibellesDebugGenerique).
enum class TypeDebugGenerique : uint8_t { dgErreur, dgRecommande, dgInfosColonnes, dgInfosMenu, dgInfos, dgSurAccederHint };
ORQ_ENUM(TypeDebugGenerique, dgErreur, dgRecommande, dgInfosColonnes, dgInfosMenu, dgInfos, dgSurAccederHint)
// One byte: bit i for the kind of ordinal i.
using TypeGenresDebug = EnumSet<TypeDebugGenerique>;
inline constexpr int32_t NombreGenresDebug = 6;
extern const std::array<QString, NombreGenresDebug> LibellesDebugGenerique;
inline const QString& LibelleDebugGenerique(TypeDebugGenerique AGenre) {
  return LibellesDebugGenerique[static_cast<size_t>(AGenre)];
}

struct TDbgCommand {
  // Receives a copy of the command, so one handler serves several commands told apart by Tag or Data.
  using TCmdProc = std::function<void(const TDbgCommand& ACmd)>;

  QString Name;
  // The class whose source the command opens; empty for a command with a handler.
  QString ClassName;
  TCmdProc Execute;
  // Called instead of Execute, with the inspector's menu item as sender.
  TNotifyEvent Event;
  int32_t Tag = 0;
  // Not owned.
  void* Data = nullptr;
};

class TDbgCommandList {
 public:
  void AjouterCommande(const QString& AName, TDbgCommand::TCmdProc AExecute, int32_t ATag, void* AData = nullptr);
  // An entry that opens the source of the class, without handler.
  void AjouterCommande(const QString& AName, const QString& AClassName);
  void Ajouter(TDbgCommand ACommande) { FCommandes.push_back(std::move(ACommande)); }
  const std::vector<TDbgCommand>& Commandes() const { return FCommandes; }
  const TDbgCommand& operator[](size_t AIndex) const { return FCommandes[AIndex]; }
  size_t Count() const { return FCommandes.size(); }

 private:
  std::vector<TDbgCommand> FCommandes;
};

class ICommandesDebug {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{D1C61374-9EB3-4179-8008-1CEA370231E3}");
  virtual ~ICommandesDebug() = default;
  // Never null: a control without command gives an empty list.
  virtual std::unique_ptr<TDbgCommandList> GetCommandesDebug() = 0;
};

// The debug report of a control, HTML by kind; a second text of a kind follows the first after "<br>".
class TypeDicoDebug {
 public:
  void AjouterTexte(TypeDebugGenerique AGenre, const QString& ATexte);
  // An error line, in the red bold block.
  void AjouterErreur(const QString& ATexte);
  QString Texte(TypeDebugGenerique AGenre) const { return FTextes.value(AGenre); }
  bool Contient(TypeDebugGenerique AGenre) const { return FTextes.contains(AGenre); }
  const QMap<TypeDebugGenerique, QString>& Textes() const { return FTextes; }
  qsizetype Count() const { return FTextes.size(); }

 private:
  QMap<TypeDebugGenerique, QString> FTextes;
};

class IInfoDebug {
 public:
  static constexpr TGUID IID = TGUID::Litteral("{F5184480-4CA9-4F10-9080-C198C66A1602}");
  virtual ~IInfoDebug() = default;
  // Only the kinds asked need computing; other kinds may come back, the caller filters them. Null is an empty
  // report.
  virtual std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeGenresDebug AGenres) = 0;
};

// "(left,top) (right,bottom)".
QString RectVersChaine(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
QString RectVersChaine(const TRect& ARect);
// The red bold block of an error line of a report.
QString BlocErreurDebug(const QString& ATexte);
