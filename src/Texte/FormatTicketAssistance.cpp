#include "Texte/FormatTicketAssistance.h"

#include "Plateforme/Rognage.h"

#include <QRegularExpression>

namespace {

bool Correspond(const QString& texte, const char16_t* motif) {
  return QRegularExpression(QString::fromUtf16(motif)).match(texte).hasMatch();
}

// The customer's number without its leading zeros, when it is one; a default otherwise.
QString NumeroExemple(const QString& numeroClient) {
  const QString numero = Trim(numeroClient);
  if (!Correspond(numero, uR"(\A[0-9]{1,19}\z)")) return QStringLiteral("16335");
  QString sansZeros = numero;
  sansZeros.remove(QRegularExpression(QStringLiteral("^0*")));
  // A number of zeros only would leave the example without its number.
  return sansZeros.isEmpty() ? QStringLiteral("16335") : sansZeros;
}

}  // namespace

bool VerifierNumeroTicket(const QString& ticket, const QString& numeroClient, bool obligatoire, QString& message) {
  message.clear();
  const QString texte = Trim(ticket);
  if (!obligatoire && texte.isEmpty()) return true;
  // The letter is A, C or G: a bar between them would be a letter of the class too, and no ticket has one.
  if (Correspond(texte, uR"(\A[1-9][0-9]{0,18}-[ACG][1-9][0-9]{0,18}\z)") || Correspond(texte, uR"(\A#\d+\z)") ||
      Correspond(texte, uR"(\A\d+\z)"))
    return true;
  message = Format(FormatTicketAssistance_RS_NumTicketIncorrecte_S, {NumeroExemple(numeroClient)});
  return false;
}
