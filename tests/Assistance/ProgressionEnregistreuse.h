/*
 * Stores each title, text, value and maximum in the order received, so that a test can check the
 * whole course of a sending and not just its final state. It shows nothing and never reports an
 * interruption, so the code under test runs to its end.
 */
#pragma once
// A progress window that remembers what a sending told it, in place of the real one.

#include "Objets/Progression.h"

#include <QList>
#include <QRect>
#include <QStringList>

class TProgressionEnregistreuse : public TObjetInterfacable, public IProgression {
  ORQ_INTERFACES(TProgressionEnregistreuse, TObjetInterfacable, IProgression)

 public:
  TProgressionEnregistreuse() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool EstInterrompu() override { return false; }
  void NettoyerInterruption() override {}
  void SetTitre(const QString& ATexte) override { Titres << ATexte; }
  void SetTexteInfo(const QString& ATexte) override { Textes << ATexte; }
  // Gives the latest value, or 0 before the first one: the index is then -1, for which value()
  // returns a default. GetValeurMax() works alike.
  int32_t GetValeur() override { return Valeurs.value(Valeurs.size() - 1); }
  void SetValeur(int32_t AValeur) override { Valeurs << AValeur; }
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return Maximums.value(Maximums.size() - 1); }
  void SetValeurMax(int32_t AValeur) override { Maximums << AValeur; }
  // Steps are summed apart and do not change what GetValeur() returns.
  void Avancer(int32_t APas) override { Avances += APas; }
  TQzPatienceOptions GetOptions() override { return Options; }
  void SetOptions(TQzPatienceOptions AOptions) override { Options = AOptions; }
  bool EstAffiche() override { return false; }
  QRect GetScreenRect() override { return {}; }
  void Afficher() override {}
  void Masquer() override {}
  TQzPatienceOptions Options{QzPOInfinie, QzPOAvecInterruption};
  QStringList Titres, Textes;
  QList<int32_t> Valeurs, Maximums;
  int32_t Avances = 0;
};
