/*
 * Builds the redirect link of a support page and hands it to a launcher, which a caller may
 * replace to receive the link without opening a browser.
 */
#include "Assistance/OuvertureSiteAssistance.h"

#include "Application/LiensDocumentation.h"
#include "Objets/CodeLangueCourante.h"

namespace {

const QString FlagServiceAssistance = QStringLiteral("ServiceAssistance");

}  // namespace

TOuvertureSiteAssistance::TOuvertureSiteAssistance(TLanceur ALanceur)
    : TObjetInterfacable(TLiberation::AuDernierRelease), FLanceur(std::move(ALanceur)) {
  // OuvrirPage calls FLanceur without testing it, so an empty one is replaced here.
  if (!FLanceur) FLanceur = [](const QString& ALien) { OuvrirAdresseWebAssistance(ALien); };
}

QString TOuvertureSiteAssistance::Lien(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage) {
  const QString langue = CodeLangueCourante_RS_SP_CodeLangueIso639_1;
  // The application carried by the action takes precedence over the running one.
  if (ADonnees.InformationApplication)
    return LienRedirectionApplication(ADonnees.InformationApplication, APage, langue, FlagServiceAssistance);
  return LienRedirectionApplicationCourante(APage, langue, FlagServiceAssistance);
}

void TOuvertureSiteAssistance::OuvrirPage(const TypeDonneesActionAssistanceCP& ADonnees, const QString& APage) {
  const QString lien = Lien(ADonnees, APage);
  if (!lien.isEmpty()) FLanceur(lien);
}
