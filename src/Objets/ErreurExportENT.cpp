/*
 * Turns an export result into user text: a fixed message chosen by the value, followed by the
 * caller's complement on a new line if it is not empty.
 */
#include "Objets/ErreurExportENT.h"

namespace {

QString Message(TypeErreurExportENT erreur) {
  switch (erreur) {
    case EEE_ErreurInterneXml: return ErreurExportENT_RS_ErreurInterneXml;
    case EEE_ClientNonRenseigne: return ErreurExportENT_RS_ClientNonRenseigne;
    case EEE_RNENonRenseigne: return ErreurExportENT_RS_RNENonRenseigne;
    case EEE_EchecCommunicationSweb: return ErreurExportENT_RS_EchecCommunicationSweb;
    case EEE_ENTNonAutorise: return ErreurExportENT_RS_ENTNonAutorise;
    case EEE_RestrictionDepartement: return ErreurExportENT_RS_RestrictionDepartement;
    // EEE_OK, EEE_ENTAucun and EEE_MauvaiseReponseSweb come here, as does a number outside the
    // enumeration.
    default: return {};
  }
}

}  // namespace

QString MessageErreurExportENT(TypeErreurExportENT erreur, const QString& complement) {
  QString message = Message(erreur);
  if (!complement.isEmpty()) message += QStringLiteral("\r\n") + complement;
  return message;
}
