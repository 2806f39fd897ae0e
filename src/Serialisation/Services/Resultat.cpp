/*
 * Builds the tree of sub-results kept in FSousResultats, writes and reads it, and turns a result
 * into an exception or a text. AjouterSousResultat is the entry to that list: AjouterA, the
 * AjouterSousResultatAErreur functions and Deserialiser go through it. Each reader takes fields in
 * the order its writer put them, base class first, so the two must change together.
 */
#include "Serialisation/Services/Resultat.h"

#include "Objets/DeclarationMetaInfo.h"

void TResultat::AjouterSousResultat(const IPtr<IResultat>& sousResultat) {
  // Dropping null here keeps the list free of it, which the loops of TousLesSousResultats and
  // Serialiser rely on when they use each entry.
  if (sousResultat) FSousResultats.append(sousResultat);
}

void TResultat::AjouterA(const IPtr<IResultat>& parent) {
  if (parent) parent->AjouterSousResultat(IPtr<IResultat>(static_cast<IResultat*>(this)));
}

// Recursive, so the tree must hold no cycle. With children A and B, and A1 under A, the list is A,
// A1, B; the result itself is not in it.
QList<IPtr<IResultat>> TResultat::TousLesSousResultats() {
  QList<IPtr<IResultat>> tous;
  for (const IPtr<IResultat>& r : FSousResultats) {
    tous.append(r);
    tous.append(r->TousLesSousResultats());
  }
  return tous;
}

EResultat* TResultat::CreerException() {
  // A counted reference, so the exception keeps the result alive after the caller lets it go.
  const IPtr<IResultat> moi(static_cast<IResultat*>(this));
  if (EstAnnulation()) return Creer<EResultatAnnulation>(moi);
  return Creer<EResultat>(moi);
}

void TResultat::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireInteger(GetNombreSousResultats());
  for (const IPtr<IResultat>& r : FSousResultats) formateur->EcrireInterface(r.get(), format);
}

void TResultat::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const int32_t nombre = formateur->LireInteger();
  // The number comes from the stream, so it is checked before the loop uses it.
  VerifierNombreLuFlux(formateur, nombre, 4);
  // An object that is not a result becomes null and is skipped, so fewer than the number read may
  // be added.
  for (int32_t i = 0; i < nombre; ++i) AjouterSousResultat(Supports<IResultat>(formateur->LireInterface(format)));
}

void TErreur_::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  formateur->EcrireChaine(FMessage);
}

void TErreur_::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  FMessage = formateur->LireChaine();
}

EResultat::EResultat(const IPtr<IResultat>& resultat) : FResultat(resultat) {
  // The text is taken once, here; a later change of the result does not reach the message.
  if (resultat) SetMessage(resultat->GetTexte());
}

void EResultat::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireInterface(FResultat.get(), format);
}

void EResultat::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  FResultat = Supports<IResultat>(formateur->LireInterface(format));
  if (FResultat) SetMessage(FResultat->GetTexte());
}

void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat, const QString& message) {
  if (!sousResultat) return;
  // The conversion passes through TResultat because TErreur contains IResultat twice, by TResultat
  // and by IErreur, and a direct one would be ambiguous. Only the first sub-result creates the
  // error: a second one joins it and its message goes unused.
  if (!resultat) resultat = IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(message)));
  resultat->AjouterSousResultat(sousResultat);
}

void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat, QStringView format,
                                std::initializer_list<TVarRec> arguments) {
  if (sousResultat) AjouterSousResultatAErreur(sousResultat, resultat, Format(format, arguments));
}

void AjouterSousResultatAErreur(const IPtr<IResultat>& sousResultat, IPtr<IResultat>& resultat,
                                const TTexteUtilisateur& format, std::initializer_list<TVarRec> arguments) {
  if (sousResultat) AjouterSousResultatAErreur(sousResultat, resultat, Format(format, arguments));
}

namespace {

IPtr<IResultat> CommeResultat(const IPtr<IInterface>& AObjet) {
  const auto resultat = Supports<IResultat>(AObjet);
  if (!resultat) throw Exception(Resultat_RS_PasUnResultat.Texte());
  return resultat;
}

}  // namespace

void AjouterSousResultatAErreur(const IPtr<IInterface>& sousResultat, IPtr<IResultat>& resultat, const QString& message) {
  // The converted pointer selects the IResultat overload; passing sousResultat itself would call
  // this function again without end.
  if (sousResultat) AjouterSousResultatAErreur(CommeResultat(sousResultat), resultat, message);
}

void AjouterSousResultatAErreur(const IPtr<IInterface>& sousResultat, IPtr<IResultat>& resultat, QStringView format,
                                std::initializer_list<TVarRec> arguments) {
  if (!sousResultat) return;
  const IPtr<IResultat> sous = CommeResultat(sousResultat);
  AjouterSousResultatAErreur(sous, resultat, format, arguments);
}

QString ResultatEnTexte(const IPtr<IResultat>& resultat, const QString& separateur) {
  if (!resultat) return QString();
  QString texte = resultat->GetTexte();
  // Texts "A", "B" and "C" with the separator "; " give "A; B; C". An entry with an empty text
  // still adds its separator.
  for (const IPtr<IResultat>& r : resultat->TousLesSousResultats()) texte += separateur + r->GetTexte();
  return texte;
}

void DeclarerMetaInfoResultats() {
  static TDeclarationMetaInfo faite;
  faite.FaireUneFois([] {
    {
      // The lock ends with this block, so the class declarations below run without it.
      const TVerrouMetaInfo verrou;
      TSingletonMetaInfo::GetMetaInfo(IResultat::IID, QStringLiteral("IResultat"));
      TSingletonMetaInfo::GetMetaInfo(IErreur::IID, QStringLiteral("IErreur"));
      TSingletonMetaInfo::GetMetaInfo(IExceptionAvecResultat::IID, QStringLiteral("IExceptionAvecResultat"));
    }
    TResultat::DeclarerMetaInfoClasse();
    TErreur_::DeclarerMetaInfoClasse();
    TErreur::DeclarerMetaInfoClasse();
    TErreurAnnulation::DeclarerMetaInfoClasse();
    EResultat::DeclarerMetaInfoClasse();
    EResultatAnnulation::DeclarerMetaInfoClasse();
  });
}
