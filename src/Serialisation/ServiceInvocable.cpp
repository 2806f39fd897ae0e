/*
 * Describes interfaces from their type information and uses those descriptions at both ends of a
 * remote call. The proxy turns a local call into request bytes, passes them through its channel
 * with the interface's GUID and the method number, then reads the response back into the caller's
 * values. The servant decodes the same bytes, invokes the implementation through the local binding
 * and encodes either the output or the exception. Both ends rely on the same numbering, in which 0
 * to 2 belong to IInterface. A proxy needs the interface's description to be registered in this
 * process first.
 */
#include "Serialisation/ServiceInvocable.h"

#include "Serialisation/BinaryFormatter.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>

namespace {

struct TDescriptionsLocales {
  QMutex Verrou;
  // Raw pointers, each holding one reference taken at registration; read and changed only under
  // Verrou.
  QHash<TGUID, IInfoServiceInvocable*> ParGuid;
};

// Descriptions of local interfaces are constant data of the whole process, as type descriptions are.
TDescriptionsLocales& DescriptionsLocales() {
  // Allocated once and never deleted, so the table remains usable while other static objects are
  // destroyed at exit.
  static TDescriptionsLocales* descriptions = new TDescriptionsLocales;
  return *descriptions;
}

// The first matching flag decides: out before var, var before const. A const array or a const
// floating value falls through to a plain input, without mpParReference. For example, a const set
// outside an array gives mpEntrant, mpParReference and mpRegles32En64.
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
  else
    modes = {mpEntrant};
  if (type->Kind == tkSet && !drapeau(pfArray)) modes += mpRegles32En64;
  return modes;
}

IPtr<ISerialisateurParametre> SerialisateurParametre(const TInfoParametreType& parametre) {
  if (!(parametre.Flags & (1u << pfArray))) return SerialisateurDeType(parametre.Type());
  auto* tableau = Creer<TSerialisateurParametreTableauOuvert>();
  // Takes hold of the new serialiser before the element serialiser is looked up, so that an
  // exception there still releases it.
  IPtr<ISerialisateurParametre> resultat(tableau);
  tableau->SetSerialisateurElements(SerialisateurDeType(parametre.Type()));
  return resultat;
}

void DecrireMethode(TInfoMethodeServiceInvocable* methode, const TInfoMethodeType& type) {
  methode->Nom = type.Nom;
  methode->AvecValeurRetour = type.TypeResultat != nullptr;
  // The result takes index 0, ahead of the declared parameters, and TAppelMethode recognises it by
  // that index. A function with two parameters thus has its result at 0 and its parameters at 1
  // and 2; a procedure's parameters start at 0.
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
  // Comes last, once the modes and serialiser of all the parameters are set.
  methode->CalculerDisposition();
}

// The formatter works directly on tampon, which must outlive it; callers use it as a temporary
// that dies at the end of the statement.
std::unique_ptr<TBinaryFormatter> FormateurSur(QBuffer& tampon, IContexteSerialisation* contexte) {
  auto formateur = CreerUnique<TBinaryFormatter>(QStringConverter::Utf8, &tampon, false);
  formateur->SetContexte(contexte);
  return formateur;
}

}  // namespace

void invocable_detail::LeverNumeroMethode(int32_t numero, const char* nomInterface) {
  throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {numero, QString::fromLatin1(nomInterface)});
}

IPtr<IInfoServiceInvocable> CreerInfoServiceInvocable(PTypeInfo interface, const TLiaisonInterfaceLocale* liaison,
                                                      int32_t autorisationsSpeciales) {
  DeclarerMetaInfoServicesInvocables();
  auto* service = Creer<TInfoServiceInvocable>(autorisationsSpeciales);
  // Owns the description from here on, so a failure while describing a method frees it.
  IPtr<IInfoServiceInvocable> resultat(service);
  service->GuidService = interface->Guid;
  service->NomService = interface->Nom;
  service->Liaison = liaison;

  std::vector<PTypeInfo> lignee;
  // Inserting at the front puts the furthest ancestor first, so inherited methods are numbered
  // before the interface's own. With two methods in the parent and one in the interface, nombre is
  // 6: the parent's take 3 and 4, the interface's takes 5.
  for (PTypeInfo i = interface; i && i->Guid != IInterface::IID; i = i->Parent()) lignee.insert(lignee.begin(), i);
  int32_t nombre = 3;
  for (PTypeInfo i : lignee) nombre += static_cast<int32_t>(i->Methodes.size());
  service->DefinirNombreMethodes(nombre);
  const char* const nomsIInterface[] = {"QueryInterface", "_AddRef", "_Release"};
  for (int32_t i = 0; i < 3; ++i) {
    // These three slots only keep the numbering aligned: the proxy handles them locally and the
    // servant refuses them.
    service->GetMethodes(i)->Nom = QString::fromLatin1(nomsIInterface[i]);
    service->GetMethodes(i)->CalculerDisposition();
  }
  int32_t numero = 3;
  for (PTypeInfo i : lignee)
    for (const TInfoMethodeType& m : i->Methodes) DecrireMethode(service->GetMethodes(numero++), m);
  return resultat;
}

IPtr<IInfoServiceInvocable> ChercherDescriptionLocale(const TGUID& guid) {
  TDescriptionsLocales& d = DescriptionsLocales();
  const QMutexLocker verrou(&d.Verrou);
  return IPtr<IInfoServiceInvocable>(d.ParGuid.value(guid, nullptr));
}

// The first description registered for a GUID stays; a later one is ignored and gets no reference.
void EnregistrerDescriptionLocale(IInfoServiceInvocable* description) {
  TDescriptionsLocales& d = DescriptionsLocales();
  const QMutexLocker verrou(&d.Verrou);
  if (!d.ParGuid.contains(description->GetGuidService())) {
    description->_AddRef();
    d.ParGuid.insert(description->GetGuidService(), description);
  }
}

// ---- TProxyServiceInvocable ----

TProxyServiceInvocable::TProxyServiceInvocable(IInfoServiceInvocable* description, TCanalServiceInvocable canal,
                                               TypeClasseFormatSerialisation format, IContexteSerialisation* contexte)
    : TConcentrateurDInterface(true), FCanal(std::move(canal)), FFormat(format ? format : TFSTout::Classe()),
      FContexte(contexte) {
  ConstruireTable(description);
}

int32_t TProxyServiceInvocable::TraiterAppel(int32_t position, TCadreAppel& appel) {
  // Reference counting and interface queries stay on the proxy and never reach the channel.
  if (position < 3) return TConcentrateurDInterface::TraiterAppel(position, appel);
  IInfoServiceInvocable* description = Description().get();
  if (position >= description->GetNombreMethodes())
    throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {position, description->GetNomService()});
  const TInfoMethodeServiceInvocable* methode = description->GetMethodes(position);
  TAppelMethode appelMethode(methode, appel.Adresses);

  QByteArray requete;
  {
    // The inner block ends the buffer's use of requete before the bytes are sent.
    QBuffer tampon(&requete);
    tampon.open(QIODevice::WriteOnly);
    appelMethode.EcrireRequete(FormateurSur(tampon, FContexte.get())->CommeIFormatter(), FFormat);
  }
  const TReponseAppel reponse = FCanal(description->GetGuidService(), position, requete);
  // Tested before any output is read, since a failed call comes back with an empty Sortie.
  if (!reponse.Exception.isEmpty()) LeverExceptionReponse(reponse.Exception, FContexte.get());
  QBuffer tampon;
  tampon.setData(reponse.Sortie);
  tampon.open(QIODevice::ReadOnly);
  appelMethode.LireReponse(FormateurSur(tampon, FContexte.get())->CommeIFormatter(), FFormat);
  return 0;
}

IPtr<IInterface> CreerProxyDepuisDescription(IInfoServiceInvocable* recue, TCanalServiceInvocable canal,
                                             TypeClasseFormatSerialisation format) {
  // The received description serves only to find the local one and be checked against it; the
  // proxy is built on the local one.
  const IPtr<IInfoServiceInvocable> locale = ChercherDescriptionLocale(recue->GetGuidService());
  if (!locale) throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {recue->GetNomService()});
  VerifierDescriptionRecue(locale.get(), recue);
  auto* proxy = Creer<TProxyServiceInvocable>(locale.get(), std::move(canal), format);
  return proxy->GetInterfaceConcentree();
}

// ---- TServiteurInvocable ----

TServiteurInvocable::TServiteurInvocable(IInterface* implementation, IInfoServiceInvocable* description,
                                         TypeClasseFormatSerialisation format)
    : FDescription(description), FFormat(format ? format : TFSTout::Classe()) {
  // QueryInterface hands over a reference already counted, which Adopter takes without adding
  // another. A null implementation, or one that lacks the interface, ends in EInvalidCast.
  void* pointeur = nullptr;
  if (!implementation || implementation->QueryInterface(description->GetGuidService(), &pointeur) != S_OK)
    throw EInvalidCast();
  // The interface pointer starts with its IInterface part (interfaces derive singly).
  FImplementation = IPtr<IInterface>::Adopter(static_cast<IInterface*>(pointeur));
  // Checked once here because Servir uses the binding without testing it.
  if (!description->GetLiaisonLocale())
    throw Exception(ConcentrateurDInterface_RS_InterfaceNonLocale_S, {description->GetNomService()});
}

TReponseAppel TServiteurInvocable::Servir(int32_t numero, const QByteArray& requete, IContexteSerialisation* contexte) {
  TReponseAppel reponse;
  try {
    // Inside the try, so a bad number is answered to the caller as an exception like other
    // failures.
    if (numero < 3 || numero >= FDescription->GetNombreMethodes())
      throw Exception(InfoServiceInvocable_RS_NumeroMethodeInvalide_DS, {numero, FDescription->GetNomService()});
    const TInfoMethodeServiceInvocable* methode = FDescription->GetMethodes(numero);
    // With no caller frame, the values live in storage held by the call object, which LireRequete
    // fills and Cadre exposes to the implementation.
    TAppelMethode appel(methode, nullptr);
    {
      QBuffer tampon;
      tampon.setData(requete);
      tampon.open(QIODevice::ReadOnly);
      appel.LireRequete(FormateurSur(tampon, contexte)->CommeIFormatter(), FFormat);
    }
    FDescription->GetLiaisonLocale()->Invoquer(FImplementation.get(), numero, appel.Cadre());
    QBuffer tampon(&reponse.Sortie);
    tampon.open(QIODevice::WriteOnly);
    appel.EcrireReponse(FormateurSur(tampon, contexte)->CommeIFormatter(), FFormat);
  } catch (const std::exception& e) {
    // A communication stop is rethrown to the code running the servant instead of becoming a
    // response.
    if (EstArretCommunication(e)) throw;
    // Drops output written before the failure; unwinding has already destroyed the buffer that
    // pointed at it.
    reponse.Sortie.clear();
    reponse.Exception = EcrireExceptionReponse(e, contexte);
  } catch (...) {
    reponse.Sortie.clear();
    reponse.Exception = EcrireExceptionCourante(contexte);
  }
  return reponse;
}
