#pragma once
// A journal source over pages written by the test, which records the pages asked.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Plateforme/DateHeure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace journal_essai {

struct TEvenementEssai {
  QString Date;
  QString Statut = QStringLiteral("0");
  QStringList Categories{QStringLiteral("HIST")};
  QString Message;
};

// The text of a page: its events in the order given (the newest last).
inline QString TextePage(const QList<TEvenementEssai>& AEvenements, const QString& ASuivant) {
  QString texte = QStringLiteral("<ROOT>");
  if (!ASuivant.isNull()) texte += QStringLiteral("<JOURNALSUIVANT>%1</JOURNALSUIVANT>").arg(ASuivant);
  texte += QStringLiteral("<EVENTS>");
  for (const TEvenementEssai& e : AEvenements) {
    texte += QStringLiteral("<EVENT><DATE>%1</DATE>").arg(e.Date);
    if (!e.Statut.isNull()) texte += QStringLiteral("<STATUT>%1</STATUT>").arg(e.Statut);
    for (const QString& c : e.Categories) texte += QStringLiteral("<CATEGORIE>%1</CATEGORIE>").arg(c);
    texte += QStringLiteral("<MESSAGE>%1</MESSAGE></EVENT>").arg(e.Message.toHtmlEscaped().replace(u'\r', QStringLiteral("&#13;")));
  }
  return texte + QStringLiteral("</EVENTS></ROOT>");
}

// The local date-time text of that day and time.
inline QString DateEssai(int AAnnee, int AMois, int AJour, int AHeure = 10, int AMinute = 0) {
  return QStringLiteral("%1-%2-%3T%4:%5:00").arg(AAnnee, 4, 10, QChar(u'0')).arg(AMois, 2, 10, QChar(u'0'))
      .arg(AJour, 2, 10, QChar(u'0')).arg(AHeure, 2, 10, QChar(u'0')).arg(AMinute, 2, 10, QChar(u'0'));
}

class TSourceJournalEssai : public TObjetInterfacable, public ISourceJournalEvenements {
  ORQ_INTERFACES(TSourceJournalEssai, TObjetInterfacable, ISourceJournalEvenements)

 public:
  TSourceJournalEssai() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  std::unique_ptr<TDocumentXml> DocumentJournal(const QStringList& ACategories, int32_t APage) override {
    PagesDemandees.append(APage);
    CategoriesDemandees = ACategories;
    if (!Erreur.isEmpty()) throw Exception(Erreur);
    if (APage < 0 || APage >= Pages.size()) return nullptr;
    return TDocumentXml::ChargerTexte(Pages.at(APage));
  }
  std::unique_ptr<TDocumentXml> DocumentExtraction(const QStringList& ADescripteur) override {
    Descripteur = ADescripteur;
    return Extraction.isEmpty() ? nullptr : TDocumentXml::ChargerTexte(Extraction);
  }
  // The same pages as bytes when EnOctets is set, the viewer then reading them as a stream.
  bool PagesEnOctets() override { return EnOctets; }
  std::optional<QByteArray> OctetsJournal(const QStringList& ACategories, int32_t APage) override {
    PagesDemandees.append(APage);
    CategoriesDemandees = ACategories;
    if (!Erreur.isEmpty()) throw Exception(Erreur);
    if (APage < 0 || APage >= Pages.size()) return std::nullopt;
    return TDocumentXml::OctetsDuTexte(Pages.at(APage));
  }
  std::optional<QByteArray> OctetsExtraction(const QStringList& ADescripteur) override {
    Descripteur = ADescripteur;
    if (Extraction.isEmpty()) return std::nullopt;
    return TDocumentXml::OctetsDuTexte(Extraction);
  }
  std::unique_ptr<TDocumentXml> DocumentDesOctets(const QByteArray& AOctets) override {
    ++ArbresDesOctets;
    return TDocumentXml::Charger(AOctets);
  }

  QStringList Pages;
  QString Extraction;
  // Not empty: every page asked raises it.
  QString Erreur;
  QList<int32_t> PagesDemandees;
  QStringList CategoriesDemandees;
  QStringList Descripteur;
  bool EnOctets = false;
  // The trees the viewer asked of page bytes.
  int32_t ArbresDesOctets = 0;
};

}  // namespace journal_essai
