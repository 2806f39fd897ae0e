/*
 * Assembles the user agent in one formatting step from the application's identity, the
 * operating-system values and an optional machine name. Each optional part is prepared beforehand
 * with its own leading separator, or as an empty text, so that the format needs no conditions.
 */
#include "Reseau/Http/UserAgentClientsHttp.h"

#include "Objets/PaysDistribution.h"
#include "Plateforme/Format.h"

QString UserAgentClientsHttp(IInformationApplication& informationApplication, const TypeInfoOS& infoOS,
                             const QString& nomMachine) {
  const QString codeGenre = informationApplication.GetCodeGenreApplication();
  // Any platform other than win32 is announced as 64bit.
  const QString plateforme = informationApplication.GetPlateforme() == TypePlateforme::win32
                                 ? QStringLiteral("32bit")
                                 : QStringLiteral("64bit");
  QString wine;
  if (!infoOS.VersionWine.isEmpty()) wine += QStringLiteral("; VersionWine=") + infoOS.VersionWine;
  if (!infoOS.SystemeHoteWine.isEmpty()) wine += QStringLiteral("; SystemeHoteWine=") + infoOS.SystemeHoteWine;
  if (!infoOS.VersionSystemeHoteWine.isEmpty())
    wine += QStringLiteral("; VersionSystemeHoteWine=") + infoOS.VersionSystemeHoteWine;
  // The numbers follow the order of the list. A kind "X" becomes "_X" directly after the product;
  // an empty service pack leaves "Windows <version>;" without a stray blank.
  return Format(u"%0:s%1:s/%2:s (%3:s; %4:s; Windows %5:s%6:s; %7:s; %8:s%9:s%10:s)",
                {informationApplication.GetCodeProduit(),
                 codeGenre.isEmpty() ? QString() : QStringLiteral("_") + codeGenre,
                 informationApplication.GetVersion().EnChaine(), plateforme,
                 CodePaysDistribution(informationApplication.GetPaysDistribution()), infoOS.Version,
                 infoOS.ServicePack.isEmpty() ? QString() : QStringLiteral(" ") + infoOS.ServicePack,
                 infoOS.ProductType, infoOS.ProcesseurArchitecture, wine,
                 nomMachine.isEmpty() ? QString() : QStringLiteral("; ") + nomMachine});
}
