#pragma once
// The partners of the exports by their short code: the name the user sees, whether the code can be an active
// export target, and the list the partner combo offers. Codes compare ignoring case, the first row of the table
// that matches wins; a code the table does not know has no name and is never offered.

#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/Chiffreur.h"
#include "ServeursAdministres/Administration/ServiceASParametresTacheAuto.h"

#include <QList>
#include <QString>
#include <QStringList>

ORQ_TEXTE(UtilitaireCP_CryptageExportOrqVersENT_RS_Aucun, "Aucun")

// The maker's distributor, in the partner table and in the lists of other partners.
inline constexpr char16_t CodePartenaireDistributeur[] = u"EDUDIFFUSION";

struct TypeInfosPartenaireENT {
  QString SocleEntPartenaire;
  QString StrNomAffiche;
  bool Activable = false;

  friend bool operator==(const TypeInfosPartenaireENT&, const TypeInfosPartenaireENT&) = default;
};
using TypeTabInfosPartenaireENT = QList<TypeInfosPartenaireENT>;

// The recipient of an enciphered export; declared for the partners' records, passed nowhere by the console.
struct TypeInfosDestinataireExport {
  QString Nom;
  IPtr<IChiffreur> Chiffreur;
};

class TCleCryptageExport {
 public:
  TCleCryptageExport() = delete;

  // The display name of a code; "Aucun" for the code Aucun, empty for a code the table does not know.
  static QString GetStringAffichagePartenaire(const QString& ASocleEnt);
  // Every code but Aucun (exact comparison).
  static bool GetActivablePartenaire(const QString& ASocleEnt);
  // (Aucun, "Aucun", not activable) first, then each known code once, by display name in the program's string
  // order; a second code with a name already taken is left out.
  static TypeTabInfosPartenaireENT GetInfosAffichablePartenairesENT(const QStringList& APartenairesExport);
  static TypeModeExportTables GetModeExportPourENT() { return MET_XMLV2; }
};
