#include "Reseau/Echanges/ValeursParDefaut.h"

#include "Reseau/Chiffrement/OffuscationMemoire.h"
#include "Plateforme/Exceptions.h"
#include "Texte/Hexa.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Verrou guards all the other fields, for reading as well as writing: a QString may not be copied
// in one thread while another assigns it. The getters therefore return copies made under the lock.
struct TValeurs {
  QMutex Verrou;
  QString SecretRelais;  // none until a setting gives it
  QString CleTransport = QString::fromUtf16(CleTransportParDefaut);
  QString CleAuthentificationAutomatique = QString::fromUtf16(CleAuthentificationAutomatiqueParDefaut);
  QChar DelimiteurLogin = QChar(DelimiteurLoginParDefaut);
  QChar SeparateurIdentifiants = QChar(SeparateurIdentifiantsParDefaut);
};

// Lives until the end of the process: read from any thread, never destroyed by a static destructor.
TValeurs& Valeurs() {
  static TValeurs* const valeurs = new TValeurs;
  return *valeurs;
}

[[noreturn]] void LeverReglageIllisible(const char16_t* nom) {
  throw Exception(ValeursParDefaut_RS_ReglageIllisible_S, {nom});
}

QByteArray LireCle(const QString& texte, const char16_t* nom) {
  QByteArray offusquee;
  QByteArray clair;
  if (!HexaEnTBytes(texte, offusquee) || !EssayerDesoffusquerOctets(offusquee, clair)) LeverReglageIllisible(nom);
  // The size is noted first so that the clear key is wiped before the length test, which may
  // throw.
  const qsizetype taille = clair.size();
  EffacerOctets(clair);
  if (taille != 16 && taille != 24 && taille != 32) LeverReglageIllisible(nom);
  return offusquee;
}

// The pointer to member picks which key is read, so both keys share this path. If LireCle throws,
// the locker releases the mutex on the way out.
QByteArray CleProtocoleEnVigueur(QString TValeurs::*cle, const char16_t* nom) {
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  return LireCle(v.*cle, nom);
}

// An empty text restores the default; an unreadable one raises and changes nothing.
void DefinirCleProtocole(QString TValeurs::*cle, const QString& valeurStockee, const char16_t* defaut, const char16_t* nom) {
  const QString texte = valeurStockee.isEmpty() ? QString::fromUtf16(defaut) : valeurStockee;
  // Called for its exception alone, the result being dropped. It runs before the lock and the
  // assignment, which is what keeps the key in force when the new text is refused.
  LireCle(texte, nom);
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  v.*cle = texte;
}

}  // namespace

TypeMotDePasseOffusque TReglagesProtocole::SecretRelais() {
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  if (v.SecretRelais.isEmpty()) return {};
  return TypeMotDePasseOffusque::CreateHexa(v.SecretRelais);
}

QByteArray TReglagesProtocole::CleTransportOffusquee() {
  return CleProtocoleEnVigueur(&TValeurs::CleTransport, ReglageCleTransport);
}

// An empty text leaves no secret in force.
void TReglagesProtocole::DefinirSecretRelais(const QString& valeurStockee) {
  if (!valeurStockee.isEmpty()) {
    try {
      const TypeMotDePasseOffusque lu = TypeMotDePasseOffusque::CreateHexa(valeurStockee);
      QString clair;
      if (!EssayerDesoffusquerChaine(lu.ValeurOffusquee, clair)) LeverReglageIllisible(ReglageSecretRelais);
      EffacerTexte(clair);
    } catch (const EConvertError&) {
      LeverReglageIllisible(ReglageSecretRelais);
    }
  }
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  v.SecretRelais = valeurStockee;
}

void TReglagesProtocole::DefinirCleTransport(const QString& valeurStockee) {
  DefinirCleProtocole(&TValeurs::CleTransport, valeurStockee, CleTransportParDefaut, ReglageCleTransport);
}

QByteArray TReglagesProtocole::CleAuthentificationAutomatiqueOffusquee() {
  return CleProtocoleEnVigueur(&TValeurs::CleAuthentificationAutomatique, ReglageCleAuthentificationAutomatique);
}

void TReglagesProtocole::DefinirCleAuthentificationAutomatique(const QString& valeurStockee) {
  DefinirCleProtocole(&TValeurs::CleAuthentificationAutomatique, valeurStockee, CleAuthentificationAutomatiqueParDefaut,
             ReglageCleAuthentificationAutomatique);
}

QChar TReglagesProtocole::DelimiteurLogin() {
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  return v.DelimiteurLogin;
}

QChar TReglagesProtocole::SeparateurIdentifiants() {
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  return v.SeparateurIdentifiants;
}

void TReglagesProtocole::DefinirDelimiteursLogin(QChar delimiteur, QChar separateur) {
  if (delimiteur.isNull()) delimiteur = QChar(DelimiteurLoginParDefaut);
  if (separateur.isNull()) separateur = QChar(SeparateurIdentifiantsParDefaut);
  // Compared after the defaults are filled in, since a default can create the clash. With '-' as
  // delimiter and a null separator, the separator becomes '-', the two are equal, and the pair
  // returns to '$' and '-'.
  if (delimiteur == separateur) {
    delimiteur = QChar(DelimiteurLoginParDefaut);
    separateur = QChar(SeparateurIdentifiantsParDefaut);
  }
  TValeurs& v = Valeurs();
  const QMutexLocker verrou(&v.Verrou);
  v.DelimiteurLogin = delimiteur;
  v.SeparateurIdentifiants = separateur;
}

namespace {
// There is no fallback for this one: zero is stored like any other value.
std::atomic<uint32_t> ConstanteDatagramme{ConstanteDatagrammeRechercheParDefaut};
}

uint32_t TReglagesProtocole::ConstanteDatagrammeRecherche() { return ConstanteDatagramme.load(); }

void TReglagesProtocole::DefinirConstanteDatagrammeRecherche(uint32_t valeur) { ConstanteDatagramme.store(valeur); }

namespace {
std::atomic<int32_t> MultiplicateurFlux{MultiplicateurLongueurFluxParDefaut};
std::atomic<int32_t> TailleMaxAvantSession{TailleMaxMessageAvantSessionParDefaut};
std::atomic<int32_t> TailleMaxApresSession{TailleMaxMessageParDefaut};
std::atomic<int32_t> DelaiNonAuthentifie{DelaiTrameNonAuthentifieeParDefaut};
}  // namespace

int32_t TReglagesProtocole::DelaiTrameNonAuthentifiee() { return DelaiNonAuthentifie.load(); }

void TReglagesProtocole::DefinirDelaiTrameNonAuthentifiee(int32_t delaiMs) {
  DelaiNonAuthentifie.store(delaiMs > 0 ? delaiMs : DelaiTrameNonAuthentifieeParDefaut);
}

int32_t TReglagesProtocole::MultiplicateurLongueurFlux() { return MultiplicateurFlux.load(); }

void TReglagesProtocole::DefinirMultiplicateurLongueurFlux(int32_t valeur) {
  MultiplicateurFlux.store(valeur > 0 ? valeur : MultiplicateurLongueurFluxParDefaut);
}

int32_t TReglagesProtocole::TailleMaxMessageAvantSession() { return TailleMaxAvantSession.load(); }

int32_t TReglagesProtocole::TailleMaxMessage() { return TailleMaxApresSession.load(); }

void TReglagesProtocole::DefinirTaillesMaxMessages(int32_t avantSession, int32_t apresSession) {
  const int32_t apres = apresSession > 0 ? apresSession : TailleMaxMessageParDefaut;
  const int32_t avant = avantSession > 0 ? avantSession : TailleMaxMessageAvantSessionParDefaut;
  TailleMaxApresSession.store(apres);
  // The cap uses the value already resolved for after the session. Given (0, 1000000), the first
  // size falls back to 67108864 and is then lowered to 1000000.
  TailleMaxAvantSession.store(qMin(avant, apres));
}

namespace {
std::atomic<int32_t> DelaiSilenceServeur{DelaiSilenceServeurMsParDefaut};
}

int32_t TReglagesProtocole::DelaiSilenceServeurMs() { return DelaiSilenceServeur.load(); }

void TReglagesProtocole::DefinirDelaiSilenceServeurMs(int32_t valeur) {
  DelaiSilenceServeur.store(valeur > 0 ? valeur : DelaiSilenceServeurMsParDefaut);
}
