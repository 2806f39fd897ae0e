#pragma once
// Finds the sample databases (the folders and files of the option MesBasesExemples, then the "Base_" sections of
// the "ExConfig.ini" below the program's folder), lets the user pick one when there are several, and hands it to
// the opener the caller gives.

#include "Plateforme/TextesUtilisateur.h"
#include "ServeursAdministres/Bases/I_GestionOuvertureBasesExemples.h"
#include "Texte/Options/OptionsCommunProduits.h"

#include <QList>
#include <QStringList>
#include <functional>

ORQ_TEXTE(ImplGestionOuvertureBasesExemples_RS_OuvrirBaseExemple, "Ouvrir la base exemple ...")
ORQ_TEXTE(ImplGestionOuvertureBasesExemples_RS_AucuneBaseExempleTrouvee,
          "Aucune base exemple trouvée !\r\nVeuillez installer de nouveau le logiciel.")
// Said after the box's two lines: where the samples were looked for.
ORQ_TEXTE(ImplGestionOuvertureBasesExemples_RS_OuBasesExemplesCherchees_S,
          "Les bases exemples sont cherchées parmi les dossiers et fichiers que désignent les options du logiciel, "
          "puis dans les sections « Base_ » d'un fichier « ExConfig.ini » placé dans le dossier du programme ou "
          "au-dessous (« %s ») : aucune n'y a été trouvée.")
ORQ_TEXTE(ImplGestionOuvertureBasesExemples_RS_ChoixBaseExemple, "Bases exemples")

// Answers the row chosen among the names, -1 when the choice is cancelled.
using TChoixBaseExemple = std::function<int32_t(const QString& ATitre, const QStringList& ANoms)>;

class TGestionOuvertureBasesExemples {
 public:
  TGestionOuvertureBasesExemples() = delete;

  // A deeper "ExConfig.ini" is not looked for: the search ends even inside a loop of folders.
  static constexpr int ProfondeurMaxExConfig = 8;

  static void Ouvrir(const IPtr<IGestionOuvertureFichierBaseExemple>& AGestionOuverture);
  // The samples from the program's options and folder.
  static QList<TypeBaseExemple> ListeBasesExemples();
  static QList<TypeBaseExemple> ListeBasesExemples(
      const TypeOptionsCommunProduits_PersonnalisationBasesExemples& APersonnalisation,
      const QString& ADossierProgramme);
  // The samples of the "Base_" sections of an "ExConfig.ini" text, paths relative to ADossier; only existing files.
  static QList<TypeBaseExemple> BasesExemplesExConfig(const QString& ATexte, const QString& ADossier);
  // The first "ExConfig.ini" in ADossier or below it (depth first, symbolic links not followed), or empty.
  static QString ChercherExConfig(const QString& ADossier);
  // The choice among several samples; the console's selection dialog unless replaced.
  static TChoixBaseExemple& ChoixBaseExemple();

 private:
  static QString ChercherExConfig(const QString& ADossier, int AProfondeur);
};
