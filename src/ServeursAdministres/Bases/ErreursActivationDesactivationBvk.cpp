/*
 * Builds the question asked before stopping a server or relay that still has clients. The session
 * counts held by the exception become one line per kind of connection, in a fixed order (users,
 * HTTP servers, web services, relays), and the confirmation closes the text. Application names are
 * looked up when the message is built, so they are those of the program showing it.
 */
#include "ServeursAdministres/Bases/ErreursActivationDesactivationBvk.h"

#include "Application/ImplInformationApplication.h"
#include "Objets/DictionnaireExtensions.h"
#include "Plateforme/Format.h"

namespace {

// The name of that kind of application of the running product, without version; the kind's own word when no
// application identity is registered.
QString NomGenreApplicationProduit(TypeGenreApplicationTalmeo AGenre) {
  // With no identity registered, an empty product name is passed on; trimming removes the blanks
  // this may leave around the kind's word.
  const auto information = TSingletonDictionnaireExtensions::Get<IInformationApplication>(true);
  return TInformationApplication::NomApplicationDe(information ? information->GetNomProduit() : QString(), AGenre)
      .trimmed();
}

// The line of one kind of connected application: none for 0.
QString LigneApplicationsConnectees(int32_t ANombre, TypeGenreApplicationTalmeo AGenre, const TTexteUtilisateur& AUne,
                                    const TTexteUtilisateur& APlusieurs) {
  // An empty result, without a line break, lets the caller append every kind unconditionally.
  if (ANombre <= 0) return QString();
  const QString nom = NomGenreApplicationProduit(AGenre);
  // The singular sentence takes the name alone, the plural the number then the name; the order of
  // the arguments matters, as the plural refers to them by position (%0:d, %1:s).
  return (ANombre == 1 ? Format(AUne, {nom}) : Format(APlusieurs, {ANombre, nom})) + QStringLiteral("\r\n");
}

}  // namespace

QString EErreurArretMiseEnServiceClientsConnectesBvk::ConstruireMessage() const {
  const TypeDecompteSessions& decompte = DecompteSessions();
  QString message;
  if (decompte.NbClientsLourd == 1)
    message = ErreursActivationDesactivationBvk_RS_UtilisateurConnecte.Texte() + QStringLiteral("\r\n");
  else if (decompte.NbClientsLourd > 1)
    message = Format(ErreursActivationDesactivationBvk_RS_UtilisateursConnectes_D, {decompte.NbClientsLourd}) +
              QStringLiteral("\r\n");
  message += LigneApplicationsConnectees(decompte.NbServeursHttp, GAT_ServeurHttp,
                                         ErreursActivationDesactivationBvk_RS_ServeurWebConnecte_S,
                                         ErreursActivationDesactivationBvk_RS_ServeursWebConnectes_DS);
  // Web services share the sentences of the HTTP servers but are counted apart: one of each gives
  // two singular lines, not one line for 2.
  message += LigneApplicationsConnectees(decompte.NbServicesWeb, GAT_ServiceWeb,
                                         ErreursActivationDesactivationBvk_RS_ServeurWebConnecte_S,
                                         ErreursActivationDesactivationBvk_RS_ServeursWebConnectes_DS);
  message += LigneApplicationsConnectees(decompte.NbRelais, GAT_Relais, ErreursActivationDesactivationBvk_RS_RelaisConnecte_S,
                                         ErreursActivationDesactivationBvk_RS_RelaisConnectes_DS);
  // Any kind other than GAT_Relais, the default GAT_Monoposte included, gets the server question.
  // With all counts at 0 the question is the whole message.
  return message + (FGenreApplication == GAT_Relais ? ErreursActivationDesactivationBvk_RS_ConfirmerDesactivationRelais
                                                    : ErreursActivationDesactivationBvk_RS_ConfirmerDesactivationServeur)
                       .Texte();
}

void DeclarerErreursActivationDesactivationBvk() {
  EErreurArretMiseEnServiceClientsConnectesBvk::DeclarerMetaInfoClasse();
}
