#pragma once
// The check made before an action that needs the internet: the configuration in force is tested; when no HTTPS
// test address was reached, a box explains what to check, with a link that opens the "Configuration HTTP" dialog
// (searching for a better configuration at once) and then tests again.

#include "Application/Attente.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

#include "Dialogues/Messages/QzMessages.h"

#include <functional>

class TQzHTMLViewer;
class QWidget;

ORQ_TEXTE(DialogueTestAccesInternet_RS_TitreConnexionInternet, "Vérification de la connexion Internet")

// The graphic application's sessions service: it also opens the configuration dialog.
struct ISessionsClientsHttpAppGraphique : IInterface {
  ORQ_INTERFACE(ISessionsClientsHttpAppGraphique, IInterface, "{112C7F90-F6DB-4A5B-B7B4-E38926F86DEF}")
  virtual void AfficherConfigClientsHttp(QWidget* parent, const IPtr<IAttente>& attente,
                                         bool chercherMeilleureConfig) = 0;
};

// The information box shown when the internet is not reached: the advice in an HTML viewer of 550 × 400 pixels.
// A click on a link of the text closes the box and asks for the configuration dialog.
class TQzInformationProblemeInternet : public TQzInformation {
 public:
  TQzInformationProblemeInternet(QWidget* AOwner, const QString& AHtml);
  bool LienClique() const { return FLienClique; }
  TQzHTMLViewer* Visionneuse() const { return FVisionneuse; }

 private:
  TQzHTMLViewer* FVisionneuse;
  bool FLienClique = false;
};

// True when the internet is reached, possibly after the user changed the configuration from the box; siAcces is
// then called. afficherSucces: say so when it is reached at once. Any failure is shown and answers false.
bool VerifierAccesInternet(const IPtr<ISessionsClientsHttp>& sessions, const IPtr<IAttente>& attente,
                           bool afficherSucces, const std::function<void()>& siAcces);
