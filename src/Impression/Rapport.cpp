/*
 * Turns the sources given to a report into recorded pages, then has the current target output
 * them. TRapport::Lancer drives the run: GenererPages sets the unit converter, GenererPagesInterne
 * gives the sources to the printables through ImprimerSource, and the target's Lancer works from
 * the pages before LibererPages clears them. The printables share the report's pages, its free
 * position and its one block FBloc, so a block is released before the next is asked for. Page
 * numbers come last, once the length of each document is known.
 */
#include "Impression/Rapport.h"

#include "Dialogues/Messages/MessageSimple.h"
#include "Impression/CiblesPDF.h"
#include "Impression/TraceDebug.h"
#include "Serialisation/Objets/Proprietes.h"

#include <QSet>
#include <algorithm>
#include <set>

namespace {

using TValeurRapport = TProprietes::TypeValeurProp;

// The interface an object offers, or none.
template <class I>
IPtr<I> Interroger(TObjetInterfacable* AObjet) {
  // A null object and an object that lacks the interface both give an empty pointer, so callers
  // can test the result directly without checking the object first.
  void* obtenu = nullptr;
  if (AObjet == nullptr || AObjet->QueryInterface(I::IID, &obtenu) != S_OK) return {};
  IPtr<I> resultat(static_cast<I*>(obtenu));
  // QueryInterface counted a reference for its caller, by the COM rule. It is given back only once
  // resultat holds the object.
  static_cast<I*>(obtenu)->_Release();
  return resultat;
}

// The bag goes in empty. Callers then fetch it by name with SacRapport and fill it in place.
void AjouterSacRapport(TProprietes& AProprietes, const QString& AChemin) {
  AProprietes.Ajouter(AChemin, TValeurRapport::DeProprietes(std::make_unique<TProprietes>()));
}

// The nested bag at that name; raises the bag's error when it is missing.
TProprietes& SacRapport(TProprietes& AProprietes, const QString& ANom) {
  TProprietes* sac = AProprietes.GetAvecException(ANom).EnProprietes();
  // A value of that name that is not a nested bag is refused as well, so the reference returned is
  // never taken from a null pointer. The reference points into AProprietes and is valid only as
  // long as that bag keeps the value.
  if (sac == nullptr) throw EExceptionPropriete(ANom);
  return *sac;
}

// Reading and writing must use the same name. Were it changed, options written before would no
// longer be found and LireOptions would raise.
const QString NomSacOptionsImprimable = QStringLiteral("OptionsImprimable");

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

TSourceImprimable::TSourceImprimable() : TObjetInterfacable(TLiberation::ParProprietaire), FIdSource(TGUID::Nouveau()) {}

// ---------------------------------------------------------------------------------------------------------------

// Default options until a subclass gives its own: the report reads them at every block.
TImprimable::TImprimable(TRapport* ARapport)
    : TObjetInterfacable(TLiberation::ParProprietaire), FOptions(std::make_unique<TOptionsImprimable>()), FRapport(ARapport) {
  // The order of creation becomes the order of printing, and also the rank that numbers the saved
  // options (Imprimable1, Imprimable2). Creating the printables in another order would give each
  // one the options of another.
  auto& liste = FRapport->FImprimables;
  if (std::find(liste.begin(), liste.end(), this) == liste.end()) liste.push_back(this);
}

// The report has to outlive its printables, as its list is changed here. That change is also why
// the report's destructor walks a copy of the list.
TImprimable::~TImprimable() {
  auto& liste = FRapport->FImprimables;
  liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
  if (FRapport->FImprimableCourant == this) FRapport->FImprimableCourant = nullptr;
}

bool TImprimable::ModelesEntetePiedPerimes() {
  if (FEnSimulation || !FOptions) return false;
  const auto perime = [](const IPtr<IModeleEntetePied>& AModele, uint32_t AIdent) {
    // With nothing loaded, only a wanted model makes the state out of date: identifier 0 needs no
    // loading, 12 does. With model 12 loaded, both 15 and 0 count as out of date, and 0 leads to
    // the model being dropped.
    if (!AModele) return AIdent != 0;
    return AModele->GetIdentModele() != AIdent;
  };
  return perime(FModeleEntete, FOptions->IdentModeleEnteteEtab) || perime(FModelePied, FOptions->IdentModelePied);
}

// The default is one block for the whole free area of the page: with 1 column and 1 row no gutter
// is taken off. The fixed height keeps ImprimerSource from moving the next row up under what was
// drawn.
QSize TImprimable::GetTailleBloc(bool, bool, TypeOptionsBloc& AOptionsBloc) {
  AOptionsBloc = static_cast<uint8_t>(TypeOptionBloc::obHauteurFixe);
  static const TGouttieres aucune;
  return FRapport->DecoupageRegulierDeLaPage(1, 1, FOptions ? FOptions->GouttieresBlocs : aucune);
}

void TImprimable::Initialiser() {
  FRapport->InitProgression(0);
  Vider();
  // The models are kept from one source to the next and loaded again only when an identifier in
  // the options has changed. Both are dropped together, even if only one is out of date, because
  // ChargerModelesEntetePied is the one call that loads them.
  if (!FEnSimulation && ModelesEntetePiedPerimes()) {
    FModeleEntete = nullptr;
    FModelePied = nullptr;
    ChargerModelesEntetePied();
  }
}

// Tells whether pending renvois go out at this moment. Those gathered for the end wait until the
// last element is done, while the two other modes accept them at any time. Delegated ones are
// never printed here.
bool TImprimable::DoitImprimerRenvois() {
  if (!AvecRenvoisEnAttente() || !FOptions || FOptions->RenvoisSontDelegues) return false;
  switch (FOptions->GestionRenvois) {
    case TypeGestionRenvoisImp::impRenvoisSousBloc:
    case TypeGestionRenvoisImp::impRenvoisApresPage: return true;
    case TypeGestionRenvoisImp::impRenvoisCumulesALaFin: return EstTermine();
    default: return false;
  }
}

// The loop of ImprimerSource runs on this answer. Pending renvois keep it going after the last
// element, so ImprimerRenvois has to use them up for the loop to end.
bool TImprimable::AEncoreAImprimer() {
  return !EstTermine() || (AvecRenvoisEnAttente() && FOptions && !FOptions->RenvoisSontDelegues);
}

void TImprimable::LireOptions(TProprietes& AProprietes) {
  // The options must have been written before: SacRapport raises when the nested bag is missing.
  if (FOptions) FOptions->LireProps(SacRapport(AProprietes, NomSacOptionsImprimable));
}

void TImprimable::EcrireOptions(TProprietes& AProprietes) {
  // The bag is added first because SacRapport raises on a name that does not exist yet.
  AjouterSacRapport(AProprietes, NomSacOptionsImprimable);
  if (FOptions) FOptions->EcrireProps(SacRapport(AProprietes, NomSacOptionsImprimable));
}

void TImprimable::TransmettreContexteModeles() {
  const IPtr<IContexteModeles> contexte = Interroger<IContexteModeles>(this);
  if (!contexte) return;
  const int64_t valeur = contexte->GetContexteModeles();
  // A context of 0 stands for none, and the models then keep the one they have.
  if (valeur == 0) return;
  if (FModeleEntete) FModeleEntete->AppliquerContexte(valeur);
  if (FModelePied) FModelePied->AppliquerContexte(valeur);
}

// The orientation saved at the start of the run is returned, not the one in the report's options,
// which changes with each printable that asks for another. A printable without a wish of its own
// thus returns to the user's choice after a landscape one.
TPrinterOrientation TImprimable::GetOrientation() { return FRapport->FSauvegardeOrientation; }

// The height given here is reserved at the foot of the page by CalculerMiseEnPage, and
// DessinerPiedPersonnalise later draws in a band of that height. A height of 0 means no band and
// no drawing.
int32_t TImprimable::HauteurPiedPersonnalise(ICanvas& ACanvas, int32_t ALargeur) {
  return FModelePied ? FModelePied->Hauteur(ACanvas, ALargeur) : 0;
}

void TImprimable::DessinerPiedPersonnalise(ICanvas& ACanvas, const TRect& ARect) {
  if (FModelePied) FModelePied->Dessiner(ACanvas, ARect);
}

TRect TImprimable::ReduireRectParMarges(const TRect& ARect, bool AHorizontal, bool AVertical) const {
  TRect rect = ARect;
  if (!FOptions) return rect;
  const TMarges& marges = FOptions->MargesTexte;
  if (AHorizontal) {
    rect.Right -= marges.DroiteEnPixels();
    rect.Left += marges.GaucheEnPixels();
    // Margins wider than the rectangle give an empty width, not a negative one. From 0 to 100 with
    // 60 on each side, Right becomes 40 and Left 60, then Right is raised to 60.
    rect.Right = std::max(rect.Right, rect.Left);
  }
  if (AVertical) {
    rect.Top += marges.HautEnPixels();
    rect.Bottom -= marges.BasEnPixels();
    rect.Bottom = std::max(rect.Bottom, rect.Top);
  }
  return rect;
}

void TImprimable::EcrireTexteDansMarges(ICanvas& ACanvas, const TRect& ARect, const QString& ATexte,
                                        uint8_t AAlignHoriz, uint8_t AAlignVert, bool ACouperSiDepasse,
                                        const QString& ATexteCoupure) const {
  const TRect rect = RectDansMarges(ARect);
  // When the margins leave no room, nothing is written at all, not even the text that marks a cut.
  if (RectVide(rect)) return;
  TDessinImp::EcrireTexte(ACanvas, rect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

// ---------------------------------------------------------------------------------------------------------------

void TPageRapport::Fermer() {
  // The canvas draws through the painter, so it goes first. The painter is then ended, which
  // completes the recording in the picture before anything plays it back. A second call finds both
  // empty and does nothing.
  Canevas.reset();
  if (Peintre) Peintre->end();
  Peintre.reset();
}

// ---------------------------------------------------------------------------------------------------------------

TCibleRapport::TCibleRapport(TRapport* ARapport) : TObjetInterfacable(TLiberation::ParProprietaire), FRapport(ARapport) {}

// Files a finished page under its document's name in the target's list, with its recipients and
// the identifier of its source. FinaliserPage calls it while the printable that drew the page is
// still the current one, as the name and the source are read from it.
void TCibleRapport::EnregistrerPage(int32_t ANumeroPage) {
  TImprimable* imprimable = FRapport->ImprimableCourant();
  const QString nom = imprimable ? imprimable->GetNomDocument(ANumeroPage) : QString();
  TSourceImprimable* source = imprimable ? imprimable->Source() : nullptr;
  TypeListe<TypeDestinataireImpressionCourrier> destinataires;
  // The interface for several recipients is asked for first, so a source that offers both is filed
  // with its full list. A source with neither, or no source, gives an empty list.
  if (const auto plusieurs = Interroger<ISourceImprimableDestinataires>(source)) {
    plusieurs->GetDestinataires(destinataires);
  } else if (const auto unique = Interroger<ISourceImprimableDestinataireUnique>(source)) {
    TypeDestinataireImpressionCourrier destinataire;
    unique->GetDestinataire(destinataire);
    destinataires.Ajouter(destinataire);
  }
  FListeDocuments.AjouterPage(nom, ANumeroPage, FRapport->Options().Orientation,
                              imprimable && imprimable->AvecCadreAdresse(), destinataires,
                              source ? source->IdSource() : TGUID());
}

void TCibleRapport::LireOptions(TProprietes& AProprietes) { FOptions->LireProps(AProprietes); }

void TCibleRapport::EcrireOptions(TProprietes& AProprietes) { FOptions->EcrireProps(AProprietes); }

// The result is the resolution of the run in pixels per inch. GenererPages passes it to the
// converter, and the default A4 size is computed from it.
int32_t TCibleRapport::CreerConvertisseur() { return 96; }

void TCibleRapport::GenererApercu() { FRapport->GenererPages(); }

void TCibleRapport::LibererApercu() { FRapport->LibererPages(); }

void TCibleRapport::SetMargesMaileva(bool AValeur) {
  FMargesMaileva = AValeur;
  // The test reads GetMargesMaileva, not the value just stored. When it answers no, the
  // non-printable margins stay as they were, including any set by an earlier call.
  if (!GetMargesMaileva() || !FOptions) return;
  TMarges& marges = FOptions->MargesNonImprimable();
  // The unit is set before the four values because the report gives this margin in centimetres.
  marges.SetUnite(TypeUniteImp::impCentimetre);
  for (int i = 0; i < 4; ++i) marges.SetValeur(i, FRapport->GetMargeMailevaEnCm());
}

// ---------------------------------------------------------------------------------------------------------------

void TListeCibleRapport::AjouterCible(TCibleRapport* ACible, TypeCibleRapport ATypeCible) {
  TCibleRapport*& place = FListe.at(static_cast<size_t>(ATypeCible));
  // The list owns one target for each type. A target that is replaced is freed, but adding the
  // same one twice must not free it, hence the second test.
  if (place != nullptr && place != ACible) place->Liberer();
  place = ACible;
}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport ATypeCible) const {
  // This type is answered before the array is read, as it stands for no target.
  if (ATypeCible == TypeCibleRapport::impCibleAucune) return nullptr;
  return FListe.at(static_cast<size_t>(ATypeCible));
}

// Each place is emptied as well as freed, so the list can be filled again. A report that still has
// one of these targets as its current one is not told and must be given another first.
void TListeCibleRapport::Vider() {
  for (TCibleRapport*& cible : FListe) {
    if (cible != nullptr) cible->Liberer();
    cible = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------------------------

QString TSimulateurNomImprimableAvantLancement::SimulerNomDocument() {
  // Gives the printable the source just long enough to ask for its document name, then puts it
  // back to no source. The flag keeps Initialiser from loading the header and footer models, which
  // the name does not need. It must not be called while that printable is printing, because its
  // source is replaced.
  FImprimable->FEnSimulation = true;
  QString nom;
  bool accepte = false;
  try {
    accepte = FImprimable->AccepteSource(FSourceImprimable);
    if (accepte) {
      FImprimable->SetSource(FSourceImprimable);
      FImprimable->Initialiser();
      nom = FImprimable->GetNomDocument(0);
    }
  } catch (...) {
    FImprimable->FEnSimulation = false;
    FImprimable->SetSource(nullptr);
    FImprimable->Terminer();
    throw;
  }
  // The same clean-up follows a refusal, as the source may have left traces in AccepteSource. The
  // refusal is raised only afterwards and outside the try block, so the clean-up runs once.
  FImprimable->FEnSimulation = false;
  FImprimable->SetSource(nullptr);
  FImprimable->Terminer();
  // The message is empty on purpose for the caller: a refusal without text gives no reason to
  // show.
  if (!accepte) throw EAbortImpressionSource(QString());
  return nom;
}

// ---------------------------------------------------------------------------------------------------------------

TRapport::TRapport() = default;

TRapport::~TRapport() {
  FBlocEstReserve = false;
  // Each printable takes itself out of the list as it goes.
  const std::vector<TImprimable*> imprimables = FImprimables;
  for (TImprimable* imprimable : imprimables) imprimable->Liberer();
  // The sources go after the printables, which may still refer to one until they are freed.
  ViderSourcesImprimable();
  if (FPageTampon) FPageTampon->Fermer();
  for (auto& page : FListePages) page->Fermer();
  FListePages.clear();
  // The converter may be installed as the current one for the whole program, so it is withdrawn
  // before the report's memory goes.
  LibererConvertisseur();
}

// The type must match the target given: the report uses it, without asking the target, to filter
// sources, to choose PDF protections and to decide whether pages are needed. The report does not
// free the target.
void TRapport::SetCibleRapport(TCibleRapport* ACible, TypeCibleRapport AType) {
  FCibleCourante = ACible;
  FTypeCibleCourante = AType;
}

// The report takes ownership, since ViderSourcesImprimable frees what is added here. The index
// returned starts at 0, and sources print in the order they were added.
int32_t TRapport::AjouterSourceImprimable(TSourceImprimable* ASource) {
  FSourcesImprimable.push_back(ASource);
  return static_cast<int32_t>(FSourcesImprimable.size()) - 1;
}

void TRapport::ViderSourcesImprimable() {
  std::vector<TSourceImprimable*> sources;
  // The list is emptied before the first source is freed, so a source that reaches back to the
  // report as it goes finds no list of half-freed pointers.
  sources.swap(FSourcesImprimable);
  for (TSourceImprimable* source : sources) source->Liberer();
}

TImprimable* TRapport::GetImprimable(int32_t ANum) const {
  // Ranks start at 0 here, unlike those of GetPage and of the saved option names, which start at
  // 1.
  if (ANum < 0 || ANum >= NombreImprimables()) return nullptr;
  return FImprimables[static_cast<size_t>(ANum)];
}

int32_t TRapport::NombreDocumentEstime() {
  std::vector<TSourceImprimable*> sources;
  // Without a filter, a report that has no source counts its printables, as each runs once with no
  // source. With a filter, identifiers that match no source are passed over, and the count can be
  // 0.
  if (FFiltresSources.isEmpty()) {
    if (FSourcesImprimable.empty()) return NombreImprimables();
    sources = FSourcesImprimable;
  } else {
    for (const TGUID& id : FFiltresSources) {
      const auto trouvee = std::find_if(FSourcesImprimable.begin(), FSourcesImprimable.end(),
                                        [&](TSourceImprimable* ASource) { return ASource->IdSource() == id; });
      if (trouvee != FSourcesImprimable.end()) sources.push_back(*trouvee);
    }
  }
  // Documents are told apart by name alone. Three sources whose names come out as A, A and B count
  // as two documents.
  std::set<QString> noms;
  for (TSourceImprimable* source : sources) {
    for (TImprimable* imprimable : FImprimables) {
      // Sources that are not accepted are skipped here because the simulator raises on them, which
      // would stop the whole count.
      if (!imprimable->AccepteSource(source)) continue;
      noms.insert(TSimulateurNomImprimableAvantLancement(imprimable, source).SimulerNomDocument());
    }
  }
  return static_cast<int32_t>(noms.size());
}

bool TRapport::LireOptions(TProprietes& AProprietes) {
  FOptions.LireProps(SacRapport(AProprietes, QStringLiteral("OptionsRapport")));
  // Names count from 1, so the printable of index 0 reads Imprimable1. A printable added since the
  // options were written has no bag and makes the reading raise.
  for (int32_t i = 0; i < NombreImprimables(); ++i)
    FImprimables[static_cast<size_t>(i)]->LireOptions(SacRapport(AProprietes, QStringLiteral("Imprimable%1").arg(i + 1)));
  return true;
}

// A failure is returned as false, where LireOptions lets its exception through. The bag may then
// hold part of the options, since nothing already added is taken out.
bool TRapport::EcrireOptions(TProprietes& AProprietes) {
  try {
    AjouterSacRapport(AProprietes, QStringLiteral("OptionsRapport"));
    FOptions.EcrireProps(SacRapport(AProprietes, QStringLiteral("OptionsRapport")));
    for (int32_t i = 0; i < NombreImprimables(); ++i) {
      const QString nom = QStringLiteral("Imprimable%1").arg(i + 1);
      AjouterSacRapport(AProprietes, nom);
      FImprimables[static_cast<size_t>(i)]->EcrireOptions(SacRapport(AProprietes, nom));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// --- progress -------------------------------------------------------------------------------------------------

void TRapport::InitProgression(uint32_t AMax) {
  // The progress display is optional: without one, the methods of this group do nothing, and no
  // interruption is noticed.
  if (!FProgression) return;
  FProgression->SetValeur(0);
  FProgression->SetValeurMax(static_cast<int32_t>(AMax));
}

void TRapport::Progresser(uint32_t AVariation) {
  if (!FProgression) return;
  // The user's interruption leaves as an exception, so the drawing code needs no test of its own.
  // During generation, GenererPages frees the pages on the way out and passes it on.
  if (FProgression->EstInterrompu()) throw EExceptionImpressionInterruption();
  FProgression->Avancer(static_cast<int32_t>(AVariation));
}

void TRapport::TitreInfoProgression(const QString& ATitre) {
  if (FProgression) FProgression->SetTitre(ATitre);
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Masquer();
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Afficher();
}

void TRapport::SignalerErreursElements() {
  // The elements left out are told in a single message, one per line. ImprimerSource already
  // dropped repeated texts.
  if (FErreursElements.isEmpty()) return;
  MessageAlerteAvecTitre(Rapport_RS_ElementsNonImprimes.Texte() + QStringLiteral("\r\n") +
                             FErreursElements.join(QStringLiteral("\r\n")),
                         Rapport_RS_ImpressionIncomplete.Texte());
}

// --- the run --------------------------------------------------------------------------------------------------

bool TRapport::Lancer() {
  // The sources to return to are noted first, because the run's own sources will be freed before
  // they are put back.
  std::vector<TObject*> substituees;
  for (TSourceImprimable* source : FSourcesImprimable)
    if (const auto unique = Interroger<ISourceImprimableDestinataireUnique>(source))
      substituees.push_back(unique->GetSourceSubstituee());
  bool resultat = false;
  // Frees the sources of the run and puts those they stood for in their place. A source that
  // stands for no other leaves the list, and a null or unrelated object fails the cast and is
  // skipped.
  const auto remettreSources = [&] {
    ViderSourcesImprimable();
    for (TObject* objet : substituees)
      if (auto* source = dynamic_cast<TSourceImprimable*>(objet)) FSourcesImprimable.push_back(source);
  };
  try {
    // Pages already made, by a preview for instance, are used as they are. The iCal and
    // publication outputs have no pages made for them.
    if (FListePages.empty() && FTypeCibleCourante != TypeCibleRapport::impCibleICAL &&
        FTypeCibleCourante != TypeCibleRapport::impCiblePublication) {
      GenererPages();
      ValiderGenerationPage();
    }
    resultat = FCibleCourante != nullptr && FCibleCourante->Lancer();
  } catch (...) {
    remettreSources();
    LibererPages();
    throw;
  }
  // Both ways out of the output restore the sources: this line on success, the catch block on
  // failure.
  remettreSources();
  try {
    // The documents output are archived, and a target that sends them afterwards sends them now.
    if (resultat && EstImpressionArchivee()) {
      if (FProgression) FProgression->SetOptions(FProgression->GetOptions().Inclure(QzPOChiffreProgression));
      TitreInfoProgression(Rapport_RS_CreationArchives.Texte());
      CreerArchives();
    }
  } catch (...) {
    LibererPages();
    throw;
  }
  // The pages go only now because the archives are made from them and from the target's document
  // list, which LibererPages empties.
  LibererPages();
  return resultat;
}

void TRapport::CreerArchives() {
  if (FCibleCourante == nullptr) return;
  TListeDocuments& documents = FCibleCourante->ListeDocuments();
  if (FProgression) FProgression->SetValeurMax(documents.Count());
  // An empty document list means no page was filed with the target, so the pages are made now. The
  // outputs that do without pages are left out, as in Lancer.
  if (documents.Count() == 0 && FTypeCibleCourante != TypeCibleRapport::impCibleICAL &&
      FTypeCibleCourante != TypeCibleRapport::impCiblePublication) {
    GenererPages();
    ValiderGenerationPage();
  }
  // Batches of at most about 100 MB of PDF, each freed before the next is made.
  constexpr qsizetype TailleMaxLot = 100000000;
  // Each entry keeps a pointer to its document, so the target's list must not change until
  // TraiterArchives has dealt with the batch.
  QList<TLettreArchivee> lot;
  qsizetype taille = 0;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument& document = *documents[i];
    lot.append({GenererStreamPDFDocument(document, true), &document});
    taille += lot.last().Flux.size();
    if (FProgression) FProgression->Avancer(1);
    // The size is tested after the addition, so a batch can pass the limit by part of its last
    // document. With three PDFs of 60 MB, the second brings the total to 120 and closes a batch of
    // two, and the third goes alone as the last document.
    if (taille > TailleMaxLot || i == documents.Count() - 1) {
      TraiterArchives(lot);
      lot.clear();
      taille = 0;
    }
  }
  // These outputs are sent only once the archives exist. A target of this kind has to offer the
  // deferred sending, and one that does not raises EInvalidCast.
  if (FCibleCourante->GetMargesMaileva() || FTypeCibleCourante == TypeCibleRapport::impCibleSignatureElectronique) {
    const IPtr<ICibleAvecEnvoiDiffere> envoi = Interroger<ICibleAvecEnvoiDiffere>(FCibleCourante);
    if (!envoi) throw EInvalidCast();
    envoi->EnvoyerDiffere(FProgression.get());
  }
}

// Works through a temporary PDF target that belongs to this call. The current target stays in
// place and only lends its options, so the document comes out as the user set it.
QByteArray TRapport::GenererStreamPDFDocument(const TDocument& ADocument, bool APourArchivage) {
  QByteArray flux;
  auto* cible = Creer<TCibleRapportGenerationPDF>(this);
  // The export is freed before its target on every way out, including an exception raised while
  // the document is drawn.
  struct TLiberer {
    TCibleRapportGenerationPDF* Cible;
    ~TLiberer() {
      Cible->LibererExportPDF();
      Cible->Liberer();
    }
  } liberer{cible};
  if (FCibleCourante != nullptr) cible->SetMargesMaileva(FCibleCourante->GetMargesMaileva());
  TOptionsCiblePDF& options = cible->OptionsPDF();
  const TOptionsCible* courantes = FCibleCourante != nullptr ? &FCibleCourante->Options() : nullptr;
  options.UnDocumentParRessource = courantes != nullptr && courantes->UnDocumentParRessource;
  // The page range applies only when everything goes into a single document, so it is not carried
  // over when each resource has its own.
  if (courantes != nullptr && !options.UnDocumentParRessource) {
    options.SetLimiteNumeroPremierePage(courantes->LimiteNumeroPremierePage());
    options.SetLimiteNumeroDernierePage(courantes->LimiteNumeroDernierePage());
  }
  // The pages keep the paper they were made on.
  if (const auto* image = dynamic_cast<const TOptionsCibleImage*>(courantes))
    options.RenduImage().Assign(image->RenduImage());
  const TOptionsCibleAvecProtectionPDF* protection = nullptr;
  // Only the PDF and mail outputs have protections chosen by the user. For the others the pointer
  // stays null and the options of the new target are left as they are.
  if (FTypeCibleCourante == TypeCibleRapport::impCiblePDF) {
    protection = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(courantes);
  } else if (FTypeCibleCourante == TypeCibleRapport::impCibleMail) {
    if (const auto mail = Interroger<ICibleRapportMail>(FCibleCourante)) protection = &mail->GetOptionsMail();
  }
  // An archive ignores the user's protections: it opens without a password and can be printed, but
  // not modified. Fonts are not embedded in it.
  if (APourArchivage) {
    options.PDFImprimable = true;
    options.PDFModifiable = false;
    options.PDFProtegeParMdp = false;
    options.InclurePolices = false;
  } else if (protection != nullptr) {
    options.PDFImprimable = protection->PDFImprimable;
    options.PDFModifiable = protection->PDFModifiable;
    options.PDFProtegeParMdp = protection->PDFProtegeParMdp;
    options.InclurePolices = protection->InclurePolices;
    options.PDFMotDePasse = protection->PDFMotDePasse;
    // This rendering replaces the one taken above from the image options, so the order of the two
    // assignments matters.
    options.RenduImage().Assign(protection->RenduImage());
  }
  QBuffer tampon(&flux);
  tampon.open(QIODevice::WriteOnly);
  cible->CreerExportPDF(false);
  cible->GenererPDFDocument(ADocument, &tampon, 0);
  return flux;
}

void TRapport::LancerApercu() {
  // The flag is set before the pages are made because FiltrerSource reads it: a preview shows the
  // sources that the chosen output would refuse. A target must already be set. The pages stay in
  // place until LibererApercu, or until a run uses them.
  FEstApercu = true;
  FCibleCourante->GenererApercu();
  ValiderGenerationPage();
}

void TRapport::SetRangePage(int32_t APremierePage, int32_t ADernierePage) {
  // The range lives in the target's options, so one given before a target is chosen is lost.
  if (FCibleCourante == nullptr) return;
  FCibleCourante->Options().SetLimiteNumeroPremierePage(APremierePage);
  FCibleCourante->Options().SetLimiteNumeroDernierePage(ADernierePage);
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  FCibleCourante->LibererApercu();
}

void TRapport::GenererPages() {
  if (FCibleCourante == nullptr) throw EExceptionImpression(ErreursImpression_RS_ImpressionImpossible.Texte());
  // The target prepares itself before it is asked for its resolution, and both come before any
  // measure in pixels, which depends on the converter installed below.
  FCibleCourante->DebuterGeneration();
  // The run's converter, at the target's resolution, in place until the pages are freed.
  FResolution = FCibleCourante->CreerConvertisseur();
  LibererConvertisseur();
  FConvertisseur = std::make_unique<TConvertisseurUnitesImp>(TypeGenreHandleConvertisseur::ghcManuel);
  FConvertisseur->SetPixelsPerInchPrinter({FResolution, FResolution});
  DefinirConvertisseurImpressionCourant(FConvertisseur.get());
  FGenerationEnCours = true;
  FErreursElements.clear();
  try {
    GenererPagesInterne(false);
  } catch (...) {
    // A run that fails leaves no pages behind. Otherwise the next Lancer would find the list
    // filled and output an incomplete set.
    FGenerationEnCours = false;
    LibererPages();
    throw;
  }
  FGenerationEnCours = false;
  SignalerErreursElements();
}

// Ends the painter of each page so that its picture can be played back. The pages stay in the
// list, but nothing more can be drawn on them, so this comes after the page numbers.
void TRapport::ValiderGenerationPage() {
  for (auto& page : FListePages) page->Fermer();
}

void TRapport::LibererPages() {
  // The block is given up first, while the position it restores still belongs to these pages.
  if (FBlocEstReserve) ReleaseBloc(false);
  if (FPageTampon) FPageTampon->Fermer();
  FPageTampon.reset();
  for (auto& page : FListePages) page->Fermer();
  FListePages.clear();
  // This counter goes back to 0 along with the target's document list emptied below. If only one
  // of them were reset, the pages of the next run would not be filed, or would be added to old
  // documents.
  FDernierePageEnregistree = 0;
  if (FCibleCourante != nullptr) {
    FCibleCourante->LibererSupport();
    FCibleCourante->ListeDocuments().Clear();
  }
  FImprimableCourant = nullptr;
  LibererConvertisseur();
}

void TRapport::LibererConvertisseur() {
  if (!FConvertisseur) return;
  // The current converter is withdrawn only if it is still this report's own: another report may
  // have installed its converter since.
  if (ConvertisseurImpressionCourant() == FConvertisseur.get()) DefinirConvertisseurImpressionCourant(nullptr);
  FConvertisseur.reset();
}

TPageRapport* TRapport::GetPage(int32_t ANum) const {
  // Page numbers start at 1, so page 1 is at index 0 of the list. Zero and numbers past the last
  // page give null.
  if (ANum < 1 || ANum > NumeroDernierePage()) return nullptr;
  return FListePages[static_cast<size_t>(ANum - 1)].get();
}

ICanvas* TRapport::CanevasCourant() const {
  // While a buffer page exists, blocks are drawn in it and not on the sheet, which receives the
  // copies later. Once the pages are closed there is no canvas left and the result is null.
  if (FPageTampon && FPageTampon->Canevas) return FPageTampon->Canevas.get();
  return FListePages.empty() ? nullptr : FListePages.back()->Canevas.get();
}

void TRapport::GenererPagesInterne(bool AMiseEnPageSeule) {
  // For the layout alone, one page is opened for the first printable, without any block. This sets
  // the origin and the size of the free area, which a caller can then read.
  if (AMiseEnPageSeule) {
    FImprimableCourant = GetImprimable(0);
    CalculerMiseEnPage();
    NouvellePage(true);
    FImprimableCourant = nullptr;
    return;
  }
  // A run that failed left the page numbers it had placed.
  FReservationRectsNumeroPage.Vider();
  // Printables change the orientation as they go. This copy is what the default GetOrientation
  // returns during the run, and what is put back at the end, whether the run succeeds or fails.
  FSauvegardeOrientation = FOptions.Orientation;
  const QSize papier = FTaillePapier;
  const auto restaurer = [&] {
    if (FBlocEstReserve) ReleaseBloc(false);
    FOptions.Orientation = FSauvegardeOrientation;
    FTaillePapier = papier;
  };
  try {
    QSet<QString> refus;
    QStringList raisons;
    int32_t nombreRefusees = 0;
    TBlocImpression* bloc = nullptr;
    // These states live outside the loop because a source may go on with the page the one before
    // it left open. ImprimerSource receives them by reference and updates them.
    bool blocImprime = true, nouvellePage = true, modeRenvois = false, derniereRetiree = false, imprime = false;
    if (FSourcesImprimable.empty()) {
      imprime = ImprimerSource(nullptr, bloc, blocImprime, nouvellePage, modeRenvois, derniereRetiree);
    } else {
      // The loop walks a copy, so a change to the report's list while a source prints does not
      // upset it.
      for (TSourceImprimable* source : std::vector<TSourceImprimable*>(FSourcesImprimable)) {
        if (!FiltrerSource(source)) {
          ++nombreRefusees;
          continue;
        }
        if (!FFiltresSources.isEmpty() && !FFiltresSources.contains(source->IdSource())) continue;
        try {
          if (ImprimerSource(source, bloc, blocImprime, nouvellePage, modeRenvois, derniereRetiree)) imprime = true;
        } catch (const EAbortImpressionSource& e) {
          // A source that refuses to print does not stop the others. Its reason is kept once,
          // however many sources give the same one.
          if (!refus.contains(e.Message())) {
            refus.insert(e.Message());
            raisons.append(e.Message());
          }
        }
      }
    }
    if (FBlocEstReserve) ReleaseBloc(true);
    if (!imprime) {
      // An empty refusal tells nothing: the other causes are told instead.
      raisons.removeAll(QString());
      raisons.sort();
      // The most precise cause wins. With three sources, two refused by the filter and a third
      // that draws nothing and gives no reason, the last exception is raised with the number 2.
      // Had none been filtered, the error would be that there is no data.
      if (!raisons.isEmpty()) throw EExceptionImpressionToutesSourcesIncompatibles(raisons);
      if (nombreRefusees == 0) throw EExceptionImpressionAucuneDonnee();
      throw EExceptionImpressionAucunDestinataireValide(nombreRefusees);
    }
    // A page is normally finished when the next one opens, so the last is finished here. This is
    // left out when ImprimerSource removed an empty page at the end, because the one before it was
    // already finished, and when the page is new and still blank.
    if (!FListePages.empty() && !derniereRetiree && (!nouvellePage || blocImprime)) FinaliserPage();
    // Numbers such as 2/7 need the total, so they are drawn once all pages exist, and before
    // ValiderGenerationPage closes the canvases.
    ImprimerNumerosPages();
  } catch (...) {
    restaurer();
    throw;
  }
  restaurer();
}

bool TRapport::FiltrerSource(TSourceImprimable* ASource) {
  if (FEstApercu) return true;
  // Asks the source whether it can go out by a given output. A source that names no recipient fits
  // them all. The reasons are collected only because the call needs a list, and are then dropped.
  const auto compatible = [ASource](TypeCibleRapport AType) {
    QList<TypeRefusDestinataire> raisons;
    if (const auto unique = Interroger<ISourceImprimableDestinataireUnique>(ASource))
      return unique->EstCompatible(AType, raisons);
    if (const auto plusieurs = Interroger<ISourceImprimableDestinataires>(ASource))
      return plusieurs->EstCompatible(AType, raisons);
    return true;
  };
  if (compatible(FTypeCibleCourante)) return true;
  // A mail target may send by another output what its mails cannot reach.
  int32_t choix = 0;
  if (FTypeCibleCourante == TypeCibleRapport::impCibleMail)
    if (const auto mail = Interroger<ICibleRapportMail>(FCibleCourante)) choix = mail->GetChoixRepli();
  // A source that mail cannot reach is kept if the fallback output can take it: with choice 3, for
  // example, it stays when it is compatible with Maileva. Without a fallback, choix is 0 and the
  // source is refused.
  switch (choix) {
    case 1:
    case 2: return compatible(TypeCibleRapport::impCibleImprimante);
    case 3:
    case 4: return compatible(TypeCibleRapport::impCibleMaileva);
    default: return false;
  }
}

// Offers the source to the printables in turn. For each that accepts it, the loop asks for a block
// size, reserves the block, has it drawn, then keeps it or gives it back. The result says whether
// at least one block was printed, and the reference parameters carry the state of the open page to
// the next source.
bool TRapport::ImprimerSource(TSourceImprimable* ASource, TBlocImpression*& ABloc, bool& ABlocImprime,
                              bool& ANouvellePage, bool& AModeRenvois, bool& ADernierePageRetiree) {
  bool resultat = false;
  bool premier = true;
  for (TImprimable* imprimable : std::vector<TImprimable*>(FImprimables)) {
    // The page is finished while FImprimableCourant is still the printable that drew it, as its
    // custom footer must go on that page.
    if (!FListePages.empty() && !ADernierePageRetiree) FinaliserPage();
    if (!imprimable->AccepteSource(ASource)) continue;
    FImprimableCourant = imprimable;
    imprimable->SetSource(ASource);
    // Terminer runs on every way out of this turn, so a printable is not left open by an
    // exception.
    struct TTerminer {
      TImprimable* Imprimable;
      ~TTerminer() { Imprimable->Terminer(); }
    } terminer{imprimable};
    imprimable->Initialiser();
    // Until its first block is dealt with, the printable counts as being at its start.
    // NouvellePage then knows that the page before is already finished, and it computes the layout
    // again for the new printable's footer.
    imprimable->FEnDebut = true;
    const TPrinterOrientation orientation = imprimable->GetOrientation();
    const auto commencer = [&] {
      if (FBlocEstReserve) ReleaseBloc(true);
      ABlocImprime = false;
      AModeRenvois = false;
      ANouvellePage = true;
      NouvellePage(true);
    };
    // A new page is opened when none exists, when there is no source, when the source asks for one
    // (for its first printable only), or when the orientation changes on a page already in use. In
    // the other cases the printable goes on where the last one stopped.
    if (FListePages.empty()) {
      NouvellePage(true);
      ANouvellePage = true;
    } else if (ASource == nullptr || (ASource->SurNouvellePage && premier)) {
      commencer();
    } else if (!ANouvellePage && orientation != FOptions.Orientation) {
      commencer();
    }
    // Only the first printable that accepts the source sets this, since it decides how the
    // source's first page is turned.
    if (premier && ASource != nullptr) ASource->PremierePagePaysage = orientation == QPageLayout::Landscape;
    premier = false;
    ADernierePageRetiree = false;
    while (imprimable->AEncoreAImprimer()) {
      TypeOptionsBloc options = 0;
      QSize taille = imprimable->GetTailleBloc(ANouvellePage, AModeRenvois, options);
      // The element is passed over before any block is reserved, so it takes no room. Marking it
      // as not printed lets the page be removed below if nothing else comes on it.
      if (AvecOption(options, TypeOptionBloc::obIgnorer) && !AModeRenvois && !imprimable->EstTermine()) {
        ABlocImprime = false;
        imprimable->Avancer();
        continue;
      }
      const TGouttieres& gouttieres = imprimable->Options().GouttieresBlocs;
      ABloc = GetBloc(taille, gouttieres, AvecOption(options, TypeOptionBloc::obForcerAGauche));
      // The block in hand is released before the page turns, then size and block are asked for
      // again: the free area may differ on the new page, and the turn is also the moment when
      // pending renvois can take over.
      const auto pageSuivante = [&] {
        if (FBlocEstReserve) ReleaseBloc(true);
        NouvellePage(false);
        ANouvellePage = true;
        AModeRenvois = imprimable->DoitImprimerRenvois();
        taille = imprimable->GetTailleBloc(ANouvellePage, AModeRenvois, options);
        ABloc = GetBloc(taille, gouttieres, AvecOption(options, TypeOptionBloc::obForcerAGauche));
      };
      // The elements are done and the page is new: the block reserved for an element is given back
      // unused and one of the size of the renvois is taken instead.
      if (imprimable->EstTermine() && ANouvellePage && imprimable->DoitImprimerRenvois()) {
        if (FBlocEstReserve) ReleaseBloc(false);
        AModeRenvois = true;
        taille = imprimable->GetTailleBloc(ANouvellePage, AModeRenvois, options);
        ABloc = GetBloc(taille, gouttieres, AvecOption(options, TypeOptionBloc::obForcerAGauche));
      } else if (!ANouvellePage && (ABloc == nullptr || AvecOption(options, TypeOptionBloc::obNouvellePage))) {
        pageSuivante();
      }
      // The element does not fit even on a new page, and turning again would not help, so it gets
      // the whole free area. An element 1200 pixels high on a free height of 1000 is thus drawn in
      // a block of 1000.
      if (ABloc == nullptr) ABloc = GetBloc(DecoupageRegulierDeLaPage(1, 1, gouttieres), gouttieres, true);
      // The canvas is shared by all that draws on the page, so the font name is set again for each
      // block.
      if (ABloc != nullptr && ABloc->Canvas() != nullptr) ABloc->Canvas()->Font.Name = imprimable->Options().Police.Nom;
      // The equality holds only when the minimum height is the sole option set. On a new page the
      // test is skipped, because another page would offer no more room and the turning would not
      // end.
      if (ABloc != nullptr && options == static_cast<uint8_t>(TypeOptionBloc::obHauteurMinimale) && !ANouvellePage &&
          ABloc->Rect().Height() < imprimable->HauteurMinimaleBloc(*ABloc))
        pageSuivante();
      if (ABloc == nullptr) continue;
      if (AModeRenvois) {
        imprimable->ImprimerRenvois(*ABloc, !imprimable->Options().EstRenvoisParBloc);
        ABlocImprime = true;
      } else if (imprimable->EstTermine()) {
        // Only renvois are left, and they start on a new page. The block stays blank but counts as
        // printed, so the loop goes on until the page turns.
        ABlocImprime = true;
      } else {
        try {
          ABlocImprime = imprimable->ImprimerBloc(*ABloc, ANouvellePage);
        } catch (const EExceptionImpressionErreur& e) {
          // The element is left out and the run goes on; the user sees the list once the pages are made.
          ABlocImprime = false;
          if (!e.Message().isEmpty() && !FErreursElements.contains(e.Message())) FErreursElements.append(e.Message());
        }
        // The advance comes after the catch block, so an element that failed is passed as well.
        // Otherwise the loop would meet it again and again.
        imprimable->Avancer();
      }
      imprimable->FEnDebut = false;
      // A printed block keeps its place and the page is no longer new. One that was not printed
      // gives its place back, so the next element is drawn at the same spot and no hole is left.
      if (ABlocImprime) {
        resultat = true;
        ANouvellePage = false;
        if (!AvecOption(options, TypeOptionBloc::obHauteurFixe)) AppliquerBlocAdaptatif(*ABloc);
        ReleaseBloc(true);
      } else {
        ReleaseBloc(false);
      }
    }
    // A page opened for elements that all drew nothing is taken out again. The flag tells the next
    // turn and GenererPagesInterne not to finish the page that is now last, as this was done when
    // the removed one opened.
    if (!ABlocImprime && ANouvellePage && !FListePages.empty()) {
      RetirerDernierePage();
      if (FBlocEstReserve) ReleaseBloc(true);
      ABlocImprime = true;
      if (!FListePages.empty()) ANouvellePage = false;
      ADernierePageRetiree = true;
    }
  }
  // When all sources go into one document printed on both sides, an odd page count is completed by
  // a blank page. If the pages made so far number 3, page 4 is blank and the next source opens on
  // page 5, a front side.
  if (FCibleCourante != nullptr && !FCibleCourante->Options().UnDocumentParRessource && FOptions.GestionRectoVerso &&
      FSourcesImprimable.size() > 1 && FListePages.size() % 2 == 1)
    NouvellePageBlanche();
  return resultat;
}

// --- the pages ------------------------------------------------------------------------------------------------

void TRapport::CalculerMiseEnPage() {
  QSize papier;
  if (FCibleCourante != nullptr) FCibleCourante->GetTaillePapier(papier);
  const bool paysage = FOptions.Orientation == QPageLayout::Landscape;
  // The size is empty before the first layout, and NouvellePage empties it when the orientation
  // changes. It then starts again from A4: at 300 pixels per inch, 300 * 210 * 10 / 254 gives 2480
  // and 300 * 297 * 10 / 254 gives 3507. Multiplying first keeps the integer division exact to the
  // pixel.
  if (FTaillePage.isEmpty()) {
    // A4 at the resolution of the run.
    const QSize a4(FResolution * 210 * 10 / 254, FResolution * 297 * 10 / 254);
    FTaillePage = paysage ? a4.transposed() : a4;
  }
  if (papier.isEmpty()) papier = FTaillePage;
  const QSize imprimable = FTaillePage;
  // The repetitions for cutting divide the paper and the page margins into a grid of cells.
  const QSize grille = FRepartiteurBloc.RepartirBlocs(std::max(1, FOptions.NbRepetitionsPourMassicotage), FOptions.Orientation);
  const int32_t colonnes = std::max(1, grille.width()), lignes = std::max(1, grille.height());
  // With a grid of 2 columns and 1 row, a paper of 2480 by 3507 pixels gives cells of 1240 by
  // 3507. A left margin of 120 pixels becomes 60 in each cell, while the top margin stays whole.
  const QSize cellule(papier.width() / colonnes, papier.height() / lignes);
  const TMarges& marges = FOptions.MargesPage;
  const int32_t gauche = marges.GaucheEnPixels() / colonnes, droite = marges.DroiteEnPixels() / colonnes;
  const int32_t haut = marges.HautEnPixels() / lignes, bas = marges.BasEnPixels() / lignes;
  TMarges aucune;
  for (int i = 0; i < 4; ++i) aucune.SetValeur(i, 0);
  const TMarges& np = FCibleCourante != nullptr ? FCibleCourante->Options().MargesNonImprimable() : aucune;
  const int32_t npGauche = np.GaucheEnPixels(), npHaut = np.HautEnPixels();
  // On each side the larger of the wanted margin and the non-printable band counts, not their sum.
  // With a cell of 2480, a right margin of 118 and a band of 50, 2362 is left, then 2244 once a
  // left origin of 118 is taken off below.
  int32_t largeur = cellule.width() - std::max(droite, np.DroiteEnPixels());
  int32_t hauteur = cellule.height() - std::max(bas, np.BasEnPixels());
  // Every target draws its pages from the sheet's corner (a printer job covers the whole sheet): a margin counts
  // from the paper's edge, and never lies inside the band the device cannot print.
  const QPoint origine(std::max(0, std::max(gauche, npGauche)), std::max(0, std::max(haut, npHaut)));
  largeur = std::min(largeur - origine.x(), imprimable.width());
  hauteur = std::min(hauteur - origine.y(), imprimable.height());
  FTaillePleine = imprimable;
  FHauteurEntete = FOptions.EnTetePagePresente() ? FOptions.PoliceEntete.TailleSouhaiteeEnPixels() : 0;
  FHauteurLignePied = FOptions.PolicePied.TailleSouhaiteeEnPixels();
  FHauteurPiedDePagePersonnalise = 0;
  if (FImprimableCourant != nullptr && CanevasCourant() != nullptr)
    FHauteurPiedDePagePersonnalise =
        FImprimableCourant->HauteurPiedPersonnalise(*CanevasCourant(), origine.x() + std::max(0, largeur));
  // The footer lines, the custom footer and the copyright line, then the footer's margin when there is a footer.
  FHauteurReelPiedPage = static_cast<int32_t>(LignesPiedAutorisees().size()) * FHauteurLignePied +
                         FHauteurPiedDePagePersonnalise +
                         (FOptions.AvecCopyright ? FOptions.PolicePied.TailleMinEnPixels() : 0);
  // The margin is added only to a footer that exists, so a page without one keeps its full height.
  if (FHauteurReelPiedPage > 0) FHauteurReelPiedPage += FOptions.MargePiedPage.VerticalEnPixels();
  // The header lies above the origin of the free area and the footer below its end. With an origin
  // at 118, a height of 3271, a header of 40 and a footer of 60, blocks start at 158 and have 3171
  // pixels. These two values are kept so that each new page starts from them.
  FOriginePourNouvellePage = {origine.x(), origine.y() + FHauteurEntete};
  FTaillePourNouvellePage = {std::max(0, largeur), std::max(0, hauteur - FHauteurEntete - FHauteurReelPiedPage)};
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositionLibre();
}

QStringList TRapport::LignesPiedAutorisees() const {
  // The first option forces the lines whatever the printable and AvecPied say. CalculerMiseEnPage
  // reserves room for the count given here and FinaliserPage draws the same lines, so both calls
  // must get the same answer.
  const bool autorisees = FOptions.VersionTemporaireOrigineClientServeur ||
                          ((FImprimableCourant == nullptr || FImprimableCourant->AutoriserPiedDePage()) && FOptions.AvecPied);
  return autorisees ? FOptions.Pied : QStringList();
}

QString TRapport::TexteDroitEntete(const TOptionsRapport& AOptions, const QDateTime& AMaintenant, int32_t ANumeroPage) {
  const QString page = AOptions.AvecPage ? QStringLiteral("%1 %2").arg(TReservationRectsNumeroPage::StrPage()).arg(ANumeroPage)
                                         : QString();
  const QString date = AOptions.AvecDate ? AMaintenant.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
  const QString base = AOptions.AvecBase ? AOptions.NomBase : QString();
  // The parts that are present are joined in the order date, page, base, with a separator only
  // between two of them. With the date off, the text starts directly with the page.
  QString texte = date;
  if (texte.isEmpty()) texte = page;
  else if (!page.isEmpty()) texte += QStringLiteral(" - ") + page;
  if (texte.isEmpty()) texte = base;
  else if (!base.isEmpty()) texte += QStringLiteral(" - ") + base;
  return texte;
}

QString TRapport::TexteNumeroPage(int32_t ANumero, int32_t ANombre, bool AAvecPageTotale, bool ALibellePage) {
  // Page 3 of 7 gives 3/7, or just 3 without the total, and the word for page comes in front when
  // the label is wanted.
  QString texte = AAvecPageTotale ? QStringLiteral("%1/%2").arg(ANumero).arg(ANombre) : QString::number(ANumero);
  if (ALibellePage) texte = TReservationRectsNumeroPage::StrPage() + u' ' + texte;
  return texte;
}

QList<QPair<int32_t, QString>> TRapport::NumerosDePages() const {
  QList<QPair<int32_t, QString>> numeros;
  if (FCibleCourante == nullptr) return numeros;
  const TListeDocuments& documents = FCibleCourante->ListeDocuments();
  for (int32_t d = 0; d < documents.Count(); ++d) {
    // Numbering starts again at 1 in each document, while FNumeroPage is the rank in the whole
    // report. With documents of 2 pages and 1 page, report pages 1 and 2 get 1/2 and 2/2, and page
    // 3 gets a number only if single-page documents are to have one.
    const TypeEnsemblePages& pages = documents[d]->Pages();
    const int32_t n = pages.Count();
    if (n == 1 && !FReservationRectsNumeroPage.AvecPageDeDocumentUnique) continue;
    for (int32_t i = 0; i < n; ++i)
      numeros.append({pages[i].FNumeroPage,
                      TexteNumeroPage(i + 1, n, FReservationRectsNumeroPage.AvecPageTotale,
                                      FReservationRectsNumeroPage.LibellePage)});
  }
  return numeros;
}

void TRapport::NouvellePage(bool APremierePage) {
  if (FBlocEstReserve) ReleaseBloc(true);
  // The page in progress is finished before the next one opens, unless the printable is at its start: the source's
  // change of page finished it already.
  if (FImprimableCourant != nullptr && !FImprimableCourant->EnDebut()) FinaliserPage();
  if (FImprimableCourant != nullptr) {
    const TPrinterOrientation voulue = FImprimableCourant->GetOrientation();
    if (voulue != FOptions.Orientation) {
      // The target hears of the new orientation before the layout asks it for its paper. Emptying
      // the size makes CalculerMiseEnPage start again from a full page.
      FOptions.Orientation = voulue;
      if (FCibleCourante != nullptr) FCibleCourante->ChangerOrientation(voulue);
      FTaillePage = {};
    }
  }
  // Where the page before stood, should this one be taken out unused.
  FDernierePagePosBlocLibre = FPosBlocLibre;
  FDernierePagePosLigneLibreY = FPosLigneLibreY;
  // A printable that starts the page has its own footer band.
  if (FTaillePage.isEmpty() || FListePages.empty() || (FImprimableCourant != nullptr && FImprimableCourant->EnDebut()))
    CalculerMiseEnPage();
  // The layout comes before this call because the new page takes its size from FTaillePleine.
  AjouterPage();
  if (FOptions.NbRepetitionsPourMassicotage > 1) CreerPageTampon();
  FPremierePage = APremierePage;
  // The area is set back to the full one, since the page head of the previous page may have
  // reduced it.
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositionLibre();
  if (FImprimableCourant != nullptr) {
    // The models receive their context before the page is prepared and its head drawn, so that
    // both can show the right data.
    FImprimableCourant->TransmettreContexteModeles();
    FImprimableCourant->PreparerPage();
    FBloc.Reset(CanevasCourant(), TRect{FOriginePage.x(), FOriginePage.y(), FOriginePage.x() + FTaillePage.width(),
                                        FOriginePage.y() + FTaillePage.height()});
    // The printable draws its page head and changes these two copies to say what is left. They
    // become the free area, and the blocks then start under the head.
    QPoint origine = FOriginePage;
    QSize taille = FTaillePage;
    FImprimableCourant->ImprimerEnTetePage(FBloc, origine, taille);
    FOriginePage = origine;
    FTaillePage = taille;
    ReinitialiserPositionLibre();
  }
}

void TRapport::ReinitialiserPositionLibre() {
  FPosBlocLibre = FOriginePage;
  FPosLigneLibreY = FOriginePage.y();
  // The value -1 means that no block is waiting to be given back.
  FAnciennePosLigneLibreY = -1;
}

void TRapport::AjouterPage() {
  auto page = std::make_unique<TPageRapport>();
  page->Taille = FTaillePleine;
  page->Orientation = FOptions.Orientation;
  if (FCibleCourante != nullptr) FCibleCourante->CreerPage(*page);
  // The painter keeps the address of the picture. The page is held by pointer, so it does not move
  // in memory when the list of pages grows.
  page->Peintre = std::make_unique<QPainter>(&page->Picture);
  page->Canevas = std::make_unique<TCanvasPeintre>(*page->Peintre);
  FListePages.push_back(std::move(page));
}

void TRapport::NouvellePageBlanche() {
  if (FBlocEstReserve) ReleaseBloc(true);
  // The first call finishes the page in progress, the second files the blank one with the target,
  // so it counts in the document like any other page.
  FinaliserPage();
  // A back side left blank: the printable neither prepares it nor draws its page head on it.
  AjouterPage();
  FinaliserPage();
}

void TRapport::FinaliserPage() {
  const int32_t numero = NumeroDernierePage();
  if (numero == 0) return;
  // A page is filed once, even if it is finished several times. This comes before the header is
  // drawn, because the page number in the header is the count of pages filed so far in the
  // document.
  if (numero > FDernierePageEnregistree && FCibleCourante != nullptr) {
    FDernierePageEnregistree = numero;
    FCibleCourante->EnregistrerPage(numero);
  }
  // With repetitions the page is drawn once in the buffer, header and footer included, then repeated. A page
  // finished again (a second printable of the source starts on it) keeps the header and footer it has: drawn twice,
  // their texts would be read twice.
  TPageRapport& page = FPageTampon ? *FPageTampon : *FListePages.back();
  if (!page.Peintre || !page.Canevas || page.Finalisee || FListePages.back()->Finalisee) return;
  page.Finalisee = true;
  FListePages.back()->Finalisee = true;
  QPainter& peintre = *page.Peintre;
  ICanvas& canevas = *page.Canevas;
  // The printables' drawing may leave a clip behind: the header and footer lie outside every block. A picture
  // played back keeps a clip that is only switched off, so the whole page becomes the clip, and the printables'
  // clip comes back afterwards.
  const bool avecDecoupe = peintre.hasClipping();
  const QRegion decoupe = peintre.clipRegion();
  peintre.setClipRect(QRect(QPoint(0, 0), page.Taille), Qt::ReplaceClip);
  {
    const TGardeCanevas garde(canevas);
    const QPoint origine = FOriginePourNouvellePage;
    const QSize taille = FTaillePourNouvellePage;
    if (FOptions.EnTetePagePresente() && FHauteurEntete > 0) {
      int32_t pageDocument = 0;
      if (FCibleCourante != nullptr) {
        const TListeDocuments& documents = FCibleCourante->ListeDocuments();
        pageDocument = FCibleCourante->Options().UnDocumentParRessource ? documents.NombrePagesDocumentCourant()
                                                                        : documents.DocumentUnique().Pages().Count();
      }
      const TRect bande{origine.x(), origine.y() - FHauteurEntete, origine.x() + taille.width(), origine.y()};
      if (FOptions.DebugTrace)
        TTraceDebug::TraceZone(canevas, bande, TColor{0xFF0000}, QStringLiteral("debug entete"));
      if (!FOptions.PoliceEntete.Nom.isEmpty()) canevas.Font.Name = FOptions.PoliceEntete.Nom;
      if (FOptions.PoliceEntete.TailleSouhaitee > 0) canevas.Font.Height = -FHauteurEntete;
      canevas.Font.Style = {};
      canevas.Font.Color = clBlack;
      canevas.Font.Orientation = 0;
      // Both texts shrink together, down to the header font's smallest size, when they do not fit the band.
      TDessinImp::EcrireTextesDroiteEtGaucheAjustes(canevas, bande, TexteDroitEntete(FOptions, Horloge(), pageDocument),
                                                    FOptions.AvecNomEtab ? FOptions.EnteteGauche : QString(),
                                                    FOptions.PoliceEntete.TailleMinEnPixels(), 0);
    }
    // The footer band from its bottom up: the copyright line, the footer lines, the custom footer.
    int32_t y = origine.y() + taille.height() + FHauteurReelPiedPage;
    // From here y goes up by the height of each part. These heights must be the ones
    // CalculerMiseEnPage added up, or the footer would run into the blocks.
    canevas.Font.Name = FOptions.PolicePied.Nom;
    canevas.Font.Style = {};
    canevas.Font.Color = clBlack;
    canevas.Font.Orientation = 0;
    if (FOptions.AvecCopyright) {
      const int32_t h = std::max(1, FOptions.PolicePied.TailleMinEnPixels());
      canevas.Font.Height = -h;
      TDessinImp::EcrireTexte(canevas, TRect{origine.x(), y - h, origine.x() + taille.width(), y},
                              QStringLiteral("© ") + FOptions.NomProduit, 1, 2, true, QStringLiteral("."));
      y -= h;
    }
    const QStringList lignes = LignesPiedAutorisees();
    const int32_t h = std::max(1, FHauteurLignePied);
    canevas.Font.Height = -h;
    const int32_t n = static_cast<int32_t>(lignes.size());
    // Lines keep their order from top to bottom. With 2 lines of 30 and y at 3000, the first goes
    // from 2940 to 2970 and the second from 2970 to 3000.
    for (int32_t i = 0; i < n; ++i)
      TDessinImp::EcrireTexte(canevas,
                              TRect{origine.x(), y - (n - i) * h, origine.x() + taille.width(), y - (n - i - 1) * h},
                              lignes[i], 0, 2, true, QStringLiteral("."));
    y -= n * h;
    if (FImprimableCourant != nullptr && FHauteurPiedDePagePersonnalise > 0)
      FImprimableCourant->DessinerPiedPersonnalise(
          canevas, TRect{origine.x(), y - FHauteurPiedDePagePersonnalise, origine.x() + taille.width(), y});
  }
  if (avecDecoupe) peintre.setClipRegion(decoupe);
  else peintre.setClipping(false);
  // The copies are made last, when the buffer holds the blocks, the header and the footer. Nothing
  // drawn afterwards would be repeated.
  RepeterPageTampon();
}

void TRapport::CreerPageTampon() {
  // The buffer has the size of the full sheet, but the layout already confines the drawing to the
  // first cell, so the copies do not overlap.
  FPageTampon = std::make_unique<TPageRapport>();
  FPageTampon->Taille = FTaillePleine;
  FPageTampon->Orientation = FOptions.Orientation;
  if (FCibleCourante != nullptr) FCibleCourante->CreerPage(*FPageTampon);
  FPageTampon->Peintre = std::make_unique<QPainter>(&FPageTampon->Picture);
  FPageTampon->Canevas = std::make_unique<TCanvasPeintre>(*FPageTampon->Peintre);
}

void TRapport::RepeterPageTampon() {
  if (!FPageTampon) return;
  // The buffer leaves the field at once: drawing then goes to the sheet again, and a second call
  // returns without making the copies twice.
  std::unique_ptr<TPageRapport> tampon = std::move(FPageTampon);
  tampon->Fermer();
  TPageRapport& page = *FListePages.back();
  if (!page.Peintre) return;
  // One copy in each cell of the sheet, left to right and row by row.
  const QSize grille = FRepartiteurBloc.RepartirBlocs(FOptions.NbRepetitionsPourMassicotage, FOptions.Orientation);
  const QSize cellule(page.Taille.width() / std::max(1, grille.width()), page.Taille.height() / std::max(1, grille.height()));
  // With a grid of 2 columns and 1 row on a sheet 2480 wide, the copies are drawn at 0 and 1240.
  for (int32_t ligne = 0; ligne < grille.height(); ++ligne)
    for (int32_t colonne = 0; colonne < grille.width(); ++colonne)
      page.Peintre->drawPicture(colonne * cellule.width(), ligne * cellule.height(), tampon->Picture);
  if (FOptions.DebugRectCanvas) {
    page.Peintre->save();
    page.Peintre->setPen(QPen(Qt::red, 5));
    page.Peintre->setBrush(Qt::NoBrush);
    page.Peintre->drawRect(QRect(QPoint(0, 0), page.Taille));
    page.Peintre->restore();
  }
}

void TRapport::ImprimerNumerosPages() {
  const Qt::Alignment alignement = FReservationRectsNumeroPage.Alignment();
  // The horizontal codes of the drawing calls are 0 for left, 1 for right and 2 for centre. When
  // several flags are set, right wins over centre.
  const uint8_t alignHoriz = alignement.testFlag(Qt::AlignRight) ? 1 : alignement.testFlag(Qt::AlignHCenter) ? 2 : 0;
  for (const auto& [numero, texte] : NumerosDePages()) {
    TPageRapport* page = GetPage(numero);
    const TRect rect = FReservationRectsNumeroPage.GetRectPageNumero(numero);
    // A page without a reserved rectangle gets no number. Nor does one whose canvas is closed,
    // which is why the numbers are drawn before the pages are validated.
    if (page == nullptr || !page->Canevas || RectVide(rect)) continue;
    ICanvas& canevas = *page->Canevas;
    // Only the font changes here: the debug frame puts its own pen back.
    const TFontSauvegarde sauvegarde(canevas.Font);
    if (FOptions.DebugTrace) TTraceDebug::TraceZone(canevas, rect, TColor{0x008000}, QStringLiteral("debug no page"));
    canevas.Font.Name = FReservationRectsNumeroPage.Police.Nom;
    canevas.Font.Height = -std::max(1, FReservationRectsNumeroPage.Police.TailleSouhaiteeEnPixels());
    canevas.Font.Style = FReservationRectsNumeroPage.Style;
    canevas.Font.Orientation = 0;
    // Shrunk to the rectangle when too wide, never cut.
    TDessinImp::EcrireTexteAjuste(canevas, rect, texte, 1, alignHoriz, 2, false, QStringLiteral("."));
  }
  // The rectangles are kept by page number, so they must not stay for a later run whose pages have
  // the same numbers.
  FReservationRectsNumeroPage.Vider();
}

void TRapport::RetirerDernierePage() {
  if (FListePages.empty()) return;
  if (FBlocEstReserve) ReleaseBloc(false);
  if (FPageTampon) FPageTampon->Fermer();
  FPageTampon.reset();
  FListePages.back()->Fermer();
  FListePages.pop_back();
  // Goes back to where the previous page stood when this one opened, so the next printable can go
  // on below its last block. The value -1 means no position was noted.
  if (FDernierePagePosLigneLibreY != -1) {
    FPosBlocLibre = FDernierePagePosBlocLibre;
    FPosLigneLibreY = FDernierePagePosLigneLibreY;
  }
  // If the removed page had been filed, its number becomes free again. Otherwise the next page to
  // take it would not be filed with the target.
  FDernierePageEnregistree = std::min(FDernierePageEnregistree, NumeroDernierePage());
}

QSize TRapport::DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY, const TGouttieres& AGouttieres,
                                  const QSize& ATaille) {
  const int32_t x = std::max(1, ANbBlocsX), y = std::max(1, ANbBlocsY);
  // Gutters count only between blocks: 3 columns in a width of 1000 with gutters of 20 give (1000
  // - 40) / 3 = 320. The remainder of the division is left unused, and counts below 1 are taken as
  // 1.
  return {(ATaille.width() - (x - 1) * AGouttieres.HorizontalEnPixels()) / x,
          (ATaille.height() - (y - 1) * AGouttieres.VerticalEnPixels()) / y};
}

QSize TRapport::DecoupageRegulierDeLaPage(int32_t ANbColonnes, int32_t ANbLignes, const TGouttieres& AGouttieres) const {
  // The area is what is left under the page head, so the result can differ from one page to the
  // next.
  return DecoupageRegulier(ANbColonnes, ANbLignes, AGouttieres, FTaillePage);
}

TBlocImpression* TRapport::GetBloc(const QSize& ATaille, const TGouttieres& AGouttieres, bool AForcerAGauche) {
  // There is a single FBloc, so asking for a second block while one is reserved would change the
  // first under its user. Callers release it before each new request.
  if (FBlocEstReserve) throw EExceptionImpression(ErreursImpression_RS_BlocVerrouille.Texte());
  // The position is noted before the block takes its place, so that ReleaseBloc can go back to it
  // if nothing is drawn.
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int32_t droite = FOriginePage.x() + FTaillePage.width();
  const int32_t bas = FOriginePage.y() + FTaillePage.height();
  const int32_t gouttiereX = AGouttieres.HorizontalEnPixels(), gouttiereY = AGouttieres.VerticalEnPixels();
  // On the current row first.
  TRect rect;
  // The gutter is added only after a first block, not at the edge of the area. With blocks 320
  // wide, gutters of 20 and a width of 1000, the left sides are 0, 340 and 680. A fourth would
  // start at 1020 and goes to a new row.
  rect.Left = FPosBlocLibre.x() + (FPosBlocLibre.x() > FOriginePage.x() ? gouttiereX : 0);
  rect.Top = FPosBlocLibre.y() + (FPosBlocLibre.y() > FOriginePage.y() ? gouttiereY : 0);
  rect.Right = rect.Left + ATaille.width();
  rect.Bottom = rect.Top + ATaille.height();
  if (AForcerAGauche || rect.Right > droite || rect.Bottom > bas) {
    // A new row under the lowest block of the current one.
    rect.Left = FOriginePage.x();
    rect.Top = FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.y() ? gouttiereY : 0);
    rect.Right = rect.Left + ATaille.width();
    rect.Bottom = rect.Top + ATaille.height();
    if (rect.Right > droite || rect.Bottom > bas) {
      // The block does not fit on the page. Nothing is reserved and the free position has not
      // moved, so the caller has nothing to release and can open another page.
      FAnciennePosLigneLibreY = -1;
      return nullptr;
    }
    // The top is stored without its gutter because the next block of the row adds it again. If the
    // row above ends at 300 and the gutter is 20, this block starts at 320, 300 is stored, and its
    // neighbour also starts at 320.
    FPosBlocLibre = {rect.Right, FPosLigneLibreY};
    FPosLigneLibreY = rect.Bottom;
  } else {
    FPosBlocLibre.setX(rect.Right);
    // A row is as high as its tallest block, so a shorter one does not bring the free line back
    // up.
    FPosLigneLibreY = std::max(FPosLigneLibreY, rect.Bottom);
  }
  // A clip that the previous block left would hide this one.
  TPageRapport* page = FPageTampon ? FPageTampon.get() : FListePages.empty() ? nullptr : FListePages.back().get();
  if (page != nullptr && page->Peintre) page->Peintre->setClipping(false);
  FBloc.Reset(CanevasCourant(), rect);
  FBlocEstReserve = true;
  return &FBloc;
}

void TRapport::ReleaseBloc(bool AUtilise) {
  if (!FBlocEstReserve) return;
  FBlocEstReserve = false;
  // GetBloc already moved the free position past the block. Using the block keeps that move, and
  // giving it up restores the position noted before it, as if it had not been asked for.
  if (AUtilise) {
    FAnciennePosLigneLibreY = -1;
    return;
  }
  FPosBlocLibre = FAnciennePosBlocLibre;
  FPosLigneLibreY = FAnciennePosLigneLibreY;
}

void TRapport::AppliquerBlocAdaptatif(TBlocImpression& ABloc) {
  // The next row starts right under what was drawn rather than under the whole block.
  FPosLigneLibreY = ABloc.PremierPixelYLibre();
}
