/*
 * Chooses the acting user of an administration session, then attaches the rights that go with it.
 * A factory's Accepte decides from the kind, the category and the user identifier, and a filler's
 * Concerne later judges the built session before Remplir adds the rights. The tests on the
 * identifier keep the two pairs apart: 0xFFFFFFFF goes to the first connection, 0xFFFFFFFE to
 * neither, so at most one filler here concerns a given session.
 */
#include "Communication/Sessions/RemplisseursSessionAdministratifs.h"

#include "Communication/Authentification/Droit.h"
#include "Communication/Authentification/Qui.h"
#include "Communication/Sessions/SessionUtilisateur.h"

namespace {

// Both factories share this test, so sessions of kind Applicative or ApiRest get no acting user
// from them.
bool GenreClientAdministrable(TypeGenreSession AGenre) { return AGenre == ClientExecutable || AGenre == ClientHttp; }

// The administrator acting in a session that is not internal, or none.
TQuiAdminServeur* AdministrateurNonInterne(ISessionUtilisateur* ASession) {
  // Bit 0 marks an internal session: options 0x03 give 3 & 1 = 1 and the answer is null, whoever
  // the acting user is.
  if (ASession->GetOptions() & (1u << OptionSessionInterne)) return nullptr;
  TQui* qui = ASession->GetQui();
  // The class test must come before the static_cast, which checks nothing itself; another kind of
  // acting user gives null.
  return qui && qui->InheritsFrom(TQuiAdminServeur::StaticClass()) ? static_cast<TQuiAdminServeur*>(qui) : nullptr;
}

}  // namespace

bool TInstanciateurQuiAdministratifAS::Accepte(TypeGenreSession AGenre, const TGUID& /*AIdSession*/,
                                               const IPtr<IInterface>& /*AContexte*/, uint8_t ACategorie,
                                               uint32_t AIdentUtilisateur) {
  return GenreClientAdministrable(AGenre) && ACategorie == 0 &&
         AIdentUtilisateur != IdentUtilisateurPremiereConnexion && AIdentUtilisateur != IdentUtilisateurReserve;
}

TQui* TInstanciateurQuiAdminServeur::Creer(TypeGenreSession /*AGenre*/, const TGUID& /*AIdSession*/,
                                           const IPtr<IInterface>& /*AContexte*/, uint8_t /*ACategorie*/,
                                           uint32_t AIdentUtilisateur, uint32_t /*AValeurCreateur*/) {
  // The leading :: is needed because the member Creer hides the global template of the same name.
  // The session built with this pointer takes ownership of it.
  return ::Creer<TQuiAdminServeur>(AIdentUtilisateur);
}

bool TRemplisseurSessionAdministratifAS::Concerne(ISessionUtilisateur* ASession) {
  TQuiAdminServeur* admin = AdministrateurNonInterne(ASession);
  if (!admin) return false;
  const uint32_t ident = admin->GetIdentUtilisateur();
  // Identifier 0 is refused here too, although Accepte lets it through: such a user gets no right
  // from this filler.
  return ident != 0 && ident != IdentUtilisateurReserve && ident != IdentUtilisateurPremiereConnexion;
}

void TRemplisseurSessionAdministratifAS::Remplir(ISessionUtilisateur* ASession) {
  const IPtr<IDroitAdministrationServeur> droit(CreerInterface<TDroitAdministrationServeurSuperAdministrateur>());
  ASession->AjouterExtension(IDroitAdministrationServeur::IID, droit);
  ASession->AjouterExtension(IDroitsAdministrationMetier::IID,
                             IPtr<IDroitsAdministrationMetier>(CreerInterface<TDroitsAdministrationMetier>(
                                 TDroitsAdministrationMetier::TousLesDroits)));
}

bool TInstanciateurQuiAdminServeurPremiereConnexion::Accepte(TypeGenreSession AGenre, const TGUID& /*AIdSession*/,
                                                             const IPtr<IInterface>& /*AContexte*/, uint8_t ACategorie,
                                                             uint32_t AIdentUtilisateur) {
  return GenreClientAdministrable(AGenre) && ACategorie == 0 && AIdentUtilisateur == IdentUtilisateurPremiereConnexion;
}

bool TRemplisseurSessionAdminServeurPremiereConnexion::Concerne(ISessionUtilisateur* ASession) {
  TQuiAdminServeur* admin = AdministrateurNonInterne(ASession);
  return admin && admin->GetIdentUtilisateur() == IdentUtilisateurPremiereConnexion;
}

void TRemplisseurSessionAdminServeurPremiereConnexion::Remplir(ISessionUtilisateur* ASession) {
  // Registered under the same IID as the full right, so code that looks up the right finds either
  // one; only the mask differs. The business rights are not attached here.
  ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                             IPtr<IDroitAdministrationServeur>(CreerInterface<TDroitAdministrationServeur>(
                                 TDroitAdministrationServeur::MasquePremiereConnexion)));
}
