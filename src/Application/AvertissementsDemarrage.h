#pragma once
// What the start found wrong in the files it reads and got past without them (a bad file kept as it was, or set
// aside, and the defaults used): each message waits here until the application, once it can show a box, shows it,
// once. Any thread.

#include <QString>
#include <QStringList>

void SignalerAvertissementDemarrage(const QString& message);
// The messages signalled since the last call, in their order; the list is emptied.
QStringList PrendreAvertissementsDemarrage();

// A file that could not be read and was set aside under copie (its content kept there); what shows its contents
// says so instead of showing them empty.
void NoterFichierMisDeCote(const QString& fichier, const QString& copie);
// The copy of the last file of that name (without its folder) set aside by this process; empty when none or when
// that copy has gone.
QString CopieFichierMisDeCote(const QString& nomFichier);
