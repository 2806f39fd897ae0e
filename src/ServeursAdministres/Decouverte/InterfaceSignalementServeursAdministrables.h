#pragma once
// The names of the two pipes on which the local servers signal their start to the console ("Declaration") and on
// which the console that serves them passes the news to the other consoles of the same identity ("Diffusion"):
// one base per product, component, country and first three version numbers, so that a console of another
// version never hears these signals. The pipe connectors turn the names into Unix socket paths.

#include "Application/InformationApplication.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QString>

inline const QString NomTubeDeclaration = QStringLiteral("Declaration");
inline const QString NomTubeDiffusion = QStringLiteral("Diffusion");

// "\\.\pipe\Talmeo\" product code "\" component "\" country code "\" x.y.z.
QString ConstruireNomBaseTubesSignalement(const IPtr<IInformationApplication>& AInformationApplication);
// The base, "\" and the pipe's own name.
QString NomTubeSignalement(const QString& ANomBase, const QString& ANomTube);

// Called by a local server that has just written its entry in the local list file, on the "Declaration" pipe.
ORQ_INTERFACE_INVOCABLE(IServiceSignalerServeurAdministrable, IInterface, "{9A611487-5134-4B32-A455-E130266D5DEA}",
                        (void, SignalerDemarrageServeur))

// The call of a start signal travels under the transport cipher; a call with other options is refused.
inline constexpr int32_t OptionsAppelSignalementServeur = 0x100;

// The description served on the "Declaration" pipe, with the options that the call must carry.
IPtr<IInfoServiceInvocable> DescriptionServiceSignalerServeurAdministrable();
