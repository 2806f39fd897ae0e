/*
 * Administers the HTTP server's URL reservations and certificate bindings, both kept in one JSON
 * file. A change loads the two lists with Lire, is checked and made in memory, and goes back
 * through Ecrire, so creating a reservation rewrites the bindings as well. Lire raises on a file
 * it cannot open or parse, whereas Ecrire returns an errno value that the caller turns into its
 * own message. Listing the bindings adds display texts that are not stored, and SddlEnClair puts
 * the rights of a reservation into sentences.
 */
#include "Reseau/Systeme/AdminConfigHttp.h"

#include "Application/Systeme/DroitsWindows.h"
#include "Application/Systeme/ExceptionSysteme.h"
#include "Application/Systeme/MagasinRegistre.h"
#include "Application/Systeme/RestrictionsApiWindows.h"
#include "Plateforme/Exceptions.h"
#include "Reseau/Certificats/Certificat.h"
#include "Reseau/Certificats/TestCertificatServeur.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::mutex VerrouFichier;
// Null until DefinirFichierConfiguration is first called. An empty text counts as no choice, so
// passing one brings FichierParDefaut back.
QString* FichierEnPlace = nullptr;

// One-time holder freed at exit is not needed: the text lives as long as the process.
QString FichierParDefaut() { return TMagasinRegistre::RacineMachine() + QStringLiteral("/serveurhttp/config.json"); }

bool FamillePresente(int famille) {
  const int s = ::socket(famille, SOCK_STREAM, 0);
  if (s < 0) return false;
  ::close(s);
  return true;
}

QString PrefixeAvecSeparateur(const QString& prefixe) { return prefixe.endsWith(u'/') ? prefixe : prefixe + u'/'; }

// Neither letter case nor the final slash counts here, so two prefixes that differ only by "/App"
// and "/app/" are the same. ChercherReservationParPrefixe is stricter and does count the slash.
bool MemePrefixe(const QString& a, const QString& b) {
  return PrefixeAvecSeparateur(a).compare(PrefixeAvecSeparateur(b), Qt::CaseInsensitive) == 0;
}

// The twin of a prefix: the other scheme, same host, port and path.
QString Jumeau(const QString& prefixe, const QString& de, const QString& vers) {
  // Only the first match is replaced, and a prefix without the searched scheme comes back
  // unchanged. CreerReservation relies on this to try both directions without knowing which scheme
  // it was given.
  QString r = prefixe;
  const qsizetype i = r.indexOf(de, 0, Qt::CaseInsensitive);
  if (i >= 0) r.replace(i, de.size(), vers);
  return r;
}

uint16_t PortDe(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return TypeAdresseSocket::GetPortIPv4(a);
  if (a.ss_family == AF_INET6) return TypeAdresseSocket::GetPortIPv6(a);
  return 0;
}

// Decides whether two bindings are the same one. With host names, the name (in any letter case)
// and the port decide and the address is ignored; without them, the whole address text decides. A
// binding with a host name never matches one without, so both can be stored for the same port.
bool MemeLiaison(const TypeLiaisonCertificat& a, const TypeLiaisonCertificat& b) {
  if (a.Hote.isEmpty() != b.Hote.isEmpty()) return false;
  if (!a.Hote.isEmpty()) return a.Hote.compare(b.Hote, Qt::CaseInsensitive) == 0 && PortDe(a.MasqueReseau) == PortDe(b.MasqueReseau);
  return AdresseSocketVersChaine(a.MasqueReseau) == AdresseSocketVersChaine(b.MasqueReseau);
}

// An exception from the certificate store is swallowed: a store that does not open and a
// thumbprint that is not found both end in the fallback text built from the thumbprint. A caller
// that must know whether a certificate was found passes certificat, which is left as it was when
// the search finds none.
QString NomCertificat(const TypeLiaisonCertificat& liaison, IPtr<ICertificat>* certificat = nullptr) {
  try {
    const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(
        liaison.NomMagasin.isEmpty() ? QStringLiteral("MY") : liaison.NomMagasin, true);
    const IPtr<ICertificat> trouve = magasin->ChercherParEmpreinte(liaison.EmpreinteCertificat);
    if (trouve) {
      if (certificat) *certificat = trouve;
      return trouve->NomSujet(1);
    }
  } catch (const Exception&) {
  }
  return Format(AdminConfigHttp_RS_CertificatIntrouvable_S, {QString::fromLatin1(liaison.EmpreinteCertificat.toHex().toUpper())});
}

void TextesAffichage(TypeLiaisonCertificat& liaison) {
  const sockaddr_storage& a = liaison.MasqueReseau;
  liaison.StrPortTcp =
      a.ss_family == AF_INET || a.ss_family == AF_INET6 ? QString::number(PortDe(a)) : QString();
  if (!liaison.Hote.isEmpty()) {
    liaison.StrHote = liaison.Hote;
  } else {
    // The port is zeroed in a copy, since it is shown apart in StrPortTcp and the binding itself
    // must keep it.
    sockaddr_storage sansPort = a;
    QString texte;
    if (a.ss_family == AF_INET) {
      TypeAdresseSocket::SetPortIPv4(sansPort, 0);
      const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
      texte = v4.sin_addr.s_addr == 0 ? AdminConfigHttp_RS_HoteParDefautIPv4.Texte()
                                      : AdminConfigHttp_RS_MasqueIPv4.Texte() + u' ' + AdresseSocketVersChaine(sansPort);
    } else if (a.ss_family == AF_INET6) {
      TypeAdresseSocket::SetPortIPv6(sansPort, 0);
      const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
      const bool nulle = std::all_of(std::begin(v6.sin6_addr.s6_addr), std::end(v6.sin6_addr.s6_addr),
                                     [](uint8_t o) { return o == 0; });
      texte = nulle ? AdminConfigHttp_RS_HoteParDefautIPv6.Texte()
                    : AdminConfigHttp_RS_MasqueIPv6.Texte() + u' ' + AdresseSocketVersChaine(sansPort);
    } else {
      const QString adresse = AdresseSocketVersChaine(a);
      texte = adresse.isEmpty() ? AdminConfigHttp_RS_MasqueInvalide.Texte()
                                : AdminConfigHttp_RS_Masque.Texte() + u' ' + adresse;
    }
    liaison.StrHote = texte;
  }
  liaison.ObjetCertificat = NomCertificat(liaison);
}

Q_LOGGING_CATEGORY(categorieConfigHttp, "orq.http", QtWarningMsg)

// The failed change told by its meaning (the template's %s after the code); the code goes to the trace.
[[noreturn]] void LeverEchecConfig(const TTexteUtilisateur& modele, const QString& objet, int code) {
  const QString message = Format(modele, {objet, code, TexteErreurSysteme(code)});
  qCInfo(categorieConfigHttp, "%s (code %d)", qUtf8Printable(message), code);
  throw Exception(message);
}

[[noreturn]] void LeverInterrogation(int code) {
  const QString message = Format(AdminConfigHttp_RS_InterrogationEchouee_DS, {code, TexteErreurSysteme(code)});
  qCInfo(categorieConfigHttp, "%s (code %d)", qUtf8Printable(message), code);
  throw Exception(message);
}

// The account of an SDDL trustee as the system names it; the SID itself when it is not a known one.
QString NomCompte(const QString& sid) {
  struct Compte {
    const char16_t* Sigle;
    const char16_t* Domaine;
    const TTexteUtilisateur* Nom;
  };
  static const Compte comptes[] = {
      {u"WD", u"", &DroitsWindows_RS_ToutLeMonde},
      {u"BU", u"BUILTIN", &DroitsWindows_RS_Utilisateurs},
      {u"BA", u"BUILTIN", &DroitsWindows_RS_Administrateurs},
      {u"BG", u"BUILTIN", &DroitsWindows_RS_Invites},
      {u"AU", u"AUTORITE NT", &DroitsWindows_RS_UtilisateursAuthentifies},
      {u"SY", u"AUTORITE NT", &DroitsWindows_RS_Systeme},
      {u"LS", u"AUTORITE NT", &DroitsWindows_RS_ServiceLocal},
      {u"NS", u"AUTORITE NT", &DroitsWindows_RS_ServiceReseau},
      {u"IU", u"AUTORITE NT", &DroitsWindows_RS_Interactif},
      {u"AN", u"AUTORITE NT", &DroitsWindows_RS_Anonyme},
  };
  for (const Compte& c : comptes)
    if (sid.compare(QString::fromUtf16(c.Sigle), Qt::CaseInsensitive) == 0) {
      const QString domaine = QString::fromUtf16(c.Domaine);
      return domaine.isEmpty() ? c.Nom->Texte() : domaine + u'\\' + c.Nom->Texte();
    }
  return sid;
}

// The mask of an SDDL right: the generic letters or a number; 0 when it does not read.
uint32_t Masque(const QString& droits) {
  // The letters and the numeric forms must give the same values, because SddlEnClair switches on
  // them: "GX", "0x20000000" and "536870912" all give 0x20000000. The 0 returned for an unreadable
  // right matches no case there, so the rights text is given up instead of being wrong.
  if (droits == QStringLiteral("GA")) return 0x10000000u;
  if (droits == QStringLiteral("GX")) return 0x20000000u;
  if (droits == QStringLiteral("GW")) return 0x40000000u;
  if (droits == QStringLiteral("GR")) return 0x80000000u;
  bool ok = false;
  const uint32_t valeur = droits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? droits.mid(2).toUInt(&ok, 16)
                                                                                          : droits.toUInt(&ok, 10);
  return ok ? valeur : 0;
}

}  // namespace

bool TypePrefixeUrlDecompose::TrySetUrlComplete(const QString& APrefixe) {
  *this = TypePrefixeUrlDecompose();
  const qsizetype finSchema = APrefixe.indexOf(QStringLiteral("://"));
  if (finSchema <= 0) return false;
  const QString schema = APrefixe.left(finSchema).toLower();
  if (schema != QStringLiteral("http") && schema != QStringLiteral("https")) return false;
  const qsizetype debutHote = finSchema + 3;
  qsizetype finHote = APrefixe.indexOf(u'/', debutHote);
  if (finHote < 0) finHote = APrefixe.size();
  QString hote = APrefixe.mid(debutHote, finHote - debutHote);
  uint16_t port = schema == QStringLiteral("https") ? 443 : 80;
  const qsizetype deuxPoints = hote.lastIndexOf(u':');
  // The last colon introduces the port unless the host ends in a bracket. In "[::1]" the colon
  // belongs to the IPv6 address, while "[::1]:8080" ends in a digit and gives port 8080.
  if (deuxPoints >= 0 && !hote.endsWith(u']')) {
    bool ok = false;
    const uint32_t valeur = hote.mid(deuxPoints + 1).toUInt(&ok);
    if (!ok || valeur == 0 || valeur > 65535) return false;
    port = static_cast<uint16_t>(valeur);
    hote = hote.left(deuxPoints);
  }
  if (hote.isEmpty()) return false;
  QString chemin = APrefixe.mid(finHote);
  QString extra;
  const qsizetype marque = chemin.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (marque >= 0) {
    extra = chemin.mid(marque);
    chemin = chemin.left(marque);
  }
  Schema = schema;
  Hote = hote;
  Port = port;
  ParamUrl = chemin.isEmpty() ? QStringLiteral("/") : chemin;
  ExtraInfo = extra;
  return true;
}

QString TAdminConfigHttp::FichierConfiguration() {
  std::lock_guard verrou(VerrouFichier);
  return FichierEnPlace && !FichierEnPlace->isEmpty() ? *FichierEnPlace : FichierParDefaut();
}

void TAdminConfigHttp::DefinirFichierConfiguration(const QString& AFichier) {
  std::lock_guard verrou(VerrouFichier);
  if (!FichierEnPlace) FichierEnPlace = new QString;
  *FichierEnPlace = AFichier;
}

TAdminConfigHttp::TAdminConfigHttp() {
  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  FSupporteSni = !restrictions.SansSupportSni;
  FSansSupportHttpApi = restrictions.SansSupportHttpApi;
  FIpV4Actif = FamillePresente(AF_INET);
  FIpV6Actif = FamillePresente(AF_INET6);
  const QFileInfo fichier(FichierConfiguration());
  // A missing file is no refusal, since Lire takes it as an empty configuration. Only a file that
  // exists and cannot be read sets the flag here.
  if (fichier.exists() && !fichier.isReadable()) FAccesRefuse = true;
}

// ---- The store's text ----

QByteArray TAdminConfigHttp::TexteConfiguration(const QList<TypeReservationUrl>& AReservations,
                                                const QList<TypeLiaisonCertificat>& ALiaisons) {
  // The keys must stay those that LireTexteConfiguration looks up. What can be derived is left
  // out: PrefixeUrlDecompose is rebuilt on reading and the display texts on listing.
  QJsonArray reservations;
  for (const TypeReservationUrl& r : AReservations)
    reservations.append(QJsonObject{{QStringLiteral("prefixe"), r.PrefixeUrl}, {QStringLiteral("sddl"), r.Sddl}});
  QJsonArray liaisons;
  for (const TypeLiaisonCertificat& l : ALiaisons)
    liaisons.append(QJsonObject{{QStringLiteral("adresse"), AdresseSocketVersChaine(l.MasqueReseau)},
                                {QStringLiteral("port"), PortDe(l.MasqueReseau)},
                                {QStringLiteral("hote"), l.Hote},
                                {QStringLiteral("empreinte"), QString::fromLatin1(l.EmpreinteCertificat.toHex().toUpper())},
                                {QStringLiteral("appid"), l.AppId.EnChaine()},
                                {QStringLiteral("magasin"), l.NomMagasin}});
  return QJsonDocument(QJsonObject{{QStringLiteral("reservations"), reservations}, {QStringLiteral("liaisons"), liaisons}})
      .toJson(QJsonDocument::Indented);
}

// Strict about the document but lenient about its entries: a text that is not a JSON object
// raises, while a missing section counts as empty and an entry without a prefix, a readable
// address or a valid port is skipped. The changing methods write back what was read here, so a
// skipped entry is gone from the file after the next successful change.
void TAdminConfigHttp::LireTexteConfiguration(const QByteArray& ATexte, QList<TypeReservationUrl>& AReservations,
                                              QList<TypeLiaisonCertificat>& ALiaisons) {
  AReservations.clear();
  ALiaisons.clear();
  QJsonParseError erreur;
  const QJsonDocument document = QJsonDocument::fromJson(ATexte, &erreur);
  if (erreur.error != QJsonParseError::NoError || !document.isObject())
    throw EConvertError(QStringLiteral("Configuration du serveur HTTP illisible : %s"), {erreur.errorString()});
  const QJsonObject racine = document.object();
  for (const QJsonValue& v : racine.value(QStringLiteral("reservations")).toArray()) {
    const QJsonObject o = v.toObject();
    TypeReservationUrl r;
    r.PrefixeUrl = o.value(QStringLiteral("prefixe")).toString();
    r.Sddl = o.value(QStringLiteral("sddl")).toString();
    if (r.PrefixeUrl.isEmpty()) continue;
    r.PrefixeUrlDecompose.TrySetUrlComplete(r.PrefixeUrl);
    AReservations.append(r);
  }
  for (const QJsonValue& v : racine.value(QStringLiteral("liaisons")).toArray()) {
    const QJsonObject o = v.toObject();
    TypeLiaisonCertificat l;
    const QString adresse = o.value(QStringLiteral("adresse")).toString();
    const int famille = adresse.startsWith(u'[') || adresse.count(u':') > 1 ? AF_INET6 : AF_INET;
    if (!EssayerChaineVersAdresseSocket(famille, adresse, l.MasqueReseau)) continue;
    // A port that is missing or not an integer becomes -1 and drops the entry. The value read here
    // replaces any port that the address text carried.
    const int port = o.value(QStringLiteral("port")).toInt(-1);
    if (port < 0 || port > 65535) continue;
    if (famille == AF_INET) TypeAdresseSocket::SetPortIPv4(l.MasqueReseau, static_cast<uint16_t>(port));
    else TypeAdresseSocket::SetPortIPv6(l.MasqueReseau, static_cast<uint16_t>(port));
    l.Hote = o.value(QStringLiteral("hote")).toString();
    l.EmpreinteCertificat = QByteArray::fromHex(o.value(QStringLiteral("empreinte")).toString().toLatin1());
    TGUID::EssayerDepuisChaine(o.value(QStringLiteral("appid")).toString(), l.AppId);
    l.NomMagasin = o.value(QStringLiteral("magasin")).toString();
    ALiaisons.append(l);
  }
}

// No file means no reservations and no bindings, the state before the first Ecrire. A file that
// exists but does not open is reported as EACCES, and one that does not parse as EINVAL, both by
// raising. The raise matters: a caller that went on with empty lists would overwrite everything in
// the file.
void TAdminConfigHttp::Lire(QList<TypeReservationUrl>& AReservations, QList<TypeLiaisonCertificat>& ALiaisons) {
  AReservations.clear();
  ALiaisons.clear();
  QFile fichier(FichierConfiguration());
  if (!fichier.exists()) return;
  if (!fichier.open(QIODevice::ReadOnly)) {
    FAccesRefuse = true;
    LeverInterrogation(EACCES);
  }
  try {
    LireTexteConfiguration(fichier.readAll(), AReservations, ALiaisons);
  } catch (const EConvertError&) {
    LeverInterrogation(EINVAL);
  }
}

int TAdminConfigHttp::Ecrire(const QList<TypeReservationUrl>& AReservations,
                             const QList<TypeLiaisonCertificat>& ALiaisons) {
  const QString chemin = FichierConfiguration();
  if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) return EACCES;
  // QSaveFile writes to a temporary file and replaces the old one only at commit, so a failed
  // write leaves the previous configuration in place. The result of write is not tested because
  // commit also returns false after an earlier write error.
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) {
    FAccesRefuse = true;
    return EACCES;
  }
  fichier.write(TexteConfiguration(AReservations, ALiaisons));
  return fichier.commit() ? 0 : EIO;
}

// ---- Reservations ----

void TAdminConfigHttp::CreerReservation(const TypeReservationUrl& AReservation) {
  // LeverEchecConfig does not return, so a call to echec ends the method. The checks below depend
  // on this and have no return of their own.
  const auto echec = [&](int code) {
    LeverEchecConfig(AdminConfigHttp_RS_ReservationEchouee_SDS, AReservation.PrefixeUrl, code);
  };
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  Lire(reservations, liaisons);
  TypePrefixeUrlDecompose decompose;
  if (!AReservation.PrefixeUrl.endsWith(u'/') || !decompose.TrySetUrlComplete(AReservation.PrefixeUrl)) echec(EINVAL);
  try {
    CreerDroitsWindows(AReservation.Sddl, false);
  } catch (const Exception&) {
    echec(EINVAL);
  }
  const QString prefixe = PrefixeAvecSeparateur(AReservation.PrefixeUrl);
  // One of these is the prefix itself and the other its twin. For a new https prefix, the first
  // call finds no "http:" and returns it unchanged, and the second gives the http form. A
  // reservation is thus refused when the same host, port and path are taken under either scheme.
  const QString jumeaux[] = {Jumeau(prefixe, QStringLiteral("http:"), QStringLiteral("https:")),
                             Jumeau(prefixe, QStringLiteral("https:"), QStringLiteral("http:"))};
  bool existe = false;
  for (const TypeReservationUrl& r : reservations) {
    if (MemePrefixe(r.PrefixeUrl, prefixe)) existe = true;
    for (const QString& jumeau : jumeaux)
      if (MemePrefixe(r.PrefixeUrl, jumeau)) existe = true;
  }
  if (existe) {
    if (PrefixeUrlDejaReserve(prefixe)) throw Exception(AdminConfigHttp_RS_PrefixeDejaReserve_S, {prefixe});
    for (const QString& jumeau : jumeaux)
      if (jumeau.compare(prefixe, Qt::CaseInsensitive) != 0 && PrefixeUrlDejaReserve(jumeau))
        throw Exception(AdminConfigHttp_RS_PrefixeJumeauReserve_SS, {prefixe, jumeau});
    // Reached when the clash shows only if the final slash is ignored, for example a stored prefix
    // ending in "/app" against a new one ending in "/app/", which the exact lookups above do not
    // match.
    echec(EEXIST);
  }
  TypeReservationUrl nouvelle{AReservation.PrefixeUrl, AReservation.Sddl, decompose};
  reservations.append(nouvelle);
  if (const int code = Ecrire(reservations, liaisons)) echec(code);
}

void TAdminConfigHttp::SupprimerReservation(const TypeReservationUrl& AReservation) {
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  Lire(reservations, liaisons);
  const qsizetype avant = reservations.size();
  // Takes out each entry that MemePrefixe accepts, so spellings that differ by letter case or
  // final slash go together. If none matches, the code is ENOENT and the file is not rewritten.
  reservations.removeIf([&](const TypeReservationUrl& r) { return MemePrefixe(r.PrefixeUrl, AReservation.PrefixeUrl); });
  int code = reservations.size() == avant ? ENOENT : Ecrire(reservations, liaisons);
  if (code)
    LeverEchecConfig(AdminConfigHttp_RS_SuppressionReservationEchouee_SDS, AReservation.PrefixeUrl, code);
}

QList<TypeReservationUrl> TAdminConfigHttp::ListerReservationsUrl() {
  QList<TypeReservationUrl> reservations;
  if (FSansSupportHttpApi) return reservations;
  QList<TypeLiaisonCertificat> liaisons;
  Lire(reservations, liaisons);
  return reservations;
}

// On success the argument is replaced by the stored reservation, with its rights and decomposed
// prefix; otherwise it is left alone. A file that cannot be read counts as not found, so false
// alone does not prove that the prefix is free.
bool TAdminConfigHttp::ChercherReservationParPrefixe(TypeReservationUrl& AReservation) {
  try {
    QList<TypeReservationUrl> reservations;
    QList<TypeLiaisonCertificat> liaisons;
    Lire(reservations, liaisons);
    for (const TypeReservationUrl& r : reservations)
      if (r.PrefixeUrl.compare(AReservation.PrefixeUrl, Qt::CaseInsensitive) == 0) {
        AReservation = r;
        return true;
      }
  } catch (const Exception&) {
  }
  return false;
}

bool TAdminConfigHttp::PrefixeUrlDejaReserve(const QString& APrefixe) {
  TypeReservationUrl r;
  r.PrefixeUrl = APrefixe;
  return ChercherReservationParPrefixe(r);
}

// Puts https before other schemes, then the host "+" first, named hosts next and "*" last, then
// compares port, path and the rest. For example, https with "*" on port 443 comes before http with
// "+" on port 80, because the schemes give 0 - 1 = -1 and that decides at once.
int TAdminConfigHttp::ComparerReservations(const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite) {
  const TypePrefixeUrlDecompose& g = AGauche.PrefixeUrlDecompose;
  const TypePrefixeUrlDecompose& d = ADroite.PrefixeUrlDecompose;
  const auto rangSchema = [](const QString& s) { return s == QStringLiteral("https") ? 0 : 1; };
  if (const int c = rangSchema(g.Schema) - rangSchema(d.Schema)) return c;
  const auto rangHote = [](const QString& h) { return h == QStringLiteral("+") ? 0 : h == QStringLiteral("*") ? 2 : 1; };
  if (const int c = rangHote(g.Hote) - rangHote(d.Hote)) return c;
  QCollator collation;
  collation.setCaseSensitivity(Qt::CaseSensitive);
  // The ranks are equal by now, so testing the left side covers both. For "+" and "*" an equal
  // rank already means equal hosts.
  if (rangHote(g.Hote) == 1)
    if (const int c = collation.compare(g.Hote, d.Hote)) return c;
  if (g.Port != d.Port) return g.Port < d.Port ? -1 : 1;
  if (const int c = collation.compare(g.ParamUrl, d.ParamUrl)) return c;
  return collation.compare(g.ExtraInfo, d.ExtraInfo);
}

void TAdminConfigHttp::TrierListeReservationsUrl(QList<TypeReservationUrl>& AReservations) {
  std::stable_sort(AReservations.begin(), AReservations.end(),
                   [](const TypeReservationUrl& a, const TypeReservationUrl& b) { return ComparerReservations(a, b) < 0; });
}

// ---- Certificate bindings ----

void TAdminConfigHttp::CreerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison) {
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  Lire(reservations, liaisons);
  int code = 0;
  // Required even for a binding by host name: its port is kept in this address, and PortDe gives 0
  // for any other family.
  if (ALiaison.MasqueReseau.ss_family != AF_INET && ALiaison.MasqueReseau.ss_family != AF_INET6) code = EINVAL;
  for (const TypeLiaisonCertificat& l : liaisons)
    if (!code && MemeLiaison(l, ALiaison)) code = EEXIST;
  if (!code) {
    liaisons.append(ALiaison);
    code = Ecrire(reservations, liaisons);
  }
  if (code)
    LeverEchecConfig(AdminConfigHttp_RS_CreationLiaisonEchouee_SDS, ALiaison.ObjetCertificat, code);
}

void TAdminConfigHttp::SupprimerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison) {
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  Lire(reservations, liaisons);
  const qsizetype avant = liaisons.size();
  // Matching follows MemeLiaison, so for a binding by host name the host and port are enough, and
  // the thumbprint need not agree.
  liaisons.removeIf([&](const TypeLiaisonCertificat& l) { return MemeLiaison(l, ALiaison); });
  const int code = liaisons.size() == avant ? ENOENT : Ecrire(reservations, liaisons);
  if (code)
    LeverEchecConfig(AdminConfigHttp_RS_SuppressionLiaisonEchouee_SDS, ALiaison.ObjetCertificat, code);
}

QList<TypeLiaisonCertificat> TAdminConfigHttp::ListerLiaisonsCertificats() {
  QList<TypeLiaisonCertificat> resultat;
  if (FSansSupportHttpApi) return resultat;
  QList<TypeReservationUrl> reservations;
  QList<TypeLiaisonCertificat> liaisons;
  Lire(reservations, liaisons);
  // Bindings by host name need SNI, so they are left out of the list where it is not supported,
  // though they stay in the file. Where it is supported they come before the bindings by address,
  // whatever their order in the file.
  if (FSupporteSni)
    for (const TypeLiaisonCertificat& l : liaisons)
      if (!l.Hote.isEmpty()) resultat.append(l);
  for (const TypeLiaisonCertificat& l : liaisons)
    if (l.Hote.isEmpty()) resultat.append(l);
  for (TypeLiaisonCertificat& l : resultat) TextesAffichage(l);
  return resultat;
}

// Checks the certificate of each listed binding on the port and raises at the first one that
// fails, so later ones are not examined. It also raises when the port has no listed binding, which
// includes the case where the HTTP API is not supported and the list is empty.
void TAdminConfigHttp::VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp) {
  bool trouvee = false;
  for (const TypeLiaisonCertificat& l : ListerLiaisonsCertificats()) {
    if (l.StrPortTcp != QString::number(APortTcp)) continue;
    trouvee = true;
    IPtr<ICertificat> certificat;
    // Called for the certificate object, not for the name. If none is found, l.ObjetCertificat
    // already holds the fallback text from the listing and becomes the reason given.
    NomCertificat(l, &certificat);
    try {
      if (!certificat) throw Exception(l.ObjetCertificat);
      VerifierCertificatServeurTls(certificat.get());
    } catch (Exception& e) {
      e.SetMessage(Format(AdminConfigHttp_RS_LiaisonInvalide_SSS, {l.StrHote, l.StrPortTcp, e.Message()}));
      e.Raise();
    }
  }
  if (!trouvee) throw Exception(AdminConfigHttp_RS_AucuneLiaison_D, {static_cast<int>(APortTcp)});
}

// ---- Rights in words ----

QString TAdminConfigHttp::SddlEnClair(const QString& ASddl, bool AInclureSddl) {
  // The translation is all or nothing: one entry that is not understood empties the text, since a
  // partial list could pass for the full rights. For "D:(A;;GX;;;BU)" the scan starts at position
  // 2 and the entry splits into six fields: "A" allows, "GX" gives 0x20000000, the right to
  // listen, and "BU" is the account, which makes one line.
  QString texte;
  try {
    const IPtr<IDroitsWindows> droits = CreerDroitsWindows(ASddl, false);
    const qsizetype debutDacl = ASddl.indexOf(QStringLiteral("D:"));
    if (debutDacl < 0) {
      texte = AdminConfigHttp_RS_AucunDroit;
    } else if (droits->GetSansControleAcces()) {
      texte = AdminConfigHttp_RS_DroitsIllimites;
    } else {
      // The DACL runs to the next section ("S:", "O:", "G:") outside the entries' parentheses.
      QStringList lignes;
      // Flags may stand between "D:" and the first entry, like the P in "D:P(A;;GA;;;WD)", and are
      // skipped. Stopping at a colon keeps a DACL without entries from taking those of a following
      // section.
      qsizetype i = debutDacl + 2;
      while (i < ASddl.size() && ASddl[i] != u'(' && ASddl[i] != u':') ++i;
      bool valide = true;
      while (valide && i < ASddl.size() && ASddl[i] == u'(') {
        const qsizetype fin = ASddl.indexOf(u')', i);
        if (fin < 0) {
          valide = false;
          break;
        }
        const QStringList champs = ASddl.mid(i + 1, fin - i - 1).split(u';');
        i = fin + 1;
        if (champs.size() < 6) {
          valide = false;
          break;
        }
        const bool autorise = champs[0] == QStringLiteral("A");
        if (!autorise && champs[0] != QStringLiteral("D")) {
          valide = false;
          break;
        }
        const QString compte = NomCompte(champs[5]);
        const TTexteUtilisateur* format = nullptr;
        switch (Masque(champs[2])) {
          case 0x80000000u: format = autorise ? &AdminConfigHttp_RS_PeutLire_S : &AdminConfigHttp_RS_NePeutPasLire_S; break;
          case 0x40000000u:
            format = autorise ? &AdminConfigHttp_RS_PeutDeleguer_S : &AdminConfigHttp_RS_NePeutPasDeleguer_S;
            break;
          case 0x20000000u:
            format = autorise ? &AdminConfigHttp_RS_PeutEcouter_S : &AdminConfigHttp_RS_NePeutPasEcouter_S;
            break;
          case 0x10000000u:
            format = autorise ? &AdminConfigHttp_RS_PeutEcouterEtDeleguer_S
                              : &AdminConfigHttp_RS_NePeutNiEcouterNiDeleguer_S;
            break;
          // A combined mask such as 0x60000000 ends here too, because only the four single values
          // have a sentence.
          default: valide = false; break;
        }
        if (format) lignes << Format(*format, {compte});
      }
      texte = valide ? lignes.join(QStringLiteral("\r\n")) : QString();
    }
  } catch (const Exception&) {
    texte.clear();
  }
  // Added even when the text is empty, so that rights which could not be put into words still show
  // their SDDL.
  if (AInclureSddl) texte += QStringLiteral("\r\n\r\n") + Format(AdminConfigHttp_RS_Sddl_S, {ASddl});
  return texte;
}

// Gives one text per reservation in the same order, so one index serves both lists. Rights that
// are not understood give an empty text, not a missing one, when the SDDL is not included.
QStringList TAdminConfigHttp::DroitsEnClair(const QList<TypeReservationUrl>& AReservations, bool AInclureSddl) {
  QStringList r;
  for (const TypeReservationUrl& reservation : AReservations) r << SddlEnClair(reservation.Sddl, AInclureSddl);
  return r;
}
