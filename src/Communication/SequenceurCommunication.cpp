#include "Communication/SequenceurCommunication.h"

#include "Communication/TramesCommunication.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <cerrno>
#include <cstring>
#include <QLoggingCategory>
#include <QtGlobal>

namespace {

// The codes of failed calls on the channels, for whoever traces them (QT_LOGGING_RULES="orq.communication=true"):
// a user reads their meaning only.
Q_LOGGING_CATEGORY(categorieCommunication, "orq.communication", QtWarningMsg)

constexpr char16_t TraceSignalementInattendu[] =
    u"{\"Event\":\"Com_Erreur\",\"Message\":\"Signalement inattendu de fin d'opération overlapped\"}";

// The system's wording of a code of the end points (CodeDepuisErrno read backwards).
QString TexteCode(int32_t code) {
  switch (code) {
    case CodeTubeRompu: return TexteErreurSysteme(EPIPE);
    case CodeSocketReinitialisee: return TexteErreurSysteme(ECONNRESET);
    case CodeSocketAbandonnee: return TexteErreurSysteme(ECONNABORTED);
    case CodeSocketRefusee: return TexteErreurSysteme(ECONNREFUSED);
    case CodeDelaiSemaphore: return TexteErreurSysteme(ETIMEDOUT);
    case CodeOperationAnnulee: return TexteErreurSysteme(ECANCELED);
    case CodeAccesRefuse: return TexteErreurSysteme(EACCES);
    case CodeHandleInvalide: return TexteErreurSysteme(EBADF);
    case CodeSocketAcces: return TexteErreurSysteme(EACCES);
    case CodeAttenteExpiree: return TexteErreurSysteme(ETIMEDOUT);
    case CodeNomReseauSupprime:
    case CodeConnexionAbandonnee: return TexteErreurSysteme(ECONNABORTED);
    case CodeTubeNonConnecte: return TexteErreurSysteme(ENOTCONN);
    default: return TexteErreurSysteme((code & 0x20000000) ? code & ~0x20000000 : code);
  }
}

}  // namespace

QByteArray OctetsPropres(const QByteArray& octets) {
  if (octets.capacity() > 0) return octets;  // raw bytes have no storage of their own
  return QByteArray(octets.constData(), octets.size());
}

// --- Pending operations ---

TParamCommunication::TParamCommunication(TSequenceurCommunication* sequenceur, THandleCanal canal)
    : FSequenceur(sequenceur), FCanal(canal) {
  FSequenceur->FEnCours.append(this);
}

TParamCommunication::~TParamCommunication() { FSequenceur->FEnCours.removeOne(this); }

class TParamOuvertureCanal : public TParamCommunication {
 public:
  explicit TParamOuvertureCanal(TSequenceurCommunication* sequenceur)
      : TParamCommunication(sequenceur, CanalInvalide), FTampon(TailleLectureFlux, '\0') {}
  void TraiterFinOperation(int32_t code, uint32_t) override {
    FSequenceur->FEnCours.removeOne(this);
    FSequenceur->TraiterFinOuverture(this, code);
  }
  void* Tampon() { return FTampon.data(); }

 private:
  QByteArray FTampon;
};

// Reads into the buffer after the bytes received earlier; [FDebut, FFin) are the bytes not yet consumed.
class TParamReadFile : public TParamCommunication {
 public:
  TParamReadFile(TSequenceurCommunication* sequenceur, THandleCanal canal, QByteArray donnees, qsizetype debut,
                 qsizetype fin, uint32_t tailleLecture)
      : TParamCommunication(sequenceur, canal),
        FDonnees(std::move(donnees)),
        FDebut(debut),
        FFin(fin),
        FTailleLecture(tailleLecture) {}
  void TraiterFinOperation(int32_t code, uint32_t nbOctets) override {
    FSequenceur->FEnCours.removeOne(this);
    FSequenceur->TraiterFinLecture(this, code, nbOctets);
  }

  QByteArray FDonnees;
  qsizetype FDebut;
  qsizetype FFin;
  uint32_t FTailleLecture;
};

// The stream header and the message go out in one write of two pieces: the message is not copied behind it.
class TParamWriteFile : public TParamCommunication {
 public:
  TParamWriteFile(TSequenceurCommunication* sequenceur, THandleCanal canal, QByteArray entete, QByteArray donnees,
                  int32_t idEchange)
      : TParamCommunication(sequenceur, canal),
        FEntete(std::move(entete)),
        FDonnees(std::move(donnees)),
        FIdEchange(idEchange) {}
  void TraiterFinOperation(int32_t code, uint32_t) override {
    FSequenceur->FEnCours.removeOne(this);
    FSequenceur->TraiterFinEcriture(FCanal, FIdEchange, code);
  }
  bool EmpecheFermetureCanal() const override { return true; }
  int32_t Lancer(TPortTerminaison& port) {
    return port.Ecrire(FCanal, PtrOverlapped(), FEntete.constData(), static_cast<uint32_t>(FEntete.size()),
                       FDonnees.constData(), static_cast<uint32_t>(FDonnees.size()));
  }

 private:
  QByteArray FEntete;
  QByteArray FDonnees;
  int32_t FIdEchange;
};

// --- Sequencer ---

TSequenceurCommunication::TSequenceurCommunication(const IPtr<IPointDAttacheCanauxCommunication>& pointDAttache,
                                                   const IPtr<IAbonneCommunication>& abonne,
                                                   bool encapsulerMessagesEnModeFlux)
    : FAbonne(abonne),
      FPointDAttache(pointDAttache),
      FEncapsulerMessages(encapsulerMessagesEnModeFlux && !pointDAttache->EstEnModeMessage()),
      FSurveillerDelais(FEncapsulerMessages && pointDAttache->EstCoteServeur()),
      FPairsSAuthentifient(pointDAttache->PairsSAuthentifient()) {
  if (FSurveillerDelais) SetAttenteMax(PeriodeVerificationDelais);
  // A read that finds nothing at once mostly gets its bytes within the loop's active wait (a reply, the next
  // block of a stream): it is kept and read there, on this thread, instead of a round trip through the I/O
  // thread, whose watch of the socket and wake-ups cost more than the wait; a wait that goes to sleep hands it over.
  Port().SetLecturesSurFilAppelant(true);
  if (FPointDAttache->GetVerrouille()) throw Exception(SequenceurCommunication_RS_PlusieursThreads.Texte());
  FPointDAttache->SetVerrouille(true);
  FVerrouPris = true;
}

TSequenceurCommunication::~TSequenceurCommunication() {
  // Left without Finaliser: the channels are closed quietly, which ends their I/O before their buffers go.
  for (const THandleCanal canal : std::as_const(FCanaux)) FPointDAttache->FermerCanal(canal);
  while (!FEnCours.isEmpty()) {
    TParamCommunication* param = FEnCours.takeLast();
    EnleverParamOperation(param);
    delete param;
  }
  if (FVerrouPris) FPointDAttache->SetVerrouille(false);
}

QString TSequenceurCommunication::MessageCode(const TTexteUtilisateur& texte, int32_t code) {
  QString message = Format(texte.Texte(), {code, TexteCode(code)});
  FPointDAttache->CompleterMessageErreur(message, code);
  qCInfo(categorieCommunication, "%s [code 0x%08X]", qUtf8Printable(message), static_cast<uint32_t>(code));
  return message;
}

void TSequenceurCommunication::Signaler(THandleCanal canal, const QString& message,
                                        TypeGraviteErreurCommunication gravite, bool fermer) {
  const bool connu = FCanaux.contains(canal);
  if (!message.isEmpty()) FAbonne->TraiterErreur(canal, message, gravite);
  // A subscriber that stops its exchange on hearing the error has closed the channel already: closing it again would
  // add "canal de communication fermé" under the error the user is shown. A channel closed before still says so.
  if (fermer && canal != CanalInvalide && (!connu || FCanaux.contains(canal))) FermerCanal(canal, true);
}

void TSequenceurCommunication::Initialiser() {
  const int32_t code = FPointDAttache->Initialiser(PortTerminaison());
  if (code != CodeSucces) {
    Signaler(CanalInvalide, MessageCode(SequenceurCommunication_RS_CommunicationImpossible_DS, code), gecPonctuelle,
             false);
    return;
  }
  LancerOuverture();
  LancerOuverture();
  FAbonne->TraiterActivation();
}

void TSequenceurCommunication::Finaliser() {
  // The end point is finalised and the deactivation reported even when closing a channel raised.
  const auto finir = [this] {
    const int32_t code = FPointDAttache->Finaliser();
    if (code != CodeSucces)
      Signaler(CanalInvalide, MessageCode(SequenceurCommunication_RS_FinIncorrecte_DS, code), gecPonctuelle, false);
    FAbonne->TraiterDesactivation();
  };
  try {
    for (qsizetype i = FCanaux.size() - 1; i >= 0; --i)
      if (i < FCanaux.size()) FermerCanal(FCanaux.at(i), true);
  } catch (...) {
    finir();
    throw;
  }
  finir();
}

void TSequenceurCommunication::LancerOuverture() {
  auto* param = new TParamOuvertureCanal(this);
  AjouterParamOperation(param);
  THandleCanal canal = CanalInvalide;
  param->SetCodeDebut(FPointDAttache->OuvrirCanal(PortTerminaison(), param->PtrOverlapped(), param->Tampon(), canal));
  if (canal != CanalInvalide) {
    // Known at once, so that a forced close cancels the opening still pending.
    param->FCanal = canal;
    FCanaux.append(canal);
  }
}

void TSequenceurCommunication::TraiterFinOuverture(TParamCommunication* param, int32_t code) {
  const THandleCanal canal = param->Canal();
  if (code != CodeSucces) {
    Signaler(canal, MessageCode(SequenceurCommunication_RS_ErreurConnexion_DS, code), gecPonctuelle, true);
    return;
  }
  if (canal == CanalInvalide) return;
  LancerOuverture();
  QString description;
  if (FPointDAttache->DecrireCanal(canal, description)) {
    if (FSurveillerDelais) FSuivis.insert(canal, Horloge().TickCount());
    FAbonne->TraiterOuvertureCanal(canal, description);
    if (FCanaux.contains(canal)) LancerLecture(canal, QByteArray(), 0, 0, TailleLectureFlux);
  } else {
    FCanaux.removeOne(canal);
    FTaillesMax.remove(canal);
    FSuivis.remove(canal);
    FAuthentifies.remove(canal);
    FPointDAttache->FermerCanal(canal);
  }
}

void TSequenceurCommunication::LancerLecture(THandleCanal canal, QByteArray donnees, qsizetype debut, qsizetype fin,
                                             uint32_t tailleLecture, bool immediat) {
  // Only the bytes after the last message move; a buffer grown for a large message shrinks back once it is out.
  const qsizetype restants = fin - debut;
  const qsizetype utile = restants + static_cast<qsizetype>(tailleLecture);
  if (donnees.size() > 2 * utile && donnees.size() > 4 * static_cast<qsizetype>(TailleLectureFlux)) {
    QByteArray petit(utile, Qt::Uninitialized);
    std::memcpy(petit.data(), donnees.constData() + debut, static_cast<size_t>(restants));
    donnees = std::move(petit);
  } else {
    if (debut > 0 && restants > 0) std::memmove(donnees.data(), donnees.constData() + debut, static_cast<size_t>(restants));
    if (donnees.size() < utile) donnees.resize(utile);
  }
  auto* param = new TParamReadFile(this, canal, std::move(donnees), 0, restants, tailleLecture);
  AjouterParamOperation(param);
  param->SetCodeDebut(
      Port().Lire(canal, param->PtrOverlapped(), param->FDonnees.data() + restants, tailleLecture, immediat));
}

namespace {

// A message of at least this size that ends the bytes received, or nearly, is handed over in the buffer itself.
constexpr qsizetype TailleMinRemiseTampon = 4096;

// The message [debut + debutMessage, + longueur) of the received bytes [debut, fin), which are then consumed up
// to its end. A large message followed by fewer bytes than a quarter of its own leaves as the buffer itself, its
// head dropped (free on a buffer held once): only the bytes after it move, into a new buffer. Otherwise it is
// copied out.
QByteArray PrendreMessageRecu(QByteArray& donnees, qsizetype& debut, qsizetype& fin, qsizetype debutMessage,
                              qsizetype longueur) {
  const qsizetype finMessage = debut + debutMessage + longueur;
  const qsizetype apres = fin - finMessage;
  if (longueur < TailleMinRemiseTampon || apres > longueur / 4 || !donnees.isDetached()) {
    QByteArray message(donnees.constData() + debut + debutMessage, longueur);
    debut = finMessage;
    return message;
  }
  QByteArray reste(donnees.constData() + finMessage, apres);
  QByteArray message = std::exchange(donnees, std::move(reste));
  message.truncate(finMessage);
  message.remove(0, finMessage - longueur);
  debut = 0;
  fin = apres;
  return message;
}

}  // namespace

bool TSequenceurCommunication::ExtraireMessages(THandleCanal canal, QByteArray& donnees, qsizetype& debut,
                                                qsizetype& fin, uint32_t& tailleLecture) {
  for (;;) {
    // Read again each time: a message may have opened the session and raised the cap.
    const int32_t tailleMax = FTaillesMax.value(canal, TReglagesProtocole::TailleMaxMessageAvantSession());
    const TResultatExtraction r = ExtraireMessage(QByteArrayView(donnees.constData() + debut, fin - debut),
                                                  tailleLecture, tailleMax, FAuthentifies.contains(canal));
    switch (r.Resultat) {
      case TypeExtractionMessage::Attente: return true;
      case TypeExtractionMessage::Rejet: Signaler(canal, r.Erreur, r.Gravite, true); return false;
      case TypeExtractionMessage::Message: break;
    }
    // A peer of an end that serves no login has proved itself with its first whole frame.
    if (!FPairsSAuthentifient) FSuivis.remove(canal);
    QByteArray message = PrendreMessageRecu(donnees, debut, fin, r.Debut, r.Longueur);
    FAbonne->TraiterReceptionDonnees(canal, message);
    if (!FCanaux.contains(canal)) return false;
  }
}

void TSequenceurCommunication::TraiterFinLecture(TParamReadFile* param, int32_t code, uint32_t nbOctets) {
  const THandleCanal canal = param->Canal();
  if ((code == CodeSucces && nbOctets == 0) || code == CodeTubeRompu || code == CodeTubeNonConnecte) {
    FermerCanal(canal, true);
    return;
  }
  if (code != CodeSucces && code != CodePlusDeDonnees) {
    Signaler(canal, MessageCode(SequenceurCommunication_RS_ErreurLecture_DS, code),
             FPointDAttache->EstErreurFatale(code) ? gecFatale : gecPonctuelle, true);
    return;
  }
  if (nbOctets > param->FTailleLecture) {
    Signaler(canal, SequenceurCommunication_RS_NombreOctetsIncorrect.Texte(), gecFatale, true);
    return;
  }
  QByteArray donnees = std::move(param->FDonnees);
  qsizetype debut = param->FDebut;
  qsizetype fin = param->FFin + nbOctets;
  uint32_t tailleLecture = param->FTailleLecture;
  if (code == CodeSucces) {
    if (FEncapsulerMessages) {
      if (!ExtraireMessages(canal, donnees, debut, fin, tailleLecture)) return;
    } else {
      // What the subscriber leaves in the array is kept for the next read. The bytes start the buffer (a read
      // always moves them there): it is handed over whole, without a copy.
      QByteArray recus = std::move(donnees);
      recus.truncate(fin);
      if (debut > 0) recus.remove(0, debut);
      FAbonne->TraiterReceptionDonnees(canal, recus);
      donnees = std::move(recus);
      debut = 0;
      fin = donnees.size();
    }
  }
  // Trying the next read at once also while a message is arriving measured no better: most of those tries found
  // nothing yet and cost a system call before going through the I/O thread all the same.
  if (FCanaux.contains(canal))
    LancerLecture(canal, std::move(donnees), debut, fin, tailleLecture, nbOctets == param->FTailleLecture);
}

void TSequenceurCommunication::DemanderEnvoiDonnees(THandleCanal canal, const QByteArray& donnees, int32_t idEchange) {
  if (!FCanaux.contains(canal)) {
    Signaler(canal, SequenceurCommunication_RS_CanalFerme.Texte(), gecPonctuelle, false);
    return;
  }
  auto* param = new TParamWriteFile(this, canal, FEncapsulerMessages ? EnteteFlux(donnees.size()) : QByteArray(),
                                    OctetsPropres(donnees), idEchange);
  AjouterParamOperation(param);
  param->SetCodeDebut(param->Lancer(Port()));
}

void TSequenceurCommunication::TraiterFinEcriture(THandleCanal canal, int32_t idEchange, int32_t code) {
  if (code != CodeSucces) {
    Signaler(canal, MessageCode(SequenceurCommunication_RS_ErreurEcriture_DS, code),
             FPointDAttache->EstErreurFatale(code) ? gecFatale : gecPonctuelle, code != CodeHandleInvalide);
    return;
  }
  if (idEchange != 0) FAbonne->TraiterEnvoiDonnees(canal, idEchange);
}

void TSequenceurCommunication::DemanderFermetureCanal(THandleCanal canal, const QString& raison,
                                                      TypeGraviteErreurCommunication gravite) {
  Signaler(canal, raison, gravite, true);
}

void TSequenceurCommunication::DemanderArret(bool forcerFermeture) {
  const QList<THandleCanal> canaux = FCanaux;
  for (qsizetype i = canaux.size() - 1; i >= 0; --i)
    if (FCanaux.contains(canaux.at(i))) FermerCanal(canaux.at(i), forcerFermeture);
}

TSequenceurCommunication::TEtatLecture TSequenceurCommunication::EtatLecture(THandleCanal canal) const {
  for (TParamCommunication* param : FEnCours)
    if (auto* lecture = dynamic_cast<TParamReadFile*>(param); lecture && param->Canal() == canal)
      return {lecture->FFin - lecture->FDebut, lecture->FDonnees.size(), lecture->PtrOverlapped()};
  return {};
}

void TSequenceurCommunication::DemanderTailleMaxMessages(THandleCanal canal, int32_t tailleMax) {
  if (!FCanaux.contains(canal)) return;
  FTaillesMax.insert(canal, qBound(1, tailleMax, TReglagesProtocole::TailleMaxMessage()));
  // The session key is set: the peer has authenticated, and its messages are read whole.
  if (tailleMax > TReglagesProtocole::TailleMaxMessageAvantSession()) {
    FSuivis.remove(canal);
    FAuthentifies.insert(canal);
  }
}

void TSequenceurCommunication::VerifierDelais() {
  if (FSuivis.isEmpty()) return;
  const int64_t maintenant = Horloge().TickCount();
  const int64_t delai = TReglagesProtocole::DelaiTrameNonAuthentifiee();
  QList<THandleCanal> expires;
  for (auto it = FSuivis.cbegin(); it != FSuivis.cend(); ++it)
    if (maintenant - it.value() >= delai) expires.append(it.key());
  for (const THandleCanal canal : std::as_const(expires))
    if (FCanaux.contains(canal)) Signaler(canal, SequenceurCommunication_RS_DelaiTrameDepasse.Texte(), gecPonctuelle, true);
}

void TSequenceurCommunication::FermerCanal(THandleCanal canal, bool forcee) {
  if (!forcee)
    for (const TParamCommunication* param : std::as_const(FEnCours))
      if (param->Canal() == canal && !param->OperationAnnulee() && param->EmpecheFermetureCanal()) return;
  if (!FCanaux.removeOne(canal)) {
    Signaler(canal, SequenceurCommunication_RS_CanalFerme.Texte(), gecPonctuelle, false);
    return;
  }
  FTaillesMax.remove(canal);
  FSuivis.remove(canal);
  FAuthentifies.remove(canal);
  FAbonne->TraiterFermetureCanal(canal);
  // Closing the channel at its end point ends its pending I/O (each completes with 995): Linux has no call that
  // cancels a channel's I/O apart from closing it, so the close stands in for it and no cancel can fail on its own.
  // Marked cancelled, their handlers never run.
  for (TParamCommunication* param : std::as_const(FEnCours))
    if (param->Canal() == canal) param->SetOperationAnnulee(true);
  const int32_t code = FPointDAttache->FermerCanal(canal);
  if (code != CodeSucces)
    Signaler(canal, MessageCode(SequenceurCommunication_RS_ErreurDeconnexion_DS, code), gecPonctuelle, false);
}

void TSequenceurCommunication::TraiterSignalementInconnu(TOverlapped*, int32_t, uint32_t) {
  FAbonne->TraiterTrace(QString::fromUtf16(TraceSignalementInattendu));
}
