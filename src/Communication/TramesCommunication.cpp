#include "Communication/TramesCommunication.h"

#include "Plateforme/Exceptions.h"
#include "Reseau/Chiffrement/InstanciateurChiffreur.h"
#include "Reseau/Echanges/ValeursParDefaut.h"

#include <QtEndian>
#include <zlib.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr char TagFlux[] = "Talmeox";
constexpr int TailleTagFlux = 7;

int32_t LireInt32(const char* p) { return qFromLittleEndian<int32_t>(p); }

void EcrireInt32(char* p, int32_t valeur) { qToLittleEndian<int32_t>(valeur, p); }

void EcrireGuid(char* p, const TGUID& guid) {
  qToLittleEndian<uint32_t>(guid.D1, p);
  qToLittleEndian<uint16_t>(guid.D2, p + 4);
  qToLittleEndian<uint16_t>(guid.D3, p + 6);
  std::memcpy(p + 8, guid.D4.data(), 8);
}

void AjouterInt32(QByteArray& octets, int32_t valeur) {
  char quatre[4];
  EcrireInt32(quatre, valeur);
  octets.append(quatre, 4);
}

void AjouterGuid(QByteArray& octets, const TGUID& guid) {
  char seize[16];
  EcrireGuid(seize, guid);
  octets.append(seize, 16);
}

int32_t TailleEnInt32(qsizetype taille) {
  if (taille > std::numeric_limits<int32_t>::max()) LeverFormatIncorrect();
  return static_cast<int32_t>(taille);
}

// Deflates the pieces as one zlib stream, without joining them first.
QByteArray Compresser(z_stream& flux, std::initializer_list<QByteArrayView> morceaux) {
  deflateReset(&flux);
  uLong total = 0;
  for (const QByteArrayView morceau : morceaux) total += static_cast<uLong>(morceau.size());
  QByteArray compresse(static_cast<qsizetype>(deflateBound(&flux, total)), Qt::Uninitialized);
  flux.next_out = reinterpret_cast<Bytef*>(compresse.data());
  flux.avail_out = static_cast<uInt>(compresse.size());
  int resultat = Z_OK;
  const QByteArrayView* dernier = morceaux.end() - 1;
  for (const QByteArrayView* morceau = morceaux.begin(); morceau != morceaux.end(); ++morceau) {
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(morceau->data()));
    flux.avail_in = static_cast<uInt>(morceau->size());
    resultat = deflate(&flux, morceau == dernier ? Z_FINISH : Z_NO_FLUSH);
  }
  const qsizetype produits = compresse.size() - static_cast<qsizetype>(flux.avail_out);
  if (resultat != Z_STREAM_END) LeverFormatIncorrect();
  compresse.truncate(produits);
  return compresse;
}

// Inflates a zlib stream, refusing one that is cut short or that would grow beyond tailleMax bytes.
QByteArray Decompresser(z_stream& flux, const QByteArray& compresse, int32_t tailleMax) {
  inflateReset(&flux);
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compresse.constData()));
  flux.avail_in = static_cast<uInt>(compresse.size());
  // Room for a typical ratio first; grows by doubling, never past the cap.
  qsizetype capacite = qMin<qsizetype>(tailleMax, qMax<qsizetype>(4 * compresse.size(), 1024));
  QByteArray clair(capacite, Qt::Uninitialized);
  qsizetype produits = 0;
  int resultat = Z_OK;
  for (;;) {
    flux.next_out = reinterpret_cast<Bytef*>(clair.data() + produits);
    flux.avail_out = static_cast<uInt>(capacite - produits);
    resultat = inflate(&flux, Z_NO_FLUSH);
    produits = capacite - static_cast<qsizetype>(flux.avail_out);
    if (resultat == Z_STREAM_END || (resultat != Z_OK && resultat != Z_BUF_ERROR)) break;
    if (flux.avail_out > 0) break;  // input exhausted before the end of the stream
    if (capacite >= tailleMax) {    // full at the cap: only the end of the stream may still come
      Bytef octet;
      flux.next_out = &octet;
      flux.avail_out = 1;
      resultat = inflate(&flux, Z_NO_FLUSH);
      if (flux.avail_out == 0) resultat = Z_DATA_ERROR;
      break;
    }
    capacite = qMin<qsizetype>(tailleMax, 2 * capacite);
    clair.resize(capacite);
  }
  if (resultat != Z_STREAM_END) LeverFormatIncorrect();
  clair.truncate(produits);
  clair.squeeze();
  return clair;
}

// No zlib stream inflates to more than about 1032 times its size: a head that announces more is forged.
constexpr qsizetype RatioMaxZlib = 1032;

// A version-17 body announces its payload length in its head: the head is inflated first, then the payload
// straight into charge, sized to the announced length, bounded by the cap and by what the stream can hold. A stream
// that does not end exactly there is refused, as the length check would refuse it. charge may hold a buffer handed
// back by an earlier receiver: its pages are reused when it is large enough and not far too large.
void DecompresserCorps(z_stream& flux, const QByteArray& compresse, int32_t tailleMax, char* tete, QByteArray& charge) {
  inflateReset(&flux);
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compresse.constData()));
  flux.avail_in = static_cast<uInt>(compresse.size());
  flux.next_out = reinterpret_cast<Bytef*>(tete);
  flux.avail_out = TailleTeteCorps;
  int resultat = inflate(&flux, Z_NO_FLUSH);
  if (flux.avail_out != 0 || (resultat != Z_OK && resultat != Z_STREAM_END)) LeverFormatIncorrect();
  const qsizetype longueur = LireInt32(tete + 40);
  if (longueur < 0 || longueur > tailleMax - TailleTeteCorps || longueur > RatioMaxZlib * compresse.size())
    LeverFormatIncorrect();
  if (charge.isDetached() && charge.capacity() >= longueur && charge.capacity() / 4 <= longueur)
    charge.resize(longueur);
  else
    charge = QByteArray(longueur, Qt::Uninitialized);
  if (resultat != Z_STREAM_END) {
    flux.next_out = reinterpret_cast<Bytef*>(charge.data());
    flux.avail_out = static_cast<uInt>(longueur);
    resultat = inflate(&flux, Z_FINISH);
  }
  if (resultat != Z_STREAM_END || flux.avail_out != 0) LeverFormatIncorrect();
}

// A payload buffer at least this large that its receiver leaves alone is kept for the next large message: a fresh
// one of that size comes straight from the system and costs a page fault per page, more than inflating into it.
// Beyond the upper bound it is given back at once, so that one huge message does not pin its memory.
constexpr qsizetype TailleMinChargeGardee = 1 << 20;
constexpr qsizetype TailleMaxChargeGardee = 256 << 20;

// Below this compressed size a body inflates in one call into a buffer of a typical ratio, which spares the
// inflater its window.
constexpr qsizetype SeuilDecompressionDimensionnee = 16384;

// The announcement a legacy peer never sends: itself as the only interlocutor behind the channel.
QByteArray AnnonceAncienne(const TGUID& idPair) {
  QByteArray annonce;
  AjouterInt32(annonce, 2);
  AjouterGuid(annonce, idPair);
  AjouterInt32(annonce, 1);
  AjouterGuid(annonce, idPair);  // Identifiant
  AjouterGuid(annonce, idPair);  // IdCible
  AjouterGuid(annonce, idPair);  // IdInterlocuteurOrig
  AjouterGuid(annonce, TGUID::Vide());
  AjouterInt32(annonce, 0);  // roles
  AjouterInt32(annonce, 0);  // no protection information
  AjouterGuid(annonce, TGUID::Vide());
  AjouterInt32(annonce, 0);  // no itinerary
  return annonce;
}

}  // namespace

// One deflate and one inflate state per coder, reset for each part: making them anew costs more than a small
// part's whole coding.
struct TCodeurTrames::TFluxZlib {
  TFluxZlib() {
    if (deflateInit(&Deflation, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
    if (inflateInit(&Inflation) != Z_OK) {
      deflateEnd(&Deflation);
      throw std::bad_alloc();
    }
  }
  ~TFluxZlib() {
    deflateEnd(&Deflation);
    inflateEnd(&Inflation);
  }
  z_stream Deflation{};
  z_stream Inflation{};
};

void LeverFormatIncorrect() { throw Exception(IntermediaireServiceCommunication_RS_FormatIncorrect.Texte()); }

QByteArray EnteteFlux(qsizetype longueur) {
  QByteArray entete(TailleEnteteFlux, Qt::Uninitialized);
  entete[0] = static_cast<char>(VersionEnteteFlux);
  std::memcpy(entete.data() + 1, TagFlux, TailleTagFlux);
  const auto garde = static_cast<uint64_t>(TReglagesProtocole::MultiplicateurLongueurFlux());
  qToLittleEndian<uint64_t>(static_cast<uint64_t>(longueur) * garde, entete.data() + 8);
  return entete;
}

void EncapsulerMessage(QByteArray& message) { message.prepend(EnteteFlux(message.size())); }

TResultatExtraction ExtraireMessage(QByteArrayView recus, uint32_t& tailleLecture, int32_t tailleMax,
                                    bool pairAuthentifie) {
  TResultatExtraction r;
  if (recus.size() <= TailleEnteteFlux) return r;
  r.Resultat = TypeExtractionMessage::Rejet;
  if (std::memcmp(recus.data() + 1, TagFlux, TailleTagFlux) != 0) {
    r.Erreur = Format(SequenceurCommunication_RS_ApplicationInconnue_S.Texte(),
                      {QString::fromLatin1(recus.first(TailleEnteteFlux).toByteArray().toHex())});
    return r;
  }
  const auto version = static_cast<uint8_t>(recus[0]);
  if (version != VersionEnteteFlux) {
    const bool ancienne = version < VersionEnteteFlux;
    const TTexteUtilisateur& texte =
        ancienne ? SequenceurCommunication_RS_VersionObsolete_D : SequenceurCommunication_RS_VersionRecente_D;
    r.Erreur = Format(texte.Texte(), {static_cast<int32_t>(version)});
    r.Gravite = ancienne ? gecProtocoleCommunicationTalmeoObsolete : gecProtocoleCommunicationTalmeoNonEncoreSupporte;
    return r;
  }
  const uint64_t mot = qFromLittleEndian<uint64_t>(recus.data() + 8);
  const auto garde = static_cast<uint64_t>(TReglagesProtocole::MultiplicateurLongueurFlux());
  const uint64_t longueur = mot / garde;
  if (longueur * garde != mot || longueur > static_cast<uint64_t>(qMax(tailleMax, 0))) {
    r.Erreur = SequenceurCommunication_RS_EnteteIncorrect.Texte();
    return r;
  }
  const auto l = static_cast<qsizetype>(longueur);
  const qsizetype presents = recus.size() - TailleEnteteFlux;
  if (presents < l) {
    // The missing bytes. Before the peer has authenticated, never more than what has arrived: the buffer grows
    // with the bytes it sends, not with the length it claims, so a header alone costs one read's worth.
    const auto arrondi = [](uint64_t n) { return (n + TailleLectureFlux - 1) / TailleLectureFlux * TailleLectureFlux; };
    const uint64_t manquants = arrondi(static_cast<uint64_t>(l - presents));
    const uint64_t arrives = qMax<uint64_t>(TailleLectureFlux, arrondi(static_cast<uint64_t>(recus.size())));
    tailleLecture = static_cast<uint32_t>(pairAuthentifie ? manquants : qMin(manquants, arrives));
    r.Resultat = TypeExtractionMessage::Attente;
    return r;
  }
  r.Resultat = TypeExtractionMessage::Message;
  r.Debut = TailleEnteteFlux;
  r.Longueur = l;
  tailleLecture = TailleLectureFlux;
  return r;
}

QByteArray AssemblerParties(int32_t version, const QList<QByteArray>& parties) {
  qsizetype taille = 8;
  for (const QByteArray& partie : parties) taille += 4 + partie.size();
  QByteArray trame(taille, Qt::Uninitialized);
  char* p = trame.data();
  EcrireInt32(p, version);
  EcrireInt32(p + 4, TailleEnInt32(parties.size()));
  p += 8;
  for (const QByteArray& partie : parties) {
    EcrireInt32(p, TailleEnInt32(partie.size()));
    std::memcpy(p + 4, partie.constData(), static_cast<size_t>(partie.size()));
    p += 4 + partie.size();
  }
  return trame;
}

QList<QByteArrayView> SeparerParties(QByteArrayView trame) {
  if (trame.size() < 8) LeverFormatIncorrect();
  const int32_t nombre = LireInt32(trame.data() + 4);
  if (nombre < 0 || nombre > (trame.size() - 8) / 4) LeverFormatIncorrect();
  QList<QByteArrayView> parties;
  parties.reserve(nombre);
  qsizetype position = 8;
  for (int32_t i = 0; i < nombre; ++i) {
    if (trame.size() - position < 4) LeverFormatIncorrect();
    const int32_t longueur = LireInt32(trame.data() + position);
    position += 4;
    if (longueur < 0 || longueur > trame.size() - position) LeverFormatIncorrect();
    parties.append(trame.sliced(position, longueur));
    position += longueur;
  }
  if (position != trame.size()) LeverFormatIncorrect();
  return parties;
}

TCodeurTrames::TCodeurTrames(int32_t version, const TGUID& idPairAncien, const TGUID& idLocal)
    : FVersion(version),
      FIdPairAncien(idPairAncien),
      FIdLocal(idLocal),
      FChiffreurTransport(CreerChiffreurTransportParDefaut()),
      FZlib(std::make_unique<TFluxZlib>()) {}

TCodeurTrames::~TCodeurTrames() = default;

void TCodeurTrames::DefinirSecretSession(const QByteArray& secret) {
  FChiffreurSession = secret.isEmpty() ? IPtr<IChiffreur>() : CreerChiffreurAesDepuisSecret(secret);
}

int32_t TCodeurTrames::TailleMax() const {
  return AvecCleSession() ? TReglagesProtocole::TailleMaxMessage() : TReglagesProtocole::TailleMaxMessageAvantSession();
}

IChiffreur* TCodeurTrames::Chiffreur(int32_t flags) {
  IChiffreur* chiffreur = (flags & FlagCleTransport) ? FChiffreurTransport.get() : FChiffreurSession.get();
  if (!chiffreur) throw Exception(IntermediaireServiceCommunication_RS_CleNonDefinie.Texte());
  return chiffreur;
}

QByteArray TCodeurTrames::CoderPartie(QByteArrayView clair, int32_t flags) {
  IChiffreur* chiffreur = Chiffreur(flags);
  if (flags & FlagCompresse) {
    const QByteArray compresse = Compresser(FZlib->Deflation, {clair});
    return chiffreur->ChiffrerTampon(compresse.constData(), TailleEnInt32(compresse.size()));
  }
  return chiffreur->ChiffrerTampon(clair.data(), TailleEnInt32(clair.size()));
}

IChiffreur* TCodeurTrames::ChiffreurLecture(int32_t flags) {
  IChiffreur* chiffreur = (flags & FlagCleTransport) ? FChiffreurTransport.get() : FChiffreurSession.get();
  if (!chiffreur && !(flags & FlagNotification))
    throw Exception(IntermediaireServiceCommunication_RS_CleNonDefinie.Texte());
  return chiffreur;
}

QByteArray TCodeurTrames::DecoderPartie(const char* debut, qsizetype longueur, int32_t flags) {
  IChiffreur* chiffreur = ChiffreurLecture(flags);
  if (!chiffreur) return {};
  QByteArray clair = chiffreur->DechiffrerTampon(debut, TailleEnInt32(longueur));
  if (flags & FlagCompresse) return Decompresser(FZlib->Inflation, clair, TailleMax());
  return clair;
}

QByteArray TCodeurTrames::CoderMessage(const TypeParamEchangeARenvoyer& message) {
  char tete[TailleTeteCorps];
  EcrireInt32(tete, message.Autorisations);
  EcrireGuid(tete + 4, message.IdSource);
  EcrireGuid(tete + 20, message.IdCible);
  EcrireInt32(tete + 36, message.IdEchange);
  EcrireInt32(tete + 40, TailleEnInt32(message.Donnees.size()));
  QByteArray partie;
  if (message.Autorisations & FlagCompresse) {
    // The head and the payload deflate as one stream, never copied into one plain body first.
    IChiffreur* chiffreur = Chiffreur(message.Autorisations);
    const QByteArray compresse = Compresser(FZlib->Deflation, {QByteArrayView(tete, TailleTeteCorps), message.Donnees});
    partie = chiffreur->ChiffrerTampon(compresse.constData(), TailleEnInt32(compresse.size()));
  } else {
    QByteArray clair(TailleTeteCorps + message.Donnees.size(), Qt::Uninitialized);
    std::memcpy(clair.data(), tete, TailleTeteCorps);
    std::memcpy(clair.data() + TailleTeteCorps, message.Donnees.constData(), static_cast<size_t>(message.Donnees.size()));
    partie = CoderPartie(clair, message.Autorisations);
  }
  char flags[4];
  EcrireInt32(flags, message.Autorisations);
  partie.prepend(flags, 4);
  return partie;
}

QByteArray TCodeurTrames::EcrireMessage(const TypeParamEchangeARenvoyer& message, const TTransmettre& transmettre) {
  if (FVersion == VersionProtocoleAncienne) return EcrireMessageAncien(message, transmettre);
  return AssemblerParties(FVersion, {CoderMessage(message)});
}

void TCodeurTrames::LireTrame(QByteArrayView trame, const TTransmettre& transmettre) {
  if (trame.size() < 4 || LireInt32(trame.data()) != FVersion) LeverFormatIncorrect();
  if (FVersion == VersionProtocoleAncienne) return LireTrameAncienne(trame, transmettre);
  const QList<QByteArrayView> parties = SeparerParties(trame);
  for (const QByteArrayView partie : parties) {
    if (partie.size() <= 4) LeverFormatIncorrect();
    TypeParamEchangeARenvoyer message;
    message.Autorisations = LireInt32(partie.data());
    DecoderMessage(partie.sliced(4), message);
    transmettre(message);
    GarderCharge(message.Donnees);
  }
}

void TCodeurTrames::DecoderMessage(QByteArrayView corps, TypeParamEchangeARenvoyer& message) {
  const int32_t flags = message.Autorisations;
  char tete[TailleTeteCorps];
  IChiffreur* chiffreur = (flags & FlagCompresse) ? ChiffreurLecture(flags) : nullptr;
  QByteArray compresse;
  if (chiffreur) compresse = chiffreur->DechiffrerTampon(corps.data(), TailleEnInt32(corps.size()));
  if (compresse.size() >= SeuilDecompressionDimensionnee) {
    message.Donnees = std::exchange(FChargeGardee, QByteArray());
    DecompresserCorps(FZlib->Inflation, compresse, TailleMax(), tete, message.Donnees);
  } else {
    QByteArray clair = chiffreur ? Decompresser(FZlib->Inflation, compresse, TailleMax())
                                 : DecoderPartie(corps.data(), corps.size(), flags);
    if (clair.size() < TailleTeteCorps) LeverFormatIncorrect();
    std::memcpy(tete, clair.constData(), TailleTeteCorps);
    message.Donnees = std::move(clair);
    message.Donnees.remove(0, TailleTeteCorps);  // moves the start forward, copies nothing
  }
  if (LireInt32(tete) != flags || LireInt32(tete + 40) != message.Donnees.size()) LeverFormatIncorrect();
  message.IdSource = TGUID::DepuisOctets(tete + 4);
  message.IdCible = TGUID::DepuisOctets(tete + 20);
  message.IdEchange = LireInt32(tete + 36);
}

void TCodeurTrames::GarderCharge(QByteArray& charge) {
  if (charge.isDetached() && charge.capacity() >= TailleMinChargeGardee && charge.capacity() <= TailleMaxChargeGardee)
    FChargeGardee = std::move(charge);
}

QByteArray TCodeurTrames::EcrireMessageAncien(const TypeParamEchangeARenvoyer& message,
                                              const TTransmettre& transmettre) {
  const int32_t flags = message.Autorisations;
  QByteArray donnees;
  bool reponse = false;
  if (flags & FlagAnnonceRoutage) {
    TypeParamEchangeARenvoyer annonce;
    annonce.IdSource = FIdPairAncien;
    annonce.IdCible = message.IdCible;
    annonce.IdEchange = message.IdEchange;
    annonce.Autorisations = flags;
    annonce.Donnees = AnnonceAncienne(FIdPairAncien);
    transmettre(annonce);
    return {};
  }
  if (flags & FlagRequete) {
    donnees = MarqueRequeteAncienne.EnOctets() + message.Donnees;
    FDernierDemandeur = message.IdSource;
  } else if (flags & FlagReponse) {
    if (message.Donnees.size() < 5) LeverFormatIncorrect();
    // Kind K then count N becomes N, then a field whose first byte is K.
    donnees.reserve(message.Donnees.size() + 3);
    donnees.append(message.Donnees.constData() + 1, 4);
    donnees.append(message.Donnees.at(0));
    donnees.append(3, '\0');
    donnees.append(message.Donnees.constData() + 5, message.Donnees.size() - 5);
    reponse = true;
  } else if (flags & FlagRetraitRoutage) {
    return {};
  } else {
    LeverFormatIncorrect();
  }
  // A legacy reader always deciphers with the built-in key: the body is coded with it whatever the flags say, and
  // the flags travel unchanged.
  const QByteArray corps = CoderPartie(donnees, flags | FlagCleTransport);
  QByteArray trame(TailleEnteteAncienne, '\0');
  char* p = trame.data();
  EcrireInt32(p, VersionProtocoleAncienne);
  EcrireInt32(p + 4, flags);
  EcrireInt32(p + 8, message.IdEchange);
  EcrireInt32(p + 12, TailleEnInt32(corps.size()));
  p[16] = reponse ? 1 : 0;
  EcrireGuid(p + 20, MarqueTrameAncienne);
  return trame + corps;
}

void TCodeurTrames::LireTrameAncienne(QByteArrayView trame, const TTransmettre& transmettre) {
  if (trame.size() < TailleEnteteAncienne || LireInt32(trame.data() + 12) != trame.size() - TailleEnteteAncienne)
    LeverFormatIncorrect();
  const bool reponse = trame[16] != 0;
  const int32_t flags = LireInt32(trame.data() + 4) | FlagCleTransport | (reponse ? FlagReponse : FlagRequete);
  QByteArray donnees =
      DecoderPartie(trame.data() + TailleEnteteAncienne, trame.size() - TailleEnteteAncienne, flags);
  TypeParamEchangeARenvoyer message;
  message.Autorisations = flags;
  message.IdEchange = LireInt32(trame.data() + 8);
  message.IdSource = FIdPairAncien;
  if (reponse) {
    // N, then K and three bytes of no meaning: the 8 bytes a legacy writer always puts there.
    if (donnees.size() < 8) LeverFormatIncorrect();
    message.IdCible = FDernierDemandeur;
    message.Donnees.reserve(donnees.size() - 3);
    message.Donnees.append(donnees.at(4));
    message.Donnees.append(donnees.constData(), 4);
    message.Donnees.append(donnees.constData() + 8, donnees.size() - 8);
  } else {
    if (donnees.size() < 16) LeverFormatIncorrect();
    message.IdCible = FIdLocal;
    message.Donnees = std::move(donnees);
    message.Donnees.remove(0, 16);
  }
  transmettre(message);
}
