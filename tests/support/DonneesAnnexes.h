#pragma once
// The annex data that a manager writes for one request with those call options, and the transaction that it
// reads back from bytes, through a binary formatter.

#include "Serialisation/Formateurs/BinaryFormatter.h"
#include "Serialisation/Services/GestionDonneesAnnexes.h"

#include <QBuffer>
#include <QByteArray>

inline QByteArray EcrireDonneesAnnexesEssai(IGestionDonneesAnnexes* gestion, int32_t autorisations) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  {
    const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
    gestion->EcrireDonneesAnnexes(formateur->CommeIFormatter(), autorisations);
  }
  return octets;
}

inline IPtr<ITransactionBackendServices> LireDonneesAnnexesEssai(IGestionDonneesAnnexes* gestion, QByteArray octets,
                                                                 int32_t autorisations) {
  QBuffer tampon(&octets);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  return gestion->LireDonneesAnnexes(formateur->CommeIFormatter(), autorisations);
}
