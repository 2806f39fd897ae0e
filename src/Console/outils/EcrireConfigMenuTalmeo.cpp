// Opens the developers' menu of the consoles of this machine: writes the obfuscated value they look for in the
// machine-wide store (whose file only root may write), or removes it with --retirer.
//
//   orq-config-menu-talmeo [--retirer]

#include "Application/Systeme/MagasinRegistre.h"
#include "Console/Menus/MenuTalmeo.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  const bool retirer = arguments == QStringList{QStringLiteral("--retirer")};
  if (!retirer && !arguments.isEmpty()) {
    std::fputs("usage : orq-config-menu-talmeo [--retirer]\n", stderr);
    return 2;
  }
  const QString fichier = TMagasinRegistre::FichierRuche(TypeRucheRegistre::Machine);
  const bool ecrit =
      retirer ? TMagasinRegistre::SupprimerValeur(TypeRucheRegistre::Machine, TMenuTalmeo::CleRegistre(),
                                                  TMenuTalmeo::NomValeur())
              : TMagasinRegistre::EcrireValeur(TypeRucheRegistre::Machine, TMenuTalmeo::CleRegistre(),
                                               TMenuTalmeo::NomValeur(), TMenuTalmeo::ValeurPourAutoriser());
  if (!ecrit) {
    std::fprintf(stderr, "Impossible d'écrire dans %s (droits de l'administrateur nécessaires ?)\n",
                 qPrintable(fichier));
    return 1;
  }
  return 0;
}
