#pragma once
// What a server reports of the mails it sends for its users. TResultatEnvoiMailServeur is the report of one
// sending (a test mail included); TResultatEnvoiCourrier is one entry of the server's sending journal: a result, a
// journal event and an object written into the journal's XML. The console never builds them for real: it reads them
// (remote calls, journal pages) and shows their texts.
//
// Binary form, the same for both: the result's sub-results, the number sent, the number failed, then the count and
// the recipients concerned by the failures, in sorted order (a recipient read twice is kept once). The user's kind
// and number of a journal entry are only in its XML form, whose recipients are obfuscated login texts, so that no
// address is in clear in a journal.

#include "Application/Journal/AdminJournalEvenement.h"
#include "Serialisation/Services/Resultat.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>

ORQ_TEXTE(ResultatEnvoiMailServeur_RS_AucunEnvoi, "Aucun e-mail n'a été envoyé")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnEnvoyeServeur, "Le courrier électronique a été envoyé au serveur avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_TousEnvoyesServeur_D,
          "Les %d courriers électroniques ont été envoyés au serveur avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnSeulEchec, "L'e-mail n'a pas pu être envoyé.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_AucunEnvoye_D, "Aucun e-mail n'a été envoyé (0/%d).")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnSurNEnvoyeServeur_D,
          "Un courrier électronique sur %d a été envoyé au serveur avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_PSurNEnvoyesServeur_DD,
          "%0:d courriers électroniques sur %1:d ont été envoyés au serveur avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnSurNEchec_D, "Un courrier électronique sur %d n'a pas pu être envoyé.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_PSurNEchecs_DD, "%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnDestinataire_S, "Le destinataire concerné est %s.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_Destinataires, "Les destinataires concernés sont :")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnEnvoye, "Le courrier électronique a été envoyé avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_TousEnvoyes_D, "Les %d courriers électroniques ont été envoyés avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_UnSurNEnvoye_D, "Un courrier électronique sur %d a été envoyé avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_PSurNEnvoyes_DD, "%0:d courriers électroniques sur %1:d ont été envoyés avec succès.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_CertainsNonEnvoyes_DD, "Certains e-mails n'ont pas été envoyés : %0:d/%1:d.")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_Detail, "Détail :")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_EnvoiTermine, "L'envoi est terminé")
ORQ_TEXTE(ResultatEnvoiMailServeur_RS_EnvoiEchoue, "L'envoi a échoué")

// The HTML summary of a journal entry: a title, a colour and a message.
inline constexpr const char16_t* ModeleResumeHtmlEnvoiMail =
    u"<p><span style=\"font-size: 24px;font-weight: bold;\">%0:s</span><br/><span style=\"color: %1:s;\">%2:s</span></p>";

struct IResultatEnvoiCourrierServeur : IResultat {
  ORQ_INTERFACE(IResultatEnvoiCourrierServeur, IResultat, "{3350F02C-A0B7-4F00-A5A3-D2530F3BAC83}")
  virtual QString GetResumeHtml() = 0;
};

struct IEvenementEnvoiCourrier : IEvenementJournal {
  ORQ_INTERFACE(IEvenementEnvoiCourrier, IEvenementJournal, "{CEF84D29-8F13-4183-B47E-4D7221E6D525}")
  virtual QString GetResume() = 0;
};

// A journal entry answers the message call with two texts: the event's text when asked as a journal event, the
// result's text when asked as a sending event. One override cannot tell the two apart, so each face is a branch of
// its own whose message the entry gives under its own name.
struct TFaceEvenementJournalEnvoi : IEvenementJournal {
  // Not an interface of its own (no one asks for this identifier): a query walks on to the journal event.
  using Parent = IEvenementJournal;
  static constexpr TGUID IID = TGUID::Litteral("{8CE35BF1-237B-4FB3-9EE1-3DEA2D66BAB3}");
  QString GetMessage() final { return GetTexteEvenement(); }
  virtual QString GetTexteEvenement() = 0;

 protected:
  ~TFaceEvenementJournalEnvoi() = default;
};

struct TFaceEvenementEnvoiCourrier : IEvenementEnvoiCourrier {
  QString GetMessage() final { return GetTexteResultatEvenement(); }
  virtual QString GetTexteResultatEvenement() = 0;

 protected:
  ~TFaceEvenementEnvoiCourrier() = default;
};

// What both results count: the mails sent, those that failed and the recipients the failures concern.
struct TypeComptesEnvoiMail {
  int32_t NbEnvoyes = 0;
  int32_t NbEchecs = 0;
  std::set<QString> DestinatairesEnEchec;
};

class TResultatEnvoiMailServeur : public TResultat {
  ORQ_CLASSE(TResultatEnvoiMailServeur, TResultat)
  ORQ_SERIALISABLE(TResultatEnvoiMailServeur)

 public:
  explicit TResultatEnvoiMailServeur(bool libererAuDernierRelease = true) : TResultat(libererAuDernierRelease) {}
  explicit TResultatEnvoiMailServeur(TypeComptesEnvoiMail AComptes) : FComptes(std::move(AComptes)) {}

  QString GetTexte() override;
  bool EstErreur() override { return FComptes.NbEchecs != 0; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  const TypeComptesEnvoiMail& Comptes() const { return FComptes; }

 private:
  TypeComptesEnvoiMail FComptes;
};

class TResultatEnvoiCourrier : public TResultat,
                               public IResultatEnvoiCourrierServeur,
                               public TFaceEvenementJournalEnvoi,
                               public TFaceEvenementEnvoiCourrier {
  ORQ_INTERFACES(TResultatEnvoiCourrier, TResultat, IResultatEnvoiCourrierServeur, TFaceEvenementJournalEnvoi,
                 IEvenementEnvoiCourrier)
  ORQ_SERIALISABLE(TResultatEnvoiCourrier)

 public:
  explicit TResultatEnvoiCourrier(bool libererAuDernierRelease = true) : TResultat(libererAuDernierRelease) {}
  TResultatEnvoiCourrier(uint8_t AGenreUtilisateur, int32_t AIdentUtilisateur, TypeComptesEnvoiMail AComptes)
      : FGenreUtilisateur(AGenreUtilisateur), FIdentUtilisateur(AIdentUtilisateur), FComptes(std::move(AComptes)) {}

  // The summary, then the recipients as in a server's report.
  QString GetTexte() override;
  bool EstErreur() override { return FComptes.NbEchecs != 0; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  int32_t GetNombreSousResultats() override { return TResultat::GetNombreSousResultats(); }
  QList<IPtr<IResultat>> GetSousResultats() override { return TResultat::GetSousResultats(); }
  QList<IPtr<IResultat>> TousLesSousResultats() override { return TResultat::TousLesSousResultats(); }
  EResultat* CreerException() override { return TResultat::CreerException(); }
  void AjouterSousResultat(const IPtr<IResultat>& sousResultat) override {
    TResultat::AjouterSousResultat(sousResultat);
  }
  void AjouterA(const IPtr<IResultat>& parent) override { TResultat::AjouterA(parent); }

  QString GetResumeHtml() override;
  // The event's text: the result's text, then the detail of its errors.
  QString GetTexteEvenement() override;
  QString GetTexteResultatEvenement() override { return GetTexte(); }
  QString GetResume() override;
  void EcrireDansXml(TNoeudXml noeud) override;
  void LireDepuisXml(TNoeudXml noeud) override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  uint8_t GenreUtilisateur() const { return FGenreUtilisateur; }
  int32_t IdentUtilisateur() const { return FIdentUtilisateur; }
  const TypeComptesEnvoiMail& Comptes() const { return FComptes; }

 private:
  uint8_t FGenreUtilisateur = 0;
  int32_t FIdentUtilisateur = 0;
  TypeComptesEnvoiMail FComptes;
};

// Declares both classes to the serialisation registry (once).
void DeclarerMetaInfoResultatsEnvoiMailServeur();
