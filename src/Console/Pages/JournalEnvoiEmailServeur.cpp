/*
 * Builds the title, category filter and event source of the sending journal, then hands them to
 * the shared event-log viewer, whose result goes back to the caller unchanged.
 */
#include "Console/Pages/JournalEnvoiEmailServeur.h"

#include "Console/Pages/FrameConfigurationEnvoiEmailServeur.h"
#include "Console/Pages/FrameJournalDesEvenements.h"
#include "Objets/ProduitTalmeo.h"
#include "Plateforme/Format.h"
#include "ServeursAdministres/Messagerie/ServiceEnvoiMailServeur.h"

#include <QApplication>

using namespace Qt::StringLiterals;

QString TitreJournalEnvoiCourriers(IInformationApplication* AInformationApplication) {
  // Without application information the title still names a product, the one ZKV_ORQ stands for.
  const TypeProduitTalmeo produit = AInformationApplication ? AInformationApplication->GetProduit() : ZKV_ORQ;
  return Format(JournalEnvoiEmailServeur_RS_Titre_S, {LibelleProduitTalmeo(produit)});
}

QStringList CategoriesJournalEnvoiCourriers(Qt::KeyboardModifiers AModificateurs) {
  // An empty list means no category filter, hence the whole journal.
  if (ExactementShiftEtCtrlEnvoiEmail(AModificateurs)) return {};
  return {u"HIST"_s, u"SECURITE"_s};
}

bool AfficherJournalEnvoiCourriers(QWidget* AOwner, const IPtr<IInformationApplication>& AInformationApplication,
                                   const IPtr<IInterface>& ASessionsHttp, const IPtr<IAttente>& AAttente,
                                   const IPtr<ISourceJournalEvenements>& ASource) {
  // A source given by the caller wins; the explicit conversion gives both branches one pointer
  // type.
  const IPtr<ISourceJournalEvenements> source =
      ASource ? ASource : IPtr<ISourceJournalEvenements>(CreerInterface<TSourceJournalEvenementEnvoiCourrier>().get());
  // queryKeyboardModifiers reads the keys held at this very moment, where keyboardModifiers would
  // give the state left by the last event received.
  return AfficherJournalDesEvenements(AOwner, TitreJournalEnvoiCourriers(AInformationApplication.get()), source,
                                      CategoriesJournalEnvoiCourriers(QApplication::queryKeyboardModifiers()), {},
                                      AInformationApplication, ASessionsHttp, AAttente);
}
