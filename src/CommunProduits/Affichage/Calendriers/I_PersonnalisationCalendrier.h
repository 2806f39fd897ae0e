#pragma once
// How a calendar customisation and a calendar (the month calendar or the date edit) talk: the calendar hands
// its management interface to the customisation, which may forbid days, set the bounds and the month-list
// mode, mark days and change three display options.

#include "CommunProduits/Affichage/Calendriers/ModeleCalendrier.h"
#include "Plateforme/Interface.h"

#include <QList>

struct IGestionCalendrier : IInterface {
  ORQ_INTERFACE(IGestionCalendrier, IInterface, "{8ED1C7BE-EA83-47CD-B60F-952B7C235967}")
  virtual void InterdireDate(TDateTime ADate) = 0;
  virtual void InterdirePeriode(TDateTime ADebut, TDateTime AFin) = 0;
  virtual void InterdireDates(const QList<TDateTime>& ADates) = 0;
  virtual void SetDateMin(TDateTime ADate) = 0;
  virtual void SetDateMax(TDateTime ADate) = 0;
  virtual void SetModeAffichageMois(TypeModeAffichageMois AMode) = 0;
  // A value above 6 is no weekday and changes nothing.
  virtual void InterdireJour(uint8_t AJour) = 0;
};

struct IPersonnalisationCalendrier : IInterface {
  ORQ_INTERFACE(IPersonnalisationCalendrier, IInterface, "{1FA92DA2-BDFF-4448-9CE2-A1A3DE819E3C}")
  virtual void AttacherCalendrier(IGestionCalendrier* AGestion) = 0;
  // ADates has just been emptied; one entry per day to mark, keyed by its whole-day serial.
  virtual void RemplirDatesMarquees(TDateTime ADebut, TDateTime AFin, TypeDatesMarquees& ADates,
                                    const TypeStyleDateMarquees& AStyleDefaut) = 0;
  virtual void LireOptions(double& ARatioLargeur, bool& AEncadrerJours, bool& AGriserJoursPasses) = 0;
};
