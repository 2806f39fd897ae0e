#pragma once
// Progress indicators. Long operations report their progress through an IProgression; the indicators over a
// progress-window factory, which may live in another process, are in Communication/FabriqueProgression.h.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/EnumSet.h"
#include "Plateforme/TypeInfo.h"

#include <QRect>
#include <QString>
#include <cstdint>

enum TQzPatienceOption : uint8_t {
  QzPOAvecInterruption,  // the user may interrupt
  QzPOInfinie,           // no bounds: the value is not limited
  QzPODecroissant,       // advancing decreases the value
  QzPOInfoSecondaire,
  QzPOPourcentageProgression,
  QzPOChiffreProgression,
  QzPOAfficherRestant,
  QzPOForcerProcessMessage
};
ORQ_ENUM(TQzPatienceOption, QzPOAvecInterruption, QzPOInfinie, QzPODecroissant, QzPOInfoSecondaire,
         QzPOPourcentageProgression, QzPOChiffreProgression, QzPOAfficherRestant, QzPOForcerProcessMessage)
using TQzPatienceOptions = EnumSet<TQzPatienceOption>;

struct IProgression : IInterface {
  ORQ_INTERFACE(IProgression, IInterface, "{6690DAC9-3298-4B0B-85A8-3BD4688EC613}")
  virtual bool EstInterrompu() = 0;
  virtual void NettoyerInterruption() = 0;
  virtual void SetTitre(const QString& ATexte) = 0;
  virtual void SetTexteInfo(const QString& ATexte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t AValeur) = 0;
  virtual int32_t GetValeurMin() = 0;
  virtual void SetValeurMin(int32_t AValeur) = 0;
  virtual int32_t GetValeurMax() = 0;
  virtual void SetValeurMax(int32_t AValeur) = 0;
  virtual void Avancer(int32_t ADelta) = 0;
  virtual TQzPatienceOptions GetOptions() = 0;
  virtual void SetOptions(TQzPatienceOptions AOptions) = 0;
  virtual bool EstAffiche() = 0;
  // Without a local factory, an empty rectangle.
  virtual QRect GetScreenRect() = 0;
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;
};
