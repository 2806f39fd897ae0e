/*
 * Turns calls on a described interface into bytes and back. DecrireServiceInvocable builds the
 * numbered method table from type descriptions, and a process-wide registry finds such tables by
 * GUID. On the calling side, TProxyCanalServiceInvocable writes the inputs, sends them through its
 * channel and reads the answer; on the serving side, TServiteurInvocable reads the request,
 * invokes the implementation and writes the outputs or the exception. Both sides must number
 * methods and order parameters alike, and both borrow a TFormateurAppel for one phase at a time.
 */
#include "Serialisation/Services/ServiceInvocable.h"

#include "Objets/AidesDeveloppement.h"
#include "Serialisation/Formateurs/BinaryFormatter.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>

#include <vector>

namespace {

// Verrou guards the other fields. ParGuid holds plain pointers, each with a reference taken by
// EnregistrerDescriptionLocale. The first FabriquesConstruites entries of Fabriques have already
// been handed to a lookup.
struct TDescriptionsLocales {
  QMutex Verrou;
  QHash<TGUID, IInfoServiceInvocable*> ParGuid;
  std::vector<TFabriqueDescriptionLocale> Fabriques;
  std::size_t FabriquesConstruites = 0;
};

// Descriptions of local interfaces are constant data of the whole process, as type descriptions are.
TDescriptionsLocales& DescriptionsLocales() {
  // Created on first use, because RecenserInterfaceInvocable runs during static initialisation, in
  // no fixed order between source files. It is not deleted, so it stays usable while other statics
  // are destroyed.
  static TDescriptionsLocales* descriptions = new TDescriptionsLocales;
  return *descriptions;
}

// The order of the tests matters. A const QString& travels in by reference, while a const double&
// fails the third test, being a float, and ends as a plain input; so does a const open array.
TypeModesParametre ModesDeclares(const TInfoParametreType& parametre) {
  const PTypeInfo type = parametre.Type();
  const auto drapeau = [&](TParamFlag f) { return (parametre.Flags & (1u << f)) != 0; };
  TypeModesParametre modes;
  if (drapeau(pfOut))
    modes = {mpSortant, mpParReference};
  else if (drapeau(pfVar))
    modes = {mpEntrant, mpSortant, mpParReference};
  else if (drapeau(pfConst) && !drapeau(pfArray) && type->Kind != tkFloat)
    modes = {mpEntrant, mpParReference};
  else if (parametre.Flags == (1u << pfAddress))
    modes = {mpEntrant, mpSortant};
  else if (parametre.Flags == 0 || drapeau(pfConst))
    modes = {mpEntrant};
  // Any other combination (an open array by value) neither travels nor comes back.
  if (type->Kind == tkSet && !drapeau(pfArray)) modes += mpRegles32En64;
  return modes;
}

// For an open array, parametre.Type() is the type of one element, so its serialiser goes inside
// the array's.
IPtr<ISerialisateurParametre> SerialisateurParametre(const TInfoParametreType& parametre) {
  if (!(parametre.Flags & (1u << pfArray))) return SerialisateurDeType(parametre.Type());
  const IPtr<TSerialisateurParametreTableauOuvert> tableau = CreerInterface<TSerialisateurParametreTableauOuvert>();
  IPtr<ISerialisateurParametre> resultat(tableau);
  tableau->SetSerialisateurElements(SerialisateurDeType(parametre.Type()));
  return resultat;
}

// The result takes the first place because call frames hold it at index 0. For int32_t Ajouter(A,
// Journal) the parameters are Result, A, Journal, at 0, 1 and 2, as InvoquerAvec expects.
void DecrireMethode(TInfoMethodeServiceInvocable* methode, const TInfoMethodeType& type) {
  methode->Nom = type.Nom;
  methode->AvecValeurRetour = type.TypeResultat != nullptr;
  if (methode->AvecValeurRetour) {
    TInfoParametreServiceInvocable* resultat = methode->GetParametres(methode->AjouterParametres(1));
    resultat->Nom = QStringLiteral("Result");
    resultat->ModesAPriori = {mpSortant, mpParReference};
    resultat->SetSerialisateur(SerialisateurDeType(type.TypeResultat()));
  }
  for (const TInfoParametreType& p : type.Parametres) {
    TInfoParametreServiceInvocable* parametre = methode->GetParametres(methode->AjouterParametres(1));
    parametre->Nom = p.Nom;
    parametre->ModesAPriori = ModesDeclares(p);
    parametre->SetSerialisateur(SerialisateurParametre(p));
  }
  // Comes last, once every parameter has its modes and serialiser.
  methode->CalculerDisposition();
}

}  // namespace

// ---- TFormateurAppel ----

TFormateurAppel::TFormateurAppel() {
  // The arrays are attached before opening, since QBuffer ignores setBuffer on an open device.
  FAppareilEcriture.setBuffer(&FOctetsEcriture);
  FAppareilLecture.setBuffer(&FOctetsLecture);
  FAppareilEcriture.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
  FAppareilLecture.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  FEcrivain = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &FAppareilEcriture, false);
  FLecteur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &FAppareilLecture, false);
}

// Members are destroyed in reverse order, so the formatters go before the devices they point to,
// and the devices before their arrays.
TFormateurAppel::~TFormateurAppel() = default;

// The constructor of TUsage makes the returned formatter its source; FTemporaire keeps it alive
// until the body of the destructor has finished with it.
TFormateurAppel* TFormateurAppel::TUsage::Temporaire() {
  // A phase under way (a call made while serving one, on this formatter): this one has its own.
  FTemporaire = std::make_unique<TFormateurAppel>();
  return FTemporaire.get();
}

void TFormateurAppel::ViderEcriture() {
  FOctetsEcriture.truncate(0);
  // Truncating the array does not move the device, so without this the next write would start at
  // the old position.
  FAppareilEcriture.seek(0);
}

void TFormateurAppel::TerminerSurAppareil(bool lecture) {
  TBinaryFormatter* formateur = lecture ? FLecteur.get() : FEcrivain.get();
  try {
    // The destructor of TUsage calls this, and an exception leaving a destructor ends the program.
    formateur->Synchroniser();
  } catch (const Exception&) {
    // What the call wrote is dropped with it.
  }
  // Only the reader is emptied here. Written bytes may still be shared with an answer handed out,
  // and the next writing phase clears them.
  if (lecture) {
    FOctetsLecture = QByteArray();
    FAppareilLecture.seek(0);
  }
}

QByteArray TFormateurAppel::OctetsAppareil() {
  // Must precede the read of the device, so that bytes the writer still holds are included.
  FEcrivain->Synchroniser();
  return FAppareilEcriture.data();
}

void invocable_detail::LeverNumeroMethode(int32_t numero, const char* nomInterface) {
  throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {numero, QString::fromLatin1(nomInterface)});
}

IPtr<IInfoServiceInvocable> CreerInfoServiceInvocable(PTypeInfo interface, const TLiaisonInterfaceLocale* liaison,
                                                      int32_t autorisationsSpeciales) {
  const IPtr<TInfoServiceInvocable> service = CreerInterface<TInfoServiceInvocable>(autorisationsSpeciales);
  IPtr<IInfoServiceInvocable> resultat(service);
  DecrireServiceInvocable(service.get(), interface, liaison);
  return resultat;
}

void DecrireServiceInvocable(TInfoServiceInvocable* service, PTypeInfo interface, const TLiaisonInterfaceLocale* liaison) {
  DeclarerMetaInfoServicesInvocables();
  service->GuidService = interface->Guid;
  service->NomService = interface->Nom;
  service->Liaison = liaison;

  // The methods of every ancestor below IInterface come first, numbered before the interface's own. A call carries
  // the place of its method in the interface's whole method table, ancestors included, and a server reads it so: the
  // server's file-information service (IServiceInfosFichiersServeur) extends its base service
  // (IServiceInfosFichiersServeurCP), and the server answers its own methods under the numbers that follow its
  // parent's. A description of the interface's own methods alone would number them from 3, and every call of a
  // derived interface would reach another method on the server.
  std::vector<PTypeInfo> lignee;
  // Inserting at the front puts the oldest ancestor first; the walk stops at IInterface or where
  // there is no parent.
  for (PTypeInfo i = interface; i && i->Guid != IInterface::IID; i = i->Parent()) lignee.insert(lignee.begin(), i);
  // With 2 methods in the parent and 3 in the interface, the table has 3 + 2 + 3 = 8 places: the
  // parent takes 3 and 4, the interface 5 to 7.
  int32_t nombre = 3;
  for (PTypeInfo i : lignee) nombre += static_cast<int32_t>(i->Methodes.size());
  service->DefinirNombreMethodes(nombre);
  const char* const nomsIInterface[] = {"QueryInterface", "_AddRef", "_Release"};
  // These three hold places 0 to 2 and are described without parameters; the proxy does not send
  // them and Servir refuses their numbers.
  for (int32_t i = 0; i < 3; ++i) {
    service->GetMethodes(i)->Nom = QString::fromLatin1(nomsIInterface[i]);
    service->GetMethodes(i)->CalculerDisposition();
  }
  int32_t numero = 3;
  // This order must give the same numbers as the NumerosMethodes enumeration of
  // ORQ_INTERFACE_INVOCABLE, which the compiled proxies and dispatchers use.
  for (PTypeInfo i : lignee)
    for (const TInfoMethodeType& m : i->Methodes) DecrireMethode(service->GetMethodes(numero++), m);
}

IPtr<IInfoServiceInvocable> ChercherDescriptionLocale(const TGUID& guid) {
  TDescriptionsLocales& d = DescriptionsLocales();
  std::vector<TFabriqueDescriptionLocale> aConstruire;
  {
    // Held only to look up and copy: a maker ends in EnregistrerDescriptionLocale, which takes
    // this same non-recursive mutex and would block for ever.
    const QMutexLocker verrou(&d.Verrou);
    if (IInfoServiceInvocable* trouvee = d.ParGuid.value(guid, nullptr)) return IPtr<IInfoServiceInvocable>(trouvee);
    aConstruire.assign(d.Fabriques.begin() + static_cast<std::ptrdiff_t>(d.FabriquesConstruites), d.Fabriques.end());
    // Marked before they run, so no other lookup takes the same makers. With 5 listed and 3
    // already taken, this one takes the last 2. A maker that throws is not tried again by a later
    // lookup.
    d.FabriquesConstruites = d.Fabriques.size();
  }
  if (aConstruire.empty()) return {};
  // Each maker records its description itself (outside the lock it takes). One that cannot be described is left
  // out here: its own use raises why.
  for (TFabriqueDescriptionLocale fabrique : aConstruire) {
    try {
      fabrique();
    } catch (const std::exception&) {
    }
  }
  const QMutexLocker verrou(&d.Verrou);
  return IPtr<IInfoServiceInvocable>(d.ParGuid.value(guid, nullptr));
}

// Returns a value so that the macro can call it as the initialiser of a namespace-scope constant,
// which is what runs it at load time.
bool RecenserInterfaceInvocable(TFabriqueDescriptionLocale fabrique) {
  TDescriptionsLocales& d = DescriptionsLocales();
  const QMutexLocker verrou(&d.Verrou);
  d.Fabriques.push_back(fabrique);
  return true;
}

void EnregistrerDescriptionLocale(IInfoServiceInvocable* description) {
  TDescriptionsLocales& d = DescriptionsLocales();
  const QMutexLocker verrou(&d.Verrou);
  // The first description of a GUID stays; a later one is ignored and gains no reference. The
  // table's own reference keeps the pointer valid for lookups.
  if (!d.ParGuid.contains(description->GetGuidService())) {
    description->_AddRef();
    d.ParGuid.insert(description->GetGuidService(), description);
  }
}

// ---- TProxyCanalServiceInvocable ----

TProxyCanalServiceInvocable::TProxyCanalServiceInvocable(IInfoServiceInvocable* description, TCanalServiceInvocable canal,
                                               TypeClasseFormatSerialisation format, IContexteSerialisation* contexte)
    : TConcentrateurDInterface(TLiberation::AuDernierRelease), FCanal(std::move(canal)), FFormat(format ? format : TFSTout::Classe()),
      FContexte(contexte) {
  ConstruireTable(description);
}

int32_t TProxyCanalServiceInvocable::TraiterAppel(int32_t position, TCadreAppel& appel) {
  // Interface queries and reference counts are answered locally and never reach the channel.
  if (position < 3) return TConcentrateurDInterface::TraiterAppel(position, appel);
  IInfoServiceInvocable* description = Description().get();
  if (position >= description->GetNombreMethodes())
    throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {position, description->GetNomService()});
  const TInfoMethodeServiceInvocable* methode = description->GetMethodes(position);
  // Works on the addresses of the caller's own variables: the inputs are read from them and the
  // outputs written back to them.
  TAppelMethode appelMethode(methode, appel.Adresses);

  TReponseAppel reponse;
  {
    QByteArray requete;
    {
      // The inner block frees the formatter before the channel runs, so a call made through this
      // proxy meanwhile can use it.
      const TFormateurAppel::TUsage formateur(FFormateur, nullptr, FContexte.get());
      appelMethode.EcrireRequete(formateur.Formateur(), FFormat);
      requete = formateur.CederOctets();
    }
    reponse = FCanal(description->GetGuidService(), position, requete);
    // Must come after the channel is done with the bytes. If the channel throws, the array is
    // simply destroyed and the next call allocates another.
    FFormateur.ReprendreOctets(std::move(requete));
  }
  // Tested first, because an answer with an exception carries no outputs to read.
  if (!reponse.Exception.isEmpty()) LeverExceptionReponse(reponse.Exception, FContexte.get());
  const TFormateurAppel::TUsage formateur(FFormateur, &reponse.Sortie, FContexte.get());
  appelMethode.LireReponse(formateur.Formateur(), FFormat);
  return 0;
}

IPtr<IInterface> CreerProxyDepuisDescription(IInfoServiceInvocable* recue, TCanalServiceInvocable canal,
                                             TypeClasseFormatSerialisation format) {
  const IPtr<IInfoServiceInvocable> locale = ChercherDescriptionLocale(recue->GetGuidService());
  if (!locale) throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {recue->GetNomService()});
  // The received description serves only for this comparison and its GUID; calls then follow the
  // local one, which has the compiled binding.
  VerifierDescriptionRecue(locale.get(), recue);
  const IPtr<TProxyCanalServiceInvocable> proxy = CreerInterface<TProxyCanalServiceInvocable>(locale.get(), std::move(canal), format);
  return proxy->GetInterfaceConcentree();
}

// ---- TServiteurInvocable ----

TServiteurInvocable::TServiteurInvocable(IInterface* implementation, IInfoServiceInvocable* description,
                                         TypeClasseFormatSerialisation format)
    : FDescription(description), FFormat(format ? format : TFSTout::Classe()),
      FFormateur(std::make_unique<TFormateurAppel>()), FCadresServis(std::make_unique<TCadresServis>()) {
  void* pointeur = nullptr;
  // On success QueryInterface has already added a reference, so Adopter takes the pointer over
  // without counting it again.
  if (!implementation || implementation->QueryInterface(description->GetGuidService(), &pointeur) != S_OK)
    throw EInvalidCast();
  // The interface pointer starts with its IInterface part (interfaces derive singly).
  FImplementation = IPtr<IInterface>::Adopter(static_cast<IInterface*>(pointeur));
  // Checked once here, because Servir uses the binding without testing it.
  if (!description->GetLiaisonLocale())
    throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {description->GetNomService()});
}

TReponseAppel TServiteurInvocable::Servir(int32_t numero, const QByteArray& requete, IContexteSerialisation* contexte) {
  TReponseAppel reponse;
  try {
    // With 8 methods, numbers 3 to 7 pass. Refusing 0 to 2 keeps a request from changing the
    // implementation's reference count.
    if (numero < 3 || numero >= FDescription->GetNombreMethodes())
      throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {numero, FDescription->GetNomService()});
    const TInfoMethodeServiceInvocable* methode = FDescription->GetMethodes(numero);
    // No caller's variables exist on this side, hence the null addresses: the values live in a
    // frame drawn from FCadresServis.
    TAppelMethode appel(methode, nullptr, FCadresServis.get(), numero);
    {
      // Reading ends with this block, so the formatter is free if the implementation causes
      // another call to be served here.
      const TFormateurAppel::TUsage formateur(*FFormateur, &requete, contexte);
      appel.LireRequete(formateur.Formateur(), FFormat);
    }
    FDescription->GetLiaisonLocale()->Invoquer(FImplementation.get(), numero, appel.Cadre());
    // Where a developer stops after every served call.
    FinInvocationService();
    const TFormateurAppel::TUsage formateur(*FFormateur, nullptr, contexte);
    appel.EcrireReponse(formateur.Formateur(), FFormat);
    // Taken while the usage still holds the formatter; the bytes are shared, not copied.
    reponse.Sortie = formateur.Octets();
  } catch (const std::exception& e) {
    if (EstArretCommunication(e)) throw;
    // An answer carries outputs or an exception, not both, so any output is dropped first.
    reponse.Sortie.clear();
    reponse.Exception = EcrireExceptionReponse(e, contexte);
  } catch (...) {
    reponse.Sortie.clear();
    reponse.Exception = EcrireExceptionCourante(contexte);
  }
  return reponse;
}
