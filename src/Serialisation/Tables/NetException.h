#pragma once
// Read and write failures of the data files of the servers (databases, backups, data objects of the article
// tables): one family of serialisable exceptions rooted in EExceptionNet, which carries a result as EResultat
// does. The console receives them as the answers of remote calls, so every class that crosses is declared at
// start-up (DeclarerMetaInfoExceptionsNet).

#include "Serialisation/Services/Resultat.h"

#include "Plateforme/TextesUtilisateur.h"
#include "Plateforme/TypeInfo.h"

#include <cstdint>

ORQ_TEXTE(NetException_RS_LectureImpossible, "Lecture de la base impossible")
ORQ_TEXTE(NetException_RS_LectureImpossibleRaisonInconnue, "Lecture de ce fichier de données impossible !")
ORQ_TEXTE(NetException_RS_ConsultationBaseClientImpossible, "Consultation de la base client impossible !")
ORQ_TEXTE(NetException_RS_CertificatSAVManquant,
          "Il vous manque le certificat \"Intervenant SAV\" pour lire des bases client !!!")
ORQ_TEXTE(NetException_RS_ServiceWebRGPDInjoignable, "Service Web RGPD injoignable")
ORQ_TEXTE(NetException_RS_MAJConsult, "Mettez à jour votre version de consultation de %s !")
ORQ_TEXTE(NetException_RS_MAJ, "Mettez à jour %s !")
ORQ_TEXTE(NetException_RS_VersionUlterieure,
          "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de")
ORQ_TEXTE(NetException_RS_MenusAide, "Assistance")
ORQ_TEXTE(NetException_RS_MenuMiseAJour, "Mise à jour...")

// Why reading a database was given up; stored in one byte. The ordinals between the named ones are kept for
// causes the console never meets.
enum class TypeCauseAbandonLecture : uint8_t {
  PasDErreur = 0,
  VersionUlterieure = 3,
  ResterSilencieux = 9,
  CausePreRenseignee = 10,
  BaseClientNonConsultable = 11,
  ServiceWebRGPDInjoignable = 12,
  ErreurInconnue = 13
};
constexpr TBornesOrdinal BornesOrdinal(TTypeTag<TypeCauseAbandonLecture>) { return {0, 13}; }
PTypeInfo DecrireType(TTypeTag<TypeCauseAbandonLecture>);
// True for the ordinals that name a cause.
bool EstCauseConnue(TypeCauseAbandonLecture cause);

class EExceptionNet : public EResultat {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionNet, EResultat)

 public:
  EExceptionNet() = default;
  explicit EExceptionNet(const IPtr<IResultat>& resultat) : EResultat(resultat) {}
  explicit EExceptionNet(const QString& message) { SetMessage(message); }
};

// A class of the family that adds nothing but its name.
#define ORQ_EXCEPTION_NET(EName, EBase)               \
  class EName : public EBase {                        \
    ORQ_EXCEPTION_SERIALISABLE(EName, EBase)          \
                                                      \
   public:                                            \
    using EBase::EBase;                               \
    EName() = default;                                \
  };

ORQ_EXCEPTION_NET(EExceptionAbandonUtilisateur, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionDeserializationNetDonnee, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionSerializationNetDonnee, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionLectureStream, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionLectureFichier, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionFormatFichierInconnu, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionFichierManquant, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionAbandonEcriture, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionEcritureFichier, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier)
ORQ_EXCEPTION_NET(EExceptionEcritureDisqueNonPret, EExceptionEcritureFichier)
ORQ_EXCEPTION_NET(EExceptionSerialisationArticle, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionDeserialisationArticle, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionVerrouillageFichier, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionControlePostLecture, EExceptionNet)
ORQ_EXCEPTION_NET(EExceptionControlePreEcriture, EExceptionNet)

// Reading was given up: the cause, with a title and a message for the user.
class EExceptionAbandonLecture : public EExceptionNet {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionAbandonLecture, EExceptionNet)

 public:
  EExceptionAbandonLecture() = default;
  explicit EExceptionAbandonLecture(TypeCauseAbandonLecture cause, const QString& message = QString())
      : FCause(cause) {
    SetMessage(message);
  }

  TypeCauseAbandonLecture Cause() const { return FCause; }
  void SetCause(TypeCauseAbandonLecture cause) { FCause = cause; }
  const QString& Titre() const { return FTitre; }
  void SetTitre(const QString& titre) { FTitre = titre; }

  // Sets the title and the message from the cause and the other fields; the side that raises calls it once
  // the fields are set.
  virtual void DeterminerMessageEtTitreSelonCause();

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TypeCauseAbandonLecture FCause = TypeCauseAbandonLecture::PasDErreur;
  QString FTitre;
};

// The database was written by a later version of the program. The message is rich text: the fields read from
// the wire go into it as escaped arguments of a constant text, and the link is given only for an https address.
class EExceptionAbandonLectureVersionUlterieure : public EExceptionAbandonLecture {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonLecture)

 public:
  EExceptionAbandonLectureVersionUlterieure() : EExceptionAbandonLecture(TypeCauseAbandonLecture::VersionUlterieure) {}

  QString FURLSiteWeb;
  bool FCommandeMAJ = false;
  bool FEnConsult = false;
  QString FNomProduit;
  QString FVersionLue;

  void DeterminerMessageEtTitreSelonCause() override;
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
};

// The work was given up to recover a backup; the name of the backup file stays on the side that raised it.
class EExceptionAbandonPourRecuperationBackup : public EExceptionNet {
  ORQ_EXCEPTION_SERIALISABLE(EExceptionAbandonPourRecuperationBackup, EExceptionNet)

 public:
  EExceptionAbandonPourRecuperationBackup() = default;
  EExceptionAbandonPourRecuperationBackup(const QString& message, const QString& nomFichierBackup)
      : EExceptionNet(message), FNomFichierBackup(nomFichierBackup) {}
  const QString& NomFichierBackup() const { return FNomFichierBackup; }

 private:
  QString FNomFichierBackup;
};

// The server, or the client, must be stopped: a served call lets these go up instead of answering with them.
#define ORQ_EXCEPTION_NET_ARRET(EName)                                                                  \
  class EName : public EExceptionNet, public IArretCommunicationNecessaire {                            \
    ORQ_EXCEPTION_SERIALISABLE(EName, EExceptionNet)                                                   \
    ORQ_RELAIS_IINTERFACE                                                                              \
                                                                                                       \
   public:                                                                                             \
    using EExceptionNet::EExceptionNet;                                                                \
    EName() = default;                                                                                 \
                                                                                                       \
   protected:                                                                                          \
    bool ChercherInterface(const TGUID& iid, void** obj) override {                                    \
      return ChercherDansTable<EName, IArretCommunicationNecessaire>(this, iid, obj) ||                \
             EExceptionNet::ChercherInterface(iid, obj);                                               \
    }                                                                                                  \
  };

ORQ_EXCEPTION_NET_ARRET(EExceptionArretServeurNecessaire)
ORQ_EXCEPTION_NET_ARRET(EExceptionArretClientNecessaire)

// Declares every class of the family that crosses the wire (all but the four that stay local).
void DeclarerMetaInfoExceptionsNet();
