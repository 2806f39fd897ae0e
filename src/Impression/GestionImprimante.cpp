/*
 * Works out which printer of the workstation is current, proves that its driver answers, and
 * builds job settings or measurements from it. The printer list is read afresh from the print
 * system for each question, and a shared index, or the default printer while it is -1, is resolved
 * against it into a position. That position plus one is the handle GetPrinterHandle gives and
 * GetDevMode turns back into a QPrinter. The availability checks and job settings report failures
 * in alert boxes, whereas the measuring methods return an empty optional.
 */
#include "Impression/GestionImprimante.h"

#include "Dessin/ImpressionDessin.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/ErreursSysteme.h"
#include "Plateforme/Format.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

// The workstation's printers, as Qt's print support sees them.
class TImprimantesQt final : public TImprimantesSysteme {
 public:
  QStringList Noms() override { return QPrinterInfo::availablePrinterNames(); }
  QString NomParDefaut() override { return QPrinterInfo::defaultPrinterName(); }
  std::unique_ptr<QPrinter> CreerPrinter(const QString& ANom) override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ANom);
    // A name taken from an earlier listing may have gone since, so the lookup is checked before a
    // QPrinter is built on it.
    if (info.isNull()) throw Exception(Format(GestionImprimante_RS_ImprimanteInconnue_S, {ANom}));
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid() || printer->resolution() <= 0)
      throw Exception(Format(GestionImprimante_RS_ImprimanteInvalide_S, {ANom}));
    return printer;
  }
};

// Empty until Systeme() first needs it; being local to the function, it is constructed on first
// use whatever the start-up order.
std::unique_ptr<TImprimantesSysteme>& SystemeCourant() {
  static std::unique_ptr<TImprimantesSysteme> systeme;
  return systeme;
}

int32_t gIndexImprimante = -1;

// A printer that cannot be used stops the print: told in an alert box, as the other print errors are, rather than
// as a piece of information.
void Informer(const QString& AMessage) { MessageAlerteAvecTitre(AMessage, GestionImprimante_RS_ImpressionImpossible); }

QString MessageErreurDriver(const QString& ADetail) {
  return GestionImprimante_RS_ErreurDriver.Texte() + QStringLiteral(":\r\n") + ADetail;
}

// The position of the current printer in ANoms: the index, or the default printer's while it is -1.
int32_t PositionCourante(const QStringList& ANoms) {
  // With three printers, index 2 is kept, index 5 gives -1 rather than the default printer, and
  // index -1 looks up the default's name. That lookup also gives -1 when the name is not in the
  // list.
  if (gIndexImprimante >= 0 && gIndexImprimante < ANoms.size()) return gIndexImprimante;
  if (gIndexImprimante >= 0) return -1;
  return static_cast<int32_t>(ANoms.indexOf(TUtilitaireGestionImprimante::Systeme().NomParDefaut()));
}

}  // namespace

std::unique_ptr<TImprimantesSysteme> TUtilitaireGestionImprimante::DefinirSysteme(
    std::unique_ptr<TImprimantesSysteme> ASysteme) {
  auto ancien = std::move(SystemeCourant());
  SystemeCourant() = std::move(ASysteme);
  // An index is a position in the previous system's list and would select an unrelated printer in
  // the new one.
  gIndexImprimante = -1;
  return ancien;
}

TImprimantesSysteme& TUtilitaireGestionImprimante::Systeme() {
  if (!SystemeCourant()) SystemeCourant() = std::make_unique<TImprimantesQt>();
  return *SystemeCourant();
}

int32_t TUtilitaireGestionImprimante::PrinterIndex() { return gIndexImprimante; }

void TUtilitaireGestionImprimante::SetPrinterIndex(int32_t AIndex) { gIndexImprimante = AIndex < 0 ? -1 : AIndex; }

bool TUtilitaireGestionImprimante::ImprimanteParDefautExiste() {
  try {
    const QStringList noms = Systeme().Noms();
    // Must precede PositionCourante, which would answer -1 for a stale index instead of falling
    // back to the default printer.
    if (gIndexImprimante >= noms.size()) gIndexImprimante = -1;
    return !noms.isEmpty() && PositionCourante(noms) >= 0;
  } catch (const Exception&) {
    return false;
  }
}

QString TUtilitaireGestionImprimante::NomImprimanteCourante() {
  try {
    const QStringList noms = Systeme().Noms();
    const int32_t position = PositionCourante(noms);
    return position >= 0 ? noms[position] : QString();
  } catch (const Exception&) {
    return {};
  }
}

bool TUtilitaireGestionImprimante::GetPrinterHandle(uint64_t& AHandle) {
  AHandle = 0;
  try {
    const QStringList noms = Systeme().Noms();
    if (gIndexImprimante >= noms.size()) {
      // The selection changes but the call still fails, without a message; a later call then works
      // on the first printer.
      if (!noms.isEmpty()) gIndexImprimante = 0;
      return false;
    }
    const int32_t position = PositionCourante(noms);
    if (position < 0) return false;
    // The driver must answer now: the handle stands for settings that can be built.
    Systeme().CreerPrinter(noms[position]);
    // Shifted by one so that 0 can mean no handle: the first printer, at position 0, gets handle
    // 1.
    AHandle = static_cast<uint64_t>(position) + 1;
    return true;
  } catch (const Exception& e) {
    Informer(MessageErreurDriver(e.Message()));
    return false;
  }
}

bool TUtilitaireGestionImprimante::GetDevMode(uint64_t AHandle, std::unique_ptr<QPrinter>& ADevMode) {
  QString detail;
  try {
    const QStringList noms = Systeme().Noms();
    // The handle is checked against the list as it is now, so it holds only while the printers
    // keep their order.
    if (AHandle >= 1 && AHandle <= static_cast<uint64_t>(noms.size())) {
      ADevMode = Systeme().CreerPrinter(noms[static_cast<qsizetype>(AHandle - 1)]);
      return true;
    }
    detail = TexteErreurSysteme(EINVAL);
  } catch (const Exception& e) {
    detail = e.Message();
  }
  Informer(MessageErreurDriver(detail));
  // Failure leaves by this exception, never by returning false, and ADevMode keeps what it held.
  throw EAbort(GestionImprimante_RS_ImpressionImpossible.Texte());
}

bool TUtilitaireGestionImprimante::ImprimanteDisponible() {
  // Stays true if the listing raises, so a print system that cannot be read is reported as having
  // no printer.
  bool aucune = true;
  try {
    aucune = Systeme().Noms().isEmpty();
  } catch (const Exception&) {
  }
  if (aucune) {
    Informer(GestionImprimante_RS_AucuneImprimante);
    return false;
  }
  if (!ImprimanteParDefautExiste()) {
    Informer(GestionImprimante_RS_AucuneImprimanteParDefaut);
    return false;
  }
  uint64_t handle = 0;
  if (!GetPrinterHandle(handle)) {
    Informer(GestionImprimante_RS_ErreurDriver);
    return false;
  }
  return true;
}

std::optional<QPoint> TUtilitaireGestionImprimante::DecalagesPhysiques(QPageLayout::Orientation AOrientation) {
  try {
    const QString nom = NomImprimanteCourante();
    if (nom.isEmpty()) return std::nullopt;
    const auto printer = Systeme().CreerPrinter(nom);
    // The queue tells its band for a portrait sheet: a landscape sheet has it turned a quarter.
    printer->setPageOrientation(QPageLayout::Portrait);
    QPageLayout mise = printer->pageLayout();
    mise.setUnits(QPageLayout::Point);
    const QMarginsF minimum = mise.minimumMargins();
    // Points are 1/72 inch: at 600 dpi, margins of 12 and 18 points become 100 and 150 pixels,
    // returned as (150, 100) for landscape.
    const double parPoint = printer->resolution() / 72.0;
    const QPoint decalages(static_cast<int>(std::lround(minimum.left() * parPoint)),
                           static_cast<int>(std::lround(minimum.top() * parPoint)));
    return AOrientation == QPageLayout::Landscape ? decalages.transposed() : decalages;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

std::optional<QSize> TUtilitaireGestionImprimante::ResolutionImprimanteCourante(QString& ARaison) {
  const QString nom = NomImprimanteCourante();
  if (nom.isEmpty()) {
    // A failed listing also ends here, since NomImprimanteCourante turns it into an empty name.
    ARaison = ImpressionDessin_RS_AucuneImprimante.Texte();
    return std::nullopt;
  }
  try {
    const auto printer = Systeme().CreerPrinter(nom);
    return QSize(printer->resolution(), printer->resolution());
  } catch (const Exception& e) {
    ARaison = e.Message();
    return std::nullopt;
  }
}

void TUtilitaireGestionImprimante::EnregistrerSourceResolution() {
  TConvertisseurUnitesImp::DefinirSourceImprimante(
      [](QString& ARaison) { return TUtilitaireGestionImprimante::ResolutionImprimanteCourante(ARaison); });
}
