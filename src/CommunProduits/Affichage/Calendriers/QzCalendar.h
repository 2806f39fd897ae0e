#pragma once
// The month calendar: a header band with a month list and a year spin over a six-week grid drawn by the HTML
// engine, each day cell carrying its day serial as id. Days before DateMin, after DateMax, on forbidden weekdays
// or listed one by one are greyed and ignore clicks; a customisation may mark days. TQzPopupMonthCalendar is the
// frameless window the date edit drops down; TQzEditDateCalendar is that date edit, a masked field in the
// locale's date order that checks each change of its text and tells why a date is refused.

#include "CommunProduits/Affichage/Calendriers/I_PersonnalisationCalendrier.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "CommunProduits/Affichage/ListesDeroulantes/QzComboBox.h"
#include "CommunProduits/Affichage/Saisies/QzNumericEdit.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "Dessin/ZoneDessin.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPointer>
#include <functional>
#include <memory>

class THtmlDocument;
class TQzCustomMonthCalendar;
class TQzEditDateCalendar;

ORQ_TEXTE(QzCalendar_RS_BadRange, "La date doit être comprise entre %s et %s")
ORQ_TEXTE(QzCalendar_RS_ForbiddenDOW, "Ce jour de la semaine (%s) n'est pas autorisé")
ORQ_TEXTE(QzCalendar_RS_ForbiddenDate, "Cette date ne fait pas partie des dates autorisées")
ORQ_TEXTE(QzCalendar_RS_BadFormat, "Ce format de date n'est pas valide")

// The month list of the header: Tab goes to the year spin, Enter and Escape close a dropped-down calendar.
class TComboCalendar : public TQzComboBox {
 public:
  TComboCalendar(TQzCustomMonthCalendar* ACalendrier, QWidget* AParent);

 protected:
  bool event(QEvent* AEvenement) override;

 private:
  TQzCustomMonthCalendar* FCalendrier;
};

// The year spin of the header, with the same keys.
class TSpinEditCalendar : public TQzSpinEdit {
 public:
  TSpinEditCalendar(TQzCustomMonthCalendar* ACalendrier, QWidget* AParent);
  void ToucheValidation(int AKey) override;

 protected:
  // The keys handled go no further: a Tab would otherwise also move the focus on from the month list.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

 private:
  TQzCustomMonthCalendar* FCalendrier;
};

// The drawing zone of the grid, with the hover frame painted over its picture.
class TZoneGrilleCalendrier : public TQzDrawingZone {
 public:
  using TQzDrawingZone::TQzDrawingZone;
  void SetRectSurvol(const QRect& ARect);
  const QRect& RectSurvol() const { return FRectSurvol; }

 protected:
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  QRect FRectSurvol;
};

class TQzCustomMonthCalendar : public TQzSkinPanel, public IGestionCalendrier {
 public:
  // A date edit as owner makes the header keys close its calendar.
  explicit TQzCustomMonthCalendar(QWidget* AOwner = nullptr, Qt::WindowFlags AFlags = {});
  ~TQzCustomMonthCalendar() override;

  // A component's references: counting nothing, the calendar belongs to its parent.
  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void InterdireDate(TDateTime ADate) override;
  void InterdirePeriode(TDateTime ADebut, TDateTime AFin) override;
  void InterdireDates(const QList<TDateTime>& ADates) override;
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override;
  void InterdireJour(uint8_t AJour) override;

  TDateTime Date() const { return FDate; }
  // Kept within the bounds.
  void SetDate(TDateTime ADate);
  TDateTime DateMin() const { return FDateMin; }
  TDateTime DateMax() const { return FDateMax; }
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  TbsDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TbsDaysOfWeek AJour);
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool AValeur);
  bool BoldDays() const { return FBoldDays; }
  void SetBoldDays(bool AValeur);
  TbsDaysOfWeeks JoursInterdits() const { return FInterdits.JoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks AJours);
  void SetDatesInterdites(const TypeEnsemble<int32_t>& ADates);
  void SetPersonnalisationCalendrier(const IPtr<IPersonnalisationCalendrier>& APersonnalisation);
  // Bounds from the whole days of the two dates in either order, and the date brought within them.
  void SetPlage(TDateTime ABorne1, TDateTime ABorne2, TDateTime ADate);
  bool EstDateInterdite(TDateTime ADate) const;

  void AjusterTaille();
  void SynchroniserEntete();
  // The header follows the date once the window exists.
  void ActualiserEntete();
  // The grid's HTML for the shown month, given to the document when it changed.
  const QString& ConstruireHtml();

  // A day was clicked.
  TNotifyEvent OnNumberClick;

  TComboCalendar* ListeMois() const { return FListeMois; }
  TSpinEditCalendar* Annee() const { return FAnnee; }
  TZoneGrilleCalendrier* Zone() const { return FZone; }
  THtmlDocument* Document() const { return FDocument.get(); }
  const QList<TDateTime>& Mois() const { return FMois; }
  // The cell of a day in the zone's coordinates, as last painted; empty when it is not shown.
  QRect RectJour(TDateTime AJour) const;
  // The date edit this calendar was dropped down from, if any.
  TQzEditDateCalendar* EditProprietaire() const { return FEdit; }
  // Closes a dropped-down calendar through its edit, taking its date or not.
  void FermerParEdit(bool AValider);

 protected:
  void DoPremiereCreationFenetre() override;
  void ChangerPPIEcran(int32_t ANouveau, int32_t AAncien) override;
  void showEvent(QShowEvent* AEvenement) override;
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override;

  double FRatioLargeur = 1.5;
  bool FEncadrerJours = false;
  bool FGriserJoursPasses = false;

 private:
  bool Plage() const;
  bool RemplirMois(TDateTime ADate);
  void MoisChoisi();
  void AnneeModifiee();
  void DecalerDate(int32_t AAnnees, int32_t AMois);
  void DessinerGrille(ICanvas& ACanvas);
  // The day of the cell under the point and the cell's rectangle; false off the day cells.
  bool JourSousPoint(const QPoint& APoint, int32_t& AJour, QRect& ARect) const;
  void SurvolerJour(const QPoint& APoint);
  void CliquerJour(const QPoint& APoint);

  bool FTodayDefault = true;
  TDateTime FDate = 0;
  TbsDaysOfWeek FFirstDayOfWeek = TbsDaysOfWeek::Mon;
  bool FBoldDays = false;
  TComboCalendar* FListeMois;
  TSpinEditCalendar* FAnnee;
  std::unique_ptr<THtmlDocument> FDocument;
  TZoneGrilleCalendrier* FZone;
  TJoursInterdits FInterdits;
  TDateTime FDateMin;
  TDateTime FDateMax;
  TypeDatesMarquees FDatesMarquees;
  QList<TDateTime> FMois;
  TypeModeAffichageMois FModeAffichageMois = TypeModeAffichageMois::MAM_AnneeCivile;
  bool FModeChange = false;
  IPtr<IPersonnalisationCalendrier> FPersonnalisation;
  QPointer<TQzEditDateCalendar> FEdit;
  bool FFenetreCreee = false;
  QString FHtml;
};

class TQzMonthCalendar : public TQzCustomMonthCalendar {
 public:
  using TQzCustomMonthCalendar::TQzCustomMonthCalendar;
};

// A frameless tool window that closes without taking its date when it is deactivated or on a key that reaches it.
class TQzPopupMonthCalendar : public TQzMonthCalendar {
 public:
  explicit TQzPopupMonthCalendar(TQzEditDateCalendar* AEdit);

 protected:
  bool event(QEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void contextMenuEvent(QContextMenuEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;

 private:
  bool FActive = false;
};

// Where a calendar dropped from an edit goes: below the edit, or above it when it would pass the work area's
// bottom; right edges aligned when it would pass the right edge. AOrigine is the edit's top-left on the screen.
QPoint PositionCalendrier(const QPoint& AOrigine, const QSize& AEdit, const QSize& ACalendrier, const TRect& AZone);

class TQzEditDateCalendar : public TQzEditMask, public IGestionCalendrier {
 public:
  using TOnDateChanging = std::function<void(QObject* ASender, TDateTime AOldDate, TDateTime& ANewDate)>;

  explicit TQzEditDateCalendar(QWidget* AOwner = nullptr);
  ~TQzEditDateCalendar() override;

  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void InterdireDate(TDateTime ADate) override { FInterdits.InterdireDate(ADate); }
  void InterdirePeriode(TDateTime ADebut, TDateTime AFin) override { FInterdits.InterdirePeriode(ADebut, AFin); }
  void InterdireDates(const QList<TDateTime>& ADates) override { FInterdits.InterdireDates(ADates); }
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override { FModeAffichageMois = AMode; }
  void InterdireJour(uint8_t AJour) override { FInterdits.InterdireJour(AJour); }

  // The held date; 0 when none.
  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime ADate);
  void SetDateSansEvenement(TDateTime ADate);
  TDateTime DateMin() const { return FDateMin; }
  TDateTime DateMax() const { return FDateMax; }
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool AValeur);
  TbsDaysOfWeeks JoursInterdits() const { return FInterdits.JoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks AJours) { FInterdits.JoursInterdits = AJours; }
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  TbsDaysOfWeek PremierJour() const { return FPremierJour; }
  void SetPremierJour(TbsDaysOfWeek AJour) { FPremierJour = AJour; }
  const QString& FormatDate() const { return FFormatDate; }
  const QString& TexteVideDate() const { return FTexteVide; }

  // 0 accepted, 1 out of the bounds (the bound given back), 2 forbidden weekday, 3 forbidden day (the held date
  // given back).
  TDateTime VerifierDate(TDateTime ADate, int32_t& ACode) const;
  bool EstDateAcceptable(TDateTime ADate) const;
  bool TexteEstDateAcceptable(const QString& ATexte) const;
  // The message of a refused text; empty for an acceptable one.
  QString MessageTexte(const QString& ATexte) const;

  TNotifyEvent OnCloseUp;
  TNotifyEvent OnCancel;
  TNotifyEvent OnDateChange;
  TOnDateChanging OnDateChanging;

  bool CalendrierOuvert() const { return FCalendrierOuvert; }
  TQzPopupMonthCalendar* Calendrier() const { return FCalendrier; }
  void OuvrirCalendrier();
  virtual void FermerCalendrier(bool AValider);
  void AnnulerCalendrier();

 protected:
  void BoutonEnfonce() override;
  void BoutonRelache() override {}
  void keyPressEvent(QKeyEvent* AEvenement) override;

 private:
  // The text with its literals, its blank positions as spaces.
  QString TexteDate() const;
  bool LireTexte(const QString& ATexte, TDateTime& ADate) const;
  void TexteModifie();
  bool TexteVide() const;
  void EffacerDate();
  void EcrireTexte(const QString& ATexte);
  void ValiderTexte();

  bool FTodayDefault = false;
  QString FTexteVide;
  QString FFormatDate;
  QString FMasqueVide;
  QPointer<TQzPopupMonthCalendar> FCalendrier;
  TDateTime FDate = 0;
  TbsDaysOfWeek FPremierJour = TbsDaysOfWeek::Mon;
  TDateTime FDateAffichee = 0;
  TJoursInterdits FInterdits;
  TypeModeAffichageMois FModeAffichageMois = TypeModeAffichageMois::MAM_AnneeCivile;
  bool FEnChangement = false;
  TDateTime FDateMin = 0;
  TDateTime FDateMax = 0;
  bool FCalendrierOuvert = false;
};
