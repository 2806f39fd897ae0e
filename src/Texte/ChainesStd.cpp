/*
 * Builds a label through the shared format, which holds its punctuation.
 */
#include "Texte/ChainesStd.h"

QString LibelleAvecDeuxPoints(QStringView libelle) { return Format(ChainesStd_RS_Libelle_S, {libelle}); }
