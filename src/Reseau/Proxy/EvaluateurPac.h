#pragma once
// Evaluation of automatic proxy configuration (PAC) scripts. A script is outside code: it runs in a process of
// its own (orq-evaluateur-pac), with no access to the console's memory, under a CPU-time and memory limit, and is
// ended when it takes longer than allowed or when the caller cancels it. The answer of FindProxyForURL is read
// into the proxy list the HTTP client takes ("host:port" entries separated by ";").

#include "Plateforme/TextesUtilisateur.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

ORQ_TEXTE(EvaluateurPac_RS_Lancement_S, "Impossible de lancer l'évaluateur de scripts de configuration automatique : %s")
ORQ_TEXTE(EvaluateurPac_RS_Delai_D, "Le script de configuration automatique n'a pas répondu dans les %d ms permises.")
ORQ_TEXTE(EvaluateurPac_RS_Annule, "L'évaluation du script de configuration automatique a été annulée.")
ORQ_TEXTE(EvaluateurPac_RS_Erreur_S, "Le script de configuration automatique a échoué : %s")
ORQ_TEXTE(EvaluateurPac_RS_ReponseInvalide_S, "Réponse incorrecte du script de configuration automatique : « %s »")

struct TResultatPac {
  bool Succes = false;
  QString Reponse;  // FindProxyForURL's answer as given
  QString Proxies;  // the proxy list; empty for direct access
  QString Erreur;   // why it failed
};

class TEvaluateurPac {
 public:
  // How long one evaluation may take, in ms.
  static constexpr uint32_t DelaiParDefaut = 5000;

  // FindProxyForURL(url, host of url). annuler, when given, ends the evaluation at once when it becomes true.
  static TResultatPac Evaluer(const QByteArray& script, const QString& url, uint32_t delaiMs = DelaiParDefaut,
                              const std::atomic<bool>* annuler = nullptr);
  // Reads a FindProxyForURL answer ("PROXY a:1; DIRECT; HTTPS b:2"): the HTTP proxies in order, up to the first
  // DIRECT; entries of other kinds (SOCKS) are passed over. False for an answer that names no known kind.
  static bool LireReponse(const QString& reponse, QString& proxies);
  // The evaluator program; empty restores the usual one (beside the executable, else the installed one).
  static void DefinirProgramme(const QString& chemin);
  static QString Programme();
};
