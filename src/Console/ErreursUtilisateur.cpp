/*
 * Recognises the error of an unpublished service and swaps its message for a plain sentence.
 */
#include "Console/ErreursUtilisateur.h"

#include "Communication/Services/ProxyServiceInvocable.h"
#include "Plateforme/ErreursSysteme.h"

#include <QtGlobal>

bool EstServiceNonPropose(const std::exception& AErreur) {
  if (dynamic_cast<const EProxyNonRecense_GraveNePasIgnorer*>(&AErreur)) return true;
  // The same error raised again from a server's answer keeps its class name.
  const auto* exception = dynamic_cast<const Exception*>(&AErreur);
  // The comparison is on the exact name: renaming the exception class without this literal would
  // make errors rebuilt from an answer show their raw message.
  return exception && QLatin1String(exception->ClassName()) == QLatin1String("EProxyNonRecense_GraveNePasIgnorer");
}

QString TexteErreurUtilisateur(const std::exception& AErreur) {
  const QString message = MessageUtilisateur(AErreur);
  if (!EstServiceNonPropose(AErreur)) return message;
  qInfo("%s", qUtf8Printable(message));
  return ErreursUtilisateur_RS_ServiceNonPropose.Texte();
}
