#pragma once
// The journal of the calls that the Orq test server serves: one line "Service.Methode" per call, appended to a file
// as soon as the call comes, so that a test driving a console reads which remote calls each of its steps made.
// Test equipment only.

#include <QString>

namespace serveur_essai {

class TServeurOrqEssai;

// Every interlocutor the server makes from now on writes its served calls to that file (emptied first). Called after
// the login's services, which come first and keep nothing served before them. Raises a French error when the file
// cannot be written.
void JournaliserAppelsEssai(TServeurOrqEssai& AServeur, const QString& AFichier);

}  // namespace serveur_essai
