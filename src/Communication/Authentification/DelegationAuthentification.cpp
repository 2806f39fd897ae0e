/*
 * Writes and reads the delegation records as a plain sequence of formatter calls, in which each
 * reading method mirrors its writing counterpart call for call. The base class handles the content
 * common to all protocols; the class with a protocol text runs the base first, then handles its
 * one string. A field added, removed or moved on one side must change on the other too, or
 * everything after it is read from the wrong place.
 */
#include "Communication/Authentification/DelegationAuthentification.h"

QString LibelleDelegationAuthentification(TypeDelegationAuthentification AProtocole) {
  switch (AProtocole) {
    case daCAS: return Type_DelegationAuthentification_RS_CAS;
    case daWsFed: return Type_DelegationAuthentification_RS_WsFed;
    case daEduConnect: return Type_DelegationAuthentification_RS_EduConnect;
    case daSAML: return Type_DelegationAuthentification_RS_SAML;
    case daOidc: return Type_DelegationAuthentification_RS_Oidc;
    default: return {};
  }
}

// Enumerations and sets go through the formatter's typed values, which check their range both ways.
void TDelegationAuthentificationAS::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  TMethodesParametreesFormateur* valeurs = formateur->GetMethodesParametrees();
  valeurs->EcrireValeurTypee(FContenu.Affectations.Protocole);
  valeurs->EcrireValeurTypee(FContenu.Affectations.ModesDeLogin);
  valeurs->EcrireValeurTypee(FContenu.Affectations.Espaces);
  // Two Booleans side by side: swapping them on one side only would still read without error, but
  // exchange their values.
  formateur->EcrireBooleen(FContenu.PremierIndicateur);
  formateur->EcrireBooleen(FContenu.SecondIndicateur);
  // The count goes ahead of the list because the reader has no other sign of its end; an empty
  // list writes 0 and nothing more.
  formateur->EcrireInteger(static_cast<int32_t>(FContenu.Parametres.size()));
  for (const TypeParametresASDelegation& parametres : FContenu.Parametres) {
    formateur->EcrireGUID(parametres.IdParametres);
    formateur->EcrireChaine(parametres.Nom);
    formateur->EcrireBooleen(parametres.Actif);
    valeurs->EcrireValeurTypee(parametres.ModesDeLogin);
    valeurs->EcrireValeurTypee(parametres.Espaces);
    formateur->EcrireBooleen(parametres.EstEntityIdForce);
  }
}

void TDelegationAuthentificationAS::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  TMethodesParametreesFormateur* valeurs = formateur->GetMethodesParametrees();
  TypeContenuDelegationAS contenu;
  // The type argument alone tells the formatter what to read, so it must match the type of the
  // field written at this position.
  contenu.Affectations.Protocole = valeurs->LireValeurTypee<TypeDelegationAuthentification>();
  contenu.Affectations.ModesDeLogin = valeurs->LireValeurTypee<TypeModesDeLogin>();
  contenu.Affectations.Espaces = valeurs->LireValeurTypee<TypeOrdinauxEspaces>();
  contenu.PremierIndicateur = formateur->LireBooleen();
  contenu.SecondIndicateur = formateur->LireBooleen();
  // At 16 bytes each, a count of 10 needs at least 160 bytes in the stream.
  const int32_t nombre = formateur->LireInteger();
  // Every delegation holds at least its GUID: a count the stream cannot hold is refused before any is read.
  VerifierNombreLuFlux(formateur, nombre, 16);
  // With a count of 0 the loop is skipped, and the empty list still replaces the previous one.
  for (int32_t i = 0; i < nombre; ++i) {
    TypeParametresASDelegation parametres;
    parametres.IdParametres = formateur->LireGUID();
    parametres.Nom = formateur->LireChaine();
    parametres.Actif = formateur->LireBooleen();
    parametres.ModesDeLogin = valeurs->LireValeurTypee<TypeModesDeLogin>();
    parametres.Espaces = valeurs->LireValeurTypee<TypeOrdinauxEspaces>();
    parametres.EstEntityIdForce = formateur->LireBooleen();
    contenu.Parametres.append(std::move(parametres));
  }
  // Nothing is kept from a record that could not be read whole.
  FContenu = std::move(contenu);
}

// The CAS, WS-Federation and SAML classes inherit this layout, so a change here affects all three.
void TDelegationAvecTexteAS::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TDelegationAuthentificationAS::Serialiser(formateur, format);
  formateur->EcrireChaine(FTexteProtocole);
}

void TDelegationAvecTexteAS::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TDelegationAuthentificationAS::Deserialiser(formateur, format);
  FTexteProtocole = formateur->LireChaine();
}
