#pragma once
// TAfficheurTrace: the base of the objects that show a trace text to a developer. It remembers the last text shown
// under each key, can skip a text identical to the last one of its key, hands the previous text along so that the
// window can compare the two, and can be suspended (calls nest). The window is a derived class of the developer
// tools (Montrer).
//
// ResultatEnChaine turns a result of a remote operation and its detail results into one text: «text (Détail :
// a - b - c)» in the compact form, the details one per line otherwise.

#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Serialisation/Services/Resultat.h"

#include <QHash>
#include <QString>
#include <cstdint>

ORQ_TEXTE(AfficheurTrace_RS_Detail, "Détail :")

// Bit 0 of the options of ResultatEnChaine: the compact form.
inline constexpr uint8_t orcCompact = 0x01;

QString ResultatEnChaine(const IPtr<IResultat>& AResultat, uint8_t AOptions);

struct IAfficheurTrace : IInterface {
  ORQ_INTERFACE(IAfficheurTrace, IInterface, "{AEF44BCD-AD98-4D93-847E-286E926C3E11}")
  virtual void AfficherTrace(const QString& ATitre, const QString& ATrace, const QString& ACle, bool AComparer,
                             uint8_t AMode) = 0;
  virtual void AfficherResultat(const QString& ATitre, const IPtr<IResultat>& AResultat, const QString& ACle,
                                bool AComparer, uint8_t AMode) = 0;
  virtual void OublierTrace(const QString& ACle) = 0;
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

class TAfficheurTrace : public TObjetInterfacable, public IAfficheurTrace {
  ORQ_INTERFACES(TAfficheurTrace, TObjetInterfacable, IAfficheurTrace)
 public:
  TAfficheurTrace() : TObjetInterfacable(TLiberation::AuDernierRelease) {}

  void AfficherTrace(const QString& ATitre, const QString& ATrace, const QString& ACle, bool AComparer,
                     uint8_t AMode) override;
  void AfficherResultat(const QString& ATitre, const IPtr<IResultat>& AResultat, const QString& ACle, bool AComparer,
                        uint8_t AMode) override;
  void OublierTrace(const QString& ACle) override { FDerniersTextes.remove(ACle); }
  void Suspendre() override { ++FSuspension; }
  // Never below 0: an unmatched call would otherwise keep the displayer silent for good.
  void Reprendre() override {
    if (FSuspension > 0) --FSuspension;
  }

  int32_t Suspension() const { return FSuspension; }
  int32_t NbCles() const { return static_cast<int32_t>(FDerniersTextes.size()); }

 protected:
  // Shows the text (mode 0 shows nothing); with a previous text the window compares the two.
  virtual void Montrer(const QString& ATitre, const QString& ATrace, const QString& ATracePrecedente, uint8_t AMode) = 0;

 private:
  QHash<QString, QString> FDerniersTextes;
  int32_t FSuspension = 0;
};
