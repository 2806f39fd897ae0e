/*
 * Checks which ticket numbers are accepted and the message that goes with a refusal. The message
 * is expected to be empty exactly when the number is accepted, and its example is built from the
 * client number when that is usable.
 */
#include "Texte/FormatTicketAssistance.h"
#include "support/Impression.h"

#include <gtest/gtest.h>

namespace {

// Limits held by the table: 19 digits before the dash pass and 20 fail, neither number may start
// with 0, B is refused where A, C and G pass, and only outer spaces are tolerated.
TEST(NumeroTicket, Formes) {
  const struct {
    const char* ticket;
    bool valide;
  } cas[] = {
      {"12345-A678", true}, {"#42", true}, {"42", true}, {" 42 ", true}, {"1-C1", true}, {"90-G10", true},
      {"1234567890123456789-A1", true}, {"012-A1", false}, {"12-B1", false}, {"12-|1", false}, {"12-a1", false},
      {"12-A01", false}, {"12345678901234567890-A1", false}, {"#", false}, {"#4a", false}, {"4 2", false},
      {"٤٢", false}, {"42\n43", false},
  };
  for (const auto& c : cas) {
    // Pre-filled so that an accepted number must clear it.
    QString message = "ancien";
    EXPECT_EQ(VerifierNumeroTicket(QString::fromUtf8(c.ticket), "", true, message), c.valide) << c.ticket;
    EXPECT_EQ(message.isEmpty(), c.valide) << c.ticket;
  }
}

TEST(NumeroTicket, VideSelonLExigence) {
  QString message;
  EXPECT_TRUE(VerifierNumeroTicket("  ", "", false, message));
  EXPECT_TRUE(message.isEmpty());
  EXPECT_FALSE(VerifierNumeroTicket("", "", true, message));
  EXPECT_EQ(message, "Le format du numéro de ticket est incorrect (exemple : 16335-A564 ou #12356 ou 12356).");
}

// Spaces and leading zeros are dropped from the client number; an empty, non-numeric, all-zero or
// 20-digit one falls back to 16335.
TEST(NumeroTicket, ExempleDuClient) {
  const struct {
    const char* client;
    const char* exemple;
  } cas[] = {{"000123", "123"}, {" 42 ", "42"}, {"", "16335"}, {"12a", "16335"},
             {"12345678901234567890", "16335"}, {"000", "16335"}};
  for (const auto& c : cas) {
    QString message;
    EXPECT_FALSE(VerifierNumeroTicket("12-B1", QString::fromUtf8(c.client), true, message));
    EXPECT_EQ(message, QStringLiteral("Le format du numéro de ticket est incorrect (exemple : %1-A564 ou #12356 ou "
                                      "12356).")
                           .arg(QString::fromUtf8(c.exemple)))
        << c.client;
  }
}

}  // namespace
