#pragma once
// Whether a printer can be used, before a print or a print dialog, and the settings of the current printer for a
// job. The printers are those of the workstation's print system; the current printer is the one the index
// selects, or the default printer while the index is -1. The driver settings of a printer become a QPrinter built
// for each job (nothing to lock or give back). What is missing is told to the user in an alert box titled
// "Impression impossible !".
//
// The print system is reached through TImprimantesSysteme, so that a test can stand a failing driver in for it.

#include "Plateforme/Exceptions.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QPageLayout>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;

ORQ_TEXTE(GestionImprimante_RS_ImpressionImpossible, "Impression impossible !")
ORQ_TEXTE(GestionImprimante_RS_AucuneImprimante, "Aucune imprimante n'est disponible")
ORQ_TEXTE(GestionImprimante_RS_AucuneImprimanteParDefaut, "Aucune imprimante par défaut")
ORQ_TEXTE(GestionImprimante_RS_ErreurDriver, "Erreur à la récupération du driver d'imprimante")
ORQ_TEXTE(GestionImprimante_RS_ImprimanteInconnue_S, "L'imprimante \"%s\" n'est plus disponible.")
ORQ_TEXTE(GestionImprimante_RS_ImprimanteInvalide_S, "L'imprimante \"%s\" ne répond pas.")

// The print system of the workstation.
class TImprimantesSysteme {
 public:
  virtual ~TImprimantesSysteme() = default;
  virtual QStringList Noms() = 0;
  // Empty when there is no default printer.
  virtual QString NomParDefaut() = 0;
  // The settings of a job on that printer; raises Exception when its driver does not answer.
  virtual std::unique_ptr<QPrinter> CreerPrinter(const QString& ANom) = 0;
};

class TUtilitaireGestionImprimante {
 public:
  TUtilitaireGestionImprimante() = delete;

  // A printer exists, a default printer is selected and its driver answers; the user is told otherwise.
  static bool ImprimanteDisponible();
  // At least one printer and a valid index (an index past the list goes back to the default printer).
  static bool ImprimanteParDefautExiste();
  // A handle (not 0) of the current printer's settings. An index past the list selects the first printer and
  // answers false.
  static bool GetPrinterHandle(uint64_t& AHandle);
  // The settings of a job on the printer of the handle; after a message, a silent abort when it has none.
  static bool GetDevMode(uint64_t AHandle, std::unique_ptr<QPrinter>& ADevMode);

  // -1: the default printer.
  static int32_t PrinterIndex();
  static void SetPrinterIndex(int32_t AIndex);
  // The name of the current printer, empty without one.
  static QString NomImprimanteCourante();
  // The part of the sheet the current printer cannot print, at its left and top, in its device pixels, for a sheet
  // of that orientation.
  static std::optional<QPoint> DecalagesPhysiques(QPageLayout::Orientation AOrientation = QPageLayout::Portrait);
  // The resolution of the current printer, or none with the reason.
  static std::optional<QSize> ResolutionImprimanteCourante(QString& ARaison);
  // The converters of the current printer ask this class from now on.
  static void EnregistrerSourceResolution();

  // The print system (the workstation's by default); none goes back to it. Returns the previous one.
  static std::unique_ptr<TImprimantesSysteme> DefinirSysteme(std::unique_ptr<TImprimantesSysteme> ASysteme);
  static TImprimantesSysteme& Systeme();
};
