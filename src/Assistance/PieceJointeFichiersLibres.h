#pragma once
// The user's own files as one attachment: a single file that already is a zip archive goes as it is, any other
// set is zipped (each file under its own name; a second file of a name already taken gets " (2)" before its
// extension, so that unpacking loses none). A file removed stays in the list, unticked.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Assistance/I_PieceJointeCourrierAssistance.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/TextesUtilisateur.h"

ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierTXT, "Fichier texte")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierCSV, "Fichier CSV")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierXML, "Fichier XML")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierZIP, "Fichier ZIP")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierRAR, "Fichier RAR")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierPNG, "Fichier image PNG")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierBMP, "Fichier image BMP")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierJPG, "Fichier image JPG")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierDOC, "Fichier document Word")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierXLS, "Fichier Excel")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierPDF, "Fichier PDF")
ORQ_TEXTE(PieceJointeFichiersLibres_RS_FiltreFichierTous, "Tous")

// One file of the user.
class TPieceJointeFichierLibre : public TObjetInterfacable, public IPieceJointeCourrierAssistance {
  ORQ_INTERFACES(TPieceJointeFichierLibre, TObjetInterfacable, IPieceJointeCourrierAssistance)

 public:
  explicit TPieceJointeFichierLibre(const QString& ACheminFichier)
      : TObjetInterfacable(TLiberation::AuDernierRelease), FCheminFichier(ACheminFichier) {}

  bool GetCochee() override { return FCochee; }
  void SetCochee(bool AValeur) override { FCochee = AValeur; }
  bool EstDisponible() override { return true; }
  bool AvecCaseACocher() override { return false; }
  // The file name part of the path.
  QString GetLibelle() override;
  QString GetNomFichier() override { return FCheminFichier; }
  bool EcrireDansFlux(QIODevice* AFlux) override;

 private:
  QString FCheminFichier;
  bool FCochee = true;
};

class TPieceJointeFichiersLibres : public TObjetInterfacable, public IPieceJointeFichiersLibres {
  ORQ_INTERFACES(TPieceJointeFichiersLibres, TObjetInterfacable, IPieceJointeCourrierAssistance,
                 IPieceJointeFichiersLibres)

 public:
  static constexpr int32_t TailleMax = 8000000;

  TPieceJointeFichiersLibres();

  bool GetCochee() override;
  void SetCochee(bool) override {}
  bool EstDisponible() override { return true; }
  bool AvecCaseACocher() override { return false; }
  QString GetLibelle() override { return QStringLiteral("PiecesJointesUtilisateur"); }
  QString GetNomFichier() override { return QStringLiteral("PiecesJointesUtilisateur.zip"); }
  bool EcrireDansFlux(QIODevice* AFlux) override;

  QString GetFiltreDialogue() override { return FFiltres.ConstruireChaineFiltre(); }
  bool TailleCompresseeAcceptable() override;
  int32_t GetTailleMax() override { return TailleMax; }
  void RetirerFichierLibre(const QString& ACheminFichier) override;
  void AjouterFichierLibre(const QString& ACheminFichier) override;
  TypePiecesJointesCourrierAssistance GetPiecesJointes() override { return FFichiers; }

  const TypeDefinitionsFiltre& Filtres() const { return FFiltres; }
  // Whether a content of that size may go.
  static bool TailleAcceptable(int64_t ATaille) { return ATaille <= TailleMax; }
  // The name of an entry that does not take a name already used: "nom (2).ext", "nom (3).ext"…
  static QString NomEntreeLibre(const QString& ANom, const QStringList& ANomsPris);

 private:
  // The set is one file that already is a zip archive with entries: it goes as it is.
  bool EstArchiveUnique();
  bool EcrireContenu(QIODevice* AFlux);

  TypeDefinitionsFiltre FFiltres;
  TypePiecesJointesCourrierAssistance FFichiers;
};
