#include "Console/Pages/ImplGestionOuvertureBasesExemples.h"

#include "Application/ChangementDeLangue.h"
#include "Application/QzPath.h"
#include "CommunProduits/Affichage/QzStdCtrls.h"
#include "Dialogues/FicheModaleSkin.h"
#include "Dialogues/MessageSimple.h"
#include "Plateforme/Chemins.h"
#include "Texte/ChainesStd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <memory>

namespace {
const QString NomFichierExConfig = QStringLiteral("ExConfig.ini");

// The samples' names in a list, validated by the button or a double click.
int32_t ChoisirBaseExempleDansListe(const QString& ATitre, const QStringList& ANoms) {
  constexpr int largeur = 360, hauteurListe = 240, marge = 10, lBouton = 90, hBouton = 25;
  TFicheModaleSkin fiche(nullptr, 1);
  fiche.SetPosition(TPosition::poMainFormCenter);
  fiche.setWindowTitle(ATitre);
  auto* liste = new QListWidget(&fiche);
  liste->addItems(ANoms);
  liste->setGeometry(marge, marge, largeur - 2 * marge, hauteurListe);
  const int yBoutons = 2 * marge + hauteurListe;
  auto* valider = new TQzButton(&fiche);
  valider->SetCaption(ChainesStd_RS_Valider.Texte());
  valider->setGeometry(largeur - marge - lBouton, yBoutons, lBouton, hBouton);
  auto* annuler = new TQzButton(&fiche);
  annuler->SetCaption(ChainesStd_RS_Annuler.Texte());
  annuler->setGeometry(largeur - 2 * (marge + lBouton), yBoutons, lBouton, hBouton);
  fiche.resize(largeur, yBoutons + hBouton + marge);
  valider->setEnabled(false);
  QObject::connect(liste, &QListWidget::currentRowChanged, valider, [valider](int ALigne) {
    valider->setEnabled(ALigne >= 0);
  });
  QObject::connect(liste, &QListWidget::itemDoubleClicked, &fiche, [&fiche] { fiche.Fermer(mrOk); });
  QObject::connect(valider, &QPushButton::clicked, &fiche, [&fiche] { fiche.Fermer(mrOk); });
  QObject::connect(annuler, &QPushButton::clicked, &fiche, [&fiche] { fiche.Fermer(mrCancel); });
  if (fiche.ShowModal() != mrOk) return -1;
  return liste->currentRow();
}

QString LireFichierExConfig(const QString& AChemin) {
  QFile fichier(AChemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  QString texte = QString::fromUtf8(fichier.readAll());
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  return texte;
}
}  // namespace

TChoixBaseExemple& TGestionOuvertureBasesExemples::ChoixBaseExemple() {
  static TChoixBaseExemple choix = ChoisirBaseExempleDansListe;
  return choix;
}

void TGestionOuvertureBasesExemples::Ouvrir(const IPtr<IGestionOuvertureFichierBaseExemple>& AGestionOuverture) {
  const QList<TypeBaseExemple> bases = ListeBasesExemples();
  if (bases.isEmpty()) {
    MessageInformation(ImplGestionOuvertureBasesExemples_RS_AucuneBaseExempleTrouvee, QString());
    return;
  }
  if (bases.size() == 1) {
    AGestionOuverture->OuvrirBaseExemple(bases.first());
    return;
  }
  QStringList noms;
  for (const TypeBaseExemple& base : bases) noms << QFileInfo(base.NomFichier).fileName();
  const int32_t ligne = ChoixBaseExemple()(ImplGestionOuvertureBasesExemples_RS_ChoixBaseExemple, noms);
  if (ligne >= 0 && ligne < bases.size()) AGestionOuverture->OuvrirBaseExemple(bases[ligne]);
}

QList<TypeBaseExemple> TGestionOuvertureBasesExemples::ListeBasesExemples() {
  return ListeBasesExemples(OptionsCommunProduits()->PersonnalisationBasesExemples, DossierBin(0));
}

QList<TypeBaseExemple> TGestionOuvertureBasesExemples::ListeBasesExemples(
    const TypeOptionsCommunProduits_PersonnalisationBasesExemples& APersonnalisation,
    const QString& ADossierProgramme) {
  QList<TypeBaseExemple> bases;
  if (!APersonnalisation.MesBasesExemples.isEmpty()) {
    for (const QString& element : APersonnalisation.MesBasesExemples.split(u';', Qt::SkipEmptyParts)) {
      const QFileInfo info(element);
      if (info.isDir()) {
        for (const QString& nom : QDir(element).entryList({QStringLiteral("*.orq")}, QDir::Files, QDir::Unsorted))
          bases.append({CombinerChemin(element, nom, true), QString(), false});
      } else if (info.isFile()) {
        bases.append({element, QString(), false});
      }
    }
    if (APersonnalisation.IgnorerBasesOfficielles) return bases;
  }
  const QString exConfig = ChercherExConfig(AvecSeparateurFinal(ADossierProgramme));
  if (!exConfig.isEmpty())
    bases += BasesExemplesExConfig(LireFichierExConfig(exConfig), QFileInfo(exConfig).path());
  return bases;
}

QList<TypeBaseExemple> TGestionOuvertureBasesExemples::BasesExemplesExConfig(const QString& ATexte,
                                                                             const QString& ADossier) {
  QList<TypeBaseExemple> bases;
  for (const TypeSectionIni& section : LireTexteIni(ATexte)) {
    if (!section.Nom.startsWith(u"Base_")) continue;
    const QString chemin = section.Valeur(QStringLiteral("Chemin"));
    if (chemin.isEmpty()) continue;
    TypeBaseExemple base;
    base.EstUneArchive = section.Valeur(QStringLiteral("Archive")).trimmed().toInt() != 0;
    base.NomFichier = CombinerChemin(ADossier, chemin, true);
    if (QFileInfo(base.NomFichier).isFile()) bases.append(base);
  }
  return bases;
}

QString TGestionOuvertureBasesExemples::ChercherExConfig(const QString& ADossier) {
  return ChercherExConfig(AvecSeparateurFinal(ADossier), 0);
}

QString TGestionOuvertureBasesExemples::ChercherExConfig(const QString& ADossier, int AProfondeur) {
  if (QFileInfo(ADossier + NomFichierExConfig).isFile()) return ADossier + NomFichierExConfig;
  if (AProfondeur >= ProfondeurMaxExConfig) return QString();
  // Links are not followed: a link back up the tree would otherwise be searched again and again.
  const QStringList sousDossiers =
      QDir(ADossier).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
  for (const QString& sousDossier : sousDossiers) {
    const QString trouve = ChercherExConfig(ADossier + sousDossier + u'/', AProfondeur + 1);
    if (!trouve.isEmpty()) return trouve;
  }
  return QString();
}
