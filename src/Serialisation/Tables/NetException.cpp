/*
 * Builds the user texts of the read-abandon exceptions, moves their fields over a formatter and
 * declares the exception family to the meta-information. The raising side fills the fields and has
 * the title and message computed from them; Serialiser then writes those results with the raw
 * fields, so the receiver gets finished texts without computing them again. Each Deserialiser has
 * to read in the exact order its Serialiser wrote, base class part first.
 */
#include "Serialisation/Tables/NetException.h"

#include "Objets/DeclarationMetaInfo.h"

#include <QUrl>

// The name list is positional: entry n names ordinal n, so the unnamed ordinals need placeholders
// to keep, for instance, ResterSilencieux at 9. The list, the bounds 0 to 13 and the enumeration
// have to change together.
PTypeInfo DecrireType(TTypeTag<TypeCauseAbandonLecture>) {
  static const PTypeInfo info = typeinfo_detail::CreerEnumeration(
      "TypeCauseAbandonLecture", 1, false, 0, 13,
      "PasDErreur, CauseReservee1, CauseReservee2, VersionUlterieure, CauseReservee4, CauseReservee5, "
      "CauseReservee6, CauseReservee7, CauseReservee8, ResterSilencieux, CausePreRenseignee, "
      "BaseClientNonConsultable, ServiceWebRGPDInjoignable, ErreurInconnue");
  return info;
}

// An ordinal inside the bounds may still name nothing: 5 matches no case and gives false. A new
// enumerator has to be added here too, or it is reported as unknown.
bool EstCauseConnue(TypeCauseAbandonLecture cause) {
  using enum TypeCauseAbandonLecture;
  switch (cause) {
    case PasDErreur:
    case VersionUlterieure:
    case ResterSilencieux:
    case CausePreRenseignee:
    case BaseClientNonConsultable:
    case ServiceWebRGPDInjoignable:
    case ErreurInconnue:
      return true;
  }
  return false;
}

// ---- EExceptionAbandonLecture ----

void EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause() {
  using enum TypeCauseAbandonLecture;
  // These two cases leave both title and message as they are. A CausePreRenseignee with an empty
  // message goes on instead and ends in the default branch, so the user still gets a text.
  if (FCause == ResterSilencieux || (FCause == CausePreRenseignee && !Message().isEmpty())) return;
  FTitre = NetException_RS_LectureImpossible;
  switch (FCause) {
    case BaseClientNonConsultable:
      FTitre = NetException_RS_ConsultationBaseClientImpossible;
      SetMessage(NetException_RS_CertificatSAVManquant);
      break;
    case ServiceWebRGPDInjoignable:
      FTitre = NetException_RS_ConsultationBaseClientImpossible;
      SetMessage(NetException_RS_ServiceWebRGPDInjoignable);
      break;
    default:
      // Unknown ordinals read from a peer are an unknown cause.
      SetMessage(NetException_RS_LectureImpossibleRaisonInconnue);
      break;
  }
}

void EExceptionAbandonLecture::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionNet::Serialiser(formateur, format);
  formateur->GetMethodesParametrees()->EcrireValeurTypee(FCause, {});
  formateur->EcrireChaine(FTitre);
}

void EExceptionAbandonLecture::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionNet::Deserialiser(formateur, format);
  FCause = formateur->GetMethodesParametrees()->LireValeurTypee<TypeCauseAbandonLecture>({});
  FTitre = formateur->LireChaine();
}

// ---- EExceptionAbandonLectureVersionUlterieure ----

namespace {

// Only a well-formed https address becomes a link.
bool EstLienSur(const QString& adresse) {
  // StrictMode makes QUrl reject a malformed address instead of repairing it. QUrl also gives the
  // scheme in lower case, so the comparison holds however the scheme was typed.
  const QUrl url(adresse, QUrl::StrictMode);
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
         url.userInfo().isEmpty();
}

}  // namespace

void EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause() {
  SetTitre(Format(FEnConsult ? NetException_RS_MAJConsult : NetException_RS_MAJ, {FNomProduit}));
  // The values come from a peer: they are arguments of constant texts, never part of a format, and are
  // escaped for the rich text of the messages.
  QString message = NetException_RS_VersionUlterieure.Texte() + u' ' + FVersionLue.toHtmlEscaped();
  // The menu path wins over the link, and with neither the message stops after the version. For a
  // version "12" and FCommandeMAJ set, the text ends in "12 (Assistance > Mise à jour...)".
  if (FCommandeMAJ) {
    message += Format(u" (%s > %s)", {NetException_RS_MenusAide.Texte(), NetException_RS_MenuMiseAJour.Texte()});
  } else if (EstLienSur(FURLSiteWeb)) {
    const QString lien = FURLSiteWeb.toHtmlEscaped();
    // The same argument is used twice, as link target and as visible text, which is why it is
    // escaped beforehand, quotes included.
    message += Format(u" (<a href=\"%0:s\">%0:s</a>)", {lien});
  }
  SetMessage(message);
}

void EExceptionAbandonLectureVersionUlterieure::Serialiser(IFormatter* formateur,
                                                          TypeClasseFormatSerialisation format) {
  // The base part, with cause and title, comes first; the five fields after it have no names or
  // tags here, so only their order identifies them.
  EExceptionAbandonLecture::Serialiser(formateur, format);
  formateur->EcrireChaine(FURLSiteWeb);
  formateur->EcrireBooleen(FCommandeMAJ);
  formateur->EcrireBooleen(FEnConsult);
  formateur->EcrireChaine(FNomProduit);
  formateur->EcrireChaine(FVersionLue);
}

void EExceptionAbandonLectureVersionUlterieure::Deserialiser(IFormatter* formateur,
                                                            TypeClasseFormatSerialisation format) {
  EExceptionAbandonLecture::Deserialiser(formateur, format);
  FURLSiteWeb = formateur->LireChaine();
  FCommandeMAJ = formateur->LireBooleen();
  FEnConsult = formateur->LireBooleen();
  FNomProduit = formateur->LireChaine();
  FVersionLue = formateur->LireChaine();
}

void DeclarerMetaInfoExceptionsNet() {
  // Being static, the same guard object serves each call of this function.
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    DeclarerMetaInfoResultats();
    // Base classes are declared ahead of the classes derived from them, as with
    // EExceptionEcritureFichier and its two descendants. A new class that crosses the wire needs
    // its own line here.
    EExceptionNet::DeclarerMetaInfoClasse();
    EExceptionAbandonUtilisateur::DeclarerMetaInfoClasse();
    EExceptionLectureStream::DeclarerMetaInfoClasse();
    EExceptionLectureFichier::DeclarerMetaInfoClasse();
    EExceptionFormatFichierInconnu::DeclarerMetaInfoClasse();
    EExceptionFichierManquant::DeclarerMetaInfoClasse();
    EExceptionAbandonLecture::DeclarerMetaInfoClasse();
    EExceptionAbandonLectureVersionUlterieure::DeclarerMetaInfoClasse();
    EExceptionAbandonEcriture::DeclarerMetaInfoClasse();
    EExceptionEcritureFichier::DeclarerMetaInfoClasse();
    EExceptionEcritureFichierPhysique::DeclarerMetaInfoClasse();
    EExceptionEcritureDisqueNonPret::DeclarerMetaInfoClasse();
    EExceptionVerrouillageFichier::DeclarerMetaInfoClasse();
    EExceptionControlePostLecture::DeclarerMetaInfoClasse();
    EExceptionControlePreEcriture::DeclarerMetaInfoClasse();
    EExceptionAbandonPourRecuperationBackup::DeclarerMetaInfoClasse();
    EExceptionArretServeurNecessaire::DeclarerMetaInfoClasse();
    EExceptionArretClientNecessaire::DeclarerMetaInfoClasse();
  });
}
