/*
 * Turns a service definition into a systemd unit file and controls the service by running
 * systemctl. Installing validates the definition, escapes its texts, writes the unit and has
 * systemd reload; reading the configuration undoes the same escaping from the same file, so the
 * two sides must change together. The manager keeps only the unit folder and the systemctl
 * command, and each query goes back to the disk or to systemd. Its operations on a named service
 * check the name first, because it becomes part of a path and of a command argument, and they
 * report failure as an errno value, 0 being success.
 */
#include "Reseau/Systeme/GestionnaireServicesSysteme.h"

#include "Plateforme/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>

namespace {

// systemd ignores settings whose name starts with "X-", so the description can be kept in the unit
// while "Description=" carries the title.
const QString CleDescription = QStringLiteral("X-Talmeo-Description=");

// A line break inside a text would end its setting and start another line of the unit. Tabs are
// refused too, being below 0x20.
void VerifierTexte(const QString& texte) {
  for (const QChar c : texte)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Separator_Line ||
        c.category() == QChar::Separator_Paragraph)
      throw Exception(ServiceSysteme_RS_TexteIncorrect_S, {texte});
}

// A text of a setting: systemd reads "%" as a specifier.
QString TexteParametre(const QString& texte) {
  // Works on a copy, since replace changes the string in place: "50 %" becomes "50 %%".
  QString r = texte;
  return r.replace(u'%', QStringLiteral("%%"));
}

// systemd reads a bare number as seconds: 5000 gives "5", while 1500 gives "1500ms" rather than
// losing the half second.
QString Secondes(uint32_t ms) { return ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(ms) + QStringLiteral("ms"); }

}  // namespace

bool EstNomServiceSysteme(const QString& ANom) {
  // The pattern has no "/", so a name cannot point outside the unit folder; an empty name fails on
  // the minimum length of 1.
  static const QRegularExpression modele(QStringLiteral("^[A-Za-z0-9:_.\\-]{1,250}$"));
  return modele.match(ANom).hasMatch() && !ANom.startsWith(u'.') && ANom != QStringLiteral("..");
}

void VerifierDefinitionServiceSysteme(const TypeDefinitionServiceSysteme& ADefinition) {
  if (!EstNomServiceSysteme(ADefinition.Nom)) throw Exception(ServiceSysteme_RS_NomIncorrect_S, {ADefinition.Nom});
  for (const QString& dependance : ADefinition.Dependances)
    if (!EstNomServiceSysteme(dependance)) throw Exception(ServiceSysteme_RS_NomIncorrect_S, {dependance});
  // An empty account is accepted and later leaves out the "User=" line.
  if (!ADefinition.Compte.isEmpty() && !EstNomServiceSysteme(ADefinition.Compte))
    throw Exception(ServiceSysteme_RS_NomIncorrect_S, {ADefinition.Compte});
  for (const QString* texte : {&ADefinition.Titre, &ADefinition.Description, &ADefinition.LigneDeCommande})
    VerifierTexte(*texte);
}

// Doubles the three characters systemd would interpret in a command line, so "$HOME 5%" is written
// "$$HOME 5%%" and reaches the program as typed. Quotes and spaces are left alone, so systemd
// still splits the line into arguments.
QString EchapperLigneSystemd(const QString& ALigne) {
  QString r;
  for (const QChar c : ALigne) {
    if (c == u'%') r += u'%';
    else if (c == u'$') r += u'$';
    else if (c == u'\\') r += u'\\';
    r += c;
  }
  return r;
}

// The inverse of EchapperLigneSystemd.
QString LigneSystemdEnClair(const QString& ALigne) {
  QString r;
  for (qsizetype i = 0; i < ALigne.size(); ++i) {
    const QChar c = ALigne[i];
    // Skips the first of two equal characters and keeps the second, so "%%%%" gives "%%". A lone
    // special character, as in a unit edited by hand, is kept as it is.
    if ((c == u'%' || c == u'$' || c == u'\\') && i + 1 < ALigne.size() && ALigne[i + 1] == c) ++i;
    r += c;
  }
  return r;
}

QString TexteUniteSystemd(const TypeDefinitionServiceSysteme& ADefinition) {
  // Raises before any text is built; the lines below count on values that hold no line break.
  VerifierDefinitionServiceSysteme(ADefinition);
  QStringList unites;
  for (const QString& dependance : ADefinition.Dependances) unites.append(dependance + QStringLiteral(".service"));
  QString t;
  t += QStringLiteral("[Unit]\n");
  t += QStringLiteral("Description=") + TexteParametre(ADefinition.Titre) + u'\n';
  t += CleDescription + TexteParametre(ADefinition.Description) + u'\n';
  if (!unites.isEmpty()) {
    // "Requires=" pulls the dependencies in but sets no order; without "After=" they would start
    // at the same time as the service.
    t += QStringLiteral("Requires=") + unites.join(u' ') + u'\n';
    t += QStringLiteral("After=") + unites.join(u' ') + u'\n';
  }
  if (ADefinition.DebutDiffere) t += QStringLiteral("Wants=network-online.target\nAfter=network-online.target\n");
  const QList<uint32_t>& delais = ADefinition.DelaisRedemarrageMs;
  // This part belongs to [Unit], where systemd expects StartLimitIntervalSec; the delay itself
  // goes under [Service] further down.
  if (!delais.isEmpty()) {
    t += QStringLiteral("# Actions après un échec : redémarrer après");
    for (qsizetype i = 0; i < delais.size(); ++i)
      t += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + QString::number(delais[i]) + QStringLiteral(" ms");
    t += QStringLiteral(" ; compteur d'échecs remis à zéro après ") + QString::number(ADefinition.RemiseAZeroEchecsS) + QStringLiteral(" s.\n");
    // The last action repeats for ever: systemd must never give up on the service.
    t += QStringLiteral("# systemd 252 applique un seul délai (RestartSec=, le premier) à chaque redémarrage ; la "
                        "dernière action se répète : aucune limite de démarrages.\n");
    t += QStringLiteral("StartLimitIntervalSec=0\n");
  }
  t += QStringLiteral("\n[Service]\n");
  // With this type systemd holds the service as started only once its main process has sent its
  // ready notification; messages from child processes are ignored.
  t += QStringLiteral("Type=notify\nNotifyAccess=main\n");
  t += QStringLiteral("ExecStart=") + EchapperLigneSystemd(ADefinition.LigneDeCommande) + u'\n';
  if (!ADefinition.Compte.isEmpty()) t += QStringLiteral("User=") + ADefinition.Compte + u'\n';
  if (!delais.isEmpty()) {
    // A clean exit does not restart the service.
    t += QStringLiteral("Restart=on-failure\n");
    t += QStringLiteral("RestartSec=") + Secondes(delais[0]) + u'\n';
    // Notes each delay that differs from the one applied. With 5000, 5000 and 60000, RestartSec is
    // 5 and only restart 3 gets a line.
    for (qsizetype i = 1; i < delais.size(); ++i)
      if (delais[i] != delais[0])
        t += QStringLiteral("# Redémarrage ") + QString::number(i + 1) + QStringLiteral(" : ") + QString::number(delais[i]) +
             QStringLiteral(" ms demandés, RestartSec= s'applique.\n");
  }
  // "systemctl enable" needs this section to know where to link the unit; Installer runs it under
  // the same condition.
  if (ADefinition.Automatique) t += QStringLiteral("\n[Install]\nWantedBy=multi-user.target\n");
  return t;
}

// ---------------------------------------------------------------------------------------------------------------

TGestionnaireServicesSystemd::TGestionnaireServicesSystemd(const QString& ADossierUnites, const QString& ASystemctl)
    : TObjetInterfacable(TLiberation::AuDernierRelease),
      FDossierUnites(ADossierUnites.isEmpty() ? QStringLiteral("/etc/systemd/system") : ADossierUnites),
      FSystemctl(ASystemctl) {}

QString TGestionnaireServicesSystemd::FichierUnite(const QString& ANom) const {
  return FDossierUnites + u'/' + ANom + QStringLiteral(".service");
}

// Blocks until the command ends and answers its exit code, or -1 when it did not start, ran out of
// time or crashed. After a failed start or a timeout, ASortie is left untouched.
int TGestionnaireServicesSystemd::Systemctl(const QStringList& AArguments, QString* ASortie) const {
  QProcess processus;
  processus.setProcessChannelMode(QProcess::SeparateChannels);
  processus.start(FSystemctl, AArguments);
  if (!processus.waitForStarted(10000) || !processus.waitForFinished(60000)) {
    processus.kill();
    // Lets the killed process be collected before the QProcess is destroyed.
    processus.waitForFinished(1000);
    return -1;
  }
  if (ASortie) *ASortie = QString::fromUtf8(processus.readAllStandardOutput());
  return processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
}

int TGestionnaireServicesSystemd::Installer(const TypeDefinitionServiceSysteme& ADefinition) {
  if (!EstNomServiceSysteme(ADefinition.Nom)) return EINVAL;
  const QString fichier = FichierUnite(ADefinition.Nom);
  if (QFile::exists(fichier)) return EEXIST;
  QString texte;
  try {
    // A text or name the validation refuses becomes EINVAL, so the caller gets a code rather than
    // an exception.
    texte = TexteUniteSystemd(ADefinition);
  } catch (const Exception&) {
    return EINVAL;
  }
  if (!SystemdEnFonction()) return ENOSYS;
  // Writes to a temporary file that commit renames, so systemd cannot read a half-written unit. A
  // failed write also makes commit fail.
  QSaveFile f(fichier);
  if (!f.open(QIODevice::WriteOnly)) return EACCES;
  f.write(texte.toUtf8());
  if (!f.commit()) return EACCES;
  // The reload comes first, so that systemd knows the new file before it is asked to enable it.
  if (Systemctl({QStringLiteral("daemon-reload")}) != 0 ||
      (ADefinition.Automatique &&
       Systemctl({QStringLiteral("enable"), ADefinition.Nom + QStringLiteral(".service")}) != 0)) {
    // A unit systemd refused is not left behind: the next try would find it "already installed".
    QFile::remove(fichier);
    // Makes systemd forget the unit just removed.
    Systemctl({QStringLiteral("daemon-reload")});
    return EIO;
  }
  return 0;
}

bool TGestionnaireServicesSystemd::SystemdEnFonction() const {
  QString etat;
  // The exit code is nonzero for states such as "degraded", in which services still run, so only
  // -1 counts as a failure here. "offline" means systemd is not managing the machine.
  return Systemctl({QStringLiteral("is-system-running")}, &etat) >= 0 && etat.trimmed() != u"offline";
}

int TGestionnaireServicesSystemd::Supprimer(const QString& ANom) {
  if (!EstNomServiceSysteme(ANom)) return ENOENT;
  const QString fichier = FichierUnite(ANom);
  if (!QFile::exists(fichier)) return ENOENT;
  // Done while the file still exists, because its [Install] section tells which links to remove.
  // The result is ignored, as the unit may not be enabled. The service is not stopped here.
  Systemctl({QStringLiteral("disable"), ANom + QStringLiteral(".service")});
  if (!QFile::remove(fichier)) return EACCES;
  Systemctl({QStringLiteral("daemon-reload")});
  return 0;
}

QStringList TGestionnaireServicesSystemd::Noms() {
  QStringList noms;
  // Lists every unit file in the folder, whoever put it there, sorted by name; 8 is the length of
  // ".service".
  for (const QString& fichier : QDir(FDossierUnites).entryList({QStringLiteral("*.service")}, QDir::Files, QDir::Name))
    noms.append(fichier.chopped(8));
  return noms;
}

int TGestionnaireServicesSystemd::LireConfiguration(const QString& ANom, TypeConfigServiceSysteme& AConfig) {
  if (!EstNomServiceSysteme(ANom)) return ENOENT;
  QFile f(FichierUnite(ANom));
  if (!f.exists()) return ENOENT;
  if (!f.open(QIODevice::ReadOnly)) return EACCES;
  // Starts from defaults, so a setting absent from the file does not keep the caller's old value.
  AConfig = TypeConfigServiceSysteme();
  // Undoes TexteParametre; the start position is the length of the key with its "=".
  const auto parametre = [](const QString& ligne, qsizetype debut) { return ligne.mid(debut).replace(QStringLiteral("%%"), QStringLiteral("%")); };
  for (const QString& ligne : QString::fromUtf8(f.readAll()).split(u'\n')) {
    if (ligne.startsWith(QStringLiteral("Description="))) AConfig.Titre = parametre(ligne, 12);
    else if (ligne.startsWith(CleDescription)) AConfig.Description = parametre(ligne, CleDescription.size());
    else if (ligne.startsWith(QStringLiteral("ExecStart="))) AConfig.LigneDeCommande = LigneSystemdEnClair(ligne.mid(10));
  }
  QString etat;
  // The exit code is ignored because a disabled unit gives a nonzero one while its state is still
  // printed.
  Systemctl({QStringLiteral("is-enabled"), ANom + QStringLiteral(".service")}, &etat);
  etat = etat.trimmed();
  // "masked-runtime" also gives 4. The rest, such as "disabled", "static" or no output at all,
  // gives 3.
  AConfig.ModeDemarrage = etat == QStringLiteral("enabled") ? 2 : etat.startsWith(QStringLiteral("masked")) ? 4 : 3;
  return 0;
}

int TGestionnaireServicesSystemd::LireStatut(const QString& ANom, TypeStatutServiceSysteme& AStatut) {
  if (!EstNomServiceSysteme(ANom)) return ENOENT;
  QString sortie;
  if (Systemctl({QStringLiteral("show"), ANom + QStringLiteral(".service"),
                 QStringLiteral("--property=LoadState,ActiveState,ExecMainStatus,StatusErrno")},
                &sortie) != 0)
    return EIO;
  QString chargement, actif;
  uint32_t code = 0, codeService = 0;
  // Matched by key, so the order in which systemctl prints the properties does not matter. A
  // number that does not read becomes 0.
  for (const QString& ligne : sortie.split(u'\n')) {
    if (ligne.startsWith(QStringLiteral("LoadState="))) chargement = ligne.mid(10).trimmed();
    else if (ligne.startsWith(QStringLiteral("ActiveState="))) actif = ligne.mid(12).trimmed();
    else if (ligne.startsWith(QStringLiteral("ExecMainStatus="))) code = ligne.mid(15).trimmed().toUInt();
    else if (ligne.startsWith(QStringLiteral("StatusErrno="))) codeService = ligne.mid(12).trimmed().toUInt();
  }
  // "show" also succeeds for a unit systemd does not know, so its absence appears only in
  // LoadState.
  if (chargement == QStringLiteral("not-found")) return ENOENT;
  AStatut = TypeStatutServiceSysteme();
  // "inactive" and "failed" both end up as 1; the exit code below helps tell them apart.
  AStatut.Etat = actif == QStringLiteral("active") || actif == QStringLiteral("reloading") ? 4
                 : actif == QStringLiteral("activating")                    ? 2
                 : actif == QStringLiteral("deactivating")                  ? 3
                                                             : 1;
  // The stop reason a server gave (ERRNO=), else its exit status.
  AStatut.CodeSortieSpecifique = codeService != 0 ? codeService : code;
  return 0;
}

int TGestionnaireServicesSystemd::Demarrer(const QString& ANom) {
  if (!EstNomServiceSysteme(ANom)) return ENOENT;
  // With --no-block, 0 means only that the start was queued; LireStatut tells whether the service
  // came up.
  return Systemctl({QStringLiteral("start"), QStringLiteral("--no-block"), ANom + QStringLiteral(".service")}) == 0 ? 0 : EIO;
}

int TGestionnaireServicesSystemd::Arreter(const QString& ANom) {
  if (!EstNomServiceSysteme(ANom)) return ENOENT;
  // Likewise returns before the service has stopped, so its status may still show it running or
  // deactivating.
  return Systemctl({QStringLiteral("stop"), QStringLiteral("--no-block"), ANom + QStringLiteral(".service")}) == 0 ? 0 : EIO;
}
