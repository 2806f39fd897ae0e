// The seeds of the target of the console's remote contracts: authentication answers, the delegation records of
// each protocol, and the requests of the remote file-system service and of its callbacks as a proxy makes them.

#include "Communication/Interlocuteurs/Interlocuteur.h"
#include "OutilsFuzz.h"
#include "OutilsFuzzContrats.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// The caller owns the numbering. WriteOnly truncates, so a number used twice would replace the
// earlier seed without a message.
void EcrireGraineContrats(const QString& racine, int numero, const QByteArray& octets) {
  QDir().mkpath(racine + QStringLiteral("/contrats"));
  QFile fichier(QStringLiteral("%1/contrats/graine-%2").arg(racine).arg(numero));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
    std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
}

// The requests a proxy of I sends, each behind its choice bytes.
// With a context, the one of the interlocutor that publishes the callbacks the requests carry.
template <class I>
IPtr<I> ProxyGrainesContrats(const QString& racine, int& numero, const QByteArray& prefixe, bool avecOperation,
                             IContexteSerialisation* contexte = nullptr) {
  // A call on the returned interface is serialised by the proxy and handed to this function, which
  // writes the request as a seed and answers with an empty reply. The copies of racine and prefixe
  // let the proxy outlive this call; numero is held by reference, so the caller's counter must
  // outlive the proxy.
  const auto proxy = CreerInterface<TProxyCanalServiceInvocable>(
      DescriptionLocale<I>().get(),
      [=, &numero](const TGUID&, int32_t methode, const QByteArray& requete) {
        // With avecOperation the method's number less 3 follows the prefix: method 3 gives 0,
        // method 4 gives 1. Callbacks go without it, their second prefix byte already telling
        // which one is meant.
        const QByteArray choix = avecOperation ? prefixe + Octet(methode - 3) : prefixe;
        EcrireGraineContrats(racine, numero++, choix + requete);
        return TReponseAppel{};
      },
      nullptr, contexte);
  // The cast is unchecked. It holds because the proxy was built from the description of the same
  // I.
  return IPtr<I>(static_cast<I*>(proxy->GetInterfaceConcentree().get()));
}

}  // namespace

void GrainesContrats(const QString& racine) {
  // The contracts are declared before the first proxy or record is made.
  DeclarerContratsPourFuzz();
  // One counter runs through the whole function and through the proxies, so the direct seeds and
  // the captured requests share one series without gaps.
  int n = 0;
  // 11 is four bytes, the byte 01 and the six letters of "secret". The length is explicit because
  // of the zero bytes; the next seed ends after the first four.
  EcrireGraineContrats(racine, n++, Octet(0) + QByteArray("\x2A\0\0\0\x01secret", 11));
  EcrireGraineContrats(racine, n++, Octet(0) + QByteArray("\x2A\0\0\0", 4));

  TypeContenuDelegationAS contenu;
  contenu.Affectations = {daCAS, {ML_ModeEnseignant}, {1, 200}};
  contenu.PremierIndicateur = true;
  // The new GUID changes at each run, and so do the bytes of the seeds that hold it.
  contenu.Parametres << TypeParametresASDelegation{TGUID::Nouveau(), QStringLiteral("Académie"), true,
                                                   {ML_VieScolaire}, {3}, false};
  const QString texte = QStringLiteral("https://idp.exemple/");
  // The conversions to the common base give the list one element type. The last record has default
  // contents, for the case where nothing is filled in.
  for (const IPtr<TDelegationAuthentificationAS>& objet :
       {IPtr<TDelegationAuthentificationAS>(CreerInterface<TDelegationCASAS>(contenu, texte)),
        IPtr<TDelegationAuthentificationAS>(CreerInterface<TDelegationWsFedAS>(contenu, texte)),
        IPtr<TDelegationAuthentificationAS>(CreerInterface<TDelegationSamlAS>(contenu, QString())),
        IPtr<TDelegationAuthentificationAS>(CreerInterface<TDelegationEduConnectAS>(contenu)),
        IPtr<TDelegationAuthentificationAS>(CreerInterface<TDelegationOidcAS>(TypeContenuDelegationAS{}))})
    EcrireGraineContrats(racine, n++, Octet(1) + ObjetEcritContrats(objet->CommeIInterface()));

  const TDisqueOuPartageDynArray disques{{QStringLiteral("C:"), QStringLiteral("C:\\")}};
  // The temporary proxy lives to the end of the statement, long enough for Invoke to write its one
  // seed. The second prefix byte goes from 0 to 5 over the six callbacks.
  ProxyGrainesContrats<ICallbackAccesChemin>(racine, n, Octet(2) + Octet(0), false)->Invoke(true);
  ProxyGrainesContrats<ICallbackContenuFichier>(racine, n, Octet(2) + Octet(1), false)
      ->Invoke(QByteArray("contenu"));
  ProxyGrainesContrats<ICallbackListeRepertoiresEtFichiers>(racine, n, Octet(2) + Octet(2), false)
      ->Invoke({{true, QStringLiteral("base.orq"), 1 << 20, 45000.5}, {false, QStringLiteral("Archives"), 0, 0}});
  ProxyGrainesContrats<ICallbackListeRepertoire>(racine, n, Octet(2) + Octet(3), false)
      ->Invoke({QStringLiteral("Données"), QStringLiteral("Sauvegardes")});
  ProxyGrainesContrats<ICallbackPartageMemorises>(racine, n, Octet(2) + Octet(4), false)->Invoke(disques);
  ProxyGrainesContrats<ICallbackInfoServeur>(racine, n, Octet(2) + Octet(5), false)
      ->Invoke(TypeInfosServeur{QStringLiteral("orq"), QStringLiteral("ECOLE"), QStringLiteral("srv"), disques, disques});

  // Callbacks travel as the numbers under which an interlocutor publishes them.
  const auto interlocuteur = CreerInterface<TInterlocuteur>(1, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr);
  // These proxies are made to be passed as arguments; none of them is invoked here.
  const auto proxyDe = [](const IPtr<IInfoServiceInvocable>& description) {
    return CreerInterface<TProxyGeneriqueServiceInvocable>(description.get(), TousTypesDeClient, false);
  };
  const auto attente = proxyDe(DescriptionLocale<ICallbackStatutOperation>());
  const auto acces = proxyDe(DescriptionLocale<ICallbackAccesChemin>());
  const auto liste = proxyDe(DescriptionLocale<ICallbackListeRepertoiresEtFichiers>());
  const auto worker = proxyDe(DescriptionLocale<ICallbackWorkerServiceSystemeFichiersADistance>());
  const PCallbackStatutOperation statut = Supports<ICallbackStatutOperation>(attente->InterfaceService());
  const QString cible = QStringLiteral("poste");
  // The context comes from interlocuteur, so the callback arguments below are written as its
  // numbers.
  const IPtr<IServiceSystemeFichiersADistance> service =
      ProxyGrainesContrats<IServiceSystemeFichiersADistance>(racine, n, Octet(3), true,
                                                             interlocuteur->GetContexteSerialisation().get());
  service->EnregistrementCible(cible, Supports<ICallbackWorkerServiceSystemeFichiersADistance>(worker->InterfaceService()));
  service->TestAccesChemin(cible, QStringLiteral("C:\\Orq"), false, true,
                           Supports<ICallbackAccesChemin>(acces->InterfaceService()), statut);
  service->GetRepertoiresEtFichiers(cible, QStringLiteral("D:\\"), {QStringLiteral("*.orq")}, true,
                                    Supports<ICallbackListeRepertoiresEtFichiers>(liste->InterfaceService()), statut);
  // A null callback, where the neighbouring calls pass one.
  service->RenommerDossier(cible, QStringLiteral("D:\\"), QStringLiteral("a"), QStringLiteral("b"), nullptr);
  // The length 2 is needed: the content starts with a zero byte, and a plain literal would give an
  // empty array.
  service->EnregistrerContenuFichier(cible, QStringLiteral("D:\\a.txt"), QByteArray("\0\1", 2), statut);
  // Released after the last request, since the service proxy writes its callbacks through this
  // object's context.
  interlocuteur->Liberer();
}
