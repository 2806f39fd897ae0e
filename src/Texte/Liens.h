#pragma once
// Opening a web link in the user's browser.

#include <QString>

// The link as handed to the desktop: an http, https or mailto link; a text without a scheme that names a host
// ("www.exemple.fr/page") as an http link. Empty for anything else (files, programs, other schemes), which is
// never opened.
QString LienOuvrable(const QString& lien);

// Opens the link, trimmed, with the desktop's default verb; does nothing for an empty or refused link and says
// nothing when the desktop refuses it.
void OuvrirUrl(const QString& lien);
