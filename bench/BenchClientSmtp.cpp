// Sending mails to a local aiosmtpd: the console's SMTP client against libcurl's SMTP upload of the same mails in
// the same run, one connection each: 1000 mails of 20 KB, and one mail of 25 MB. The server is the same Python
// process for both, so it weighs the same on each side; what the comparison shows is the clients' own cost and
// their use of the connection (pipelined envelopes on our side when the server allows it). Counters: the mails per
// second, and for the large mail the peak resident memory the sending added, as a multiple of the mail's size
// (the peak is reset before each sending through /proc/self/clear_refs). The runs "Rapport" send the same mails by
// both clients in turn within each iteration (AlternanceMesures.h), so that the machine's drift touches both sides:
// counter "debit_relatif" is our throughput over libcurl's (the target: at least 0.8), "rapport" the inverse ratio
// of the summed times. Skipped without python3-aiosmtpd.

#include "AlternanceMesures.h"
#include "Courrier/ClientSmtp.h"
#include "EssaiBancs.h"
#include "../tests/Courrier/ServeurSmtpEssai.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

// Stopped at the program's end, and its folder removed (a server never stopped left one at every run).
TServeurSmtpEssai* Serveur() {
  static const std::unique_ptr<TServeurSmtpEssai> serveur = [] {
    if (qEnvironmentVariableIsEmpty("ORQ_FIXTURES"))
      qputenv("ORQ_FIXTURES", QByteArray(ORQ_DOSSIER_SOURCES) + "/tests/fixtures");
    auto s = std::make_unique<TServeurSmtpEssai>();
    if (!s->Demarrer(QStringLiteral("banc"))) s.reset();
    return s;
  }();
  return serveur.get();
}

// A mail of about ATaille octets: lines of 76 characters, some of them starting with a dot.
QByteArray TexteCourrier(qsizetype ATaille, int ANumero) {
  QByteArray texte = "From: <banc@exemple.fr>\r\nTo: <dest@exemple.fr>\r\nSubject: banc " + QByteArray::number(ANumero) +
                     "\r\n\r\n";
  texte.reserve(ATaille + 80);
  for (int ligne = 0; texte.size() < ATaille; ++ligne)
    texte += (ligne % 40 == 0 ? "." : "x") + QByteArray(75, 'a' + static_cast<char>(ligne % 26)) + "\r\n";
  return texte;
}

class TCallBackBanc : public TObjetInterfacable, public ICallBackClientSmtp {
  ORQ_INTERFACES(TCallBackBanc, TObjetInterfacable, ICallBackClientSmtp)

 public:
  TCallBackBanc() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  TypeCourriersSmtp DemanderApprovisionement() override {
    TypeCourriersSmtp c;
    c.swap(Courriers);
    return c;
  }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(const QString& AErreur) override { Erreur = AErreur; }
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp&) override { ++Echecs; }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override { ++Envoyes; }
  TypeCourriersSmtp Courriers;
  QString Erreur;
  int Envoyes = 0;
  int Echecs = 0;
};

TypeCourriersSmtp Courriers(const QList<QByteArray>& ATextes) {
  TypeCourriersSmtp courriers;
  for (qsizetype i = 0; i < ATextes.size(); ++i) {
    TypeDestinatairesEMail destinataires;
    destinataires[gdeDirect].append(TypeNomEtAdresseEMail(QString(), QStringLiteral("dest@exemple.fr")));
    courriers.append(TypeCourrierSmtp::Create(QString::number(i),
                                              TypeNomEtAdresseEMail(QString(), QStringLiteral("banc@exemple.fr")),
                                              destinataires, QString::number(i), false,
                                              QString::fromLatin1(ATextes[i]), QString()));
  }
  return courriers;
}

double MioDe(const char* AChamp) {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind(AChamp, 0) == 0) return std::strtod(ligne.c_str() + std::strlen(AChamp), nullptr) / 1024;
  return 0;
}

void RemettrePicMemoire() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

bool EnvoyerOrq(const TypeCourriersSmtp& ACourriers, QString& AErreur) {
  TypeConfigSmtp config;
  config.NomServeur = QStringLiteral("127.0.0.1");
  config.PortTcpServeur = Serveur()->Port();
  config.NomClient = QStringLiteral("banc.exemple.fr");
  config.SansChiffrement = true;
  config.TimeOut = 60000;
  config.Confirmes = true;
  auto callBack = CreerInterface<TCallBackBanc>();
  callBack->Courriers = ACourriers;
  TClientSmtp client(config, IPtr<ICallBackClientSmtp>(callBack), false);
  client.EnvoyerTout();
  AErreur = callBack->Erreur;
  return callBack->Envoyes == ACourriers.size();
}

struct TLectureCurl {
  const QByteArray* Texte;
  qsizetype Position = 0;
};

size_t LireCurl(char* tampon, size_t taille, size_t nombre, void* contexte) {
  auto* lecture = static_cast<TLectureCurl*>(contexte);
  const size_t n = std::min(taille * nombre, static_cast<size_t>(lecture->Texte->size() - lecture->Position));
  std::memcpy(tampon, lecture->Texte->constData() + lecture->Position, n);
  lecture->Position += static_cast<qsizetype>(n);
  return n;
}

// libcurl keeps the connection of its handle from one mail to the next.
bool EnvoyerCurl(const QList<QByteArray>& ATextes) {
  CURL* curl = curl_easy_init();
  const std::string url = "smtp://127.0.0.1:" + std::to_string(Serveur()->Port()) + "/banc.exemple.fr";
  curl_slist* destinataires = curl_slist_append(nullptr, "<dest@exemple.fr>");
  bool ok = true;
  for (const QByteArray& texte : ATextes) {
    TLectureCurl lecture{&texte};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, "<banc@exemple.fr>");
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinataires);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, LireCurl);
    curl_easy_setopt(curl, CURLOPT_READDATA, &lecture);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    ok = ok && curl_easy_perform(curl) == CURLE_OK;
  }
  curl_slist_free_all(destinataires);
  curl_easy_cleanup(curl);
  return ok;
}

const QList<QByteArray>& PetitsCourriers() {
  static const QList<QByteArray> textes = [] {
    QList<QByteArray> t;
    for (int i = 0; i < 1000; ++i) t << TexteCourrier(20 * 1024, i);
    return t;
  }();
  return textes;
}

const QList<QByteArray>& GrandCourrier() {
  static const QList<QByteArray> textes{TexteCourrier(25 * 1000 * 1000, 0)};
  return textes;
}

void ClientSmtpOrq(benchmark::State& state, const QList<QByteArray>& (*ATextes)()) {
  if (!Serveur()) return state.SkipWithError("python3-aiosmtpd absent");
  const QList<QByteArray>& textes = ATextes();
  const TypeCourriersSmtp courriers = Courriers(textes);
  double pic = 0;
  for (auto _ : state) {
    RemettrePicMemoire();
    const double base = MioDe("VmRSS:");
    QString erreur;
    if (!EnvoyerOrq(courriers, erreur)) state.SkipWithError(qPrintable(QStringLiteral("envoi incomplet : ") + erreur));
    pic = std::max(pic, MioDe("VmHWM:") - base);
  }
  state.counters["courriers_par_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * textes.size()), benchmark::Counter::kIsRate);
  state.counters["pic_sur_taille_courrier"] = pic * 1024 * 1024 / static_cast<double>(textes.last().size());
}

void ClientSmtpCurl(benchmark::State& state, const QList<QByteArray>& (*ATextes)()) {
  if (!Serveur()) return state.SkipWithError("python3-aiosmtpd absent");
  const QList<QByteArray>& textes = ATextes();
  double pic = 0;
  for (auto _ : state) {
    RemettrePicMemoire();
    const double base = MioDe("VmRSS:");
    if (!EnvoyerCurl(textes)) state.SkipWithError("envoi curl incomplet");
    pic = std::max(pic, MioDe("VmHWM:") - base);
  }
  state.counters["courriers_par_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * textes.size()), benchmark::Counter::kIsRate);
  state.counters["pic_sur_taille_courrier"] = pic * 1024 * 1024 / static_cast<double>(textes.last().size());
}

void RapportClientSmtp(benchmark::State& state, const QList<QByteArray>& (*ATextes)()) {
  if (!Serveur()) return state.SkipWithError("python3-aiosmtpd absent");
  const QList<QByteArray>& textes = ATextes();
  const TypeCourriersSmtp courriers = Courriers(textes);
  TAlternanceMesures mesures;
  QString erreur;
  bool complet = true;
  for (auto _ : state)
    mesures.Mesurer([&] { complet = EnvoyerOrq(courriers, erreur) && complet; },
                    [&] { complet = EnvoyerCurl(textes) && complet; });
  if (!complet) return state.SkipWithError(qPrintable(QStringLiteral("envoi incomplet : ") + erreur));
  state.counters["rapport"] = mesures.Rapport();
  state.counters["debit_relatif"] = mesures.SecondesNous() > 0 ? mesures.SecondesPair() / mesures.SecondesNous() : 0;
  state.counters["ms_orq"] = 1000 * mesures.SecondesNous() / static_cast<double>(state.iterations());
  state.counters["ms_curl"] = 1000 * mesures.SecondesPair() / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(ClientSmtpOrq, mille_de_20_Ko, PetitsCourriers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ClientSmtpCurl, mille_de_20_Ko, PetitsCourriers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ClientSmtpOrq, un_de_25_Mo, GrandCourrier)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ClientSmtpCurl, un_de_25_Mo, GrandCourrier)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RapportClientSmtp, mille_de_20_Ko, PetitsCourriers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(TailleBanc(4, 1));
BENCHMARK_CAPTURE(RapportClientSmtp, un_de_25_Mo, GrandCourrier)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(TailleBanc(8, 1));

}  // namespace
