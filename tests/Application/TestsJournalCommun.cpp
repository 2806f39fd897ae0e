/*
 * Checks a periodic log that picks its file from the current date, stamps and indents its lines,
 * and announces when it is switched on or off. A fake clock makes the dates predictable, and the
 * files are read back from a temporary folder.
 */
#include "Application/Journal/JournalCommun.h"

#include "support/HorlogeFactice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class JournalPeriodique : public ::testing::Test {
 protected:
  IPtr<TJournalHttpPeriodiqueSimple> Journal(bool quotidien, uint8_t horodatage, bool annoncer, bool actif = true) {
    return CreerInterface<TJournalHttpPeriodiqueSimple>(u"Sessions"_s, FDossier.filePath(u"Sessions.log"_s), 1,
                                                        actif, 0, false, quotidien, horodatage, annoncer,
                                                        u" (sessions)"_s);
  }
  // A missing file gives an empty list, just like an empty file.
  QStringList Lignes(const QString& nom) {
    QFile f(FDossier.filePath(nom));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lignes = QString::fromUtf8(f.readAll()).split(u"\r\n"_s);
    // Splitting leaves an empty piece after the final line end. "\r\n" gives two empty pieces and
    // must count as one empty line, so just the last is dropped.
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    return lignes;
  }
  QTemporaryDir FDossier;
};

}  // namespace

TEST_F(JournalPeriodique, FichiersQuotidiensOuMensuelsSelonLaDate) {
  // Half a second before midnight: advancing by 1000 ms moves the daily log to a new file while
  // the monthly one keeps its own.
  THorlogeFactice horloge(1000, EncodeDateTime(2026, 3, 5, 23, 59, 59, 500));
  auto quotidien = Journal(true, hjAucun, false);
  auto mensuel = Journal(false, hjAucun, false);
  quotidien->Ecrire(u"avant"_s);
  mensuel->Ecrire(u"avant"_s);
  horloge.Avancer(1000);
  quotidien->Ecrire(u"après"_s);
  mensuel->Ecrire(u"après"_s);
  EXPECT_EQ(Lignes(u"2026-03-05.log"_s), QStringList{u"avant"_s});
  EXPECT_EQ(Lignes(u"2026-03-06.log"_s), QStringList{u"après"_s});
  EXPECT_EQ(Lignes(u"2026-03.log"_s), (QStringList{u"avant"_s, u"après"_s}));
  EXPECT_EQ(quotidien->GetTypeContenu(), u"text/plain"_s);
}

TEST_F(JournalPeriodique, HorodatageEtIndentation) {
  THorlogeFactice horloge(1000, EncodeDateTime(2026, 3, 5, 14, 7, 9, 120));
  auto local = Journal(false, hjLocal, false);
  local->Indenter();
  local->Ecrire(u"x"_s);
  EXPECT_EQ(Lignes(u"2026-03.log"_s), QStringList{u"05/03/2026 14:07:09:120 :   x"_s});
  // Mode 7 is no known stamp; the line is still written, but empty.
  auto inconnu = Journal(true, 7, false);
  inconnu->Ecrire(u"y"_s);
  EXPECT_EQ(Lignes(u"2026-03-05.log"_s), QStringList{QString()});
  EXPECT_TRUE(TJournalHttpPeriodiqueSimple::Horodatage(hjIso, EncodeDateTime(2026, 3, 5, 14, 7, 9, 120))
                  .startsWith(u"2026-03-05T14:07:09.120"_s));
}

TEST_F(JournalPeriodique, BasculeAnnonceeUneSeuleFois) {
  THorlogeFactice horloge(1000, EncodeDateTime(2026, 3, 5, 12, 0, 0, 0));
  // Created inactive, so the first activation is a real change. The second isn't and adds no line.
  auto journal = Journal(false, hjAucun, true, false);
  journal->DefinirActif(true);
  journal->DefinirActif(true);
  journal->Ecrire(u"ligne"_s);
  journal->DefinirActif(false);
  journal->Ecrire(u"perdue"_s);
  EXPECT_EQ(Lignes(u"2026-03.log"_s),
            (QStringList{u"Trace activée (sessions)"_s, u"ligne"_s, u"Trace désactivée (sessions)"_s}));
}
