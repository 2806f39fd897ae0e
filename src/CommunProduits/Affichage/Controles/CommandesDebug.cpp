/*
 * Builds what a control tells the inspector: a list of commands and a report of HTML texts keyed
 * by kind. Errors go through BlocErreurDebug and then AjouterTexte like other texts.
 */
#include "CommunProduits/Affichage/Controles/CommandesDebug.h"

#include "Dessin/DrawTypes.h"
#include "Plateforme/Format.h"

// The order follows the ordinals of TypeDebugGenerique, since LibelleDebugGenerique indexes this
// array with them; a kind added or moved there must be added or moved here.
const std::array<QString, NombreGenresDebug> LibellesDebugGenerique = {
    QStringLiteral("Erreur"), QStringLiteral("Recommandation"), QStringLiteral("InfoColonnes"),
    QStringLiteral("Menu"),   QStringLiteral("Infos"),          QStringLiteral("SurAccederHint")};

void TDbgCommandList::AjouterCommande(const QString& AName, TDbgCommand::TCmdProc AExecute, int32_t ATag,
                                      void* AData) {
  TDbgCommand commande;
  commande.Name = AName;
  commande.Execute = std::move(AExecute);
  commande.Tag = ATag;
  commande.Data = AData;
  FCommandes.push_back(std::move(commande));
}

void TDbgCommandList::AjouterCommande(const QString& AName, const QString& AClassName) {
  TDbgCommand commande;
  commande.Name = AName;
  commande.ClassName = AClassName;
  FCommandes.push_back(std::move(commande));
}

void TypeDicoDebug::AjouterTexte(TypeDebugGenerique AGenre, const QString& ATexte) {
  const auto it = FTextes.find(AGenre);
  // A first text is stored as it is, a later one is joined to it: "A" then "B" gives "A<br>B",
  // without a leading break.
  if (it == FTextes.end())
    FTextes.insert(AGenre, ATexte);
  else
    *it += QStringLiteral("<br>") + ATexte;
}

void TypeDicoDebug::AjouterErreur(const QString& ATexte) {
  AjouterTexte(TypeDebugGenerique::dgErreur, BlocErreurDebug(ATexte));
}

QString RectVersChaine(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  return Format(u"(%d,%d) (%d,%d)", {ALeft, ATop, ARight, ABottom});
}

QString RectVersChaine(const TRect& ARect) { return RectVersChaine(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }

QString BlocErreurDebug(const QString& ATexte) {
  return Format(u"<div style=\"color: red; font-weight: bold;\">%s</div>", {ATexte});
}
