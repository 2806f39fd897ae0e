#pragma once
// What the session tests share: a sessions manager of a data server with its notifiers, an acting-user factory
// that accepts every session, a recorder of the session events, a fake disconnection service, and shortcuts to
// create client sessions.

#include "Application/ImplInformationApplication.h"
#include "Communication/Authentification/Qui.h"
#include "Communication/Sessions/SessionUtilisateur.h"
#include "Reseau/Sockets/UtilitairesReseau.h"
#include "ServeursAdministres/Sessions/GestionSessionsUtilisateurs.h"
#include "ServeursAdministres/Sessions/NotifieurChangementSession.h"

#include <QStringList>

namespace sessions_essai {

// Accepts every session, except those whose user identifier it is told to refuse.
class TInstanciateurQuiEssai : public TObjetInterfacable, public IInstanciateurQui {
  ORQ_INTERFACES(TInstanciateurQuiEssai, TObjetInterfacable, IInstanciateurQui)

 public:
  TInstanciateurQuiEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  bool Accepte(TypeGenreSession, const TGUID&, const IPtr<IInterface>&, uint8_t, uint32_t AIdent) override {
    // Incremented before the comparison, so a refused session counts as a question too.
    ++Questions;
    // Only the user identifier decides; the session kind, the GUID, the interface and the byte are
    // ignored. With the default value, 7 is accepted and 0xDEAD refused.
    return AIdent != IdentRefuse;
  }
  TQui* Creer(TypeGenreSession, const TGUID&, const IPtr<IInterface>&, uint8_t, uint32_t AIdent,
              uint32_t) override {
    // The leading :: is needed: inside the class the bare name finds this method, which hides the
    // free function template. The acting user has the same type whatever the session kind.
    return ::Creer<TQuiAdminServeur>(AIdent);
  }
  // Public so that a test can choose the refused identifier before it creates the session.
  uint32_t IdentRefuse = 0xDEADu;
  int Questions = 0;
};

// Counts its fillings.
class TRemplisseurEssai : public TObjetInterfacable, public IRemplisseurSessionUtilisateur {
  ORQ_INTERFACES(TRemplisseurEssai, TObjetInterfacable, IRemplisseurSessionUtilisateur)

 public:
  TRemplisseurEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Together with EstPret, answers true without looking at the session, so this filler never gives
  // a reason to skip or postpone a filling.
  bool Concerne(ISessionUtilisateur*) override { return true; }
  bool EstPret(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override {
    ++Remplissages;
    // The filler files itself as an extension of the session it fills, which leaves a trace on the
    // session as well as in the counter. The cast picks the base class that matches the IID under
    // which the pointer is stored.
    ASession->AjouterExtension(IRemplisseurSessionUtilisateur::IID,
                               IPtr<IRemplisseurSessionUtilisateur>(static_cast<IRemplisseurSessionUtilisateur*>(this)));
  }
  int Remplissages = 0;
};

// Records the session events: "nouvelle <id>", "courante <id> <niveau>", "fermeture <id>", "suppression <id>"; the
// application's session shows as "app".
class TAbonneSessionsEssai : public TObjetInterfacable, public INotifSession {
  ORQ_INTERFACES(TAbonneSessionsEssai, TObjetInterfacable, INotifSession)

 public:
  TAbonneSessionsEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  // Skips the first character of the identifier's text and keeps eight, the width of D1 in
  // hexadecimal. Two identifiers that differ only in their later fields therefore print alike, so
  // tests should vary the number given to Guid.
  static QString Nom(const IPtr<ISessionUtilisateur>& ASession) {
    // Must come before GetIdSession: a null session is an accepted input and prints as "aucune".
    if (!ASession) return QStringLiteral("aucune");
    const TGUID id = ASession->GetIdSession();
    return id.EstVide() ? QStringLiteral("app") : id.EnChaine().mid(1, 8);
  }
  void NouvelleSession(const IPtr<ISessionUtilisateur>& ASession) override { Lignes << "nouvelle " + Nom(ASession); }
  void ChangementSessionCourante(const IPtr<ISessionUtilisateur>& ASession, int32_t ANiveau) override {
    Lignes << QStringLiteral("courante %1 %2").arg(Nom(ASession)).arg(ANiveau);
  }
  void FermetureSession(const IPtr<ISessionUtilisateur>& ASession) override { Lignes << "fermeture " + Nom(ASession); }
  void SuppressionSession(const IPtr<ISessionUtilisateur>& ASession) override {
    Lignes << "suppression " + Nom(ASession);
  }
  // Lines stay in order of arrival and add up over the whole test; a test that wants only the
  // latest events clears the list itself.
  QStringList Lignes;
};

// Records the references that the manager takes and releases on the client images.
class TGestionDeconnexionsEssai : public TObjetInterfacable, public IGestionDeconnexions {
  ORQ_INTERFACES(TGestionDeconnexionsEssai, TObjetInterfacable, IGestionDeconnexions)

 public:
  TGestionDeconnexionsEssai()
      : TObjetInterfacable(TLiberation::AuDernierRelease),
        FAbonnes(CreerInvocateurMultiple<IAbonneDeconnexions>(geiAbandonner)) {}
  void AjouterReference(const TGUID& AInterlocuteur, const TGUID& AImage, const QString& ARaison) override {
    // The arg overload that takes three strings replaces them in one pass, so a percent sign in
    // the reason is not taken for a placeholder.
    Lignes << QStringLiteral("+ %1 %2 %3").arg(AInterlocuteur.EnChaine().mid(1, 8), AImage.EnChaine().mid(1, 8), ARaison);
  }
  void RetirerReference(const TGUID& AInterlocuteur, const TGUID& AImage, const QString& ARaison) override {
    Lignes << QStringLiteral("- %1 %2 %3").arg(AInterlocuteur.EnChaine().mid(1, 8), AImage.EnChaine().mid(1, 8), ARaison);
  }
  // Hands out the same invoker each time, so a subscriber added through one call is still there
  // for the next.
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  void Reserve() override {}
  QStringList Lignes;

 private:
  IPtr<IInvocateurMultipleInterface> FAbonnes;
};

// Setting the last byte keeps even Guid(0) different from the empty identifier, which would print
// as "app".
inline TGUID Guid(uint32_t ANumero) {
  TGUID guid;
  guid.D1 = ANumero;
  guid.D4[7] = 1;
  return guid;
}

// A data server's sessions manager and what it is made with.
struct TGestionEssai {
  IPtr<TInformationApplication> Application = CreerInterface<TInformationApplication>(
      QStringLiteral("ORQ"), ZKV_ORQ, GAT_ServeurDonnees, TypeVersion{2024, 1, 2, 3}, TypePlateforme{},
      TypePaysDistribution{}, sedAucune);
  IPtr<IAccesseurSessionCourante> Accesseur = CreerAccesseurSessionCourante();
  IPtr<TNotifieurChangementSession> NotifieurChangement = CreerInterface<TNotifieurChangementSession>();
  IPtr<TNotifieurEventImpactantSession> NotifieurImpact = CreerInterface<TNotifieurEventImpactantSession>();
  IPtr<TInstanciateurQuiEssai> Instanciateur = CreerInterface<TInstanciateurQuiEssai>();
  IPtr<TRemplisseurEssai> Remplisseur = CreerInterface<TRemplisseurEssai>();
  IPtr<TAbonneSessionsEssai> Evenements = CreerInterface<TAbonneSessionsEssai>();
  // Stays null unless the constructor is asked for it, so check the flag before reading its lines.
  IPtr<TGestionDeconnexionsEssai> Deconnexions;
  // Declared last, hence destroyed first: its reference goes before those on the objects it was
  // given.
  IPtr<TGestionSessionsUtilisateurs> Gestion;

  explicit TGestionEssai(int64_t ADelai = 0, bool AAvecDeconnexions = false, const QString& ADossierJournal = {}) {
    // Must precede the manager's construction, which receives this pointer. Without the flag the
    // manager is given a null disconnection service.
    if (AAvecDeconnexions) Deconnexions = CreerInterface<TGestionDeconnexionsEssai>();
    Gestion = CreerInterface<TGestionSessionsUtilisateurs>(
        IPtr<IInformationApplication>(Application.get()), Accesseur,
        IPtr<INotifieurChangementSession>(NotifieurChangement.get()),
        IPtr<INotifieurEventImpactantSession>(NotifieurImpact.get()), ADelai,
        IPtr<IGestionDeconnexions>(Deconnexions.get()), ADossierJournal);
    Gestion->AjouterInstanciateurQui(IPtr<IInstanciateurQui>(Instanciateur.get()));
    Gestion->AjouterRemplisseur(IPtr<IRemplisseurSessionUtilisateur>(Remplisseur.get()));
    // Subscribed once the manager exists, so the recorder holds nothing that was raised during its
    // construction.
    NotifieurChangement->GetInvocateur()->AjouterAbonne(static_cast<INotifSession*>(Evenements.get()));
  }
  ~TGestionEssai() {
    // Runs before the members are released, so the notifiers and the recorder can still be called
    // during both steps.
    Gestion->Finaliser();
    Gestion->Vider();
  }

  IPtr<ISessionUtilisateur> Courante() { return Accesseur->GetSessionCourante(); }

  // A client program of that kind on this machine's interlocutor I.
  IPtr<ISessionUtilisateur> Client(const TGUID& AId, const TGUID& AJeton, const TGUID& AInterlocuteur = Guid(0x1A),
                                   bool ACourante = false, TypeGenreApplicationTalmeo AGenre = GAT_Client,
                                   TypeModeDeLogin AMode = ML_ModeEnseignant, bool ALocale = false,
                                   const TGUID* AImage = nullptr, TypeProduitTalmeo AProduit = ZKV_ORQ,
                                   const QString& AMachine = QStringLiteral("poste-12")) {
    // The client's version, 2024.1.0.7, is lower than the application's 2024.1.2.3. The session
    // gets AutoriseModif, where Http passes AutoriseConsult, and a null AImage is passed on as it
    // is.
    return Gestion->CreerSessionClientExecutable(AProduit, AGenre, TypeVersion{2024, 1, 0, 7}, AMachine, false,
                                                 TGUID(), ALocale, AId, AJeton, AInterlocuteur, AImage, 3,
                                                 AutoriseModif, 0, 12, 0, AMode, ACourante, 0);
  }
  // The default interlocutor, 0x2B, differs from the 0x1A of Client, so the two kinds of session
  // share one only when a test passes it.
  IPtr<ISessionUtilisateur> Http(const TGUID& AId, uint8_t AMarqueur = 4, const QString& AEspace = QStringLiteral("Professeurs"),
                                 const TGUID& AInterlocuteur = Guid(0x2B)) {
    return Gestion->CreerSessionClientHttp(AId, AInterlocuteur, nullptr, 3, AutoriseConsult, 0, 40, AMarqueur, false,
                                           AEspace);
  }
};

}  // namespace sessions_essai
