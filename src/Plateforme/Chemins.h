#pragma once
// Joining paths, shared by every library (journals, settings, special folders). Paths use "/" as the separator;
// a name "carries a drive" when it is an absolute path.

#include <QString>

// The folder joined to a name: the name alone when the folder is empty or the name is absolute; otherwise the
// folder, a separator when it lacks one, and the name. With AEtendre, the result is made an absolute path with
// "." and ".." resolved.
QString CombinerChemin(const QString& ADossier, const QString& ANom, bool AEtendre = false);

// The path with a trailing "/" added when missing (an empty path stays empty).
QString AvecSeparateurFinal(const QString& AChemin);
