/*
 * Turns the counts of sent and failed mails, with the recipients concerned, into sentences, an
 * HTML summary, a binary form and journal XML. Both result classes share the same helpers: one
 * builds the summary from a set of texts, one appends the recipients, and a pair writes and reads
 * the counts in binary. The journal entry adds its sub-results to the event text and to the XML.
 * Each writer and its reader must change together, since the binary form has no field names and
 * the XML is found again by element name.
 */
#include "ServeursAdministres/Messagerie/ResultatEnvoiMailServeur.h"

#include "Objets/DeclarationMetaInfo.h"
#include "Plateforme/ConversionsNombres.h"
#include "Plateforme/Format.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Serialisation/Formateurs/Formateur.h"

using namespace Qt::StringLiterals;

namespace {

// The total is computed on demand rather than stored, so it cannot drift from the two counts.
int32_t TotalEnvoiMail(const TypeComptesEnvoiMail& AComptes) { return AComptes.NbEnvoyes + AComptes.NbEchecs; }

// The texts of a report, with or without "au serveur": the server's report says where the mails went.
struct TypeTextesEnvoiMail {
  // One text for each outcome: a single mail sent, all of several sent, one sent out of several,
  // and several sent out of more. The failure texts are common to both reports and are not held
  // here.
  const TTexteUtilisateur& UnEnvoye;
  const TTexteUtilisateur& TousEnvoyes;
  const TTexteUtilisateur& UnSurNEnvoye;
  const TTexteUtilisateur& PSurNEnvoyes;
};

// Initialisation goes by position. The last text takes two numbers and the two before it take one,
// so swapping entries would give a format the wrong arguments.
const TypeTextesEnvoiMail TextesServeurEnvoiMail{
    ResultatEnvoiMailServeur_RS_UnEnvoyeServeur, ResultatEnvoiMailServeur_RS_TousEnvoyesServeur_D,
    ResultatEnvoiMailServeur_RS_UnSurNEnvoyeServeur_D, ResultatEnvoiMailServeur_RS_PSurNEnvoyesServeur_DD};
const TypeTextesEnvoiMail TextesJournalEnvoiMail{
    ResultatEnvoiMailServeur_RS_UnEnvoye, ResultatEnvoiMailServeur_RS_TousEnvoyes_D,
    ResultatEnvoiMailServeur_RS_UnSurNEnvoye_D, ResultatEnvoiMailServeur_RS_PSurNEnvoyes_DD};

// Without the recipients. AEchecsEnPourcentage: the journal's short line for several failures.
QString ResumeEnvoiMail(const TypeComptesEnvoiMail& AComptes, const TypeTextesEnvoiMail& ATextes, bool AJournal) {
  // Cases are ruled out in order: nothing attempted, no failure, nothing sent. What remains has at
  // least one mail of each kind and gives two lines. With 3 sent and 2 failed, the first line says
  // 3 out of 5; the second says 2 out of 5, or the short "2/5" form for the journal.
  const int32_t total = TotalEnvoiMail(AComptes);
  if (total == 0) return ResultatEnvoiMailServeur_RS_AucunEnvoi.Texte();
  if (AComptes.NbEchecs == 0)
    return total == 1 ? ATextes.UnEnvoye.Texte() : Format(ATextes.TousEnvoyes, {total});
  if (AComptes.NbEnvoyes == 0)
    return total == 1 ? ResultatEnvoiMailServeur_RS_UnSeulEchec.Texte()
                      : Format(ResultatEnvoiMailServeur_RS_AucunEnvoye_D, {total});
  QString texte = AComptes.NbEnvoyes == 1 ? Format(ATextes.UnSurNEnvoye, {total})
                                          : Format(ATextes.PSurNEnvoyes, {AComptes.NbEnvoyes, total});
  texte += u"\r\n"_s;
  // A single failure has its own singular sentence, in the journal too, so AJournal matters only
  // from two failures on.
  if (AComptes.NbEchecs == 1)
    texte += Format(ResultatEnvoiMailServeur_RS_UnSurNEchec_D, {total});
  else if (AJournal)
    texte += Format(ResultatEnvoiMailServeur_RS_CertainsNonEnvoyes_DD, {AComptes.NbEchecs, total});
  else
    texte += Format(ResultatEnvoiMailServeur_RS_PSurNEchecs_DD, {AComptes.NbEchecs, total});
  return texte;
}

// The text starts with its own line break, so callers append it directly to the summary and get
// nothing extra when there is no failure.
QString DestinatairesEnvoiMail(const TypeComptesEnvoiMail& AComptes) {
  if (AComptes.NbEchecs == 0) return QString();
  // The choice of wording follows the number of distinct recipients, not of failures: two failed
  // mails to the same address still use the singular sentence.
  if (AComptes.DestinatairesEnEchec.size() == 1)
    return u"\r\n"_s + Format(ResultatEnvoiMailServeur_RS_UnDestinataire_S, {*AComptes.DestinatairesEnEchec.begin()});
  QString texte = u"\r\n"_s + ResultatEnvoiMailServeur_RS_Destinataires.Texte();
  for (const QString& destinataire : AComptes.DestinatairesEnEchec) texte += u"\r\n\t"_s + destinataire;
  return texte;
}

// LireComptesEnvoiMail reads these fields in exactly this order.
void EcrireComptesEnvoiMail(IFormatter* AFormateur, const TypeComptesEnvoiMail& AComptes) {
  AFormateur->EcrireInteger(AComptes.NbEnvoyes);
  AFormateur->EcrireInteger(AComptes.NbEchecs);
  // The count goes before the recipients because the reader has no other way to know where they
  // stop.
  AFormateur->EcrireInteger(static_cast<int32_t>(AComptes.DestinatairesEnEchec.size()));
  for (const QString& destinataire : AComptes.DestinatairesEnEchec) AFormateur->EcrireChaine(destinataire);
}

void LireComptesEnvoiMail(IFormatter* AFormateur, TypeComptesEnvoiMail& AComptes) {
  AComptes.NbEnvoyes = AFormateur->LireInteger();
  AComptes.NbEchecs = AFormateur->LireInteger();
  const int32_t nombre = AFormateur->LireInteger();
  // Each text takes at least its length: a count the stream cannot hold is refused before anything is read.
  VerifierNombreLuFlux(AFormateur, nombre, 4);
  // Recipients already in the object are dropped, so reading replaces the whole set instead of
  // merging into it.
  AComptes.DestinatairesEnEchec.clear();
  for (int32_t i = 0; i < nombre; ++i) AComptes.DestinatairesEnEchec.insert(AFormateur->LireChaine());
}

TNoeudXml AjouterElementTexteEnvoiMail(TNoeudXml APere, QStringView ANom, const QString& ATexte) {
  TNoeudXml element = APere.AjouterElement(ANom);
  element.AjouterTexte(ATexte);
  return element;
}

QString ValeurPremierFilsEnvoiMail(TNoeudXml ANoeud) {
  // The text written by AjouterElementTexteEnvoiMail is a child node of the element, hence the
  // value of the first child. An element without children gives an empty text.
  const TNoeudXml fils = ANoeud.PremierFils();
  return fils ? fils.Valeur() : QString();
}

}  // namespace

QString TResultatEnvoiMailServeur::GetTexte() {
  // The false asks for full sentences when several mails failed, where the journal entry uses its
  // short line.
  return ResumeEnvoiMail(FComptes, TextesServeurEnvoiMail, false) + DestinatairesEnvoiMail(FComptes);
}

void TResultatEnvoiMailServeur::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The base class writes its part first, and Deserialiser must read in the same order.
  TResultat::Serialiser(formateur, format);
  EcrireComptesEnvoiMail(formateur, FComptes);
}

void TResultatEnvoiMailServeur::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  LireComptesEnvoiMail(formateur, FComptes);
}

QString TResultatEnvoiCourrier::GetResume() { return ResumeEnvoiMail(FComptes, TextesJournalEnvoiMail, true); }

QString TResultatEnvoiCourrier::GetTexte() { return GetResume() + DestinatairesEnvoiMail(FComptes); }

QString TResultatEnvoiCourrier::GetTexteEvenement() {
  QString texte = GetTexte();
  // The list is held in a local variable, which keeps the sub-results alive during the loop.
  const QList<IPtr<IResultat>> sousResultats = GetSousResultats();
  // Without sub-results the text ends here, so the detail heading does not appear with nothing
  // under it.
  if (sousResultats.isEmpty()) return texte;
  texte += u"\r\n\r\n"_s + ResultatEnvoiMailServeur_RS_Detail.Texte();
  for (const IPtr<IResultat>& sousResultat : sousResultats)
    if (sousResultat) texte += u"\r\n"_s + sousResultat->GetTexte();
  return texte;
}

QString TResultatEnvoiCourrier::GetResumeHtml() {
  const int32_t total = TotalEnvoiMail(FComptes);
  QString titre, couleur, message;
  // With nothing attempted, the title and the colour stay empty and only the message is filled in.
  if (total == 0) {
    message = ResultatEnvoiMailServeur_RS_AucunEnvoi.Texte();
  } else if (FComptes.NbEchecs == 0) {
    titre = ResultatEnvoiMailServeur_RS_EnvoiTermine.Texte();
    couleur = u"#000000"_s;
    message = total == 1 ? ResultatEnvoiMailServeur_RS_UnEnvoye.Texte()
                         : Format(ResultatEnvoiMailServeur_RS_TousEnvoyes_D, {total});
  } else {
    // One failure is enough for the failure title and the red colour. With 4 sent and 1 failed the
    // message reads "1/5": unlike the plain summary, this one has no singular form for a lone
    // failure among successes.
    titre = ResultatEnvoiMailServeur_RS_EnvoiEchoue.Texte();
    couleur = u"#FF0000"_s;
    if (FComptes.NbEnvoyes != 0)
      message = Format(ResultatEnvoiMailServeur_RS_CertainsNonEnvoyes_DD, {FComptes.NbEchecs, total});
    else
      message = total == 1 ? ResultatEnvoiMailServeur_RS_UnSeulEchec.Texte()
                           : Format(ResultatEnvoiMailServeur_RS_AucunEnvoye_D, {total});
  }
  // The arguments are fixed texts, colours and counts; no recipient or error text enters the
  // markup.
  return Format(QStringView(ModeleResumeHtmlEnvoiMail), {titre, couleur, message});
}

void TResultatEnvoiCourrier::EcrireDansXml(TNoeudXml noeud) {
  noeud.SetAttribut(u"genreUtilisateur", QString::number(FGenreUtilisateur));
  noeud.SetAttribut(u"identUtilisateur", QString::number(FIdentUtilisateur));
  AjouterElementTexteEnvoiMail(noeud, u"NbSucces", QString::number(FComptes.NbEnvoyes));
  AjouterElementTexteEnvoiMail(noeud, u"NbEchec", QString::number(FComptes.NbEchecs));
  // The container is created even when there is no recipient; the reader then simply finds no
  // child in it.
  TNoeudXml destinataires = noeud.AjouterElement(u"Destinataires");
  // A journal keeps no address in clear.
  for (const QString& destinataire : FComptes.DestinatairesEnEchec)
    AjouterElementTexteEnvoiMail(destinataires, u"Destinataire",
                                 TypeLoginOffusque::Create(destinataire).VersChaineStockage());
  TNoeudXml erreurs = noeud.AjouterElement(u"Erreurs");
  for (const IPtr<IResultat>& sousResultat : GetSousResultats()) {
    // Only the text of a sub-result is kept, and one that is null or has no text is left out. Its
    // class and its own structure are not stored.
    const QString texte = sousResultat ? sousResultat->GetTexte() : QString();
    if (!texte.isEmpty()) AjouterElementTexteEnvoiMail(erreurs, u"Erreur", texte);
  }
}

void TResultatEnvoiCourrier::LireDepuisXml(TNoeudXml noeud) {
  // A number that does not read raises: the journal that reads the entry shows its own message instead.
  FGenreUtilisateur = static_cast<uint8_t>(StrToInt(noeud.Attribut(u"genreUtilisateur")));
  FIdentUtilisateur = StrToInt(noeud.Attribut(u"identUtilisateur"));
  // Children are recognised by name, so their order does not matter and unknown ones are ignored.
  // The counts replace the current values while recipients and errors are added to them, so the
  // entry should be freshly created. A missing count element leaves the count as it was.
  for (const TNoeudXml& fils : noeud.ElementsFils()) {
    const QString nom = fils.Nom();
    if (nom == u"Destinataires") {
      // CreateHexa takes back the storage text that EcrireDansXml made, and the recipients are
      // held in clear in memory.
      for (const TNoeudXml& destinataire : fils.ElementsFils(u"Destinataire"))
        FComptes.DestinatairesEnEchec.insert(
            TypeLoginOffusque::CreateHexa(ValeurPremierFilsEnvoiMail(destinataire)).EnClair());
    } else if (nom == u"Erreurs") {
      for (const TNoeudXml& erreur : fils.ElementsFils(u"Erreur")) {
        const QString texte = erreur.Texte();
        // Each stored text comes back as a plain TErreur, whatever class the sub-result had when
        // it was written.
        if (!texte.isEmpty()) AjouterSousResultat(IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(texte))));
      }
    } else if (nom == u"NbSucces") {
      FComptes.NbEnvoyes = StrToInt(ValeurPremierFilsEnvoiMail(fils));
    } else if (nom == u"NbEchec") {
      FComptes.NbEchecs = StrToInt(ValeurPremierFilsEnvoiMail(fils));
    }
  }
}

void TResultatEnvoiCourrier::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  EcrireComptesEnvoiMail(formateur, FComptes);
}

void TResultatEnvoiCourrier::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  // The user's kind and number are not part of this form: they keep the values the object already
  // had, 0 in a new one.
  LireComptesEnvoiMail(formateur, FComptes);
}

void DeclarerMetaInfoResultatsEnvoiMailServeur() {
  // Being static, this object is the same for all calls, which lets it remember that the
  // declaration was done.
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    // The declarations these classes build on, results and XML serialisation, are made before the
    // classes themselves.
    DeclarerMetaInfoResultats();
    DeclarerMetaInfoSerialisationXml();
    TResultatEnvoiMailServeur::DeclarerMetaInfoClasse();
    TResultatEnvoiCourrier::DeclarerMetaInfoClasse();
  });
}
