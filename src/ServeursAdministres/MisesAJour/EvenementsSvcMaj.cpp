/*
 * Describes the events of the update service's journal, reads and writes them as XML attributes
 * and turns them into French sentences. Each event class hands a constant table of fields, a name
 * and a kind, to TEvenementSvcMaj, whose two XML methods walk that table and keep texts in FTextes
 * and all other values in FNombres, at the field's rank. The Texte methods then pick values by
 * rank, so the order of a table and the numbers used in its Texte must change together. A class is
 * also found by name, hence the list of names and the registration at the end.
 */
#include "ServeursAdministres/MisesAJour/EvenementsSvcMaj.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Plateforme/ConversionsNombres.h"
#include "ServeursAdministres/MisesAJour/IntfSvcMaj.h"

namespace {

// In all these tables the position of a field is its rank, and the name is the XML attribute
// looked up when reading: renaming one makes journals already written unreadable for that field. A
// name beginning with "produit" also makes Chaine show the product's label.
constexpr TChampEvenementSvcMaj ChampsNouvelleVersion[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"version", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsServeurOccupe[] = {{u"produit", TGenreChampSvcMaj::Texte}};
// The number sits between the two texts, so the sentence uses Chaine(0), Chaine(2) and Entier(1).
constexpr TChampEvenementSvcMaj ChampsPlaceDisponibleInsuffisante[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"placelibre", TGenreChampSvcMaj::Entier}, {u"lecteur", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsFichierNonSigne[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsFinInstallation[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"chemin", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsDemInst[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"chemin", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsDemInstReEntrante[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"chemin", TGenreChampSvcMaj::Texte}};
// The status is written as an identifier such as SRSW_Echec, not as a number; raisonarret gives
// the detail when that status is a failure.
constexpr TChampEvenementSvcMaj ChampsRelServNT[] = {{u"servNT", TGenreChampSvcMaj::Texte}, {u"message", TGenreChampSvcMaj::Texte}, {u"statut", TGenreChampSvcMaj::StatutRelancement}, {u"raisonarret", TGenreChampSvcMaj::Cardinal}};
constexpr TChampEvenementSvcMaj ChampsStopNT[] = {{u"servNT", TGenreChampSvcMaj::Texte}};
// Same first three names as ChampsRelServNT, but the status belongs to another enumeration: the
// kind decides which identifiers are accepted.
constexpr TChampEvenementSvcMaj ChampsEchecServiceNT[] = {{u"servNT", TGenreChampSvcMaj::Texte}, {u"message", TGenreChampSvcMaj::Texte}, {u"statut", TGenreChampSvcMaj::StatutEchecArret}};
constexpr TChampEvenementSvcMaj ChampsRelanProc[] = {{u"processus", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsEffacTele[] = {{u"chemin", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsInstChang[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsPathProcessus[] = {{u"processus", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsKillProc[] = {{u"processus", TGenreChampSvcMaj::Texte}};
// The exit code is the one field of the tables that tolerates unreadable text: it is then read as
// 0.
constexpr TChampEvenementSvcMaj ChampsEchecKillProc[] = {{u"processus", TGenreChampSvcMaj::Texte}, {u"exitCode", TGenreChampSvcMaj::CardinalOuZero}};
// "produitTelecharge" begins with "produit" and so is shown as a label, while "cheminInstalle" is
// shown as stored. The param field is kept in the XML but not used in the sentence.
constexpr TChampEvenementSvcMaj ChampsDebutInst[] = {{u"produitTelecharge", TGenreChampSvcMaj::Texte}, {u"cheminInstalle", TGenreChampSvcMaj::Texte}, {u"param", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsArretApp[] = {{u"nomApplication", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrImp[] = {{u"erreurProc", TGenreChampSvcMaj::Cardinal}};
constexpr TChampEvenementSvcMaj ChampsErrPre[] = {{u"stringErreur", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrInstCreatProc[] = {{u"cardinalErreur", TGenreChampSvcMaj::Cardinal}};
// These names begin with a capital, unlike stringErreur in ChampsErrPre; the spelling is part of
// the XML and has to stay.
constexpr TChampEvenementSvcMaj ChampsErreurTeleIna[] = {{u"StringErreur", TGenreChampSvcMaj::Texte}, {u"CheminExe", TGenreChampSvcMaj::Texte}};
// The value is stored and written back, though the sentence of this event does not show it.
constexpr TChampEvenementSvcMaj ChampsTimeOut[] = {{u"timeOut", TGenreChampSvcMaj::Cardinal}};
constexpr TChampEvenementSvcMaj ChampsEnreProd[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsEnreNouvInstProd[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsEnreMajProd[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrConnex[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrNamedPipeMess[] = {{u"message", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrNamedPipe[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"processInfo", TGenreChampSvcMaj::Texte}};
// The two booleans choose the sentence and horaire, a number of minutes, matters only when both
// are true.
constexpr TChampEvenementSvcMaj ChampsChangOpt[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"majAuto", TGenreChampSvcMaj::Booleen}, {u"heureFixe", TGenreChampSvcMaj::Booleen}, {u"horaire", TGenreChampSvcMaj::Cardinal}};
// The version comes first here, the reverse of ChampsNouvelleVersion, so the same call with
// Chaine(1), Chaine(0) gives the product and then the version.
constexpr TChampEvenementSvcMaj ChampsMeillVers[] = {{u"version", TGenreChampSvcMaj::Texte}, {u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsTraceInfo[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"version", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsDossierInaccessible[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"dossier", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsRefusArret[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"message", TGenreChampSvcMaj::Texte}, {u"chemin", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsVersionExacte[] = {{u"version", TGenreChampSvcMaj::Texte}, {u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsFinTele[] = {{u"produit", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsDebTel[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"url", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsClean[] = {{u"produit", TGenreChampSvcMaj::Texte}};
// An event without fields uses an empty span, since C++ has no arrays of length zero; the XML
// loops then do nothing.
constexpr std::span<const TChampEvenementSvcMaj> ChampsPertInter;
constexpr std::span<const TChampEvenementSvcMaj> ChampsFermeture;
constexpr std::span<const TChampEvenementSvcMaj> ChampsInterOK;
constexpr std::span<const TChampEvenementSvcMaj> ChampsDegradationProtocole;
constexpr std::span<const TChampEvenementSvcMaj> ChampsDemarrage;
constexpr std::span<const TChampEvenementSvcMaj> ChampsChangProx;
constexpr TChampEvenementSvcMaj ChampsErrTele[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"message", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsTypeMimeInvalid[] = {{u"produit", TGenreChampSvcMaj::Texte}, {u"typeMime", TGenreChampSvcMaj::Texte}, {u"message", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrHttp[] = {{u"status", TGenreChampSvcMaj::Texte}};
// Signed, so that a negative code keeps its sign in the XML and in the message.
constexpr TChampEvenementSvcMaj ChampsErrConnecWinHttp[] = {{u"codeErreur", TGenreChampSvcMaj::Entier}};
constexpr TChampEvenementSvcMaj ChampsErrConnecWinHttpV2[] = {{u"messageerreurhttp", TGenreChampSvcMaj::Texte}};
constexpr TChampEvenementSvcMaj ChampsErrSoapServeur[] = {{u"message", TGenreChampSvcMaj::Texte}, {u"produit", TGenreChampSvcMaj::Texte}};
// The longest table, with five fields. natureevenement says which of the others the sentence uses.
constexpr TChampEvenementSvcMaj ChampsTelechargementLangue[] = {{u"natureevenement", TGenreChampSvcMaj::Entier}, {u"codehttp", TGenreChampSvcMaj::Texte}, {u"chaineerreur", TGenreChampSvcMaj::Texte}, {u"url", TGenreChampSvcMaj::Texte}, {u"fichier", TGenreChampSvcMaj::Texte}};
constexpr std::span<const TChampEvenementSvcMaj> ChampsRangeAbsent;
constexpr TChampEvenementSvcMaj ChampsUtilisationCacheTelechargement[] = {{u"exeinstallation", TGenreChampSvcMaj::Texte}, {u"erreur", TGenreChampSvcMaj::Texte}, {u"etape", TGenreChampSvcMaj::Entier}};
constexpr TChampEvenementSvcMaj ChampsInstallationMajeure[] = {{u"produitmajeur", TGenreChampSvcMaj::Texte}, {u"erreur", TGenreChampSvcMaj::Texte}, {u"chemininstall", TGenreChampSvcMaj::Texte}};

// The position of an identifier is its ordinal, compared with the SRSW_ values in
// TEvenementRelServNT::Texte: the order must follow that enumeration, and the spelling is what the
// XML holds.
constexpr std::array<const char16_t*, 4> IdentifiantsStatutRelancement = {u"SRSW_Succes", u"SRSW_Echec", u"SRSW_Exception",
                                                                          u"SRSW_DemarrageLongEnCours"};
// Same rule for the SEASW_ values used by TEvenementEchecServiceNT::Texte.
constexpr std::array<const char16_t*, 3> IdentifiantsStatutEchecArret = {u"SEASW_Echec", u"SEASW_Exception",
                                                                        u"SEASW_ArretLongEnCours"};

// Expects one of the two status kinds: any other would get the second list. The XML methods call
// it, through the two functions below, for those kinds alone.
std::span<const char16_t* const> IdentifiantsEnumeration(TGenreChampSvcMaj AGenre) {
  if (AGenre == TGenreChampSvcMaj::StatutRelancement) return IdentifiantsStatutRelancement;
  return IdentifiantsStatutEchecArret;
}

// An ordinal outside the list is written as a number instead of being lost: 1 gives SRSW_Echec for
// a restart, but 7 gives the text "7".
QString EnumerationEnTexte(TGenreChampSvcMaj AGenre, int64_t AOrdinal) {
  const auto identifiants = IdentifiantsEnumeration(AGenre);
  return AOrdinal >= 0 && AOrdinal < static_cast<int64_t>(identifiants.size())
             ? QString::fromUtf16(identifiants[static_cast<size_t>(AOrdinal)])
             : QString::number(AOrdinal);
}

// The case of the letters is ignored, so srsw_echec gives 1. A number, such as the one written for
// an ordinal outside the list, matches no identifier and gives OrdinalInconnu.
int64_t TexteEnEnumeration(TGenreChampSvcMaj AGenre, const QString& ATexte) {
  const auto identifiants = IdentifiantsEnumeration(AGenre);
  for (size_t i = 0; i < identifiants.size(); ++i)
    if (ATexte.compare(QString::fromUtf16(identifiants[i]), Qt::CaseInsensitive) == 0) return static_cast<int64_t>(i);
  return TEvenementSvcMaj::OrdinalInconnu;
}

}  // namespace

// Turns the service's identifier, a product code followed by a platform suffix, into the product's
// label. The whole identifier has to match: a known code followed by anything else is not
// recognised.
QString LibelleProduitSvcMaj(const QString& AIdentifiant) {
  static constexpr TypeProduitTalmeo produits[] = {ZKV_ORQ, ZKV_MERLUNE, ZKV_MERLUNEPRIM, ZKV_HQ, ZKV_BRAVIK, ZKV_OUTIL};
  for (const TypeProduitTalmeo produit : produits) {
    const QString code = CodeProduitTalmeo(produit);
    // The prefix alone proves little. The size test below rejects extra characters, which endsWith
    // would let through with an empty suffix, since any text ends with it; it also lets the search
    // go on when one product's code begins another's.
    if (!AIdentifiant.startsWith(code)) continue;
    // The suffixes of the platforms the service knows: none, then each platform's.
    for (uint8_t plateforme = 0; plateforme <= 2; ++plateforme)
      if (AIdentifiant.size() == code.size() + SuffixePlateformeSvcMaj(plateforme).size() &&
          AIdentifiant.endsWith(SuffixePlateformeSvcMaj(plateforme)))
        return LibelleProduitTalmeo(produit);
  }
  // An unknown identifier is returned unchanged, so the sentence still names something.
  return AIdentifiant;
}

// The label is made at display time; FTextes keeps the raw identifier, so an event read and
// written again carries the same value. ARang must be a valid position of FTextes, as the test on
// FChamps only protects the lookup of the name.
QString TEvenementSvcMaj::Chaine(int32_t ARang) const {
  // The product fields ("produit", "produitTelecharge", "produitmajeur") carry the service's identifier.
  const bool produit = static_cast<size_t>(ARang) < FChamps.size() && QStringView(FChamps[ARang].Attribut).startsWith(u"produit");
  return produit ? LibelleProduitSvcMaj(FTextes[ARang]) : FTextes[ARang];
}

// The span is kept, not the fields themselves, so the table must outlive the event. The tables
// above are constants of the whole program and satisfy this.
TEvenementSvcMaj::TEvenementSvcMaj(std::span<const TChampEvenementSvcMaj> AChamps)
    : TObjetSerialisable(TLiberation::AuDernierRelease), FChamps(AChamps) {
  // Values are stored by rank, so a longer table would overrun the storage. Q_ASSERT checks it in
  // debug builds only: raise NombreMaxChamps along with any table that needs it.
  Q_ASSERT(AChamps.size() <= NombreMaxChamps);
}

// Writes one attribute per field, in table order, including fields left at their default value.
void TEvenementSvcMaj::EcrireDansXml(TNoeudXml noeud) {
  for (size_t i = 0; i < FChamps.size(); ++i) {
    // Read for every kind, but without meaning for a Texte field, whose value is in FTextes.
    const int64_t nombre = FNombres[i];
    QString texte;
    switch (FChamps[i].Genre) {
      case TGenreChampSvcMaj::Texte:
        texte = FTextes[i];
        break;
      case TGenreChampSvcMaj::Entier:
        // Written as a signed 32-bit number, whereas the next two kinds are unsigned: the same
        // stored value 4294967295 gives -1 here and 4294967295 there.
        texte = QString::number(static_cast<int32_t>(nombre));
        break;
      case TGenreChampSvcMaj::Cardinal:
      case TGenreChampSvcMaj::CardinalOuZero:
        texte = QString::number(static_cast<uint32_t>(nombre));
        break;
      case TGenreChampSvcMaj::Booleen:
        // Any value other than zero is True; reading brings it back to 1.
        texte = nombre != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
      case TGenreChampSvcMaj::StatutRelancement:
      case TGenreChampSvcMaj::StatutEchecArret:
        // Status fields go out by identifier, which keeps the XML independent of the ordinals.
        texte = EnumerationEnTexte(FChamps[i].Genre, nombre);
        break;
    }
    noeud.SetAttribut(QStringView(FChamps[i].Attribut), texte);
  }
}

// The reverse of EcrireDansXml. Fields are looked up by name, so the order of the attributes in
// the node does not matter, and attributes that are not in the table are ignored.
void TEvenementSvcMaj::LireDepuisXml(TNoeudXml noeud) {
  for (size_t i = 0; i < FChamps.size(); ++i) {
    const QString texte = noeud.Attribut(QStringView(FChamps[i].Attribut));
    switch (FChamps[i].Genre) {
      case TGenreChampSvcMaj::Texte:
        FTextes[i] = texte;
        break;
      case TGenreChampSvcMaj::Entier:
        FNombres[i] = StrToInt(texte);
        break;
      // For example "-1" is stored as 4294967295: the cast to 32 unsigned bits comes before the
      // widening to 64, which would otherwise keep the negative value.
      case TGenreChampSvcMaj::Cardinal:
        // Read as a signed number, as the service's reader does: the 32 bits of what parses.
        FNombres[i] = static_cast<uint32_t>(StrToInt(texte));
        break;
      // Differs from Cardinal only in its default: text that is not a number becomes 0.
      case TGenreChampSvcMaj::CardinalOuZero:
        FNombres[i] = static_cast<uint32_t>(StrToIntDef(texte, 0));
        break;
      case TGenreChampSvcMaj::Booleen:
        FNombres[i] = StrToBool(texte) ? 1 : 0;
        break;
      // An unknown status is kept as OrdinalInconnu, so one unfamiliar word does not prevent the
      // other fields from being read.
      case TGenreChampSvcMaj::StatutRelancement:
      case TGenreChampSvcMaj::StatutEchecArret:
        FNombres[i] = TexteEnEnumeration(FChamps[i].Genre, texte);
        break;
    }
  }
}

// The unnamed bool is ignored by these constructors: their whole task is to attach the class's
// table, which must be the one its Texte was written for.
TEvenementNouvelleVersion::TEvenementNouvelleVersion(bool) : TEvenementSvcMaj(ChampsNouvelleVersion) {}
// Rank 1 is the version and rank 0 the product; the sentence takes them in that order.
QString TEvenementNouvelleVersion::Texte() { return Format(EvenementsSvcMaj_RS_NouvelleVersion_SS, {Chaine(1), Chaine(0)}); }
TEvenementServeurOccupe::TEvenementServeurOccupe(bool) : TEvenementSvcMaj(ChampsServeurOccupe) {}
QString TEvenementServeurOccupe::Texte() { return Format(EvenementsSvcMaj_RS_ServeurOccupeMaj, {Chaine(0)}); }
TEvenementPlaceDisponibleInsuffisante::TEvenementPlaceDisponibleInsuffisante(bool) : TEvenementSvcMaj(ChampsPlaceDisponibleInsuffisante) {}
// The sentence wants product, drive, free space, while the table holds product, free space, drive.
QString TEvenementPlaceDisponibleInsuffisante::Texte() { return Format(EvenementsSvcMaj_RS_PlaceDisponibleInsuffisante_SSD, {Chaine(0), Chaine(2), Entier(1)}); }
TEvenementFichierNonSigne::TEvenementFichierNonSigne(bool) : TEvenementSvcMaj(ChampsFichierNonSigne) {}
QString TEvenementFichierNonSigne::Texte() { return Format(EvenementsSvcMaj_RS_FichierNonSigne, {Chaine(0)}); }
TEvenementFinInstallation::TEvenementFinInstallation(bool) : TEvenementSvcMaj(ChampsFinInstallation) {}
QString TEvenementFinInstallation::Texte() { return Format(EvenementsSvcMaj_RS_FinInstallation, {Chaine(0), Chaine(1)}); }
TEvenementDemInst::TEvenementDemInst(bool) : TEvenementSvcMaj(ChampsDemInst) {}
QString TEvenementDemInst::Texte() { return Format(EvenementsSvcMaj_RS_DemInstallation, {Chaine(0), Chaine(1)}); }
TEvenementDemInstReEntrante::TEvenementDemInstReEntrante(bool) : TEvenementSvcMaj(ChampsDemInstReEntrante) {}
QString TEvenementDemInstReEntrante::Texte() { return Format(EvenementsSvcMaj_RS_DemInstallationReEntrante, {Chaine(0), Chaine(1)}); }
// Its Texte is further down, with those of the other events whose sentence depends on the values.
TEvenementRelServNT::TEvenementRelServNT(bool) : TEvenementSvcMaj(ChampsRelServNT) {}
TEvenementStopNT::TEvenementStopNT(bool) : TEvenementSvcMaj(ChampsStopNT) {}
QString TEvenementStopNT::Texte() { return Format(EvenementsSvcMaj_RS_StopServiceNT, {Chaine(0)}); }
TEvenementEchecServiceNT::TEvenementEchecServiceNT(bool) : TEvenementSvcMaj(ChampsEchecServiceNT) {}
TEvenementRelanProc::TEvenementRelanProc(bool) : TEvenementSvcMaj(ChampsRelanProc) {}
QString TEvenementRelanProc::Texte() { return Format(EvenementsSvcMaj_RS_RelanProcessus, {Chaine(0)}); }
TEvenementEffacTele::TEvenementEffacTele(bool) : TEvenementSvcMaj(ChampsEffacTele) {}
QString TEvenementEffacTele::Texte() { return Format(EvenementsSvcMaj_RS_EffacTele, {Chaine(0)}); }
TEvenementInstChang::TEvenementInstChang(bool) : TEvenementSvcMaj(ChampsInstChang) {}
QString TEvenementInstChang::Texte() { return Format(EvenementsSvcMaj_RS_InstChang, {Chaine(0)}); }
TEvenementPathProcessus::TEvenementPathProcessus(bool) : TEvenementSvcMaj(ChampsPathProcessus) {}
QString TEvenementPathProcessus::Texte() { return Format(EvenementsSvcMaj_RS_PathProcessus, {Chaine(0)}); }
TEvenementKillProc::TEvenementKillProc(bool) : TEvenementSvcMaj(ChampsKillProc) {}
QString TEvenementKillProc::Texte() { return Format(EvenementsSvcMaj_RS_KillProcessus, {Chaine(0)}); }
TEvenementEchecKillProc::TEvenementEchecKillProc(bool) : TEvenementSvcMaj(ChampsEchecKillProc) {}
QString TEvenementEchecKillProc::Texte() { return Format(EvenementsSvcMaj_RS_EchecKillProcessus, {Chaine(0), Entier(1)}); }
TEvenementDebutInst::TEvenementDebutInst(bool) : TEvenementSvcMaj(ChampsDebutInst) {}
// Product and path only; the installation's parameters at rank 2 stay out of the sentence.
QString TEvenementDebutInst::Texte() { return Format(EvenementsSvcMaj_RS_DebutInstallation, {Chaine(0), Chaine(1)}); }
TEvenementArretApp::TEvenementArretApp(bool) : TEvenementSvcMaj(ChampsArretApp) {}
QString TEvenementArretApp::Texte() { return Format(EvenementsSvcMaj_RS_DemandeArretApp, {Chaine(0)}); }
TEvenementErrImp::TEvenementErrImp(bool) : TEvenementSvcMaj(ChampsErrImp) {}
QString TEvenementErrImp::Texte() { return Format(EvenementsSvcMaj_RS_ErreurImpFromInstallShield, {Entier(0)}); }
TEvenementErrPre::TEvenementErrPre(bool) : TEvenementSvcMaj(ChampsErrPre) {}
QString TEvenementErrPre::Texte() { return Format(EvenementsSvcMaj_RS_ErreurPreFromeInstallShield, {Chaine(0)}); }
TEvenementErrInstCreatProc::TEvenementErrInstCreatProc(bool) : TEvenementSvcMaj(ChampsErrInstCreatProc) {}
QString TEvenementErrInstCreatProc::Texte() { return Format(EvenementsSvcMaj_RS_ErreurInstCreatProc, {Entier(0)}); }
TEvenementErreurTeleIna::TEvenementErreurTeleIna(bool) : TEvenementSvcMaj(ChampsErreurTeleIna) {}
// The program's path (rank 1) comes before the error (rank 0).
QString TEvenementErreurTeleIna::Texte() { return Format(EvenementsSvcMaj_RS_ErreurTeleIna, {Chaine(1), Chaine(0)}); }
TEvenementTimeOut::TEvenementTimeOut(bool) : TEvenementSvcMaj(ChampsTimeOut) {}
// No argument is passed, so the stored wait is found in the XML alone.
QString TEvenementTimeOut::Texte() { return Format(EvenementsSvcMaj_RS_ErreurTimeOut, {}); }
TEvenementEnreProd::TEvenementEnreProd(bool) : TEvenementSvcMaj(ChampsEnreProd) {}
QString TEvenementEnreProd::Texte() { return Format(EvenementsSvcMaj_RS_EnregistrementProduit, {Chaine(0)}); }
TEvenementEnreNouvInstProd::TEvenementEnreNouvInstProd(bool) : TEvenementSvcMaj(ChampsEnreNouvInstProd) {}
QString TEvenementEnreNouvInstProd::Texte() { return Format(EvenementsSvcMaj_RS_EnregNouvInstProduit, {Chaine(0)}); }
TEvenementEnreMajProd::TEvenementEnreMajProd(bool) : TEvenementSvcMaj(ChampsEnreMajProd) {}
QString TEvenementEnreMajProd::Texte() { return Format(EvenementsSvcMaj_RS_EnregMajProd, {Chaine(0)}); }
TEvenementErrConnex::TEvenementErrConnex(bool) : TEvenementSvcMaj(ChampsErrConnex) {}
QString TEvenementErrConnex::Texte() { return Format(EvenementsSvcMaj_RS_ErreurConnexion, {Chaine(0)}); }
TEvenementErrNamedPipeMess::TEvenementErrNamedPipeMess(bool) : TEvenementSvcMaj(ChampsErrNamedPipeMess) {}
QString TEvenementErrNamedPipeMess::Texte() { return Format(EvenementsSvcMaj_RS_ErreurNamePipeMess, {Chaine(0)}); }
TEvenementErrNamedPipe::TEvenementErrNamedPipe(bool) : TEvenementSvcMaj(ChampsErrNamedPipe) {}
QString TEvenementErrNamedPipe::Texte() { return Format(EvenementsSvcMaj_RS_ErreurNamePipe, {Chaine(0), Chaine(1)}); }
TEvenementChangOpt::TEvenementChangOpt(bool) : TEvenementSvcMaj(ChampsChangOpt) {}
TEvenementMeillVers::TEvenementMeillVers(bool) : TEvenementSvcMaj(ChampsMeillVers) {}
// In this table rank 1 is the product, so it is the product that comes first here, unlike in
// TEvenementNouvelleVersion.
QString TEvenementMeillVers::Texte() { return Format(EvenementsSvcMaj_RS_MeilleureVersion, {Chaine(1), Chaine(0)}); }
TEvenementTraceInfo::TEvenementTraceInfo(bool) : TEvenementSvcMaj(ChampsTraceInfo) {}
QString TEvenementTraceInfo::Texte() { return Format(EvenementsSvcMaj_RS_TraceInfo, {Chaine(0), Chaine(1)}); }
TEvenementDossierInaccessible::TEvenementDossierInaccessible(bool) : TEvenementSvcMaj(ChampsDossierInaccessible) {}
QString TEvenementDossierInaccessible::Texte() { return Format(EvenementsSvcMaj_RS_DossierInaccessible_SS, {Chaine(0), Chaine(1)}); }
TEvenementRefusArret::TEvenementRefusArret(bool) : TEvenementSvcMaj(ChampsRefusArret) {}
QString TEvenementRefusArret::Texte() { return Format(EvenementsSvcMaj_RS_RefusArret, {Chaine(0), Chaine(1), Chaine(2)}); }
TEvenementVersionExacte::TEvenementVersionExacte(bool) : TEvenementSvcMaj(ChampsVersionExacte) {}
// Same layout as TEvenementMeillVers: product from rank 1, version from rank 0.
QString TEvenementVersionExacte::Texte() { return Format(EvenementsSvcMaj_RS_VersionExacte, {Chaine(1), Chaine(0)}); }
TEvenementFinTele::TEvenementFinTele(bool) : TEvenementSvcMaj(ChampsFinTele) {}
QString TEvenementFinTele::Texte() { return Format(EvenementsSvcMaj_RS_FinTelechargement, {Chaine(0)}); }
TEvenementDebTel::TEvenementDebTel(bool) : TEvenementSvcMaj(ChampsDebTel) {}
QString TEvenementDebTel::Texte() { return Format(EvenementsSvcMaj_RS_DebutTelechargement, {Chaine(0), Chaine(1)}); }
TEvenementClean::TEvenementClean(bool) : TEvenementSvcMaj(ChampsClean) {}
QString TEvenementClean::Texte() { return Format(EvenementsSvcMaj_RS_Nettoyage, {Chaine(0)}); }
TEvenementPertInter::TEvenementPertInter(bool) : TEvenementSvcMaj(ChampsPertInter) {}
// Events without fields return a fixed sentence; a call to Chaine or Entier here would read a
// field that does not exist.
QString TEvenementPertInter::Texte() { return EvenementsSvcMaj_RS_PerteConnexionInternet.Texte(); }
TEvenementFermeture::TEvenementFermeture(bool) : TEvenementSvcMaj(ChampsFermeture) {}
QString TEvenementFermeture::Texte() { return EvenementsSvcMaj_RS_FermetureSMAJ.Texte(); }
TEvenementInterOK::TEvenementInterOK(bool) : TEvenementSvcMaj(ChampsInterOK) {}
QString TEvenementInterOK::Texte() { return EvenementsSvcMaj_RS_ConnexionInternet.Texte(); }
TEvenementDegradationProtocole::TEvenementDegradationProtocole(bool) : TEvenementSvcMaj(ChampsDegradationProtocole) {}
QString TEvenementDegradationProtocole::Texte() { return EvenementsSvcMaj_RS_DegradationProtocole.Texte(); }
TEvenementDemarrage::TEvenementDemarrage(bool) : TEvenementSvcMaj(ChampsDemarrage) {}
QString TEvenementDemarrage::Texte() { return EvenementsSvcMaj_RS_EvenementDemarrage.Texte(); }
TEvenementChangProx::TEvenementChangProx(bool) : TEvenementSvcMaj(ChampsChangProx) {}
QString TEvenementChangProx::Texte() { return EvenementsSvcMaj_RS_ChangProx.Texte(); }
TEvenementErrTele::TEvenementErrTele(bool) : TEvenementSvcMaj(ChampsErrTele) {}
QString TEvenementErrTele::Texte() { return Format(EvenementsSvcMaj_RS_ErreurTelechargement, {Chaine(0), Chaine(1)}); }
TEvenementTypeMimeInvalid::TEvenementTypeMimeInvalid(bool) : TEvenementSvcMaj(ChampsTypeMimeInvalid) {}
QString TEvenementTypeMimeInvalid::Texte() { return Format(EvenementsSvcMaj_RS_TypeMimeInvalid, {Chaine(0), Chaine(1), Chaine(2)}); }
TEvenementErrHttp::TEvenementErrHttp(bool) : TEvenementSvcMaj(ChampsErrHttp) {}
QString TEvenementErrHttp::Texte() { return Format(EvenementsSvcMaj_RS_ErreurHttp, {Chaine(0)}); }
TEvenementErrConnecWinHttp::TEvenementErrConnecWinHttp(bool) : TEvenementSvcMaj(ChampsErrConnecWinHttp) {}
QString TEvenementErrConnecWinHttp::Texte() { return Format(EvenementsSvcMaj_RS_ErreurConnectivite, {Entier(0)}); }
TEvenementErrConnecWinHttpV2::TEvenementErrConnecWinHttpV2(bool) : TEvenementSvcMaj(ChampsErrConnecWinHttpV2) {}
QString TEvenementErrConnecWinHttpV2::Texte() { return Format(EvenementsSvcMaj_RS_ErreurConnectiviteV2, {Chaine(0)}); }
TEvenementErrSoapServeur::TEvenementErrSoapServeur(bool) : TEvenementSvcMaj(ChampsErrSoapServeur) {}
// The table starts with the message, so rank 1, the product, is given first.
QString TEvenementErrSoapServeur::Texte() { return Format(EvenementsSvcMaj_RS_SOAPServeur, {Chaine(1), Chaine(0)}); }
TEvenementTelechargementLangue::TEvenementTelechargementLangue(bool) : TEvenementSvcMaj(ChampsTelechargementLangue) {}
TEvenementRangeAbsent::TEvenementRangeAbsent(bool) : TEvenementSvcMaj(ChampsRangeAbsent) {}
QString TEvenementRangeAbsent::Texte() { return EvenementsSvcMaj_RS_RangeAbsent.Texte(); }
TEvenementUtilisationCacheTelechargement::TEvenementUtilisationCacheTelechargement(bool) : TEvenementSvcMaj(ChampsUtilisationCacheTelechargement) {}
TEvenementInstallationMajeure::TEvenementInstallationMajeure(bool) : TEvenementSvcMaj(ChampsInstallationMajeure) {}

// Delegates to the bool constructor to attach the table, then fills its single field. An int32_t
// argument selects this overload and a bool the other, so passing true cannot call this one again.
// TSvcMajErreurConnecWinHttp::GetTexte uses it to borrow the message.
TEvenementErrConnecWinHttp::TEvenementErrConnecWinHttp(int32_t ACodeErreur) : TEvenementErrConnecWinHttp(true) {
  SetEntier(0, ACodeErreur);
}

// The status chooses the sentence: success and a slow start share one, with a different ending,
// while a failure and an exception say that the operation was impossible or refused.
QString TEvenementRelServNT::Texte() {
  // servNT, message, statut, raisonarret
  switch (Ordinal(2)) {
    case SRSW_Succes:
      return Format(EvenementsSvcMaj_RS_RelanServiceNT, {Chaine(0), EvenementsSvcMaj_RS_OperationServiceReussie.Texte()});
    case SRSW_Echec:
      // A code other than 0 explains the refusal and is shown; 0 means that no reason was given,
      // hence the sentence with an unknown reason.
      if (Entier(3) != 0) return Format(EvenementsSvcMaj_RS_DemarrageRefuse_SD, {Chaine(0), Entier(3)});
      return Format(EvenementsSvcMaj_RS_OperationServiceImpossible_S,
                    {Chaine(0), EvenementsSvcMaj_RS_RaisonInconnue.Texte()});
    case SRSW_Exception:
      // With an exception the reason is the recorded message, at rank 1.
      return Format(EvenementsSvcMaj_RS_OperationServiceImpossible_S, {Chaine(0), Chaine(1)});
    case SRSW_DemarrageLongEnCours:
      return Format(EvenementsSvcMaj_RS_RelanServiceNT, {Chaine(0), EvenementsSvcMaj_RS_OperationServiceRetarde.Texte()});
    // A status without a case here gives an empty text rather than a misleading sentence.
    default:
      return {};
  }
}

// Unlike the restart event, all statuses share one sentence and differ only in the reason put into
// it.
QString TEvenementEchecServiceNT::Texte() {
  // servNT, message, statut
  QString raison;
  switch (Ordinal(2)) {
    case SEASW_Echec:
      raison = EvenementsSvcMaj_RS_RaisonInconnue.Texte();
      break;
    case SEASW_Exception:
      raison = Chaine(1);
      break;
    case SEASW_ArretLongEnCours:
      raison = EvenementsSvcMaj_RS_OperationServiceRetarde.Texte();
      break;
    default:
      // Returns before the common sentence, which would otherwise be shown with an empty reason.
      return {};
  }
  return Format(EvenementsSvcMaj_RS_EchecServiceNT, {Chaine(0), raison});
}

// The options are tested from the widest to the narrowest: automatic updates off, then on without
// a fixed time, then on at a fixed time. The time is therefore ignored unless both booleans are
// true.
QString TEvenementChangOpt::Texte() {
  // produit, majAuto, heureFixe, horaire: the hours are not taken modulo 24.
  if (!Booleen(1)) return Format(EvenementsSvcMaj_RS_ChangementOptionDes, {Chaine(0)});
  if (!Booleen(2)) return Format(EvenementsSvcMaj_RS_ChangementOptionActivation, {Chaine(0)});
  // Minutes split into hours and minutes, the latter padded to two digits: 125 gives 2 and "05",
  // and 1500 gives 25 and "00".
  const auto horaire = static_cast<uint32_t>(Ordinal(3));
  return Format(EvenementsSvcMaj_RS_ChangementOptionFixe,
                {Chaine(0), static_cast<int32_t>(horaire / 60),
                 QStringLiteral("%1").arg(horaire % 60, 2, 10, QLatin1Char('0'))});
}

// natureevenement is 0 for a success, 1 for a failure and 2 for an exception; any other value
// gives an empty text.
QString TEvenementTelechargementLangue::Texte() {
  // natureevenement, codehttp, chaineerreur, url, fichier
  switch (Entier(0)) {
    case 0:
      // A success names the address and the file received; the error fields are not looked at.
      return Format(EvenementsSvcMaj_RS_ReussiteTelechargement_SS, {Chaine(3), Chaine(4)});
    case 1:
      // The HTTP code is optional: when it is empty, the sentence without a code is used, so no
      // blank is left in the message.
      if (!Chaine(1).isEmpty())
        return Format(EvenementsSvcMaj_RS_EchecTelechargement_SSS, {Chaine(3), Chaine(2), Chaine(1)});
      return Format(EvenementsSvcMaj_RS_EchecTelechargement_SS, {Chaine(3), Chaine(2)});
    case 2:
      // An exception shows its text alone, without the address.
      return Format(EvenementsSvcMaj_RS_ExceptionTelechargement_S, {Chaine(2)});
    default:
      return {};
  }
}

// The error field decides between the two outcomes: when it is not empty the event is a failure,
// whatever the step.
QString TEvenementUtilisationCacheTelechargement::Texte() {
  // exeinstallation, erreur, etape
  if (!Chaine(1).isEmpty())
    return Format(EvenementsSvcMaj_RS_EchecUtilisationCache_SSD, {Entier(2), Chaine(0), Chaine(1)});
  return Format(EvenementsSvcMaj_RS_ReussiteUtilisationCache_S, {Chaine(0)});
}

// One class covers three moments of a major installation, told apart by which fields are filled:
// an error means failure, otherwise a path means success, and neither means that it is starting.
QString TEvenementInstallationMajeure::Texte() {
  // produitmajeur, erreur, chemininstall
  if (!Chaine(1).isEmpty()) return Format(EvenementsSvcMaj_RS_EchecInstallationMajeure_SS, {Chaine(0), Chaine(1)});
  // Tested after the error, so an event holding both an error and a path counts as a failure.
  if (!Chaine(2).isEmpty()) return Format(EvenementsSvcMaj_RS_SuccesInstallationMajeure_SS, {Chaine(0), Chaine(2)});
  return Format(EvenementsSvcMaj_RS_DebutInstallationMajeure_S, {Chaine(0)});
}

// Built on the first call and kept for the whole program, so the returned reference stays valid;
// C++ makes this initialisation happen once even with several threads.
const QStringList& NomsClassesEvenementsSvcMaj() {
  static const QStringList noms = [] {
    QStringList liste;
    for (const char16_t* nom : {
// The same classes, in the same order, as the registration below. A name must match its class
// exactly, and a new event has to be added in both places.
u"TEvenementNouvelleVersion",
u"TEvenementServeurOccupe",
u"TEvenementPlaceDisponibleInsuffisante",
u"TEvenementFichierNonSigne",
u"TEvenementFinInstallation",
u"TEvenementDemInst",
u"TEvenementDemInstReEntrante",
u"TEvenementRelServNT",
u"TEvenementStopNT",
u"TEvenementEchecServiceNT",
u"TEvenementRelanProc",
u"TEvenementEffacTele",
u"TEvenementInstChang",
u"TEvenementPathProcessus",
u"TEvenementKillProc",
u"TEvenementEchecKillProc",
u"TEvenementDebutInst",
u"TEvenementArretApp",
u"TEvenementErrImp",
u"TEvenementErrPre",
u"TEvenementErrInstCreatProc",
u"TEvenementErreurTeleIna",
u"TEvenementTimeOut",
u"TEvenementEnreProd",
u"TEvenementEnreNouvInstProd",
u"TEvenementEnreMajProd",
u"TEvenementErrConnex",
u"TEvenementErrNamedPipeMess",
u"TEvenementErrNamedPipe",
u"TEvenementChangOpt",
u"TEvenementMeillVers",
u"TEvenementTraceInfo",
u"TEvenementDossierInaccessible",
u"TEvenementRefusArret",
u"TEvenementVersionExacte",
u"TEvenementFinTele",
u"TEvenementDebTel",
u"TEvenementClean",
u"TEvenementPertInter",
u"TEvenementFermeture",
u"TEvenementInterOK",
u"TEvenementDegradationProtocole",
u"TEvenementDemarrage",
u"TEvenementChangProx",
u"TEvenementErrTele",
u"TEvenementTypeMimeInvalid",
u"TEvenementErrHttp",
u"TEvenementErrConnecWinHttp",
u"TEvenementErrConnecWinHttpV2",
u"TEvenementErrSoapServeur",
u"TEvenementTelechargementLangue",
u"TEvenementRangeAbsent",
u"TEvenementUtilisationCacheTelechargement",
u"TEvenementInstallationMajeure"
})
      liste << QString::fromUtf16(nom);
    return liste;
  }();
  return noms;
}

// Registers the event classes so that they can be created from their names; it has to run before a
// journal is read. The guard allows several callers, among them DeclarerMetaInfoErreursSvcMaj.
void DeclarerMetaInfoEvenementsSvcMaj() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    // The declarations for XML serialisation come first, ahead of the events that rely on it.
    DeclarerMetaInfoSerialisationXml();
    TEvenementNouvelleVersion::DeclarerMetaInfoClasse();
    TEvenementServeurOccupe::DeclarerMetaInfoClasse();
    TEvenementPlaceDisponibleInsuffisante::DeclarerMetaInfoClasse();
    TEvenementFichierNonSigne::DeclarerMetaInfoClasse();
    TEvenementFinInstallation::DeclarerMetaInfoClasse();
    TEvenementDemInst::DeclarerMetaInfoClasse();
    TEvenementDemInstReEntrante::DeclarerMetaInfoClasse();
    TEvenementRelServNT::DeclarerMetaInfoClasse();
    TEvenementStopNT::DeclarerMetaInfoClasse();
    TEvenementEchecServiceNT::DeclarerMetaInfoClasse();
    TEvenementRelanProc::DeclarerMetaInfoClasse();
    TEvenementEffacTele::DeclarerMetaInfoClasse();
    TEvenementInstChang::DeclarerMetaInfoClasse();
    TEvenementPathProcessus::DeclarerMetaInfoClasse();
    TEvenementKillProc::DeclarerMetaInfoClasse();
    TEvenementEchecKillProc::DeclarerMetaInfoClasse();
    TEvenementDebutInst::DeclarerMetaInfoClasse();
    TEvenementArretApp::DeclarerMetaInfoClasse();
    TEvenementErrImp::DeclarerMetaInfoClasse();
    TEvenementErrPre::DeclarerMetaInfoClasse();
    TEvenementErrInstCreatProc::DeclarerMetaInfoClasse();
    TEvenementErreurTeleIna::DeclarerMetaInfoClasse();
    TEvenementTimeOut::DeclarerMetaInfoClasse();
    TEvenementEnreProd::DeclarerMetaInfoClasse();
    TEvenementEnreNouvInstProd::DeclarerMetaInfoClasse();
    TEvenementEnreMajProd::DeclarerMetaInfoClasse();
    TEvenementErrConnex::DeclarerMetaInfoClasse();
    TEvenementErrNamedPipeMess::DeclarerMetaInfoClasse();
    TEvenementErrNamedPipe::DeclarerMetaInfoClasse();
    TEvenementChangOpt::DeclarerMetaInfoClasse();
    TEvenementMeillVers::DeclarerMetaInfoClasse();
    TEvenementTraceInfo::DeclarerMetaInfoClasse();
    TEvenementDossierInaccessible::DeclarerMetaInfoClasse();
    TEvenementRefusArret::DeclarerMetaInfoClasse();
    TEvenementVersionExacte::DeclarerMetaInfoClasse();
    TEvenementFinTele::DeclarerMetaInfoClasse();
    TEvenementDebTel::DeclarerMetaInfoClasse();
    TEvenementClean::DeclarerMetaInfoClasse();
    TEvenementPertInter::DeclarerMetaInfoClasse();
    TEvenementFermeture::DeclarerMetaInfoClasse();
    TEvenementInterOK::DeclarerMetaInfoClasse();
    TEvenementDegradationProtocole::DeclarerMetaInfoClasse();
    TEvenementDemarrage::DeclarerMetaInfoClasse();
    TEvenementChangProx::DeclarerMetaInfoClasse();
    TEvenementErrTele::DeclarerMetaInfoClasse();
    TEvenementTypeMimeInvalid::DeclarerMetaInfoClasse();
    TEvenementErrHttp::DeclarerMetaInfoClasse();
    TEvenementErrConnecWinHttp::DeclarerMetaInfoClasse();
    TEvenementErrConnecWinHttpV2::DeclarerMetaInfoClasse();
    TEvenementErrSoapServeur::DeclarerMetaInfoClasse();
    TEvenementTelechargementLangue::DeclarerMetaInfoClasse();
    TEvenementRangeAbsent::DeclarerMetaInfoClasse();
    TEvenementUtilisationCacheTelechargement::DeclarerMetaInfoClasse();
    TEvenementInstallationMajeure::DeclarerMetaInfoClasse();
  });
}
