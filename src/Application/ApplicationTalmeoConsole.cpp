/*
 * Adds the console wait service to the base services and reports failed steps. Each handler
 * overwrites the exit code, so the last failure decides: an Executer failure (2) followed by a
 * Terminer failure (3) ends with 3.
 */
#include "Application/ApplicationTalmeoConsole.h"

#include <cstdio>

void TApplicationTalmeoConsole::Initialiser() {
  TApplicationTalmeo::Initialiser();
  AjouterExtension(IAttente::IID, IPtr<IInterface>(CreerInterface<TAttenteApplicationConsole>()->CommeIInterface()));
}

void TApplicationTalmeoConsole::Terminer() {
  SupprimerExtension(IAttente::IID);
  TApplicationTalmeo::Terminer();
}

void TApplicationTalmeoConsole::ErreurInitialisation(const QString& classe, const QString& message) {
  EcrireLigne(QStringLiteral("Échec à l'initialisation - [") + classe + QStringLiteral("] ") + message);
  SetCodeSortie(1);
}

void TApplicationTalmeoConsole::ErreurExecution(const QString& classe, const QString& message) {
  EcrireLigne(QStringLiteral("Échec - [") + classe + QStringLiteral("] ") + message);
  SetCodeSortie(2);
}

void TApplicationTalmeoConsole::ErreurTerminaison(const QString& classe, const QString& message) {
  EcrireLigne(QStringLiteral("Échec à la finalisation - [") + classe + QStringLiteral("] ") + message);
  SetCodeSortie(3);
}

void TApplicationTalmeoConsole::EcrireLigne(const QString& ligne) {
  // Converted before writing because fwrite counts bytes, not characters: "É" takes two in UTF-8.
  const QByteArray octets = ligne.toUtf8() + '\n';
  std::fwrite(octets.constData(), 1, static_cast<size_t>(octets.size()), stdout);
  // Pushes the line out at once, even when standard output is a pipe or a file and therefore
  // buffered.
  std::fflush(stdout);
}
