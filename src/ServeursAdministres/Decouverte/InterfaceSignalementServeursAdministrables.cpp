/*
 * Builds the pipe names in two steps, a base from the application's identity and then one suffix
 * per pipe, along with the service description, so that both ends can derive the same values.
 */
#include "ServeursAdministres/Decouverte/InterfaceSignalementServeursAdministrables.h"

#include "Communication/Services/SerialisationAuto.h"

QString ConstruireNomBaseTubesSignalement(const IPtr<IInformationApplication>& AInformationApplication) {
  const TypeVersion version = AInformationApplication->GetVersion();
  // All six values go through one arg call, which substitutes in a single pass: a percent sign
  // inside a value is not taken for a placeholder.
  return QStringLiteral("\\\\.\\pipe\\Talmeo\\%1\\%2\\%3\\%4.%5.%6")
      .arg(AInformationApplication->GetCodeProduit(), AInformationApplication->GetCodeGenreApplication(),
           CodePaysDistribution(AInformationApplication->GetPaysDistribution()),
           QString::number(version.GetNumeroOuZero(0)), QString::number(version.GetNumeroOuZero(1)),
           QString::number(version.GetNumeroOuZero(2)));
}

QString NomTubeSignalement(const QString& ANomBase, const QString& ANomTube) {
  return ANomBase + QLatin1Char('\\') + ANomTube;
}

IPtr<IInfoServiceInvocable> DescriptionServiceSignalerServeurAdministrable() {
  return IPtr<IInfoServiceInvocable>(
      TInfoServiceInvocableAuto::De<IServiceSignalerServeurAdministrable>(OptionsAppelSignalementServeur));
}
