/*
 * Declares pure virtual interfaces through which a column's presentation is asked for by name. The
 * minimal interface answers for the column as a whole. One branch goes on to single cells,
 * addressed by column name and number, then to fonts, numbers and dates; the other describes child
 * columns and generated ones. The caller passes ANom again with each question about a column.
 * TQzInfoColonneClientGraphique puts its questions while it builds a column.
 */
#pragma once
// Column utilities: objects that answer, for a column name, how the column is presented, so that columns can
// be described by a service instead of by constructor arguments. No class of the console implements them.

#include "Plateforme/Interface.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Used here only through a pointer, so this declaration is enough and the image header need not be
// included.
class QImage;

struct IUtilitaireAffichageColonneMinimal : IInterface {
  ORQ_INTERFACE(IUtilitaireAffichageColonneMinimal, IInterface, "{7E0DE1FF-F664-4E80-AFF5-A6778648A128}")
  virtual QString GetTitreLong(const QString& ANom) = 0;
  virtual QString GetTitreCourt(const QString& ANom) = 0;
  // A bare pointer to const: the signature hands no ownership to the caller. CreateUtil and
  // CreateIO pass it straight on as the title image.
  virtual const QImage* GetImageTitre(const QString& ANom) = 0;
  // A width at 96 DPI. CreateIO stores the same number in Largeur and FLargeurDefautDPI96, so an
  // answer of 120 becomes both the current and the default width.
  virtual int32_t GetLargeur96(const QString& ANom) = 0;
  virtual int32_t GetLargeurMinimale96(const QString& ANom) = 0;
  virtual int32_t GetLargeurImpressionMM(const QString& ANom) = 0;
  virtual QString GetChaineLargeurInitiale(const QString& ANom) = 0;
  virtual QString GetHintTitre(const QString& ANom) = 0;
  virtual bool GetToujoursVisible(const QString& ANom) = 0;
  virtual bool GetVisibleParDefaut(const QString& ANom) = 0;
  // CreateIO reads this, CreateUtil does not: a column made by the latter does not take its
  // editability from the utility.
  virtual bool GetEditable(const QString& ANom) = 0;
  virtual bool GetCumulable(const QString& ANom) = 0;
  virtual bool GetFixe(const QString& ANom) = 0;
  virtual bool ContientColonne(const QString& ANom) = 0;
  virtual QStringList GetNomsColonnes() = 0;
};

struct IUtilitaireAffichageColonneBaseStr : IUtilitaireAffichageColonneMinimal {
  ORQ_INTERFACE(IUtilitaireAffichageColonneBaseStr, IUtilitaireAffichageColonneMinimal,
                "{B4DF0208-5885-431F-A614-FFD140B921FE}")
  virtual QString GetTexteCellule(const QString& ANom, uint32_t ANumero) = 0;
  virtual QString GetHintCellule(const QString& ANom, uint32_t ANumero) = 0;
  virtual int32_t CompareCellules(const QString& ANom, uint32_t ANumero1, uint32_t ANumero2) = 0;
  virtual bool GetCelluleEditable(const QString& ANom, uint32_t ANumero) = 0;
  // ATexte is a modifiable reference, so an implementation can hand back a changed text besides
  // its bool answer.
  virtual bool EditerCellule(const QString& ANom, uint32_t ANumero, QString& ATexte) = 0;
  virtual int32_t GetAlignement(const QString& ANom) = 0;
  virtual int32_t GetLongueurMax(const QString& ANom) = 0;
  virtual QString GetTexteExport(const QString& ANom, uint32_t ANumero) = 0;
  virtual QString GetTexteStatistiques(const QString& ANom, uint32_t ANumero) = 0;
};

// The level that column descriptors ask for. In a TInterfacesParGUID map the utility must be filed
// under this interface's IID; under a parent's GUID it is not found.
struct IUtilitaireAffichageColonneStr : IUtilitaireAffichageColonneBaseStr {
  ORQ_INTERFACE(IUtilitaireAffichageColonneStr, IUtilitaireAffichageColonneBaseStr,
                "{038B8BCB-7667-4DF1-8759-094248CCA9D2}")
  virtual QString GetTexteTitre(const QString& ANom) = 0;
  virtual int32_t GetCouleurPolice(const QString& ANom, uint32_t ANumero) = 0;
  virtual int32_t GetCouleurFond(const QString& ANom, uint32_t ANumero) = 0;
  virtual bool GetGras(const QString& ANom, uint32_t ANumero) = 0;
  virtual bool GetItalique(const QString& ANom, uint32_t ANumero) = 0;
  virtual bool GetBarre(const QString& ANom, uint32_t ANumero) = 0;
  virtual bool GetAvecZero(const QString& ANom) = 0;
  virtual int32_t GetNombreDecimales(const QString& ANom) = 0;
  virtual bool GetSeparateurMilliers(const QString& ANom) = 0;
  virtual QString GetSuffixe(const QString& ANom) = 0;
  virtual QString GetPrefixe(const QString& ANom) = 0;
  virtual bool GetEstNombre(const QString& ANom) = 0;
  virtual double GetValeurNumerique(const QString& ANom, uint32_t ANumero) = 0;
  virtual bool GetEstDate(const QString& ANom) = 0;
  virtual double GetValeurDate(const QString& ANom, uint32_t ANumero) = 0;
  virtual QString GetNomImage(const QString& ANom, uint32_t ANumero) = 0;
  virtual bool GetAvecFiltre(const QString& ANom) = 0;
};

// Derives from the minimal interface and not from the cell branch, so an object offering this
// alone cannot serve where IUtilitaireAffichageColonneStr is required.
struct IUtilitaireAffichageColonneStrFille : IUtilitaireAffichageColonneMinimal {
  ORQ_INTERFACE(IUtilitaireAffichageColonneStrFille, IUtilitaireAffichageColonneMinimal,
                "{7A6ACAE2-2514-4B9A-B492-A526EBE7DA37}")
  virtual QString GetLibelleCourt(const QString& ANom) = 0;
  virtual QString GetLibelleLong(const QString& ANom) = 0;
  virtual QString GetHint(const QString& ANom) = 0;
  // Separate from the inherited GetVisibleParDefaut: a concrete class has to define both.
  virtual bool GetVisibiliteParDefaut(const QString& ANom) = 0;
  virtual QString GetNomParent(const QString& ANom) = 0;
  virtual int32_t GetRangFille(const QString& ANom) = 0;
};

// Generated columns that the column chooser's dynamic variant adds or removes by count.
struct IUtilitaireAffichageColonneDynamique : IUtilitaireAffichageColonneStrFille {
  ORQ_INTERFACE(IUtilitaireAffichageColonneDynamique, IUtilitaireAffichageColonneStrFille,
                "{D2D70607-FA91-4868-9401-BC61C308D03A}")
  virtual QString GetLibelle() = 0;
  virtual int32_t GetNombreMax() = 0;
  virtual int32_t GetNombreCourant() = 0;
  // Declaring this overload hides the inherited one without argument; the using declaration below
  // brings it back, so both can be called through this type.
  virtual QStringList GetNomsColonnes(int32_t ANombre) = 0;
  using IUtilitaireAffichageColonneMinimal::GetNomsColonnes;
  virtual void SurOuverture() = 0;
  virtual void SurAnnulation() = 0;
};
