#pragma once
// A client/server table of records and its stream object, as a data model would declare them: the body of an
// article is its identifier, its name and its value. Names steer the conversions: "exception" cannot be
// written, "ignorer" is skipped when read, "erreur" is read with a conversion error. Shared by the stream tests
// and the fuzz target of the stream reader.

#include "Reseau/Echanges/NetXi.h"

#include <QString>

using namespace Qt::StringLiterals;

struct TypeFiche {
  uint32_t Ident;
  QString Nom;
  int32_t Valeur;
};
ORQ_RECORD(TypeFiche, ORQ_CHAMP(Ident), ORQ_CHAMP(Nom), ORQ_CHAMP(Valeur))

class TXiFiches : public TXiClientServeur<TypeFiche> {
  ORQ_CLASSE(TXiFiches, TXiClientServeur_)
 public:
  TXiFiches() : TXiClientServeur<TypeFiche>(u"Ident"_s) {}
};

// The block of the class is one record; the manager writes and reads it.
class TGestionFiches : public TObjetInterfacable, public IGestionDefinitionsBlocsNetXi {
  ORQ_INTERFACES(TGestionFiches, TObjetInterfacable, IGestionDefinitionsBlocsNetXi)
 public:
  TGestionFiches() : TObjetInterfacable(TLiberation::AuDernierRelease) {}
  IPtr<IInterface> DonnerDefinition(const QString&) override { return IPtr<IInterface>(CommeIInterface()); }
  void RendreDefinition(IInterface*) override { ++FRendues; }
  void PreparerDefinition(IInterface*) override {}
  void EcrireCorps(IInterface*, IFormatter* f) override {
    f->EcrireCardinal(FBloc.Ident);
    f->EcrireChaine(FBloc.Nom);
    f->EcrireInteger(FBloc.Valeur);
  }
  void LireCorps(IInterface*, IFormatter* f) override {
    FBloc.Ident = f->LireCardinal();
    FBloc.Nom = f->LireChaine();
    FBloc.Valeur = f->LireInteger();
  }
  TypeFiche FBloc{};
  int32_t FRendues = 0;
};

class TResultatIgnore : public TResultat, public IArticleIgnore {
  ORQ_INTERFACES(TResultatIgnore, TResultat, IArticleIgnore)
 public:
  TResultatIgnore() : TResultat(true) {}
};

class TNetFiches : public TNetXi {
  ORQ_CLASSE(TNetFiches, TNetXi)
 public:
  TNetFiches(TXiFiches* ATable, const TypeInfosArticle& AInfos = {}, TBaseXi* ABase = nullptr,
             const IPtr<ISessionDeTravail>& ASession = {}, TObject* AOwner = nullptr)
      : TNetXi(AOwner, ABase, ATable, u"Fiches"_s, ASession, TypeVersion{1, 0}, sizeof(TypeFiche), 0, AInfos) {}

  IPtr<IGestionDefinitionsBlocsNetXi> CreerGestionBlocs(const TypeInfosArticle&) override {
    FGestion = CreerInterface<TGestionFiches>();
    return IPtr<IGestionDefinitionsBlocsNetXi>(FGestion);
  }
  void ConvertirArticleVersBloc(const void* AArticle) override {
    const auto& fiche = *static_cast<const TypeFiche*>(AArticle);
    if (fiche.Nom == u"exception"_s) throw Exception(u"refusée"_s);
    FGestion->FBloc = fiche;
  }
  IPtr<IResultat> ConvertirBlocVersArticle(void* AArticle) override {
    *static_cast<TypeFiche*>(AArticle) = FGestion->FBloc;
    if (FGestion->FBloc.Nom == u"ignorer"_s) return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TResultatIgnore>()));
    if (FGestion->FBloc.Nom == u"erreur"_s) return IPtr<IResultat>(IPtr<TResultat>(CreerInterface<TErreur>(u"conversion"_s)));
    return {};
  }
  void AvantSuppressionArticles(const std::vector<uint32_t>& ANumeros) override {
    if (FRefuserSuppression) throw Exception(u"suppression refusée par le propriétaire"_s);
    TNetXi::AvantSuppressionArticles(ANumeros);
  }

  IPtr<TGestionFiches> FGestion;
  bool FRefuserSuppression = false;
};
