// The seeds of the target of a server's automatic-task settings: the answers of its readings as a server gives
// them.

#include "OutilsFuzz.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Plays both ends of a remote call to obtain real answers. Each call on the proxy reaches a
// lambda, which has the servant run it on a service with fixed values, saves the bytes of the
// answer as a seed, then hands the answer back to the proxy. The seed number and the choice byte
// are locals that the lambda captures by reference, so the choice has to be set before each call.
// The writer only names the file, creates its folder and reports a failed or short write on
// stderr.
void EcrireGraineTacheAuto(const QString& racine, int numero, const QByteArray& octets) {
  QDir().mkpath(racine + QStringLiteral("/tache_auto_serveur"));
  QFile fichier(QStringLiteral("%1/tache_auto_serveur/graine-%2").arg(racine).arg(numero));
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
    std::fprintf(stderr, "écriture impossible : %s\n", qPrintable(fichier.fileName()));
}

// A base of two establishments, the second exported to a partner's URL with some data chosen.
class TServiceGrainesTacheAuto : public TObjetInterfacable, public IServiceASParametresTacheAuto {
  ORQ_INTERFACES(TServiceGrainesTacheAuto, TObjetInterfacable, IServiceASParametresTacheAuto)

 public:
  TServiceGrainesTacheAuto() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeInfosBasePourExportAuto LireInfosBasePourExportAuto() override {
    return {true, true, 1, QStringLiteral("0000000A")};
  }
  TypeDeclencheurTacheAuto LireDeclencheurAuto(uint32_t, TypeExportGenre, const QString&) override {
    return {true, FE_IntervalleRegulier, 0.25, 45, QStringLiteral("SERVEUR_HQ"), false};
  }
  void ModifierDeclencheurAuto(uint32_t, TypeExportGenre, const QString&, const TypeDeclencheurTacheAuto&) override {}
  TypeInfoEtablissementPourExportAuto LireInfosEtablissementBaseNumero(uint32_t ANumero, TypeExportGenre,
                                                                       const QString& APartenaire) override {
    // The braces leave SocleENT empty at first; it is filled on its own just below, before the
    // structure is returned.
    TypeInfoEtablissementPourExportAuto infos{ANumero, QStringLiteral("Lycée Victor Hugo (0000000B)"),
                                              QStringLiteral("H-42"), QStringLiteral("D:\\Copies"), {}};
    // The number and the partner are echoed from the request: the call below with 2 and KOSMOS
    // gets an answer that carries 2 and KOSMOS.
    infos.SocleENT = {true, ANumero, APartenaire, true, false, TypeExportDestination::URL, {},
                      QStringLiteral("https://ent.exemple.fr"),
                      TypeFiltresImportExport{Std_OrqAnnuel, ExpStd_Professeurs, ExpStd_MotifsAbsences},
                      46000.5, 46000, 46100};
    return infos;
  }
  bool ModifierInfosEtablissementBaseNumero(uint32_t, TypeExportGenre,
                                            const TypeInfoEtablissementPourExportAuto&) override {
    return true;
  }
  TypeNumerosEtablissements LireListeNumeroEtablissementsBase() override { return {1, 2}; }
  QString RechercherSocleENTActif(const TypeExportTache&) override { return QStringLiteral("KOSMOS"); }
  QStringList RechercherAutresPartenaires(const TypeExportTache&, bool) override {
    return {QStringLiteral("AXIOS"), QStringLiteral("CLOEE2")};
  }
  TypeErreurExportENT LireInformationSoclePourEtablissements(const QString&, const TypeNumerosEtablissements&,
                                                             TypeInformationsSocleENT& AInfos,
                                                             QString& AMessage) override {
    // This answer is more than a return value: both reference parameters are filled although the
    // code returned announces a restriction, so the seed carries the structure, the message and
    // the code together.
    AInfos = {true, MET_XMLV2, true, QStringLiteral("https://ent.exemple.fr/{RNE}"), {QStringLiteral("86")}};
    AMessage = QStringLiteral("Département 86 seulement");
    return EEE_RestrictionDepartement;
  }
  bool ActivationExportPossible(QString&, QString&) override { return true; }
  bool EstUneBaseClient() override { return true; }
};

}  // namespace

void GrainesTacheAutoServeur(const QString& racine) {
  int numero = 0;
  TServiteurInvocable serviteur = ServiteurDe<IServiceASParametresTacheAuto>(
      IPtr<IServiceASParametresTacheAuto>(CreerInterface<TServiceGrainesTacheAuto>().get()));
  // The choice byte of the answer read, the mode byte, then the answer.
  char choix = 0;
  // The lambda holds references to serviteur, numero and choix. They are declared before the proxy
  // and so outlive it, an order to keep if this code is moved.
  const IPtr<IServiceASParametresTacheAuto> proxy =
      CreerProxy<IServiceASParametresTacheAuto>([&](const TGUID&, int32_t methode, const QByteArray& requete) {
        // The servant gets only the method index and the request bytes; the interface identifier
        // is ignored, as a single service is served here.
        const TReponseAppel reponse = serviteur.Servir(methode, requete, nullptr);
        // QByteArray(1, choix) is one byte of that value, not a text. For the third reading choix
        // is 2 and numero is 2, so graine-2 starts with the bytes 02 00, followed by the answer.
        // The mode byte is 0 in each seed.
        EcrireGraineTacheAuto(racine, numero++, QByteArray(1, choix) + QByteArray(1, 0) + reponse.Sortie);
        return reponse;
      });
  // The lambda reads choix while the call runs, so each assignment must stay before its call. The
  // results are discarded, since the seed is written during the call.
  choix = 0;
  (void)proxy->LireInfosBasePourExportAuto();
  choix = 1;
  (void)proxy->LireDeclencheurAuto(1, TypeExportGenre::ExportENT, QStringLiteral("ClientServeur"));
  choix = 2;
  (void)proxy->LireInfosEtablissementBaseNumero(2, TypeExportGenre::ExportENT, QStringLiteral("KOSMOS"));
  choix = 3;
  (void)proxy->LireListeNumeroEtablissementsBase();
  choix = 4;
  (void)proxy->RechercherAutresPartenaires(TypeExportTache::Automatique, false);
  choix = 5;
  // The last reading has two reference parameters, so it needs real variables to receive them;
  // their contents are not used afterwards.
  TypeInformationsSocleENT infos;
  QString message;
  (void)proxy->LireInformationSoclePourEtablissements(QStringLiteral("KOSMOS"), {1, 2}, infos, message);
}
