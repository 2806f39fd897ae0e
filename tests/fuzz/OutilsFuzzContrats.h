/*
 * Gives both sides of the remote file-system contract without touching a disk. A request to the
 * service is answered at once, inside the call, through the callbacks it was given: an empty or
 * tiny result first where the method has one, then a failure status. The callbacks object takes
 * the results of the other direction and adds their sizes and values to a total, which forces each
 * received field it sums to be read. The declarations at the end are a separate step that the two
 * classes do not trigger themselves.
 */
#pragma once
// The console's remote contracts for the fuzz target and its seeds: local implementations of the remote
// file-system service and of its result callbacks, which look at every value they receive.

#include "Communication/Authentification/DelegationAuthentification.h"
#include "Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "Communication/Authentification/ServiceASAuthentification.h"
#include "Communication/FichiersADistance/ServiceSystemeFichiersADistance.h"

#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <QStringList>

// An object as a binary formatter writes it, its class name first.
inline QByteArray ObjetEcritContrats(IInterface* objet) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  // The buffer is opened before the formatter is built on it, and is declared first so that it is
  // destroyed last.
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->EcrireInterface(objet, TFSTout::Classe());
  // Synchronising comes before the bytes are taken, so that nothing the formatter may still hold
  // is missing from them.
  formateur->Synchroniser();
  // Returned by value, so the bytes outlive the local buffer.
  return tampon.data();
}

// One object implements six callback interfaces, so it can be passed wherever any of them is
// expected. The overloads of Invoke are told apart by their argument type alone, and all add to
// the same Total.
class TCallbacksFuzz : public TObjetInterfacable,
                       public ICallbackAccesChemin,
                       public ICallbackContenuFichier,
                       public ICallbackListeRepertoiresEtFichiers,
                       public ICallbackListeRepertoire,
                       public ICallbackPartageMemorises,
                       public ICallbackInfoServeur {
  ORQ_INTERFACES(TCallbacksFuzz, TObjetInterfacable, ICallbackAccesChemin, ICallbackContenuFichier,
                 ICallbackListeRepertoiresEtFichiers, ICallbackListeRepertoire, ICallbackPartageMemorises,
                 ICallbackInfoServeur)

 public:
  TCallbacksFuzz() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Sums that may wrap: any value a peer sends is looked at, none is trusted.
  void Invoke(bool a) override { Total += a; }
  void Invoke(const QByteArray& a) override { Total += a.size(); }
  // Sizes are cast to unsigned before the addition, where wrapping is defined. A name of 3
  // characters, a size of -1 and a positive date add 3 + (2^64 - 1) + 1, which wraps to 3.
  void Invoke(const TFichierOuRepertoireDynArray& a) override {
    for (const TypeFichierOuRepertoire& f : a)
      Total += static_cast<uint64_t>(f.Nom.size()) + static_cast<uint64_t>(f.Taille) + (f.DateModification > 0);
  }
  // Joining with an empty separator makes one text of all the names, so "ab" and "c" add 3 and an
  // empty list adds 0.
  void Invoke(const QStringList& a) override { Total += a.join(QString()).size(); }
  void Invoke(const TDisqueOuPartageDynArray& a) override {
    for (const TypeDisqueOuPartage& d : a) Total += d.Nom.size() + d.Chemin.size();
  }
  void Invoke(const TypeInfosServeur& a) override {
    Total += a.NomUtilisateur.size() + a.NomDomaine.size() + a.NomMachineServeur.size();
    // The two lists go back through Invoke, so their entries are counted as when a list arrives
    // alone.
    Invoke(a.DisquesLocaux);
    Invoke(a.PartagesMemorises);
  }
  uint64_t Total = 0;
};

// Calls back every callback it is given: a callback read from a request without a way back drops its calls.
class TSystemeFichiersFuzz : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORQ_INTERFACES(TSystemeFichiersFuzz, TObjetInterfacable, IServiceSystemeFichiersADistance)

 public:
  TSystemeFichiersFuzz() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // The only method without a status callback: it calls the worker it receives instead, and passes
  // it a null status callback.
  void EnregistrementCible(const QString&, const PCallbackWorkerServiceSystemeFichiersADistance& w) override {
    if (w) Rappeler([&] { w->CreerDossier(QStringLiteral("C:\\"), QStringLiteral("x"), nullptr); });
  }
  void GetInfosServeur(const QString&, const IPtr<ICallbackInfoServeur>& c, const PCallbackStatutOperation& a) override {
    if (c) Rappeler([&] { c->Invoke(TypeInfosServeur{}); });
    Statut(a);
  }
  void GetPartageMemorises(const QString&, const IPtr<ICallbackPartageMemorises>& c,
                           const PCallbackStatutOperation& a) override {
    if (c) Rappeler([&] { c->Invoke(TDisqueOuPartageDynArray{}); });
    Statut(a);
  }
  void TestAccesChemin(const QString&, const QString&, bool, bool, const IPtr<ICallbackAccesChemin>& c,
                       const PCallbackStatutOperation& a) override {
    if (c) Rappeler([&] { c->Invoke(true); });
    Statut(a);
  }
  void GetRepertoiresFils(const QString&, const QString&, bool, const IPtr<ICallbackListeRepertoire>& c,
                          const PCallbackStatutOperation& a) override {
    if (c) Rappeler([&] { c->Invoke(QStringList{}); });
    Statut(a);
  }
  void GetRepertoiresEtFichiers(const QString&, const QString&, const QStringList& f, bool,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& c,
                                const PCallbackStatutOperation& a) override {
    // Only the number of filters is counted; their texts are not read.
    Total += static_cast<uint64_t>(f.size());
    if (c) Rappeler([&] { c->Invoke(TFichierOuRepertoireDynArray{}); });
    Statut(a);
  }
  // No folder is created: the arguments are ignored and only the status is sent, as for renaming
  // and for editing a share.
  void CreerDossier(const QString&, const QString&, const QString&, const PCallbackStatutOperation& a) override {
    Statut(a);
  }
  void RenommerDossier(const QString&, const QString&, const QString&, const QString&,
                       const PCallbackStatutOperation& a) override {
    Statut(a);
  }
  void EditerPartage(const QString&, const QString&, bool, const PCallbackStatutOperation& a) override { Statut(a); }
  void RecupererContenuFichier(const QString&, const QString&, const IPtr<ICallbackContenuFichier>& c,
                               const PCallbackStatutOperation& a) override {
    if (c) Rappeler([&] { c->Invoke(QByteArray("x")); });
    Statut(a);
  }
  void EnregistrerContenuFichier(const QString&, const QString&, const QByteArray& contenu,
                                 const PCallbackStatutOperation& a) override {
    Total += static_cast<uint64_t>(contenu.size());
    Statut(a);
  }
  uint64_t Total = 0;

 private:
  // Runs one callback and drops any Exception it throws; other types still pass through. The
  // result and the status are wrapped separately, so a result callback that throws does not
  // prevent the status from being sent.
  template <class F>
  void Rappeler(F&& appel) {
    try {
      appel();
    } catch (const Exception&) {
    }
  }
  // Reports code 3 whatever was asked, even after a result was delivered. A null callback is
  // skipped, so callers need not test it.
  void Statut(const PCallbackStatutOperation& a) {
    if (a) Rappeler([&] { a->SignalerCodeEchec(3, QStringLiteral("échec")); });
  }
};

// Does not call DeclarerPourFuzz of OutilsFuzz.h, whose declarations remain a separate call. Each
// delegation class is declared by its own line.
inline void DeclarerContratsPourFuzz() {
  DeclarerMetaInfoServicesCommunication();
  DeclarerMetaInfoServiceASAuthentification();
  // The delegation records, as the console's start-up declares them.
  TDelegationCASAS::DeclarerMetaInfoClasse();
  TDelegationWsFedAS::DeclarerMetaInfoClasse();
  TDelegationSamlAS::DeclarerMetaInfoClasse();
  TDelegationEduConnectAS::DeclarerMetaInfoClasse();
  TDelegationOidcAS::DeclarerMetaInfoClasse();
}
