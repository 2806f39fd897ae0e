// The trace forms of service descriptions and parameter serialisers: each value in a named entry, so that a
// text formatter shows a description as indented lines.

#include "Serialisation/Services/InfoServiceInvocable.h"
#include "Serialisation/Parametres/SerialisateursParametres.h"

namespace {

// Opens the entry, writes its content and closes it.
template <class F>
void Entree(IFormatter* formateur, const char* nom, F&& ecrire) {
  // The callback runs before this function returns, so the lambdas below can safely capture their
  // locals by reference. Entries nest when the callback itself opens others.
  formateur->DebutSectionEcriture(QString::fromLatin1(nom));
  ecrire();
  formateur->FinSectionEcriture();
}

void EntreeChaine(IFormatter* f, const char* nom, const QString& valeur) { Entree(f, nom, [&] { f->EcrireChaine(valeur); }); }
void EntreeEntier(IFormatter* f, const char* nom, int32_t valeur) { Entree(f, nom, [&] { f->EcrireInteger(valeur); }); }
void EntreeBooleen(IFormatter* f, const char* nom, bool valeur) { Entree(f, nom, [&] { f->EcrireBooleen(valeur); }); }

// Writes one "Mode" entry for each mode held. Two modes give two entries of the same name inside
// nom, and an empty set still gives the outer entry with nothing in it.
void EntreeModes(IFormatter* f, const char* nom, const TypeModesParametre& modes) {
  Entree(f, nom, [&] {
    for (TypeModeParametre mode : modes)
      Entree(f, "Mode", [&] { f->GetMethodesParametrees()->EcrireValeurTypee(mode); });
  });
}

// The entries all bear the name "Parametre", so only their order tells the position of a
// parameter: the third entry is Item(2). No element of the list may be null, as each is
// dereferenced without a test.
void EntreeParametres(IFormatter* f, const char* nom, const TypeListeInfoParametresServiceInvocable& parametres,
                      TypeClasseFormatSerialisation format) {
  Entree(f, nom, [&] {
    for (int32_t i = 0; i < parametres.Nombre(); ++i)
      Entree(f, "Parametre", [&] { parametres.Item(i)->SerialiserPourTrace(f, format); });
  });
}

// Unlike the list form above, this accepts a null parameter and then writes an empty entry, so the
// slot still shows in the trace.
void EntreeParametre(IFormatter* f, const char* nom, TInfoParametreServiceInvocable* parametre,
                     TypeClasseFormatSerialisation format) {
  Entree(f, nom, [&] {
    if (parametre) parametre->SerialiserPourTrace(f, format);
  });
}

}  // namespace

// The class name comes first because the entries that follow depend on the kind of serialiser. The
// branches exclude one another, and a serialiser that matches none of them is traced by its class
// name alone. With sub-parameters the trace recurses through
// TInfoParametreServiceInvocable::SerialiserPourTrace.
void TSerialisateurParametre::SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) {
  EntreeChaine(f, "Classe", ClassName());
  if (auto* raw = dynamic_cast<TSerialisateurParametreRaw*>(this)) {
    EntreeEntier(f, "TailleUtile", raw->TailleUtile());
    EntreeEntier(f, "Taille", raw->GetTaille());
    EntreeEntier(f, "Alignement", raw->GetAlignement());
  } else if (auto* interface_ = dynamic_cast<TSerialisateurParametreInterface*>(this)) {
    Entree(f, "Guid", [&] { f->EcrireGUID(interface_->GetGuidInterface()); });
  } else if (const auto avecSous = Supports<ISerialisateurAvecSousParametres>(CommeIInterface())) {
    // The parts of a record are its fields; those of an array, its element and its position.
    const TypeListeInfoParametresServiceInvocable& sousParametres = avecSous->GetSousParametres();
    // Records and arrays both expose sub-parameters, so the concrete class decides how to read the
    // list. The return keeps the fields of a record from being traced again as element and index.
    if (dynamic_cast<TSerialisateurParametreRecord*>(this)) {
      EntreeEntier(f, "Taille", GetTaille());
      EntreeParametres(f, "InfoChamps", sousParametres, format);
      return;
    }
    // Item 0 is the element and item 1 the index. A list holding one item therefore gives a filled
    // "SousParametreElements" and an empty "SousParametreIndices".
    EntreeParametre(f, "SousParametreElements", sousParametres.Nombre() > 0 ? sousParametres.Item(0) : nullptr, format);
    EntreeParametre(f, "SousParametreIndices", sousParametres.Nombre() > 1 ? sousParametres.Item(1) : nullptr, format);
    // Only a fixed-size array has its element count written; for other array serialisers the entry
    // is absent, not zero.
    if (auto* fixe = dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(this))
      EntreeEntier(f, "NombreElements", fixe->NombreElements());
  }
}

void TInfoParametreServiceInvocable::SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) {
  EntreeChaine(f, "Classe", ClassName());
  EntreeChaine(f, "Nom", Nom);
  EntreeEntier(f, "Offset", Offset);
  EntreeModes(f, "ModesAPriori", ModesAPriori);
  EntreeModes(f, "Modes", Modes);
  // The serialiser is reached through the IFSPourTrace interface. If it does not offer it, the
  // entry stays empty and the remaining fields are still written. This call closes the recursion:
  // parameter, serialiser, sub-parameters, until a serialiser has none.
  Entree(f, "Serialisateur", [&] {
    if (const auto trace = Supports<IFSPourTrace>(FSerialisateur)) trace->SerialiserPourTrace(f, format);
  });
  EntreeBooleen(f, "NePasLibererLaValeur", NePasLibererLaValeur);
  EntreeBooleen(f, "PlusieursParametres", PlusieursParametres);
}

void TInfoMethodeServiceInvocable::SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) {
  EntreeChaine(f, "Classe", ClassName());
  EntreeChaine(f, "Nom", Nom);
  EntreeBooleen(f, "AvecValeurRetour", AvecValeurRetour);
  EntreeEntier(f, "TaillePile", TaillePile);
  EntreeEntier(f, "AutorisationsSpeciales", AutorisationsSpeciales);
  EntreeEntier(f, "OffsetInterface", OffsetInterface);
  Entree(f, "MasqueSse", [&] { f->EcrireByte(MasqueSse); });
  EntreeParametres(f, "Parametres", Parametres, format);
  // A coupling links two parameters, each given as a path, that is an array of integers and not a
  // single index.
  Entree(f, "InfoCouplages", [&] {
    for (const TypeInfoCouplageParametresServiceInvocable& couplage : InfoCouplages)
      Entree(f, "InfoCouplage", [&] {
        Entree(f, "CheminParamUtilisateur", [&] { f->EcrireTableauInteger(couplage.CheminParamUtilisateur); });
        Entree(f, "CheminParamUtilise", [&] { f->EcrireTableauInteger(couplage.CheminParamUtilise); });
      });
  });
}

// The top of the trace: service, then methods, then their parameters, with format handed down
// unchanged at each level. No "Classe" entry is written here, unlike in the methods and parameters
// below it.
void TInfoServiceInvocable::SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) {
  Entree(f, "GuidService", [&] { f->EcrireGUID(GuidService); });
  EntreeChaine(f, "NomService", NomService);
  EntreeEntier(f, "AutorisationsSpeciales", AutorisationsSpeciales);
  Entree(f, "Methodes", [&] {
    for (TInfoMethodeServiceInvocable* methode : FMethodes)
      Entree(f, "Methode", [&] { methode->SerialiserPourTrace(f, format); });
  });
}
