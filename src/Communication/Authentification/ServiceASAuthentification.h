#pragma once
// The authentication service of an administered server, through which the console logs in, the records it
// carries, the serialisable refusals of a server (lack of rights, failed authentication) and the decoding of the
// answer that carries the session secret. The login sequence itself belongs to the console's sessions.
//
// The authentication calls travel before any session key and any session exist: they are sent under the
// built-in transport key, without annex data. That option word is part of the contract, so both sides take the
// service's description from DescriptionServiceASAuthentification, never from a description of their own.

#include "Communication/Services/SerialisationAuto.h"
#include "Plateforme/TextesUtilisateur.h"
#include "Reseau/Chiffrement/IdentifiantsOffusques.h"
#include "Serialisation/Services/ExceptionSerialisable.h"
#include "Serialisation/Services/ServiceInvocable.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

ORQ_TEXTE(ServiceASAuthentification_RS_DroitsInsuffisants, "Vos droits sont insuffisants.")
ORQ_TEXTE(ServiceASAuthentification_RS_EchecAuthentification, "Identifiant ou mot de passe incorrect")

// A server refuses an operation for lack of rights; the message is always the same, whatever a peer writes.
class ESANonAutorise : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(ESANonAutorise, EExceptionSerialisable)

 public:
  ESANonAutorise() : EExceptionSerialisable(ServiceASAuthentification_RS_DroitsInsuffisants) {}
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
};

class ESAEchecAuthentification : public EExceptionSerialisable {
  ORQ_EXCEPTION_SERIALISABLE(ESAEchecAuthentification, EExceptionSerialisable)

 public:
  // The read constructor: the message comes from the stream.
  ESAEchecAuthentification() = default;
  // An empty message gives the usual one.
  explicit ESAEchecAuthentification(const QString& AMessage)
      : EExceptionSerialisable(AMessage.isEmpty() ? QString(ServiceASAuthentification_RS_EchecAuthentification)
                                                  : AMessage) {}
};

// Declares both refusals, so that answers that carry them are read back as they were raised (once; at
// start-up, before any answer of a server is read).
void DeclarerMetaInfoServiceASAuthentification();

// The login token.
using TypeJetonLogin = TGUID;

struct TypeReponseIdentificationASUtilisateur {
  TCompareOptions ModeComparaisonLogin = 0;
  TCompareOptions ModeComparaisonMotDePasse = 0;
  // The random value the digest of the password is made with.
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
ORQ_RECORD(TypeReponseIdentificationASUtilisateur, ORQ_CHAMP(ModeComparaisonLogin),
           ORQ_CHAMP(ModeComparaisonMotDePasse), ORQ_CHAMP(AleaPourEmpreinteMotDePasse))

// The deciphered answer of AuthentifierUtilisateur.
struct TypeReponseAuthentificationASUtilisateur {
  uint32_t IdentUtilisateur = 0;
  bool NecessiteCreationSuperAdministrateur = false;
  // What the channel's cipher key is made from.
  QByteArray SecretChiffrement;
};

enum TypeEtatBaseUtilisateurPrete : uint8_t { EBUP_Prete, EBUP_NonConnecte, EBUP_EnAttente };
ORQ_ENUM(TypeEtatBaseUtilisateurPrete, EBUP_Prete, EBUP_NonConnecte, EBUP_EnAttente)

// The special unlock mode of a hosted server.
enum TypeModeDeverrouillageSpecialHebergement : uint8_t { MDSH_Aucun, MDSH_Talmeo, MDSH_Academie };
ORQ_ENUM(TypeModeDeverrouillageSpecialHebergement, MDSH_Aucun, MDSH_Talmeo, MDSH_Academie)

// The opaque data are the server's state of one login attempt: the console keeps them between the calls and
// gives them back, updated by the server where they are in and out.
ORQ_INTERFACE_INVOCABLE(IServiceASAuthentification, IInterface, "{35143BFD-4BAD-4E23-8AD2-11427289EE97}",
                        (QByteArray, AuthentificationNecessaire, (bool, ACasHeberge),
                         (QByteArray&, ADonneesOpaques, out)),
                        (QByteArray, InitialiserLogin),
                        (TypeReponseIdentificationASUtilisateur, IdentifierUtilisateur,
                         (QByteArray&, ADonneesOpaques), (const QByteArray&, AEmpreinteLoginOffusquee)),
                        (QByteArray, AuthentifierUtilisateur, (QByteArray&, ADonneesOpaques),
                         (const QByteArray&, AReponseDefiAuthentification)),
                        (bool, SeLoguer, (const QByteArray&, ADonneesOpaques), (TypeJetonLogin&, AJetonObtenu, out),
                         (QString&, AMessageRefus, out)),
                        (TypeModeDeverrouillageSpecialHebergement, GetModeDeverrouillageSpecialHebergement),
                        (TypeEtatBaseUtilisateurPrete, BaseUtilisateursPrete))

ORQ_INTERFACE_INVOCABLE(IServiceASAuthentificationAsync, IInterface, "{034C78DA-0657-49EB-A164-FBD8377FE47E}",
                        (void, SeDeloguer))

// The built-in transport key, no annex data.
inline constexpr int32_t OptionsAppelServiceASAuthentification = 0x100;

// The description both sides use for the authentication service: that of the declaration above, under
// OptionsAppelServiceASAuthentification. The log-out of IServiceASAuthentificationAsync happens within a session
// and keeps the ordinary description.
IPtr<IInfoServiceInvocable> DescriptionServiceASAuthentification();

// Decodes the deciphered answer of AuthentifierUtilisateur: false for fewer than 5 bytes; otherwise bytes 0 to 3
// are the user (little-endian), byte 4 whether a super-administrator must be created (any value but 0), and the
// rest, possibly nothing, the secret.
bool LireReponseAuthentification(const QByteArray& ADonnees, TypeReponseAuthentificationASUtilisateur& AReponse);
