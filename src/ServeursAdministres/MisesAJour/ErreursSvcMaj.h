#pragma once
// The errors the update service answers when it refuses or fails a search, a download or an installation. They
// travel back in the remote calls' results and are read back by name (DeclarerMetaInfoErreursSvcMaj); each builds
// its own French message from its fields: the message text its TErreur part stores travels with it but is not
// what it shows.

#include "Serialisation/Services/Resultat.h"

ORQ_TEXTE(ErreursSvcMaj_RS_VersionIncorrecte_S, "La version %s n'est pas disponible.")
ORQ_TEXTE(ErreursSvcMaj_RS_VersionEnCours_S, "La version %s est déjà en cours de téléchargement.")
ORQ_TEXTE(ErreursSvcMaj_RS_EspaceDisqueInsuffisant_SD,
          "Le téléchargement a été annulé. La place disponible sur le lecteur %s est insuffisante (%d Mo restants).")
ORQ_TEXTE(ErreursSvcMaj_RS_TypeMimeNonValide, "Le Type Mime n'est pas valide : %s")
ORQ_TEXTE(ErreursSvcMaj_RS_FichierNonSigne, "Le fichier reçu n'est pas correctement signé. Code Erreur : %s")
ORQ_TEXTE(ErreursSvcMaj_RS_ErreurInstallation,
          "Au moins un processus en exécution empêche le lancement de l'installation. %s")
ORQ_TEXTE(ErreursSvcMaj_RS_ErreurSignature,
          "Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge "
          "sur ce poste. Veuillez effectuer les mises à jour Windows.")

// The error of a download whose answer was not of the expected type: the content of that answer, which a proxy's
// page usually is.
struct IErreurTypeMimeNonValide : IInterface {
  ORQ_INTERFACE(IErreurTypeMimeNonValide, IInterface, "{78D86EC1-8609-4030-9B20-338C6A8262D1}")
  virtual QString GetContenuReponse() = 0;
};

// An error with one text field.
#define ORQ_ERREUR_SVC_MAJ_TEXTE(TNom)                                                       \
  class TNom : public TErreur {                                                              \
    ORQ_CLASSE(TNom, TErreur)                                                                \
    ORQ_SERIALISABLE(TNom)                                                                   \
                                                                                             \
   public:                                                                                   \
    explicit TNom(bool ALibererAuDernierRelease = true) : TErreur(ALibererAuDernierRelease) {} \
    explicit TNom(const QString& AValeur, const QString& AMessage = {})                     \
        : TErreur(AMessage), FValeur(AValeur) {}                                             \
    QString GetTexte() override;                                                             \
    const QString& Valeur() const { return FValeur; }                                        \
    void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override; \
    void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override; \
                                                                                             \
   private:                                                                                  \
    QString FValeur;                                                                         \
  };

// The version asked for.
ORQ_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurVersionInexistante)
// The version being downloaded.
ORQ_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurVersionEnCours)
// The code of the signature check.
ORQ_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurFichierNonSigne)
// What the installation's refusal says.
ORQ_ERREUR_SVC_MAJ_TEXTE(TSvcMajErreurInstallation)

class TSvcMajErreurConnecWinHttp : public TErreur {
  ORQ_CLASSE(TSvcMajErreurConnecWinHttp, TErreur)
  ORQ_SERIALISABLE(TSvcMajErreurConnecWinHttp)

 public:
  explicit TSvcMajErreurConnecWinHttp(bool ALibererAuDernierRelease = true) : TErreur(ALibererAuDernierRelease) {}
  explicit TSvcMajErreurConnecWinHttp(int32_t ACodeErreur, const QString& AMessage = {})
      : TErreur(AMessage), FCodeErreur(ACodeErreur) {}
  // The text of the journal's event for the same code.
  QString GetTexte() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  int32_t FCodeErreur = 0;
};

class TSvcMajErreurPlaceDisqueInsuffisante : public TErreur {
  ORQ_CLASSE(TSvcMajErreurPlaceDisqueInsuffisante, TErreur)
  ORQ_SERIALISABLE(TSvcMajErreurPlaceDisqueInsuffisante)

 public:
  explicit TSvcMajErreurPlaceDisqueInsuffisante(bool ALibererAuDernierRelease = true)
      : TErreur(ALibererAuDernierRelease) {}
  TSvcMajErreurPlaceDisqueInsuffisante(int32_t APlaceRestanteMo, const QString& ALecteur, const QString& AMessage = {})
      : TErreur(AMessage), FPlaceRestanteMo(APlaceRestanteMo), FLecteur(ALecteur) {}
  QString GetTexte() override;
  // The free space, then the drive.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  int32_t FPlaceRestanteMo = 0;
  QString FLecteur;
};

class TSvcMajErreurTypeMimeNonValide : public TErreur, public IErreurTypeMimeNonValide {
  ORQ_INTERFACES(TSvcMajErreurTypeMimeNonValide, TErreur, IErreurTypeMimeNonValide)
  ORQ_SERIALISABLE(TSvcMajErreurTypeMimeNonValide)

 public:
  explicit TSvcMajErreurTypeMimeNonValide(bool ALibererAuDernierRelease = true) : TErreur(ALibererAuDernierRelease) {}
  TSvcMajErreurTypeMimeNonValide(const QString& ATypeMime, const QString& AContenuReponse, const QString& AMessage = {})
      : TErreur(AMessage), FTypeMime(ATypeMime), FContenuReponse(AContenuReponse) {}
  QString GetTexte() override;
  QString GetContenuReponse() override { return FContenuReponse; }
  // The type received, then the answer's content.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  QString FTypeMime;
  QString FContenuReponse;
};

class TSvcMajErreurSignature : public TErreur {
  ORQ_CLASSE(TSvcMajErreurSignature, TErreur)
  ORQ_SERIALISABLE(TSvcMajErreurSignature)

 public:
  explicit TSvcMajErreurSignature(bool ALibererAuDernierRelease = true) : TErreur(ALibererAuDernierRelease) {}
  explicit TSvcMajErreurSignature(const QString& AMessage) : TErreur(AMessage) {}
  QString GetTexte() override { return ErreursSvcMaj_RS_ErreurSignature.Texte(); }
};

// Declares the eight classes in the registry, then the journal's events (once).
void DeclarerMetaInfoErreursSvcMaj();
