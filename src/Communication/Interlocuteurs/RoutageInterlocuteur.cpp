// The interlocutor's routing: the routes it learns from its neighbours and passes on, the images it makes for
// the interlocutors of other processes, and the route messages (announcements, withdrawals, probes).

#include "Communication/Interlocuteurs/Interlocuteur.h"

#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>

namespace {

// EcrireInfosRoutage writes this number first and LireInfosRoutage refuses a body that starts with
// another, so a change to the fields or their order needs a new number here.
constexpr int32_t VersionInfosRoutage = 2;

}  // namespace

// Route message bodies

QByteArray EcrireInfosRoutage(const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AInfos) {
  // The body carries no field names: LireInfosRoutage reads the same sequence back by position, so
  // the two functions must change together. Each list is preceded by its count.
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  IFormatter* f = formateur->CommeIFormatter();
  f->EcrireLongInt(VersionInfosRoutage);
  f->EcrireGUID(AInfos.IdInterlocuteurDeclarant);
  f->EcrireLongInt(static_cast<int32_t>(AInfos.Infos.size()));
  for (const TypeInfoInterlocuteurConnectePortable& info : AInfos.Infos) {
    f->EcrireGUID(info.Identifiant);
    f->EcrireGUID(info.IdCible);
    f->EcrireGUID(info.IdInterlocuteurOrig);
    f->EcrireGUID(info.IdInterlocuteurDeclarant);
    f->EcrireLongInt(info.Roles);
    EcrireIdentite(f, info.InfoProtection);
    f->EcrireGUID(info.IdIsolation);
    f->EcrireLongInt(static_cast<int32_t>(info.InfoItineraire.size()));
    for (const TypeInfoEtapeItineraire& etape : info.InfoItineraire) EcrireEtape(f, etape);
  }
  // Must come before octets is returned: the formatter is still alive at that point, so its
  // destruction cannot be relied on to complete the bytes.
  formateur->Synchroniser();
  return octets;
}

// Decoding touches no route, so a body refused here leaves the interlocutor as it was. Both
// callers decode before they change anything.
TypeInfoInterlocuteursConnectesPortableEtDeclarant LireInfosRoutage(const QByteArray& ADonnees) {
  QBuffer tampon;
  tampon.setData(ADonnees);
  tampon.open(QIODevice::ReadOnly);
  const auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  IFormatter* f = formateur->CommeIFormatter();
  const int32_t tailleMaxIdentite = TReglagesRoutage::TailleMaxIdentite();
  const int32_t nbMaxEtapes = TReglagesRoutage::NbMaxEtapes();
  TypeInfoInterlocuteursConnectesPortableEtDeclarant infos;
  if (f->LireLongInt() != VersionInfosRoutage) throw Exception(Interlocuteur_RS_InfosRoutageFormatIncorrect.Texte());
  infos.IdInterlocuteurDeclarant = f->LireGUID();
  const int32_t nombre = f->LireLongInt();
  // An entry takes more than one byte, so the body's size is a cheap upper bound that stops an
  // absurd count before the loop. For a body of 200 bytes, 201 is refused here, while 200 is left
  // to the reads that follow.
  if (nombre < 0 || nombre > ADonnees.size()) throw Exception(Interlocuteur_RS_InfosRoutageFormatIncorrect.Texte());
  for (int32_t i = 0; i < nombre; ++i) {
    TypeInfoInterlocuteurConnectePortable info;
    info.Identifiant = f->LireGUID();
    info.IdCible = f->LireGUID();
    info.IdInterlocuteurOrig = f->LireGUID();
    info.IdInterlocuteurDeclarant = f->LireGUID();
    info.Roles = f->LireLongInt();
    info.InfoProtection = LireIdentite(f, tailleMaxIdentite);
    info.IdIsolation = f->LireGUID();
    const int32_t etapes = f->LireLongInt();
    if (etapes < 0) throw Exception(CustomFormateur_RS_ErreurLectureFlux.Texte());
    // Exactly nbMaxEtapes steps are accepted; one more refuses the whole body, not just this
    // entry.
    if (etapes > nbMaxEtapes) throw Exception(Interlocuteur_RS_InfosRoutageFormatIncorrect.Texte());
    for (int32_t e = 0; e < etapes; ++e) info.InfoItineraire.append(LireEtape(f, tailleMaxIdentite));
    infos.Infos.append(info);
  }
  return infos;
}

// Routes handed around

bool TInterlocuteur::PasseFiltre(const TypeInfoInterlocuteurConnecte& AInfo, bool ATous, const QList<TGUID>& AIsolations) const {
  // An entry without isolation, or in this interlocutor's own isolation, passes to every
  // neighbour. Another isolation passes only to a neighbour that takes everything or already has a
  // route in it.
  return ATous || AInfo.IdIsolation.EstVide() || AInfo.IdIsolation == FIdIsolation || AIsolations.contains(AInfo.IdIsolation);
}

// Returns copies, so AjouterConnectes can append steps for one neighbour without altering what the
// next one gets.
TypeInfosInterlocuteursConnectes TInterlocuteur::Filtrer(const TypeInfosInterlocuteursConnectes& AInfos,
                                                         const TVoisin& AVoisin) const {
  TypeInfosInterlocuteursConnectes filtrees;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (PasseFiltre(info, AVoisin.Tous, AVoisin.Isolations)) filtrees.append(info);
  return filtrees;
}

// Neighbours are not stored: they are deduced from the intermediaries of the routes, one item for
// each distinct intermediary. Callers that erase routes must therefore ask first, since a
// neighbour disappears with its last route. AExclu is normally the source of the news, which must
// not get it back.
QList<TInterlocuteur::TVoisin> TInterlocuteur::Voisins(IIntermediaire* AExclu) const {
  QList<TVoisin> voisins;
  for (const TypeInfoRoutageInterlocuteur& route : FRoutage) {
    // The interlocutor's own identifiers have no intermediary and so point to no neighbour.
    if (!route.Intermediaire || route.Intermediaire.get() == AExclu) continue;
    TVoisin* voisin = nullptr;
    for (TVoisin& v : voisins)
      if (v.Intermediaire.get() == route.Intermediaire.get()) voisin = &v;
    if (!voisin) {
      // Without isolation mode a neighbour takes everything from the start. With it, routes in
      // isolations A and B give the list {A, B}, and one route without isolation switches the
      // neighbour to everything. The pointer taken below holds until the next append, hence the
      // new search for each route.
      voisins.append(TVoisin{IPtr<IIntermediaire>(route.Intermediaire), !FModeIsolation, {}});
      voisin = &voisins.last();
    }
    if (voisin->Tous) continue;
    if (route.IdIsolation.EstVide())
      voisin->Tous = true;
    else if (!voisin->Isolations.contains(route.IdIsolation))
      voisin->Isolations.append(route.IdIsolation);
  }
  return voisins;
}

TypeInfosInterlocuteursConnectes TInterlocuteur::GetInfosConnectes(IIntermediaire* AIntermediaire, bool AAjouterEtape) {
  TypeInfosInterlocuteursConnectes infos;
  for (auto it = FRoutage.cbegin(); it != FRoutage.cend(); ++it)
    infos.append(TypeInfoInterlocuteurConnecte(it.key(), CibleDe(it.value()), it.value().IdIsolation,
                                               it.value().InfoItineraire, false));
  if (FModeIsolation && AIntermediaire) {
    // Same rule as in Voisins, for one intermediary. One that has no route here yet keeps an empty
    // list, and so gets just the entries without isolation and those of this interlocutor's own
    // isolation.
    TVoisin voisin{IPtr<IIntermediaire>(AIntermediaire), false, {}};
    for (const TypeInfoRoutageInterlocuteur& route : FRoutage) {
      if (route.Intermediaire.get() != AIntermediaire) continue;
      if (route.IdIsolation.EstVide())
        voisin.Tous = true;
      else if (!voisin.Isolations.contains(route.IdIsolation))
        voisin.Isolations.append(route.IdIsolation);
    }
    infos = Filtrer(infos, voisin);
  }
  if (AAjouterEtape) {
    const TypeInfoEtapeItineraire etape = EtapeInterlocuteur(Moi());
    for (TypeInfoInterlocuteurConnecte& info : infos) info.InfoItineraire.append(etape);
  }
  return infos;
}

// An unknown identifier gets a route, a provisional route gets its itinerary completed, and a
// known final route is left alone or, with AVerifierConflit, refused if it goes through another
// intermediary. What was added or completed is then passed on to the other neighbours before the
// subscribers are notified.
void TInterlocuteur::AjouterConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* ASource,
                                      bool AVerifierConflit) {
  if (!EstActif()) return;
  // Neighbours and subscribers called below may release the last outside reference to this object.
  const IPtr<IInterlocuteur> garde = Moi();
  const QList<TVoisin> voisins = Voisins(ASource);
  // A local neighbour that holds this interlocutor through a counted link is held through an uncounted one, and so
  // is everything reached through it: it withdraws those routes before it goes, at once, and so do the ones behind.
  const bool faible = LienFaibleVers(ASource);
  TypeInfosInterlocuteursConnectes nouvelles;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    const auto it = FRoutage.find(info.Identifiant);
    if (it == FRoutage.end()) {
      TypeInfoRoutageInterlocuteur route;
      // The interlocutor itself is the target of its own aliases without holding itself.
      if (info.Cible.get() != static_cast<IInterlocuteur*>(this))
        route.Cible = faible ? TLienRoute<IInterlocuteur>::Faible(info.Cible.get()) : TLienRoute<IInterlocuteur>(info.Cible);
      route.IdIsolation = info.IdIsolation;
      route.Intermediaire = faible ? TLienRoute<IIntermediaire>::Faible(ASource)
                                   : TLienRoute<IIntermediaire>(IPtr<IIntermediaire>(ASource));
      route.InfoItineraire = info.InfoItineraire;
      route.InfoItineraireProvisoire = info.InfoItineraireProvisoire;
      FRoutage.insert(info.Identifiant, route);
      nouvelles.append(info);
    } else if (it->InfoItineraireProvisoire) {
      // The route keeps its target and its intermediary, even when the fuller entry comes from
      // another source.
      it->InfoItineraire = info.InfoItineraire;
      it->InfoItineraireProvisoire = info.InfoItineraireProvisoire;
      // Passed on like a new route, so that neighbours holding the same provisional route complete
      // theirs too.
      nouvelles.append(info);
    } else if (AVerifierConflit && it->Intermediaire && it->Intermediaire.get() != ASource) {
      // The older route may only be kept alive by a closed channel: the probe clears it on its way back.
      const IPtr<IIntermediaire> ancien(it->Intermediaire);
      ancien->Transmettre(CommeIntermediaire(), FIdentifiant, info.Identifiant, 0, FlagsMessage::EnvoiSonde, QByteArray());
      // Leaves before the try block below, so routes inserted earlier in this loop are still in
      // the table. TraiterAnnonce, which asks for this check, withdraws them in its handler.
      throw ERoutageImpossibleSilencieux(Interlocuteur_RS_CanalPrecedentNonFerme.Texte());
    }
  }
  // Nothing learned means nothing to pass on, which ends the exchange between neighbours that
  // already know the routes.
  if (nouvelles.isEmpty()) return;
  RecalculerEnsembles();
  try {
    const TypeInfoEtapeItineraire etape = EtapeInterlocuteur(Moi());
    for (const TVoisin& voisin : voisins) {
      TypeInfosInterlocuteursConnectes filtrees = Filtrer(nouvelles, voisin);
      if (filtrees.isEmpty()) continue;
      const IPtr<IInterlocuteur> local = Supports<IInterlocuteur>(voisin.Intermediaire);
      for (TypeInfoInterlocuteurConnecte& info : filtrees) {
        info.InfoItineraire.append(etape);
        // An entry with n steps leaves with n+1 towards a local neighbour and n+2 through a
        // channel. The receiver of a channel message appends its own channel step in
        // TraiterAnnonce.
        if (!local) info.InfoItineraire.append(EtapeIntermediaire(voisin.Intermediaire.get()));
      }
      // A local neighbour is called without the conflict check: a final route it already has by
      // another path is simply kept.
      if (local)
        local->AjouterConnectes(filtrees, CommeIntermediaire(), false);
      else
        EnvoyerInfosRoutage(voisin.Intermediaire.get(), filtrees, FlagsMessage::EnvoiAnnonce);
    }
    NotifierChangements();
  } catch (...) {
    // The neighbours already told are told again, this time of the withdrawal, before the error
    // goes on to the caller.
    RetirerConnectes(nouvelles, ASource);
    throw;
  }
}

// Removes the listed routes, then those that depended on them, and passes the whole on to the
// neighbours. With a source, only listed routes that go through it are taken; with a null source,
// the intermediary does not matter.
void TInterlocuteur::RetirerConnectes(const TypeInfosInterlocuteursConnectes& AInfos, IIntermediaire* ASource) {
  const IPtr<IInterlocuteur> garde = Moi();
  // Taken before the erasures, which may remove the last route that reveals a neighbour.
  const QList<TVoisin> voisins = Voisins(ASource);
  TypeInfosInterlocuteursConnectes retirees;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    const auto it = FRoutage.find(info.Identifiant);
    // A withdrawal from one side must not cut a route that goes through another.
    if (it == FRoutage.end() || (ASource && it->Intermediaire.get() != ASource)) continue;
    retirees.append(TypeInfoInterlocuteurConnecte(it.key(), CibleDe(it.value()), it->IdIsolation, it->InfoItineraire, false));
    FRoutage.erase(it);
  }
  // The aliases of a remote interlocutor and the routes to an image go with it.
  for (bool retrait = true; retrait;) {
    // One removal can take away the origin on which an entry already passed over depends, so
    // passes are repeated until one removes nothing.
    retrait = false;
    for (auto it = FRoutage.begin(); it != FRoutage.end();) {
      const IPtr<IInterlocuteur> cible = CibleDe(it.value());
      // A route without a stored target belongs to this interlocutor itself. It needs no route to
      // an origin, and goes in this loop only once the interlocutor is inactive.
      const bool moiMeme = !it->Cible;
      if (!cible->EstActif() || (!moiMeme && !FRoutage.contains(cible->GetIdOrigine()))) {
        retirees.append(TypeInfoInterlocuteurConnecte(it.key(), cible, it->IdIsolation, {}, false));
        it = FRoutage.erase(it);
        retrait = true;
      } else {
        ++it;
      }
    }
  }
  // Also ends the recursion: a local neighbour that calls back with the same entries finds them
  // already gone.
  if (retirees.isEmpty()) return;
  RecalculerEnsembles();
  for (const TVoisin& voisin : voisins) {
    const TypeInfosInterlocuteursConnectes filtrees = Filtrer(retirees, voisin);
    if (filtrees.isEmpty()) continue;
    // Local neighbours are called directly whatever the source. Channels get a message only when
    // there is a source, so a withdrawal started with a null one sends nothing through them.
    if (const IPtr<IInterlocuteur> local = Supports<IInterlocuteur>(voisin.Intermediaire)) {
      local->RetirerConnectes(filtrees, CommeIntermediaire());
    } else if (ASource) {
      // Best effort: the neighbour learns it anyway when its channel closes.
      try {
        EnvoyerInfosRoutage(voisin.Intermediaire.get(), filtrees, FlagsMessage::EnvoiRetrait);
      } catch (...) {
      }
    }
  }
  // Losing its own origin identifier ends the interlocutor. This comes after the neighbours have
  // been told, while garde still holds the object.
  if (!FRoutage.contains(FIdOrigine)) Activer(false);
  PurgerBlocages();
  NotifierChangements();
}

// An unknown identifier and a provisional route both give an empty itinerary. Otherwise the result
// is a copy in which steps whose interlocutor is currently routed here get a reference to it; the
// others stay without one.
TypeInfoItineraire TInterlocuteur::GetItineraire(const TGUID& AId) {
  const auto it = FRoutage.find(AId);
  if (it == FRoutage.end() || it->InfoItineraireProvisoire) return {};
  TypeInfoItineraire itineraire = it->InfoItineraire;
  bool rempli = false;
  for (TypeInfoEtapeItineraire& etape : itineraire) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    if (const TypeInfoRoutageInterlocuteur* route = Route(etape.IDInterlocuteur)) {
      etape.Interlocuteur = CibleDe(*route);
      rempli = true;
    }
  }
  // Not kept in the route: a step's interlocutor held there would keep it alive.
  (void)rempli;
  return itineraire;
}

// True when H is another interlocutor of this process whose table already holds this one through a
// counted link. If A holds B that way, B must hold A uncounted, or the two would keep each other
// alive. A channel, a null H or the interlocutor itself gives false.
bool TInterlocuteur::LienFaibleVers(IIntermediaire* H) const {
  const auto* voisin = dynamic_cast<const TInterlocuteur*>(H);
  if (!voisin || voisin == this) return false;
  const IIntermediaire* moi = static_cast<const IInterlocuteur*>(this);
  for (const TypeInfoRoutageInterlocuteur& route : voisin->FRoutage)
    if (route.Intermediaire.get() == moi && !route.Intermediaire.EstFaible()) return true;
  return false;
}

// The derived sets and their notification

void TInterlocuteur::RecalculerEnsembles() {
  // New sets: emptying one keeps its items' references in its storage.
  FJoignables = {};
  FIdentifiantsImages = {};
  // Routes with a target feed the reachable interlocutors; those without one are this
  // interlocutor's own aliases. With its own identifier, an alias i1 and a route to X, the sets
  // become {X} and {i1}.
  for (auto it = FRoutage.cbegin(); it != FRoutage.cend(); ++it) {
    if (it->Cible)
      FJoignables.Ajouter(it->Cible);
    else if (it.key() != FIdentifiant)
      FIdentifiantsImages.Ajouter(it.key());
  }
}

// Notifies the difference between the sets last notified and the current ones. With {X, Y} before
// and {Y, Z} now, the subscribers of X hear a disconnection, those of Z a connection, and those of
// Y nothing.
void TInterlocuteur::NotifierChangements() {
  const IPtr<IInterlocuteur> moi = Moi();
  // The notified set is replaced before any subscriber is called, so a nested call triggered by
  // one of them starts from the new state instead of repeating these events.
  const TypeEnsemble<TLienRoute<IInterlocuteur>> avant = std::exchange(FJoignablesNotifies, FJoignables);
  for (int32_t i = 0; i < avant.Count(); ++i)
    if (!FJoignables.Contient(avant[i])) avant[i]->GetAbonnes()->Diffuseur<IAbonneInterlocuteur>()->SurDeconnexion(moi);
  // A subscriber may change this member through a nested call, so the count is read again at each
  // turn and the item is held by its own reference.
  for (int32_t i = 0; i < FJoignablesNotifies.Count(); ++i) {
    const IPtr<IInterlocuteur> x = FJoignablesNotifies[i];
    if (!avant.Contient(x)) x->GetAbonnes()->Diffuseur<IAbonneInterlocuteur>()->SurConnexion(moi);
  }
  const TypeEnsemble<TGUID> imagesAvant = std::exchange(FIdentifiantsImagesNotifies, FIdentifiantsImages);
  const IPtr<IAbonneInterlocuteur> abonnes = FAbonnes->Diffuseur<IAbonneInterlocuteur>();
  for (int32_t i = 0; i < imagesAvant.Count(); ++i)
    if (!FIdentifiantsImages.Contient(imagesAvant[i])) abonnes->SurSuppressionIdentifiantImage(imagesAvant[i]);
  // A local copy, so that a nested notification cannot change the list during the loop.
  const TypeEnsemble<TGUID> imagesMaintenant = FIdentifiantsImagesNotifies;
  for (int32_t i = 0; i < imagesMaintenant.Count(); ++i)
    if (!imagesAvant.Contient(imagesMaintenant[i])) abonnes->SurAjoutIdentifiantImage(imagesMaintenant[i]);
}

// Route messages

void TInterlocuteur::EnvoyerInfosRoutage(IIntermediaire* H, const TypeInfosInterlocuteursConnectes& AInfos, int32_t AFlags) {
  // Replaces references by identifiers, since the receiver has to find or make its own object for
  // each target. Announcements and withdrawals share this body and differ by AFlags. Each entry
  // must have a target, as its fields are read from it.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant corps;
  corps.IdInterlocuteurDeclarant = FIdentifiant;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    TypeInfoInterlocuteurConnectePortable portable;
    portable.Identifiant = info.Identifiant;
    portable.IdCible = info.Cible->GetIdentifiant();
    portable.IdInterlocuteurOrig = info.Cible->GetIdOrigine();
    portable.IdInterlocuteurDeclarant = info.Cible->GetIdDeclarant();
    portable.Roles = info.Cible->GetRoles();
    portable.InfoProtection = info.Cible->GetInfoProtection();
    portable.IdIsolation = info.IdIsolation;
    // A provisional itinerary is sent empty, and TraiterAnnonce takes an empty one as provisional:
    // that is how the flag crosses the channel without a field of its own.
    if (!info.InfoItineraireProvisoire) portable.InfoItineraire = info.InfoItineraire;
    corps.Infos.append(portable);
  }
  H->Transmettre(CommeIntermediaire(), FIdentifiant, IdCibleMessagesRoutage, 0, AFlags, EcrireInfosRoutage(corps));
}

// Sends a neighbour everything it may know, not just what changed. The steps are added in the same
// order as in AjouterConnectes: this interlocutor, then the channel.
void TInterlocuteur::AnnoncerA(IIntermediaire* H) {
  TypeInfosInterlocuteursConnectes infos = GetInfosConnectes(H, true);
  const TypeInfoEtapeItineraire etape = EtapeIntermediaire(H);
  for (TypeInfoInterlocuteurConnecte& info : infos) info.InfoItineraire.append(etape);
  EnvoyerInfosRoutage(H, infos, FlagsMessage::EnvoiAnnonce);
}

// Finds a target for each announced entry, making an image where none is known, then learns the
// routes and connects the new images. Failures in those last steps undo the whole announcement.
void TInterlocuteur::TraiterAnnonce(IIntermediaire* H, const QByteArray& ADonnees) {
  const TypeInfoInterlocuteursConnectesPortableEtDeclarant annonce = LireInfosRoutage(ADonnees);
  const TGUID& declarant = annonce.IdInterlocuteurDeclarant;
  TypeInfoInterlocuteursConnectesPortableEtDeclarant reponse;
  reponse.IdInterlocuteurDeclarant = FIdentifiant;
  TypeInfosInterlocuteursConnectes items;
  QList<IPtr<IInterlocuteur>> images;
  for (const TypeInfoInterlocuteurConnectePortable& info : annonce.Infos) {
    TGUID isolation = info.IdIsolation;
    // In isolation mode an entry without isolation would pass every filter; it is confined to the
    // isolation of the interlocutor that announced it.
    if (FModeIsolation && isolation.EstVide()) isolation = declarant;
    IPtr<IInterlocuteur> cible;
    // Searched from the surest match on: this interlocutor, a routed target, a routed origin, then
    // the images made for earlier entries of this announcement, which are not routed yet. Two
    // aliases of one unknown origin thus share a single image.
    if (info.IdInterlocuteurOrig == FIdOrigine)
      cible = Moi();
    else if (const TypeInfoRoutageInterlocuteur* routeCible = Route(info.IdCible))
      cible = CibleDe(*routeCible);
    else if (const TypeInfoRoutageInterlocuteur* routeOrigine = Route(info.IdInterlocuteurOrig))
      cible = CibleDe(*routeOrigine);
    else
      for (const IPtr<IInterlocuteur>& image : images)
        if (image->GetIdOrigine() == info.IdInterlocuteurOrig) cible = image;
    if (!cible && info.IdInterlocuteurDeclarant == FIdentifiant) {
      // The other side holds an entry this interlocutor once declared and no longer has.
      TypeInfoInterlocuteurConnectePortable retrait = info;
      // The answer names the origin rather than the alias. Making an image here instead would
      // bring back a route that this interlocutor has already lost.
      retrait.Identifiant = info.IdInterlocuteurOrig;
      retrait.IdCible = info.IdInterlocuteurOrig;
      reponse.Infos.append(retrait);
      continue;
    }
    if (!cible) {
      cible = IPtr<IInterlocuteur>(CreerInterface<TInterlocuteur>(info.Roles, FConnecteur.get(), info.InfoProtection, false,
                                                                  &isolation, FClasseFiltre, true,
                                                                  &info.IdInterlocuteurOrig, &declarant));
      images.append(cible);
    }
    // Whether the itinerary is empty must be noted now, because the channel step appended further
    // down would hide it.
    items.append(TypeInfoInterlocuteurConnecte(info.Identifiant, cible, isolation, info.InfoItineraire,
                                               info.InfoItineraire.isEmpty()));
    // RetirerConnectes drops an alias whose origin has no route, so the origin is routed too,
    // provisionally. If the origin is itself announced later in the list, that entry completes the
    // route; if it came earlier with an itinerary, this item is ignored.
    items.append(TypeInfoInterlocuteurConnecte(info.IdInterlocuteurOrig, cible, isolation, {}, true));
  }
  const IPtr<IInterlocuteur> garde = Moi();
  try {
    if (!reponse.Infos.isEmpty())
      H->Transmettre(CommeIntermediaire(), FIdentifiant, IdCibleMessagesRoutage, 0, FlagsMessage::EnvoiRetrait,
                     EcrireInfosRoutage(reponse));
    if (!items.isEmpty()) {
      // The conflict check applies while H has no route here yet. Later announcements from H may
      // repeat routes known by another path, which are then ignored rather than refused.
      bool nouveauVoisin = true;
      for (const TypeInfoRoutageInterlocuteur& route : FRoutage)
        if (route.Intermediaire.get() == H) nouveauVoisin = false;
      const TypeInfoEtapeItineraire etape = EtapeIntermediaire(H);
      for (TypeInfoInterlocuteurConnecte& item : items) item.InfoItineraire.append(etape);
      AjouterConnectes(items, H, nouveauVoisin);
    }
    for (const IPtr<IInterlocuteur>& image : images) {
      // The calls made while learning may have withdrawn the route or the image, so an image is
      // connected only if it is active and the table leads to that very object. Otherwise it is
      // deactivated.
      const TypeInfoRoutageInterlocuteur* route = Route(image->GetIdOrigine());
      if (image->EstActif() && route && route->Cible.get() == image.get())
        Connecter(garde, image);
      else
        image->Activer(false);
    }
  } catch (...) {
    // A refused announcement leaves nothing behind, and its sender is not answered.
    for (const IPtr<IInterlocuteur>& image : images) image->Activer(false);
    // Restricted to H: the older route that caused a conflict goes through another intermediary
    // and stays.
    RetirerConnectes(items, H);
  }
}

// Target and isolation come from the local table, because a withdrawal may carry little more than
// identifiers, as the one from TraiterSonde does. Unknown identifiers are skipped, and
// RetirerConnectes leaves routes that do not go through H.
void TInterlocuteur::TraiterRetrait(IIntermediaire* H, const QByteArray& ADonnees) {
  const TypeInfoInterlocuteursConnectesPortableEtDeclarant retrait = LireInfosRoutage(ADonnees);
  TypeInfosInterlocuteursConnectes items;
  for (const TypeInfoInterlocuteurConnectePortable& info : retrait.Infos)
    if (const TypeInfoRoutageInterlocuteur* route = Route(info.Identifiant))
      items.append(TypeInfoInterlocuteurConnecte(info.Identifiant, CibleDe(*route), route->IdIsolation, {}, false));
  if (!items.isEmpty()) RetirerConnectes(items, H);
}

// A probe follows the route of AIdCible hop by hop, its source, target and flags unchanged. If it
// reaches an interlocutor where that identifier has no intermediary, the route is sound and
// nothing is answered.
void TInterlocuteur::TraiterSonde(IIntermediaire* H, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AFlags) {
  if (const TypeInfoRoutageInterlocuteur* route = Route(AIdCible)) {
    if (const IPtr<IIntermediaire> suivant{route->Intermediaire})
      suivant->Transmettre(CommeIntermediaire(), AIdSource, AIdCible, 0, AFlags, QByteArray());
    return;
  }
  // The trail stops here, so the sender is told to withdraw the identifier. Its TraiterRetrait
  // drops the route if it goes through this channel and passes the withdrawal on, back along the
  // probe's path.
  TypeInfoInterlocuteursConnectesPortableEtDeclarant retrait;
  retrait.IdInterlocuteurDeclarant = FIdentifiant;
  TypeInfoInterlocuteurConnectePortable info;
  info.Identifiant = AIdCible;
  info.IdCible = AIdCible;
  retrait.Infos.append(info);
  H->Transmettre(CommeIntermediaire(), FIdentifiant, IdCibleMessagesRoutage, 0, FlagsMessage::EnvoiRetrait,
                 EcrireInfosRoutage(retrait));
}
