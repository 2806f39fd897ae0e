#include "Securite/InterpreteurMetadataSaml.h"

#include "Console/ErreursUtilisateur.h"
#include "Plateforme/LectureXmlFlux.h"

#include <QFile>
#include <algorithm>
#include <deque>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView MetadataUtf8 = "urn:oasis:names:tc:SAML:2.0:metadata";
constexpr QByteArrayView AssertionUtf8 = "urn:oasis:names:tc:SAML:2.0:assertion";
constexpr QByteArrayView SignatureUtf8 = "http://www.w3.org/2000/09/xmldsig#";
constexpr QByteArrayView ProtocoleSaml2Utf8 = "urn:oasis:names:tc:SAML:2.0:protocol";
constexpr QByteArrayView LiaisonRedirectUtf8 = "urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect";

// An s2:Attribute of the descriptor as found, checked only once the whole document is read: where its name and,
// right after it, its description lie in the reader's texts.
struct TAttributLu {
  bool ANom = false;
  bool ADescription = false;
  qsizetype Debut = 0;
  qsizetype LongueurNom = 0;
  qsizetype LongueurDescription = 0;
};

// A direct child of a certificate element: a text, a CDATA section or another node.
struct TFilsCertificat {
  enum TGenre : uint8_t { Texte, CData, Autre } Genre = Autre;
  QByteArray Octets;
};

// What the reading keeps of the document in one pass: whether it carries a signature anywhere, the root's
// validity date, and of the first
// identity-provider descriptor that speaks SAML 2 (child of the root EntityDescriptor), the first HTTP-Redirect
// login address, the texts of the signing certificates and the announced attributes, in document order.
// Nothing else of the document is held, so that a federation's aggregate of tens of megabytes reads in little
// more memory than its own size.
class TLecteurMetadataSaml : public ILecteurFluxXml {
 public:
  bool Signe = false;
  QString ValideJusquA;
  // The chosen descriptor's own validUntil.
  QString ValideJusquADescripteur;
  bool LoginTrouve = false;
  QString UrlLogin;
  QList<QString> TextesCertificats;
  // In blocks that stay where they are: a federation's 200,000 attributes grow without being copied at each
  // doubling, each copy touching memory afresh.
  std::deque<TAttributLu> Attributs;
  // The attributes' texts one after the other, each name followed by its description. Their strings are made only
  // once the claims are sorted, one after the other in that order: made in document order, a large aggregate's
  // strings were freed and merged by the allocator in the claims' order, each one a cache miss.
  QString Textes;

  // An empty text present stays an empty string, not a null one: constData() is never null.
  QString Nom(const TAttributLu& AAttribut) const {
    return AAttribut.ANom ? QString(Textes.constData() + AAttribut.Debut, AAttribut.LongueurNom) : QString();
  }
  QStringView VueDescription(const TAttributLu& AAttribut) const {
    return {Textes.constData() + AAttribut.Debut + AAttribut.LongueurNom, AAttribut.LongueurDescription};
  }
  QString Description(const TAttributLu& AAttribut) const {
    return AAttribut.ADescription ? QString(VueDescription(AAttribut).data(), AAttribut.LongueurDescription)
                                  : QString();
  }

  void DebutElement(QByteArrayView AUri, QByteArrayView ANomLocal,
                    std::span<const TAttributFluxXml> AAttributs) override {
    ++FProfondeur;
    if (AUri == SignatureUtf8 && ANomLocal == "Signature") Signe = true;
    if (FProfondeurCertificat > 0 && FProfondeur == FProfondeurCertificat + 1) FFils.push_back({});
    switch (FProfondeur) {
      case 1:
        FRacineEntite = AUri == MetadataUtf8 && ANomLocal == "EntityDescriptor";
        if (const TAttributFluxXml* fin = ChercherAttributFluxXml(AAttributs, "validUntil"))
          ValideJusquA = QString::fromUtf8(fin->Valeur);
        break;
      case 2:
        if (FRacineEntite && !FDescripteurLu && AUri == MetadataUtf8 && ANomLocal == "IDPSSODescriptor")
          if (const TAttributFluxXml* protocoles = ChercherAttributFluxXml(AAttributs, "protocolSupportEnumeration");
              protocoles && protocoles->Valeur.toByteArray().contains(ProtocoleSaml2Utf8.toByteArray())) {
            FDansDescripteur = FDescripteurLu = true;
            if (const TAttributFluxXml* fin = ChercherAttributFluxXml(AAttributs, "validUntil"))
              ValideJusquADescripteur = QString::fromUtf8(fin->Valeur);
          }
        break;
      case 3:
        if (FDansDescripteur) LireFilsDescripteur(AUri, ANomLocal, AAttributs);
        break;
      default:
        SuivreCheminCertificat(AUri, ANomLocal);
        break;
    }
  }

  void FinElement() override {
    if (FProfondeurCertificat > 0 && FProfondeur == FProfondeurCertificat) TerminerCertificat();
    if (FNiveauCle > 0 && FProfondeur == FNiveauCle) FNiveauCle = FNiveauCle == 3 ? 0 : FNiveauCle - 1;
    if (FProfondeur == 2) FDansDescripteur = false;
    --FProfondeur;
  }

  void Texte(QByteArrayView AOctets, TypeTexteFluxXml AType) override {
    if (FProfondeurCertificat == 0 || FProfondeur != FProfondeurCertificat) return;
    // Pieces of one text follow each other; a CDATA section is a node of its own, as in the tree.
    const auto genre = AType == TypeTexteFluxXml::Texte ? TFilsCertificat::Texte : TFilsCertificat::CData;
    if (genre == TFilsCertificat::CData || FFils.empty() || FFils.back().Genre != TFilsCertificat::Texte)
      FFils.push_back({genre, {}});
    FFils.back().Octets += AOctets;
  }

  void AutreNoeud() override {
    if (FProfondeurCertificat > 0 && FProfondeur == FProfondeurCertificat) FFils.push_back({});
  }

 private:
  void LireFilsDescripteur(QByteArrayView AUri, QByteArrayView ANomLocal,
                           std::span<const TAttributFluxXml> AAttributs) {
    if (AUri == MetadataUtf8 && ANomLocal == "SingleSignOnService") {
      const TAttributFluxXml* liaison = ChercherAttributFluxXml(AAttributs, "Binding");
      const TAttributFluxXml* adresse = ChercherAttributFluxXml(AAttributs, "Location");
      if (!LoginTrouve && liaison && adresse && liaison->Valeur == LiaisonRedirectUtf8) {
        UrlLogin = QString::fromUtf8(adresse->Valeur);
        LoginTrouve = true;
      }
    } else if (AUri == MetadataUtf8 && ANomLocal == "KeyDescriptor") {
      const TAttributFluxXml* usage = ChercherAttributFluxXml(AAttributs, "use");
      if (usage && usage->Valeur == "signing") FNiveauCle = 3;
    } else if (AUri == AssertionUtf8 && ANomLocal == "Attribute") {
      const TAttributFluxXml* nom = ChercherAttributFluxXml(AAttributs, "Name");
      const TAttributFluxXml* description = ChercherAttributFluxXml(AAttributs, "FriendlyName");
      TAttributLu& attribut = Attributs.emplace_back();
      attribut.Debut = Textes.size();
      if (nom) {
        attribut.ANom = true;
        AjouterTexte(nom->Valeur);
        attribut.LongueurNom = Textes.size() - attribut.Debut;
      }
      if (description) {
        attribut.ADescription = true;
        AjouterTexte(description->Valeur);
        attribut.LongueurDescription = Textes.size() - attribut.Debut - attribut.LongueurNom;
      }
    }
  }

  // An ASCII text, nearly every one, reads the same as Latin-1, which Qt widens straight into the buffer; any other
  // goes through QString::fromUtf8. A string made for each text, then copied and freed, cost the reading two
  // passes over it.
  void AjouterTexte(QByteArrayView AUtf8) {
    const QLatin1StringView octets(AUtf8);
    if (QtPrivate::isAscii(octets))
      Textes += octets;
    else
      Textes += QString::fromUtf8(AUtf8);
  }

  // KeyDescriptor[@use="signing"]/dsig:KeyInfo/dsig:X509Data/dsig:X509Certificate, one level at a time.
  void SuivreCheminCertificat(QByteArrayView AUri, QByteArrayView ANomLocal) {
    static constexpr QByteArrayView Chemin[] = {"KeyInfo", "X509Data", "X509Certificate"};
    if (FNiveauCle == 0 || FProfondeur != FNiveauCle + 1 || FNiveauCle > 5) return;
    if (AUri != SignatureUtf8 || ANomLocal != Chemin[FNiveauCle - 3]) return;
    FNiveauCle = FProfondeur;
    if (FNiveauCle == 6) {
      FProfondeurCertificat = FProfondeur;
      FFils.clear();
    }
  }

  // Each text node of the certificate is one certificate (the tree keeps a blank text only as a lone child).
  void TerminerCertificat() {
    for (const TFilsCertificat& fils : FFils) {
      const bool blancEcarte =
          fils.Genre == TFilsCertificat::Texte && FFils.size() > 1 && fils.Octets.trimmed().isEmpty();
      if (fils.Genre != TFilsCertificat::Autre && !blancEcarte) TextesCertificats << QString::fromUtf8(fils.Octets);
    }
    FProfondeurCertificat = 0;
    FFils.clear();
  }

  int FProfondeur = 0;
  bool FRacineEntite = false;
  bool FDescripteurLu = false;
  bool FDansDescripteur = false;
  // The depth of the last element matched on the way to a signing certificate (0: none).
  int FNiveauCle = 0;
  int FProfondeurCertificat = 0;
  std::vector<TFilsCertificat> FFils;
};

IPtr<ICertificat> CertificatBase64(QString ATexte) {
  ATexte.remove(u' ').remove(u'\n').remove(u'\r').remove(u'\t');
  const auto der = QByteArray::fromBase64Encoding(ATexte.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!der || (*der).isEmpty()) throw Exception(Certificat_RS_EchecChargementCertificat_DS, {0, u"Base64"_s});
  return ChargerCertificatDer(*der);
}

// An attribute in the claims' order: its sort keys, its place in the document and where its texts lie in the
// reader's buffer (a document under 2 GB holds fewer UTF-16 units than that), so that the claims are made walking
// this array in order, with no look back into the attributes read.
struct TAttributTrie {
  uint64_t Cle[2];
  uint32_t Index;
  uint32_t Debut;
  uint32_t LongueurNom;
  uint32_t LongueurDescription;
};

// The attributes in the ordinal order of their descriptions (UTF-16 code units), those of equal descriptions in
// document order. It is decided on two 64-bit keys, the eight UTF-16 units that follow the prefix every
// description shares, and the texts compared only where both tie: sorting a federation's 200,000 claims by their
// whole descriptions compared strings some 3.6 million times and moved two strings at each step, nearly a third
// of the reading.
std::vector<TAttributTrie> OrdreDesDescriptions(const TLecteurMetadataSaml& ALecteur) {
  const std::deque<TAttributLu>& attributs = ALecteur.Attributs;
  const qsizetype nombre = static_cast<qsizetype>(attributs.size());
  qsizetype commun = 0;
  if (nombre > 0) {
    const QStringView premiere = ALecteur.VueDescription(attributs.front());
    commun = premiere.size();
    for (qsizetype i = 1; i < nombre && commun > 0; ++i) {
      const QStringView description = ALecteur.VueDescription(attributs[static_cast<size_t>(i)]);
      const qsizetype borne = std::min(commun, description.size());
      qsizetype k = 0;
      while (k < borne && premiere[k] == description[k]) ++k;
      commun = k;
    }
  }
  constexpr qsizetype UnitesCle = 4;
  // A text that ends within the keys reads as zeros there: a tie then goes to the texts, which decide.
  const auto cle = [](QStringView ADescription, qsizetype ADebut) {
    uint64_t valeur = 0;
    for (qsizetype k = ADebut; k < ADebut + UnitesCle; ++k)
      valeur = (valeur << 16) | (k < ADescription.size() ? ADescription[k].unicode() : 0u);
    return valeur;
  };
  std::vector<TAttributTrie> tries(static_cast<size_t>(nombre));
  for (qsizetype i = 0; i < nombre; ++i) {
    const TAttributLu& attribut = attributs[static_cast<size_t>(i)];
    const QStringView description = ALecteur.VueDescription(attribut);
    tries[static_cast<size_t>(i)] = {{cle(description, commun), cle(description, commun + UnitesCle)},
                                     static_cast<uint32_t>(i), static_cast<uint32_t>(attribut.Debut),
                                     static_cast<uint32_t>(attribut.LongueurNom),
                                     static_cast<uint32_t>(attribut.LongueurDescription)};
  }
  const qsizetype suite = commun + 2 * UnitesCle;
  const auto reste = [&](const TAttributTrie& AAttribut) {
    const QStringView description(ALecteur.Textes.constData() + AAttribut.Debut + AAttribut.LongueurNom,
                                  AAttribut.LongueurDescription);
    return description.mid(std::min(suite, description.size()));
  };
  std::sort(tries.begin(), tries.end(), [&](const TAttributTrie& a, const TAttributTrie& b) {
    if (a.Cle[0] != b.Cle[0]) return a.Cle[0] < b.Cle[0];
    if (a.Cle[1] != b.Cle[1]) return a.Cle[1] < b.Cle[1];
    const int comparaison = reste(a).compare(reste(b));
    return comparaison != 0 ? comparaison < 0 : a.Index < b.Index;
  });
  return tries;
}

// Fills the result as far as it goes; raises at the first fault, what was read staying in the result (the claims
// before the faulty attribute in document order, empty ones from it on).
void LireDescripteur(TLecteurMetadataSaml& ALecteur, TResultatInterpretation& AResultat) {
  AResultat.UrlLogin = ALecteur.UrlLogin;
  for (const QString& texte : ALecteur.TextesCertificats) AResultat.CertificatsSignature << CertificatBase64(texte);
  const std::deque<TAttributLu>& attributs = ALecteur.Attributs;
  const qsizetype nombre = static_cast<qsizetype>(attributs.size());
  for (qsizetype i = 0; i < nombre; ++i)
    if (const TAttributLu& attribut = attributs[static_cast<size_t>(i)]; !attribut.ANom || !attribut.ADescription) {
      AResultat.Claims.resize(nombre);
      for (qsizetype k = 0; k < i; ++k) {
        const TAttributLu& lu = attributs[static_cast<size_t>(k)];
        AResultat.Claims[k] = {ALecteur.Nom(lu), ALecteur.Description(lu)};
      }
      throw Exception(u"Attribut sans Name ou FriendlyName"_s);
    }
  AResultat.Claims.reserve(nombre);
  const std::vector<TAttributTrie> tries = OrdreDesDescriptions(ALecteur);
  // The sorted array says all the claims need: the attributes read go before the claims' strings are made.
  std::deque<TAttributLu>().swap(ALecteur.Attributs);
  // The sorted order reads the buffer of texts at random: the texts some claims ahead, all their cache lines, are
  // asked for before they are needed.
  constexpr size_t Avance = 16;
  const QChar* textes = ALecteur.Textes.constData();
  for (size_t j = 0; j < tries.size(); ++j) {
    if (j + Avance < tries.size()) {
      const TAttributTrie& suivant = tries[j + Avance];
      const char* debut = reinterpret_cast<const char*>(textes + suivant.Debut);
      const char* fin = reinterpret_cast<const char*>(textes + suivant.Debut + suivant.LongueurNom +
                                                      suivant.LongueurDescription);
      for (const char* ligne = debut; ligne < fin; ligne += 64) __builtin_prefetch(ligne);
      __builtin_prefetch(fin - 1);
    }
    const TAttributTrie& attribut = tries[j];
    AResultat.Claims.append({QString(textes + attribut.Debut, attribut.LongueurNom),
                             QString(textes + attribut.Debut + attribut.LongueurNom, attribut.LongueurDescription)});
  }
}

}  // namespace

TResultatInterpretation TInterpreteurMetadataSaml::Interpreter(const QString& ANomFichier,
                                                               const QString& AUrlMetadata) {
  TResultatInterpretation resultat;
  if (ANomFichier.isEmpty() && AUrlMetadata.isEmpty()) return resultat;
  QFile fichier(ANomFichier);
  if (ANomFichier.isEmpty() || !fichier.exists() || !fichier.open(QIODevice::ReadOnly)) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    resultat.Raison = InterpreteurMetadataSaml_RS_ErreurLectureXML.Texte();
    return resultat;
  }
  return InterpreterOctets(fichier.readAll());
}

TResultatInterpretation TInterpreteurMetadataSaml::InterpreterOctets(const QByteArray& AOctets,
                                                                    const TConfianceMetadata& AConfiance) {
  TResultatInterpretation resultat;
  try {
    TLecteurMetadataSaml lecteur;
    try {
      LireFluxXml(AOctets, lecteur);
    } catch (const EErreurXml&) {
      throw Exception(InterpreteurMetadataSaml_RS_ErreurLectureXML.Texte());
    }
    resultat.Authentification = AuthentifierMetadata(AOctets, lecteur.ValideJusquA, lecteur.Signe, AConfiance);
    VerifierValiditeMetadata(lecteur.ValideJusquADescripteur, AConfiance);
    LireDescripteur(lecteur, resultat);
    resultat.ServeurWsFedContacte = scs_Contacte;
  } catch (const std::exception& e) {
    resultat.ServeurWsFedContacte = scs_Erreur;
    resultat.Raison = TexteErreurUtilisateur(e);
    // A refused document authenticates nothing, whatever its signature gave.
    resultat.Authentification = {};
  }
  return resultat;
}
