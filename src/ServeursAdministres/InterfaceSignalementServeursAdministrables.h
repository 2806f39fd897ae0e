#pragma once
// The names of the two pipes on which the local servers signal their start to the console ("Declaration") and on
// which the console that serves them passes the news to the other consoles of the same identity ("Diffusion"):
// one base per product, component, country and first three version numbers, so that a console of another
// version never hears these signals. The pipe connectors turn the names into Unix socket paths.

#include "Application/InformationApplication.h"

#include <QString>

inline const QString NomTubeDeclaration = QStringLiteral("Declaration");
inline const QString NomTubeDiffusion = QStringLiteral("Diffusion");

// "\\.\pipe\Talmeo\" product code "\" component "\" country code "\" x.y.z.
QString ConstruireNomBaseTubesSignalement(const IPtr<IInformationApplication>& AInformationApplication);
// The base, "\" and the pipe's own name.
QString NomTubeSignalement(const QString& ANomBase, const QString& ANomTube);
