#pragma once
// The destination of an export per establishment: one labelled line per establishment, a URL line or a folder
// line with a browse button, under each other. Each line checks itself as the user types; a line that is not
// acceptable shows its label in red with the reason as its hint. The table makes the lines from the settings
// interface, loads them from the per-establishment export records and stores them back.
//
// A URL must begin with "https://", must not be that prefix alone and must designate port 443; a folder must be
// given, exist and be writable as the server's folder chooser sees it. A disabled line counts as acceptable.
// A line stored without a destination is stored inactive: no active export is left without a destination.

#include "Application/Fichiers/GUISystemeFichiers.h"
#include "Exports/ExportOrqVersENT.h"
#include "Plateforme/TextesUtilisateur.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TQzEdit;
class TQzFlatBoutonImage;
class TQzLabel;
class TQzSkinPanel;
class TVerificationSaisieDifferee;

ORQ_TEXTE(SaisiePourUnEtablissement_RS_URLMalFormee,
          "URL mal formée (doit commencer par \"https://\" et seul le port 443 est autorisé)")
ORQ_TEXTE(SaisiePourUnEtablissement_RS_URLObligatoire, "URL obligatoire pour activer l'export de cet établissement")
ORQ_TEXTE(SaisiePourUnEtablissement_RS_RepertoireInaccessible, "Répertoire inexistant ou inaccessible en écriture")
ORQ_TEXTE(SaisiePourUnEtablissement_RS_RepertoireObligatoire,
          "Répertoire obligatoire pour activer l'export de cet établissement")
ORQ_TEXTE(SaisiePourUnEtablissement_RS_ExporterDans, "Exporter dans :")

// The export records by establishment number, owned by the caller.
using TypeTableParamEtab = QHash<uint32_t, TypeExportationNewPourENT>;

class TSaisiePourUnEtablissement {
 public:
  static constexpr int32_t HauteurLigne = 40;
  static constexpr int32_t MargeLigne = 40;

  TSaisiePourUnEtablissement(QWidget* AParent, int32_t ATop, uint32_t ANumeroEtablissement,
                             const QString& AEtablissement, const QString& AValeurInitiale,
                             std::function<void()> AFaireSurModification);
  // Frees the line's panel, with its label and edit.
  virtual ~TSaisiePourUnEtablissement();
  TSaisiePourUnEtablissement(const TSaisiePourUnEtablissement&) = delete;
  TSaisiePourUnEtablissement& operator=(const TSaisiePourUnEtablissement&) = delete;

  virtual void Verifier() = 0;
  virtual void Activer(bool AActive);
  // The line's controls that Tab reaches, in order.
  virtual QList<QWidget*> ControlesSaisie() const;

  uint32_t NumeroEtablissement() const { return FEtab; }
  bool EstOK() const { return FEstOK; }
  // The edit's text trimmed of blanks and control characters; writing sets the edit's text so trimmed.
  QString LaValeurSaisie() const;
  void SetLaValeurSaisie(const QString& AValeur);
  int32_t Hauteur() const;
  TQzSkinPanel* Panel() const { return FPanel; }
  TQzLabel* Label() const { return FLabel; }
  TQzEdit* Edit() const { return FEdit; }

 protected:
  // The result of a validation: the label's colour and hint, then the notification.
  void Conclure(bool AEstOK, const QString& ARaison);

  uint32_t FEtab;
  QPointer<TQzSkinPanel> FPanel;
  TQzLabel* FLabel;
  TQzEdit* FEdit;
  bool FEstOK = false;
  std::function<void()> FAFaire;
  // Set by a line whose check asks the server: it then checks what is typed after a pause, not at each key.
  TVerificationSaisieDifferee* FVerificationDifferee = nullptr;
};

class TSaisieURLPourUnEtablissement : public TSaisiePourUnEtablissement {
 public:
  using TSaisiePourUnEtablissement::TSaisiePourUnEtablissement;
  void Verifier() override;
  // Begins with "https://" (any case), is more than that prefix, and cracks to port 443.
  static bool EstUneURLValide(const QString& AUrl);
};

class TSaisiePathPourUnEtablissement : public TSaisiePourUnEtablissement {
 public:
  TSaisiePathPourUnEtablissement(QWidget* AParent, int32_t ATop, uint32_t ANumeroEtablissement,
                                 const QString& AEtablissement, const QString& AValeurInitiale,
                                 const IPtr<IGUIChoixRepertoire>& AChoixRepertoire,
                                 std::function<void()> AFaireSurModification);
  void Verifier() override;
  void Activer(bool AActive) override;
  QList<QWidget*> ControlesSaisie() const override;
  // The chooser opens on the text; a chosen folder becomes the text.
  void Parcourir();
  TQzFlatBoutonImage* Bouton() const { return FBouton; }
  TVerificationSaisieDifferee* Verification() const { return FVerificationDifferee; }

 private:
  TQzFlatBoutonImage* FBouton;
  IPtr<IGUIChoixRepertoire> FChoixDir;
};

class TTableauSaisiePourLesEtablissements {
 public:
  virtual ~TTableauSaisiePourLesEtablissements() = default;
  TTableauSaisiePourLesEtablissements(const TTableauSaisiePourLesEtablissements&) = delete;
  TTableauSaisiePourLesEtablissements& operator=(const TTableauSaisiePourLesEtablissements&) = delete;

  // Each line's value from its establishment's record (establishments without one are left).
  virtual void Initialiser(const TypeTableParamEtab& ATableParamEtab) = 0;
  // Each record of a line takes the partner, the activation, the destination kind and the line's value (empty
  // for a line left unacceptable); a record left without a destination is stored inactive.
  virtual void Finaliser(const QString& ASocleENT, bool AExportActif, TypeTableParamEtab& ATableParamEtab) = 0;
  // Every line enabled or disabled, then checked again.
  void Activer(bool AActive);

  int32_t Hauteur() const { return FHauteur; }
  // At least one line is acceptable.
  bool EstOK() const { return FEstOK; }
  const std::vector<std::unique_ptr<TSaisiePourUnEtablissement>>& Saisies() const { return FSaisies; }
  // The controls of every line, line after line.
  QList<QWidget*> ControlesSaisie() const;
  // "Établissement : raison" of the first line refused, empty when none is.
  QString PremiereRaisonRefus() const;

 protected:
  TTableauSaisiePourLesEtablissements(int32_t AHauteur, const IPtr<IExportOrqVersENT>& AInfoExportENT,
                                      std::function<void()> AFaireSiChange);
  // One line per establishment of the base, in the server's order, each under the previous one.
  void CreerLignes(const std::function<std::unique_ptr<TSaisiePourUnEtablissement>(
                       int32_t ATop, uint32_t ANumero, const QString& ANom)>& ACreer);
  void Reevaluer();
  // The record's destination and value by the line, as both tables store them.
  static void Remplir(TypeExportationNewPourENT& AExport, const QString& ASocleENT, bool AExportActif,
                      TypeExportDestination ADestination, const QString& AValeur, QString TypeExportationNewPourENT::*AChamp);

  std::vector<std::unique_ptr<TSaisiePourUnEtablissement>> FSaisies;
  bool FEstOK = false;
  IPtr<IExportOrqVersENT> FInfoExportENT;
  int32_t FHauteur;
  std::function<void()> FAFaireSiChange;
};

class TTableauSaisieURLPourLesEtablissements : public TTableauSaisiePourLesEtablissements {
 public:
  TTableauSaisieURLPourLesEtablissements(QWidget* AParent, int32_t AHauteur,
                                         const IPtr<IExportOrqVersENT>& AInfoExportENT,
                                         std::function<void()> AFaireSiChange);
  void Initialiser(const TypeTableParamEtab& ATableParamEtab) override;
  void Finaliser(const QString& ASocleENT, bool AExportActif, TypeTableParamEtab& ATableParamEtab) override;
};

class TTableauSaisiePathPourLesEtablissements : public TTableauSaisiePourLesEtablissements {
 public:
  TTableauSaisiePathPourLesEtablissements(QWidget* AParent, int32_t AHauteur,
                                          const IPtr<IExportOrqVersENT>& AInfoExportENT,
                                          const IPtr<IGUIChoixRepertoire>& AChoixRepertoire,
                                          std::function<void()> AFaireSiChange);
  void Initialiser(const TypeTableParamEtab& ATableParamEtab) override;
  void Finaliser(const QString& ASocleENT, bool AExportActif, TypeTableParamEtab& ATableParamEtab) override;
};
