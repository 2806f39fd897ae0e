/*
 * Queues new mails, stamps them and sends them as one batch, then words the outcome for the user.
 * EnvoyerTout checks the settings, converts the queue into ready mails, lets the safeguard, if
 * there is one, judge their recipients, and only then empties the queue and calls the sending
 * method. The result class gathers counts, failed recipients and error texts, from which GetTexte
 * makes the summary.
 */
#include "Courrier/EnvoiCourriersHtml.h"

#include "Plateforme/Encodages.h"
#include "Plateforme/Exceptions.h"
#include "Plateforme/Format.h"
#include "Reseau/Sockets/UtilitairesReseau.h"

#include <QDateTime>

namespace {

IPtr<IResultat> ResultatErreur(const QString& AMessage) {
  return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(AMessage)));
}

// Accented letters made plain (their marks dropped), then what ASCII cannot hold replaced.
QString EnAscii(const QString& ATexte) {
  // Decomposition turns "é" into "e" and a combining mark, which is dropped. A letter without
  // decomposition, such as "œ", is left to the ASCII conversion.
  QString plat;
  for (const QChar c : ATexte.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) plat += c;
  return ConvertirParEncodage(plat, TEncoding::ASCII());
}

// Clears the safeguard's list however its check ends.
class TGardeProtection {
 public:
  TGardeProtection(const IPtr<IProtectionEnvoi>& AProtection, const QList<TCourrierHtml*>& ACourriers)
      : FProtection(AProtection) {
    // Only the address of the list is handed over, so the list and its mails must outlive this
    // object. In EnvoyerTout they do, being declared before it.
    FProtection->SetCourriers(&ACourriers);
  }
  ~TGardeProtection() { FProtection->SetCourriers(nullptr); }
  TGardeProtection(const TGardeProtection&) = delete;
  TGardeProtection& operator=(const TGardeProtection&) = delete;

 private:
  IPtr<IProtectionEnvoi> FProtection;
};

}  // namespace

// --- TResultatEnvoiCourriersHtml

QStringList TResultatEnvoiCourriersHtml::GetDestinatairesEnEchec() {
  QStringList destinataires;
  destinataires.reserve(FDestinatairesEnEchec.Count());
  for (const QString& destinataire : FDestinatairesEnEchec) destinataires.append(destinataire);
  return destinataires;
}

void TResultatEnvoiCourriersHtml::AjouterEchec(const QString& AMessage, const QStringList& ADestinataires) {
  // One mail counts as one failure, however many recipients it had, and the set keeps an address
  // once even if several mails to it failed.
  ++FNombreEchecs;
  if (!AMessage.isEmpty()) AjouterSousResultat(ResultatErreur(AMessage));
  for (const QString& destinataire : ADestinataires) FDestinatairesEnEchec.Ajouter(destinataire);
}

void TResultatEnvoiCourriersHtml::AjouterErreurEchange(const QString& AMessage) {
  // No mail is counted here: when none has failed, this flag alone makes EstErreur true.
  FErreurEchange = true;
  AjouterSousResultat(ResultatErreur(AMessage));
}

QString TResultatEnvoiCourriersHtml::GetTexte() {
  const QString finLigne = QStringLiteral("\r\n");
  const int32_t total = FNombreEnvoyes + FNombreEchecs;
  // A connection test: no mail to count, only the exchange's failure (its reply is the sub-result).
  if (total == 0 && FErreurEchange) return ChainesCP_EnvoiEmail_RS_EchecEchange.Texte();
  QString texte = Format(ChainesCP_EnvoiEmail_RS_EnvoiEmail_D, {total});
  if (FAvecCopies) {
    // Each mail has its copy in the total, so half of it are copies: a total of 4 stands for 2
    // mails and 2 copies.
    const int32_t copies = total / 2;
    if (copies == 1) texte += u' ' + Format(ChainesCP_EnvoiEmail_RS_EnvoiCopie, {copies});
    else if (copies > 1) texte += u' ' + Format(ChainesCP_EnvoiEmail_RS_EnvoiCopies, {copies});
  }
  texte += finLigne + finLigne;
  // No mail may have failed and the exchange still have gone wrong at some step, so the flag is
  // looked at before success is announced.
  if (FNombreEchecs == 0)
    return texte + (FErreurEchange ? ChainesCP_EnvoiEmail_RS_EchecEchange : ChainesCP_EnvoiEmail_RS_EnvoiOK).Texte();
  texte += Format(ChainesCP_EnvoiEmail_RS_NombreEmailEnEchec, {FNombreEchecs, total});
  if (total > 0) {
    // The number of distinct addresses decides between singular and plural, not the number of
    // failed mails.
    if (FDestinatairesEnEchec.Count() == 1) {
      texte += finLigne + Format(ImplResultatEnvoiCourriersHtml_RS_EchecUnDestinataire_S,
                                 {*FDestinatairesEnEchec.begin()});
    } else {
      texte += finLigne + ImplResultatEnvoiCourriersHtml_RS_EchecPlusieursDestinataires.Texte();
      for (const QString& destinataire : FDestinatairesEnEchec) texte += finLigne + u'\t' + destinataire;
    }
  }
  return texte;
}

// --- TEnvoiCourriersHtml

TEnvoiCourriersHtml::TEnvoiCourriersHtml(const QString& ANomGeneriqueProduit, const QString& ANomProduitEtVersion,
                                         bool AInhiberCopieCourrier)
    : FPartieVariable(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))),
      FNomMailer(ANomProduitEtVersion.isEmpty() ? ANomGeneriqueProduit : ANomProduitEtVersion),
      FInhiberCopieCourrier(AInhiberCopieCourrier) {
  QString produit = ANomGeneriqueProduit;
  produit.replace(u' ', u'_');
  FSuffixeMessageId = u'.' + produit + u'@' + EnAscii(NomCompletMachine());
}

TEnvoiCourriersHtml::~TEnvoiCourriersHtml() = default;

QString TEnvoiCourriersHtml::PartieVariableSuivante() const {
  // The queue length tells the mails apart: the first gets the instant followed by 0, the next by
  // 1. AjouterCourrier calls this for the boundary and Tamponner for the identifier, both before
  // the mail is queued, so the two share one number.
  return FPartieVariable + QString::number(FCourriers.size());
}

void TEnvoiCourriersHtml::Tamponner(std::unique_ptr<TCourrierHtml> ACourrier) {
  ACourrier->SetNomMailer(FNomMailer);
  ACourrier->SetIdentifiant(PartieVariableSuivante() + FSuffixeMessageId);
  FCourriers.push_back(std::move(ACourrier));
}

IPtr<IResultat> TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresEmail& AParametres, bool APourTest,
                                                 TCustomTraceur* ATraceur, bool APrioritaire,
                                                 const IPtr<ICallbackEMail>& ACallback) {
  if (FMethodeEnvoiEMail) throw Exception(EnvoiCourriersHtml_RS_Reentrance.Texte());
  // This check comes before the method is held, so after incomplete settings the same batch can
  // still be sent. An exception it raises becomes an error result.
  try {
    if (AParametres.ParametresIncomplets()) return ResultatErreur(ParametresInternet_RS_ParametresSmtpIncomplets);
  } catch (const Exception& e) {
    return ResultatErreur(e.Message());
  }
  // Held from here on: any later call raises, even if this one stops below on an empty batch or a
  // refusal.
  FMethodeEnvoiEMail = AParametres.MethodeEnvoiEMail;
  const IPtr<IConvertisseurEMail> convertisseur = AParametres.ConvertisseurEMail;
  const IPtr<IProtectionEnvoi> protection = AParametres.ProtectionEnvoi;
  if (FCourriers.empty() && !APourTest) return ResultatErreur(EnvoiCourriersHtml_RS_AucunCourrier);

  QList<TCourrierHtml*> courriers;
  for (const auto& courrier : FCourriers) courriers.append(courrier.get());
  const TypeCourriersSmtp courriersSmtp =
      convertisseur->Convertir(courriers, FMethodeEnvoiEMail->GetExpediteurEnvoi(), FInhiberCopieCourrier);
  if (protection) {
    // The safeguard judges what leaves: the mails as converted, the kept copies the converter added included.
    std::vector<std::unique_ptr<TCourrierHtml>> partants;
    QList<TCourrierHtml*> verifies;
    for (const TypeCourrierSmtp& courrierSmtp : courriersSmtp) {
      // These mails carry recipients only and serve the check alone; partants owns them, verifies
      // lists them.
      auto partant = std::make_unique<TCourrierHtml>(QString());
      for (int genre = 0; genre < static_cast<int>(courrierSmtp.Destinataires.size()); ++genre)
        partant->AjouterDestinatairesDeGenre(courrierSmtp.Destinataires[genre],
                                             static_cast<TypeGenreDestinataireEMail>(genre));
      verifies.append(partant.get());
      partants.push_back(std::move(partant));
    }
    const TGardeProtection garde(protection, verifies);
    if (!protection->EnvoiAutorise()) return ResultatErreur(EnvoiCourriersHtml_RS_EnvoiHorsTalmeo);
  }
  // The pointers in courriers are dead from here on; what is sent is the converted list.
  FCourriers.clear();
  // Converted mails are counted, kept copies included: 5 of them set the maximum to 4, the last
  // index.
  if (FProgression) FProgression->SetValeurMax(static_cast<int32_t>(courriersSmtp.size()) - 1);
  FMethodeEnvoiEMail->SetProgression(FProgression);
  FMethodeEnvoiEMail->SetTraceur(ATraceur);
  return FMethodeEnvoiEMail->Envoyer(courriersSmtp, ACallback, APrioritaire);
}
