/*
 * Stores texts in a hash under increasing identifiers and gives back copies of them. Each access
 * passes through Tampon, which creates the state once and raises after Finaliser has freed it. The
 * mutex lives inside that state and so cannot cover its creation: CreerAuDemarrage has to run
 * before other threads call in.
 */
#include "Texte/Traces/TamponEvaluationsDebogueur.h"

#include <QHash>
#include <mutex>

namespace {

struct TEtatTampon {
  std::mutex Verrou;
  QHash<uint32_t, QString> Textes;
};

// The buffer, and the next identifier: 0 before creation, never reset, so that it also tells that the buffer
// existed once it is gone.
TEtatTampon*& EtatTampon() {
  static TEtatTampon* etat = nullptr;
  return etat;
}
uint32_t& Prochain() {
  static uint32_t prochain = 0;
  return prochain;
}

TEtatTampon& Tampon() {
  TEtatTampon*& etat = EtatTampon();
  if (!etat) {
    if (Prochain() != 0) throw Exception(TamponEvaluations_RS_DejaDetruit);
    etat = new TEtatTampon;
    Prochain() = 1;
    TClasseFinalisable::Enregistrer(TTamponEvaluationsDebogueur::Classe(), cfFinalisationPrecoce);
  }
  return *etat;
}

}  // namespace

uint32_t TTamponEvaluationsDebogueur::AjouterEvaluation(const QString& AEvaluation) {
  // Fetched before the test for an empty text, so that this case raises too once the buffer is
  // gone.
  TEtatTampon& tampon = Tampon();
  if (AEvaluation.isEmpty()) return 0;
  const std::lock_guard verrou(tampon.Verrou);
  const uint32_t indice = Prochain()++;
  tampon.Textes.insert(indice, AEvaluation);
  return indice;
}

QString TTamponEvaluationsDebogueur::GetEvaluation(uint32_t AIndice) {
  TEtatTampon& tampon = Tampon();
  if (AIndice == 0) return QString();
  const std::lock_guard verrou(tampon.Verrou);
  const auto it = tampon.Textes.constFind(AIndice);
  if (it == tampon.Textes.cend()) throw EListError(TamponEvaluations_RS_Introuvable);
  QString copie = *it;
  // The caller gets characters of its own, not shared with the stored text.
  copie.detach();
  return copie;
}

int32_t TTamponEvaluationsDebogueur::TailleEvaluation(uint32_t AIndice) {
  const QString texte = GetEvaluation(AIndice);
  // For "l'eau": 5 units, 1 for the doubled quote and 2 around it make 8.
  return static_cast<int32_t>(texte.size() + texte.count(u'\'') + 2);
}

void TTamponEvaluationsDebogueur::CreerAuDemarrage() {
  // Identifier 0 reaches Tampon, which creates the buffer, and then returns without a search.
  if (Prochain() == 0) TailleEvaluation(0);
}

void TTamponEvaluationsDebogueur::Finaliser() {
  delete EtatTampon();
  EtatTampon() = nullptr;
}
