/*
 * Stands in for the HTTP sessions and configuration service, all in memory. Getters read Config;
 * its setters go through Changer, which compares Config's revision before and after the change,
 * tells the subscribers and returns whether it moved. The proxy and configuration tests go through
 * ResultatSuivant, which counts the call, runs the test's hook, then throws or answers from the
 * prepared results. Sessions are built on first request and kept. Nothing is locked, so calls and
 * direct changes to the public fields belong on one thread.
 */
#pragma once
// A sessions service of the tests, without configuration thread: its configuration is a record of its own,
// changed at once by every operation (subscribers told after each change that altered it); tests and searches
// answer what the test gave and count their calls. Its sessions go direct (or as the record says).

#include "Objets/ObjetInterfacable.h"
#include "Reseau/Http/ConfigClientsHttp.h"
#include "Reseau/Http/ISessionsClientsHttp.h"

#include <functional>
#include <memory>

class TSessionsClientsHttpEssai : public TObjetInterfacable, public ISessionsClientsHttp {
  ORQ_INTERFACES(TSessionsClientsHttpEssai, TObjetInterfacable, ISessionsClientsHttp, IConfigClientsHttp)

 public:
  TSessionsClientsHttpEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {
    Config.SetUserAgent(QStringLiteral("AdminServeurOrq"));
  }

  // Public, so a test can prepare it directly; such a change bypasses Changer and tells no
  // subscriber.
  TypeConfigClientsHttp Config;
  QList<TypeTabResultatsTestsConfigClientsHttp> ResultatsTests;  // answered in turn, the last one repeated
  TypeTabPropositionsModifConfigClientsHttp Propositions;
  QStringList ProxiesAvecInfoAuth;
  // Counts the three Tester methods together; searches and checks have their own counters.
  int NbTests = 0;
  int NbRecherches = 0;
  int NbVerifications = 0;
  QList<TypePropositionModifConfigClientsHttp> PropositionsAppliquees;
  QStringList ProxiesTestes;
  QString ErreurTest;  // raised by the tests when set
  QString ErreurCopie;  // raised by the copy to the system's settings when set
  std::function<void()> PendantTest;  // called within each test and search

  // ISessionsClientsHttp
  TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() override { return Session(FSans, false); }
  TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() override { return Session(FAvec, true); }
  TSessionClientsHttp& GetSession() override { return Session(FSelonConfig, Config.AnciennesVersionsTLS()); }
  // The new service receives a duplicate of the configuration only: subscribers, prepared results
  // and counters stay behind, so a change made in one service is not announced to the subscribers
  // of the other.
  IPtr<ISessionsClientsHttp> CreerSessionsPourThread() override {
    auto autre = CreerInterface<TSessionsClientsHttpEssai>();
    autre->Config = Config.Dupliquer();
    return IPtr<ISessionsClientsHttp>(autre);
  }

  // IConfigClientsHttp
  bool GetUtiliserVersionsTLSDuSysteme() override { return Config.UtiliserVersionsTLSDuSysteme(); }
  bool GetSansSupportTls1_3() override { return Config.SansSupportTls1_3(); }
  bool GetAnciennesVersionsTLS() override { return Config.AnciennesVersionsTLS(); }
  bool SetAnciennesVersionsTLS(bool v) override { return Changer([&] { Config.SetAnciennesVersionsTLS(v); }); }
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return Config.GenreConfigProxy(); }
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp g) override {
    return Changer([&] { Config.SetGenreConfigProxy(g); });
  }
  QString GetProxyHttpSysteme() override { return Config.ProxyHttpSysteme(); }
  QString GetProxyHttpsSysteme() override { return Config.ProxyHttpsSysteme(); }
  QStringList GetTabExceptionsProxiesSysteme() override { return Config.TabExceptionsProxiesSysteme(); }
  QString GetProxyHttpTalmeo() override { return Config.ProxyHttpTalmeo(); }
  bool SetProxyHttpTalmeo(const QString& p) override { return Changer([&] { Config.SetProxyHttpTalmeo(p); }); }
  QString GetProxyHttpsTalmeo() override { return Config.ProxyHttpsTalmeo(); }
  bool SetProxyHttpsTalmeo(const QString& p) override { return Changer([&] { Config.SetProxyHttpsTalmeo(p); }); }
  QStringList GetTabExceptionsProxiesTalmeo() override { return Config.TabExceptionsProxiesTalmeo(); }
  bool SetTabExceptionsProxiesTalmeo(const QStringList& e) override {
    return Changer([&] { Config.SetTabExceptionsProxiesTalmeo(e); });
  }
  QString GetUrlConfigProxies() override { return Config.UrlConfigProxies(); }
  bool SetUrlConfigProxies(const QString& u) override { return Changer([&] { Config.SetUrlConfigProxies(u); }); }
  QStringList GetTabProxiesConnus() override { return Config.TabProxiesConnus(); }
  QStringList GetTabExceptionsProxiesConnues() override { return Config.TabExceptionsProxiesConnues(); }
  QStringList GetTabUrlConfigProxiesConnues() override { return Config.TabUrlConfigProxiesConnues(); }
  QStringList GetTabUrlTest() override { return Config.GetTabUrlTestPlusBuiltIn(); }
  bool AjouterProxyConnu(const QString& p) override { return Changer([&] { Config.AjouterProxyConnu(p); }); }
  bool RenommerProxyConnu(const QString& a, const QString& b) override {
    // Equal names return false at once, without removing and adding the same entry. Both steps run
    // inside one Changer call, so subscribers are told once, when the new name is already in
    // place.
    return a != b && Changer([&] {
      Config.SupprimerProxyConnu(a);
      Config.AjouterProxyConnu(b);
    });
  }
  bool PeutSupprimerProxyConnu(const QString& p) override { return Config.ProxyConnuModifiable(p); }
  void SupprimerTabProxiesConnus(const QStringList& t) override {
    // One Changer call covers the whole list: removing three proxies tells the subscribers once,
    // not three times. An empty list changes nothing and tells nobody.
    Changer([&] { for (const QString& p : t) Config.SupprimerProxyConnu(p); });
  }
  bool AjouterExceptionProxiesConnue(const QString& e) override {
    return Changer([&] { Config.AjouterExceptionProxiesConnue(e); });
  }
  bool RenommerExceptionProxiesConnue(const QString& a, const QString& b) override {
    return a != b && Changer([&] {
      Config.SupprimerExceptionProxiesConnue(a);
      Config.AjouterExceptionProxiesConnue(b);
    });
  }
  bool PeutSupprimerExceptionProxiesConnue(const QString& e) override {
    return Config.ExceptionProxiesConnueModifiable(e);
  }
  void SupprimerTabExceptionsProxiesConnues(const QStringList& t) override {
    Changer([&] { for (const QString& e : t) Config.SupprimerExceptionProxiesConnue(e); });
  }
  bool AjouterUrlConfigProxiesConnue(const QString& u) override {
    return Changer([&] { Config.AjouterUrlConfigProxiesConnue(u); });
  }
  bool RenommerUrlConfigProxiesConnue(const QString& a, const QString& b) override {
    return a != b && Changer([&] {
      Config.SupprimerUrlConfigProxiesConnue(a);
      Config.AjouterUrlConfigProxiesConnue(b);
    });
  }
  void SupprimerTabUrlConfigProxiesConnues(const QStringList& t) override {
    Changer([&] { for (const QString& u : t) Config.SupprimerUrlConfigProxiesConnue(u); });
  }
  bool AjouterUrlTest(const QString& u) override { return Changer([&] { Config.AjouterUrlTest(u); }); }
  bool RenommerUrlTest(const QString& a, const QString& b) override {
    return a != b && Changer([&] {
      Config.SupprimerUrlTest(a);
      Config.AjouterUrlTest(b);
    });
  }
  bool PeutSupprimerUrlTest(const QString& u) override { return Config.UrlTestModifiable(u); }
  void SupprimerTabUrlTest(const QStringList& t) override {
    Changer([&] { for (const QString& u : t) Config.SupprimerUrlTest(u); });
  }
  QStringList GetTabProxiesAvecInfoAuth() override { return ProxiesAvecInfoAuth; }
  void SupprimerInfoAuthDeProxies(const QStringList& t) override {
    // This list lives outside Config, so no revision moves and no subscriber is told. removeAll
    // drops repeated entries as well.
    for (const QString& p : t) ProxiesAvecInfoAuth.removeAll(p);
  }
  bool CopierConfigTalmeoVersConfigSysteme() override {
    // Raised before the change, so a failed copy leaves Config as it was. A successful one copies
    // no proxy values: it only switches the kind of proxy configuration.
    if (!ErreurCopie.isEmpty()) throw Exception(ErreurCopie);
    return Changer([&] { Config.SetGenreConfigProxy(gcpConfigSysteme); });
  }
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString& p, const IPtr<IAttente>&) override {
    // Recorded before the answer, so a call that ErreurTest makes throw still leaves its proxy in
    // the list.
    ProxiesTestes.append(p);
    return ResultatSuivant();
  }
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString&, const IPtr<IAttente>&) override {
    return ResultatSuivant();
  }
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(const IPtr<IAttente>&) override { return ResultatSuivant(); }
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(const IPtr<IAttente>&) override {
    // Searches do not pass through ResultatSuivant: NbTests stays as it is and ErreurTest does not
    // make them throw.
    ++NbRecherches;
    if (PendantTest) PendantTest();
    return Propositions;
  }
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& p) override {
    PropositionsAppliquees.append(p);
    return Changer([&] { Config.AppliquerPropositionModif(p); });
  }
  void VerifierChangementConfig(bool) override { ++NbVerifications; }
  // Duplicates are not filtered: a subscriber added twice is told twice per change, and Desabonner
  // takes away one entry per call.
  void Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& a) override { FAbonnes.append(a); }
  void Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& a) override { FAbonnes.removeOne(a); }
  qsizetype NbAbonnes() const { return FAbonnes.size(); }

 private:
  template <class F>
  bool Changer(F changement) {
    // The revision alone decides whether something changed; if it has not moved, the result is
    // false and subscribers hear nothing. If changement throws, they are not told either.
    const int32_t avant = Config.Revision();
    changement();
    if (Config.Revision() == avant) return false;
    // The loop runs over a copy because a subscriber may call Abonner or Desabonner from
    // SurChangementConfig, which would alter FAbonnes during the iteration. A subscriber removed
    // during the round is therefore still called in it. QList shares its data until one side is
    // modified, so the copy is cheap.
    const auto abonnes = FAbonnes;
    for (const auto& abonne : abonnes) abonne->SurChangementConfig();
    return true;
  }
  TypeTabResultatsTestsConfigClientsHttp ResultatSuivant() {
    ++NbTests;
    // Runs before ErreurTest and ResultatsTests are read, so the hook can still set the error or
    // the answer of the call in progress.
    if (PendantTest) PendantTest();
    if (!ErreurTest.isEmpty()) throw Exception(ErreurTest);
    if (ResultatsTests.isEmpty()) return {};
    // With two results R1 and R2, the first call takes R1 out; the second and later ones find a
    // single entry and return R2 without removing it.
    return ResultatsTests.size() > 1 ? ResultatsTests.takeFirst() : ResultatsTests.first();
  }
  // The reference stays valid as long as the service, since nothing here resets a slot. Once the
  // slot is filled the arguments no longer count, so a later change to Config does not rebuild the
  // session.
  TSessionClientsHttp& Session(std::unique_ptr<TSessionClientsHttp>& session, bool anciennes) {
    if (!session) session = std::make_unique<TSessionClientsHttp>(Config.ConstruireInfoCreation(anciennes));
    return *session;
  }
  QList<IPtr<IAbonneChangementConfigClientsHttp>> FAbonnes;
  std::unique_ptr<TSessionClientsHttp> FSans;
  std::unique_ptr<TSessionClientsHttp> FAvec;
  std::unique_ptr<TSessionClientsHttp> FSelonConfig;
};
