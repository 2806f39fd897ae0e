/*
 * Declares two abstract interfaces through which the list panel can create, fill, run and read a
 * column chooser without knowing its window class. The factory hands the dialog back through a
 * reference parameter. Initialiser and the setters carry columns and limits in, ShowModal runs the
 * dialog, and the Get methods carry the result out.
 */
#pragma once
// The column chooser dialog as the list panel sees it, and its factory.

#include "CommunProduits/Affichage/Controles/ActionCommande.h"
#include "Listes/DescriptifColonne.h"
#include "Listes/I_UtilitaireAffichageColonne.h"
#include "Objets/TypeListe.h"
#include "Objets/TypesTransfertTalmeo.h"
#include "Plateforme/Interface.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A forward declaration is enough because the widget is only passed by pointer here.
class QWidget;

struct IFicheCPChoixColonne : IInterface {
  ORQ_INTERFACE(IFicheCPChoixColonne, IInterface, "{E1944340-5C6C-441F-BC61-A5F82ED3A27F}")
  virtual void Initialiser(const QList<TypeDescriptifColonne>& AColonnes, int32_t AMaxListe, const QString& ATitre,
                           bool AZeroCumulPermis, int32_t ANombreCumuls, int32_t AMaxCumuls,
                           bool AAvecLibelleCourt) = 0;
  virtual void SetSurLargeursParDefaut(TNotifyEvent AEvenement) = 0;
  // The provider of an extra panel; none does nothing.
  virtual void SetFournisseurPanneau(IPtr<IInterface> AFournisseur) = 0;
  virtual void LibererFournisseurPanneau() = 0;
  virtual void Vider() = 0;
  virtual void SetCumulParIndicateur(bool AValeur) = 0;
  virtual void SetAvecSurcolonnes(bool AValeur) = 0;
  // QHash iterates in no fixed order, so nothing may rely on the order in which these entries come
  // out.
  virtual void SetSurcolonnes(const QHash<int32_t, TypeDescriptifColonne>& ASurcolonnes, bool AAvecSurcolonnes) = 0;
  virtual int32_t GetResultat(QList<QPair<QString, bool>>& AResultat) = 0;
  virtual void GetColonnesAffichees(TypeListe<QString>& ANoms) = 0;
  virtual void GetDescriptifsResultat(QList<TypeDescriptifColonne>& AResultat) = 0;
  virtual int32_t GetNombreCumuls() = 0;
  virtual int32_t GetMaxCumuls() = 0;
  virtual bool GetToutesFixes() = 0;
  // A row number alone does not identify a column; the zone must come with it.
  virtual QString GetNomColonne(TypeListeSelection AZone, int32_t ARow) = 0;
  virtual QStringList GetColonnesCumul() = 0;
  // Returned by value, so changes the caller makes to the hash itself do not reach the dialog.
  virtual QHash<QString, TypeDescriptifColonne> GetDescriptifs() = 0;
  virtual int32_t ShowModal() = 0;
  virtual bool GetCumulParIndicateur() = 0;
};

struct IInstanciateurFicheChoixColonne : IInterface {
  ORQ_INTERFACE(IInstanciateurFicheChoixColonne, IInterface, "{B606F973-F13D-4F22-A976-3F7368FEA518}")
  virtual void CreerFiche(IPtr<IFicheCPChoixColonne>& AFiche, QWidget* AOwner) = 0;
  virtual void CreerFicheDynamique(IPtr<IFicheCPChoixColonne>& AFiche, QWidget* AOwner,
                                   const QList<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) = 0;
};
