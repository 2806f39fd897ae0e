#pragma once
// How a user who arrives for the first time through an identity provider is recognised among the server's users:
// the recognition mode, the names of the attributes the provider sends, the values of the categories attribute
// that designate each profile, and the integrator to which product identifiers are exported. The CAS and OpenID
// Connect settings each own one; it has an XML form and a binary form.

#include "Communication/Authentification/UtilitaireAuthentification.h"
#include "Objets/ObjetInterfacable.h"
#include "Plateforme/DocumentXml.h"
#include "Plateforme/EnumSet.h"
#include "Serialisation/Formateurs/FormatSerialisation.h"
#include "Serialisation/Formateurs/Formateur.h"

#include <QMap>

ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrLogin, "login")
ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrCategories, "categories")
ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrNom, "nom")
ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrPrenom, "prenom")
ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrDateNaissance, "dateNaissance")
ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrCodePostal, "codePostal")
ORQ_TEXTE(ImplReconnaissancePremiereConnexion_RS_ValeurDefautAttrIDMerlune, "idMerlune")

using TypeProfilsUtilisateur = EnumSet<TypeProfilUtilisateur>;
// The profiles that each category value designates.
using TypeProfilsParValeur = QMap<QString, TypeProfilsUtilisateur>;

// The default attribute names and category filters (the national category codes of the school workspaces).
TypeNomsAttributs NomsAttributsParDefaut();
TypeFiltresCategories FiltresCategoriesParDefaut();

struct IReconnaissancePremiereConnexion : IInterface {
  ORQ_INTERFACE(IReconnaissancePremiereConnexion, IInterface, "{ED1EA7D5-38C6-46B5-BBE3-4B9C9A181018}")
  virtual TypeModePremiereConnexion GetModePremiereConnexion() = 0;
  virtual void SetModePremiereConnexion(TypeModePremiereConnexion AMode) = 0;
  virtual TypeNomsAttributs GetNomsAttributs() = 0;
  // An empty name takes its default.
  virtual void SetNomsAttributs(const TypeNomsAttributs& ANoms) = 0;
  virtual TypeFiltresCategories GetFiltresCategories() = 0;
  virtual void SetFiltresCategories(const TypeFiltresCategories& AFiltres) = 0;
  virtual TypeDestExportIdpIdProduit GetIdentifiantIntegrateur() = 0;
  virtual void SetIdentifiantIntegrateur(TypeDestExportIdpIdProduit AIntegrateur) = 0;
  // Appends the elements to the parent.
  virtual void EcrireXml(TNoeudXml ANoeudPere) = 0;
  virtual void LireXml(TNoeudXml ANoeud) = 0;
  virtual bool EstIdentique(IReconnaissancePremiereConnexion* AAutre) = 0;
  virtual TypeProfilsParValeur GetProfilsParValeur() = 0;
};

class TReconnaissancePremiereConnexion : public TObjetInterfacable,
                                         public IFSTout,
                                         public IReconnaissancePremiereConnexion {
  ORQ_INTERFACES(TReconnaissancePremiereConnexion, TObjetInterfacable, IFSTout, IReconnaissancePremiereConnexion)

 public:
  // Refuses access to users not yet linked; the default names and filters; no integrator.
  TReconnaissancePremiereConnexion();
  // A new object holding the same values as that one.
  static IPtr<IReconnaissancePremiereConnexion> Copie(IReconnaissancePremiereConnexion* ASource);

  TypeModePremiereConnexion GetModePremiereConnexion() override { return FMode; }
  void SetModePremiereConnexion(TypeModePremiereConnexion AMode) override { FMode = AMode; }
  TypeNomsAttributs GetNomsAttributs() override { return FNomsAttributs; }
  void SetNomsAttributs(const TypeNomsAttributs& ANoms) override;
  TypeFiltresCategories GetFiltresCategories() override { return FFiltres; }
  void SetFiltresCategories(const TypeFiltresCategories& AFiltres) override { FFiltres = AFiltres; }
  TypeDestExportIdpIdProduit GetIdentifiantIntegrateur() override { return FIntegrateur; }
  void SetIdentifiantIntegrateur(TypeDestExportIdpIdProduit AIntegrateur) override { FIntegrateur = AIntegrateur; }
  void EcrireXml(TNoeudXml ANoeudPere) override;
  // Missing elements take their defaults; an unknown mode refuses access.
  void LireXml(TNoeudXml ANoeud) override;
  bool EstIdentique(IReconnaissancePremiereConnexion* AAutre) override;
  TypeProfilsParValeur GetProfilsParValeur() override;

  // The mode, the seven names, each profile's count of values and its values, the integrator's text.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Reads everything before changing anything: a stream cut short leaves the object whole.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  TypeModePremiereConnexion FMode = mpcRefuserAcces;
  TypeNomsAttributs FNomsAttributs;
  TypeFiltresCategories FFiltres;
  TypeDestExportIdpIdProduit FIntegrateur = DEIP_Aucun;
};
