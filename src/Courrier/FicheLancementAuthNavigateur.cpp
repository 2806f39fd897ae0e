/*
 * Lays out the sign-in window, starts a timer at the end of the constructor and lets that timer
 * drive the rest until a result code closes the window. Each tick goes from timerEvent to
 * tmPullTimer, which posts one request, keeps the answer in FDerniere, then waits for the next
 * tick or closes. FRequete points to the request on the stack of the running tick: it bars a
 * second poll and gives Arreter something to interrupt when the window is hidden or destroyed.
 * DefinirEcheance belongs between construction and display; without it neither a deadline nor a
 * slowdown applies.
 */
#include "Courrier/FicheLancementAuthNavigateur.h"

#include "Application/ExceptionApplication.h"
#include "Application/Systeme/ProcessusExterne.h"
#include "CommunProduits/Affichage/Controles/QzFlatBoutonImage.h"
#include "CommunProduits/Affichage/Controles/QzLabel.h"
#include "CommunProduits/Affichage/Controles/QzStdCtrls.h"
#include "CommunProduits/Affichage/Fiches/QzPanelTitre.h"
#include "CommunProduits/Affichage/Fiches/QzSkinPanel.h"
#include "CommunProduits/Affichage/Progression/QzGaugeInfinie.h"
#include "CommunProduits/Affichage/Saisies/QzComCtrls.h"
#include "Dessin/QzHTMLViewer.h"
#include "Dialogues/Messages/MessageSimple.h"
#include "Plateforme/BibliothequeDifferee.h"
#include "Plateforme/Format.h"
#include "Plateforme/Horloge.h"
#include "Reseau/Http/ClientHttp.h"
#include "Texte/Traces/Traceur.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QTimerEvent>
#include <utility>
#include <qrencode.h>

namespace {
constexpr int LargeurFicheAuth = 560;
constexpr int MargeFicheAuth = 10;
constexpr int HauteurEditAuth = 23;
constexpr int TailleQRCodeAuth = 164;
constexpr int ZoneSilenceQRCode = 2;
constexpr TypeCodeChar GlypheCopier = 59718;

// The QR code library is opened at the first code drawn, not with the program: the console's first window draws
// none.
struct TFonctionsQRCode {
  // True once both pointers below are resolved; they must not be called while it is false.
  bool Chargees = false;
  decltype(&::QRcode_encodeData) encodeData = nullptr;
  decltype(&::QRcode_free) free = nullptr;
};

const TBibliothequeDifferee& BibliothequeQRCode() {
  static const TBibliothequeDifferee bibliotheque("libqrencode.so.4");
  return bibliotheque;
}

// The lambda runs at the first call and its outcome is kept for the life of the program: a failed
// load is not tried again.
const TFonctionsQRCode& QRCode() {
  static const TFonctionsQRCode fonctions = [] {
    TFonctionsQRCode f;
    // Both functions are required, since a code made by the library must also be freed by it; if
    // the first is not found, the second is not looked up.
    f.Chargees = BibliothequeQRCode().Charger("QRcode_encodeData", f.encodeData) &&
                 BibliothequeQRCode().Charger("QRcode_free", f.free);
    return f;
  }();
  return fonctions;
}

}  // namespace

// Going through QRCode() first makes sure the load was attempted before its error text is read.
QString QRCodeIndisponible() { return QRCode().Chargees ? QString() : BibliothequeQRCode().TexteIndisponible(); }

QImage ImageQRCode(const QString& ATexte) {
  if (!QRCode().Chargees) return {};
  const QByteArray donnees = ATexte.toUtf8();
  // Version 0 lets the library pick the smallest code that holds the bytes, and level L, the
  // lowest error correction, keeps the modules few and therefore large once scaled.
  QRcode* code = QRCode().encodeData(int(donnees.size()), reinterpret_cast<const unsigned char*>(donnees.constData()),
                                     0, QR_ECLEVEL_L);
  if (!code) return {};
  const int modules = code->width;
  // The quiet zone is added on both sides: a code of 25 modules gives an image 29 pixels wide.
  const int cote = modules + 2 * ZoneSilenceQRCode;
  QImage image(cote, cote, QImage::Format_RGB32);
  // With the whole image white at first, the quiet zone needs no drawing and the loop sets the
  // black modules alone.
  image.fill(0xFFFFFF);
  // The library gives one byte per module, row after row, and its lowest bit alone tells black
  // from white; the other bits describe the module's role, so testing the whole byte would blacken
  // white modules. Module (0, 0) lands on pixel (2, 2).
  for (int r = 0; r < modules; ++r)
    for (int c = 0; c < modules; ++c)
      if (code->data[r * modules + c] & 1) image.setPixel(c + ZoneSilenceQRCode, r + ZoneSilenceQRCode, 0x000000);
  QRCode().free(code);
  return image;
}

// AClient is kept by reference and ATraceur as a plain pointer that the window does not delete, so
// both must outlive it. An interval of 0 or less becomes 1 ms.
TFicheLancementAuthNavigateur::TFicheLancementAuthNavigateur(
    QWidget* AOwner, const QString& ACode, const QString& AAdresse, TClientHttp& AClient, const IPtr<IAttente>& AAttente,
    const QString& ACheminPoll, bool AHttps, const QString& AEnteteSupplementaire, const QByteArray& ACorpsPoll,
    int32_t AIntervalleMs, TCustomTraceur* ATraceur, const QString& AExplications)
    : TFicheModaleSkin(AOwner, 1),
      FCode(ACode),
      FAdresse(AAdresse),
      FClient(AClient),
      FAttente(AAttente),
      FCheminPoll(ACheminPoll),
      FHttps(AHttps),
      FEntete(AEnteteSupplementaire),
      FCorpsPoll(ACorpsPoll),
      FIntervalleMs(std::max(AIntervalleMs, 1)),
      FTraceur(ATraceur) {
  setObjectName(QStringLiteral("FicheLancementAuthNavigateur"));
  setWindowTitle(FicheLancementAuthNavigateur_RS_Titre.Texte());
  // Over the form that asked for it, which is modal itself.
  SetPosition(TPosition::poOwnerFormCenter);
  const int l = LargeurFicheAuth, m = MargeFicheAuth;
  // Two equal columns with three margins: (560 - 30) / 2 = 265, so the right one starts at 285 and
  // ends at 550.
  const int demi = (l - 3 * m) / 2;

  HtlmViewerExplications = new TQzHTMLViewer(this);
  HtlmViewerExplications->setObjectName(QStringLiteral("HtlmViewerExplications"));
  // The height of 40 is provisional: Ajuster replaces it with that of the document.
  HtlmViewerExplications->setGeometry(m, m, l - 2 * m, 40);
  HtlmViewerExplications->SetHTMLString(AExplications);

  PanelDemandes = new TQzSkinPanel(this);
  PanelDemandes->setObjectName(QStringLiteral("PanelDemandes"));
  // The two ways to sign in, each under its heading.
  LabelDepuisCePoste = new TQzPanelTitre(PanelDemandes);
  LabelDepuisCePoste->setObjectName(QStringLiteral("LabelDepuisCePoste"));
  LabelDepuisCePoste->SetCaption(FicheLancementAuthNavigateur_RS_DepuisCePoste.Texte());
  LabelDepuisCePoste->setGeometry(m, 0, demi, 24);
  LabelDepuisAutrePeripherique = new TQzPanelTitre(PanelDemandes);
  LabelDepuisAutrePeripherique->setObjectName(QStringLiteral("LabelDepuisAutrePeripherique"));
  LabelDepuisAutrePeripherique->SetCaption(FicheLancementAuthNavigateur_RS_DepuisAutrePeripherique.Texte());
  LabelDepuisAutrePeripherique->setGeometry(2 * m + demi, 0, demi, 24);

  PanelBoutonNavigateur = new TQzSkinPanel(PanelDemandes);
  PanelBoutonNavigateur->setGeometry(m, 28, demi, 34);
  btnNavigateur = new TQzButton(PanelBoutonNavigateur);
  btnNavigateur->setObjectName(QStringLiteral("btnNavigateur"));
  btnNavigateur->SetCaption(FicheLancementAuthNavigateur_RS_Navigateur.Texte());
  btnNavigateur->setGeometry(0, 0, demi, 30);
  LabelErreur = new TQzLabel(PanelDemandes);
  LabelErreur->setObjectName(QStringLiteral("LabelErreur"));
  LabelErreur->setWordWrap(true);
  LabelErreur->setStyleSheet(QStringLiteral("color: #FF0000"));
  LabelErreur->setGeometry(m, 68, demi, 36);
  LabelErreur->hide();

  const int x2 = 2 * m + demi;
  LabelQRCode = new TQzLabel(PanelDemandes);
  LabelQRCode->SetCaption(FicheLancementAuthNavigateur_RS_QRCode.Texte());
  LabelQRCode->setGeometry(x2, 28, demi, 18);
  PanelFlashCode = new TQzSkinPanel(PanelDemandes);
  PanelFlashCode->setGeometry(x2, 48, demi, TailleQRCodeAuth);
  imgFlashCode = new QLabel(PanelFlashCode);
  imgFlashCode->setObjectName(QStringLiteral("imgFlashCode"));
  // A null image, from a missing library or a refused text, leaves the picture blank; the missing
  // library alone fills FQRCodeIndisponible and so leads to a message.
  const QImage qr = ImageQRCode(FAdresse);
  FQRCodeIndisponible = QRCodeIndisponible();
  // FastTransformation does not blend neighbouring pixels, so the modules keep sharp edges for a
  // scanner; a smooth scaling would grey them.
  imgFlashCode->setPixmap(QPixmap::fromImage(qr.scaled(TailleQRCodeAuth, TailleQRCodeAuth, Qt::KeepAspectRatio,
                                                          Qt::FastTransformation)));
  // The unscaled image, one pixel per module, stays readable from the label through this property.
  imgFlashCode->setProperty("qrcode", qr);
  imgFlashCode->setGeometry((demi - TailleQRCodeAuth) / 2, 0, TailleQRCodeAuth, TailleQRCodeAuth);

  // From here y runs down the right column; it goes through 218, 238, 269 and 305 and ends at 338,
  // the height given to PanelDemandes.
  int y = 48 + TailleQRCodeAuth + 6;
  LabelAdresse = new TQzLabel(PanelDemandes);
  LabelAdresse->SetCaption(FicheLancementAuthNavigateur_RS_Adresse.Texte());
  LabelAdresse->setGeometry(x2, y, demi, 18);
  y += 20;
  PanelUrl = new TQzSkinPanel(PanelDemandes);
  PanelUrl->setGeometry(x2, y, demi, HauteurEditAuth);
  edUrl = new TQzEdit(PanelUrl);
  edUrl->setObjectName(QStringLiteral("edUrl"));
  edUrl->setReadOnly(true);
  edUrl->setText(FAdresse);
  // setText leaves the cursor at the end; moving it back shows the beginning of a long address.
  edUrl->setCursorPosition(0);
  edUrl->setGeometry(0, 0, demi - HauteurEditAuth - 4, HauteurEditAuth);
  btnCopierUrl = new TQzFlatBoutonImage(PanelUrl);
  btnCopierUrl->setObjectName(QStringLiteral("btnCopierUrl"));
  btnCopierUrl->setGeometry(demi - HauteurEditAuth, 0, HauteurEditAuth, HauteurEditAuth);
  y += HauteurEditAuth + 8;
  LabelCode = new TQzLabel(PanelDemandes);
  LabelCode->SetCaption(FicheLancementAuthNavigateur_RS_Code.Texte());
  LabelCode->setWordWrap(true);
  LabelCode->setGeometry(x2, y, demi, 34);
  y += 36;
  PanelCode = new TQzSkinPanel(PanelDemandes);
  PanelCode->setGeometry(x2, y, demi, HauteurEditAuth);
  edCode = new TQzEdit(PanelCode);
  edCode->setObjectName(QStringLiteral("edCode"));
  edCode->setReadOnly(true);
  edCode->setText(FCode);
  edCode->setGeometry(0, 0, demi - HauteurEditAuth - 4, HauteurEditAuth);
  btnCopierCode = new TQzFlatBoutonImage(PanelCode);
  btnCopierCode->setObjectName(QStringLiteral("btnCopierCode"));
  btnCopierCode->setGeometry(demi - HauteurEditAuth, 0, HauteurEditAuth, HauteurEditAuth);
  for (TQzFlatBoutonImage* bouton : {btnCopierUrl, btnCopierCode}) {
    bouton->SetImageVornFont(GlypheCopier, clNone);
    bouton->SetHint(FicheLancementAuthNavigateur_RS_Copier.Texte());
    bouton->setToolTip(FicheLancementAuthNavigateur_RS_Copier.Texte());
  }
  y += HauteurEditAuth + m;
  PanelDemandes->resize(l, y);

  PanelAnnuler = new TQzSkinPanel(this);
  PanelAnnuler->setObjectName(QStringLiteral("PanelAnnuler"));
  LabelPatience = new TQzLabel(PanelAnnuler);
  LabelPatience->SetCaption(FicheLancementAuthNavigateur_RS_Patience.Texte());
  LabelPatience->setGeometry(m, 6, 230, 20);
  QzGauge = new TQzGaugeInfinie(PanelAnnuler);
  QzGauge->setGeometry(m + 235, 8, 150, 16);
  btnAnnuler = new TQzButton(PanelAnnuler);
  btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
  btnAnnuler->SetCaption(FicheLancementAuthNavigateur_RS_Annuler.Texte());
  btnAnnuler->setGeometry(l - m - 140, 2, 140, 26);
  PanelAnnuler->resize(l, 32);

  QObject::connect(btnNavigateur, &QPushButton::clicked, this, [this] { LancerNavigateur(); });
  QObject::connect(btnAnnuler, &QPushButton::clicked, this, [this] { Fermer(mrCancel); });
  btnCopierUrl->OnClick = [this](QObject*) { QGuiApplication::clipboard()->setText(FAdresse); };
  btnCopierCode->OnClick = [this](QObject*) { QGuiApplication::clipboard()->setText(FCode); };
  Ajuster();
  // The first poll comes one interval after the creation.
  tmPull.start(FIntervalleMs, this);
}

// Once the base destructor is at work, the hideEvent of this class is no longer reached, so the
// timer and the request are stopped here as well.
TFicheLancementAuthNavigateur::~TFicheLancementAuthNavigateur() { Arreter(); }

// AEcheance is compared with Horloge().TickCount(), so it must come from the same clock; 0 or less
// means no deadline. With ARalentissementMs at 0 the interval stays as it is.
void TFicheLancementAuthNavigateur::DefinirEcheance(int64_t AEcheance, int32_t ARalentissementMs) {
  FEcheance = AEcheance;
  FRalentissementMs = ARalentissementMs;
}

// Stacks the explanations, the requests and the cancel bar, then fits the window. With a document
// 60 high, PanelDemandes goes to 80, PanelAnnuler to 418 and the window is 460 high.
void TFicheLancementAuthNavigateur::Ajuster() {
  const int m = MargeFicheAuth, l = LargeurFicheAuth;
  const int hauteurHtml = std::max(HtlmViewerExplications->HauteurDocument(), 20);
  HtlmViewerExplications->setGeometry(m, m, l - 2 * m, hauteurHtml);
  int y = m + hauteurHtml + m;
  PanelDemandes->move(0, y);
  y += PanelDemandes->height();
  PanelAnnuler->move(0, y);
  resize(l, y + PanelAnnuler->height() + m);
}

// The 0 ms timer lets this event return before the message opens. std::exchange empties the text
// as it is taken, so a later show has nothing left to say.
void TFicheLancementAuthNavigateur::showEvent(QShowEvent* AEvenement) {
  TFicheModaleSkin::showEvent(AEvenement);
  Ajuster();
  // Without the QR code library the address and the code stay shown beside the empty picture; the error is said
  // once, over the shown window.
  if (!FQRCodeIndisponible.isEmpty())
    QTimer::singleShot(0, this, [this] { MessageAlerte(std::exchange(FQRCodeIndisponible, QString())); });
}

void TFicheLancementAuthNavigateur::hideEvent(QHideEvent* AEvenement) {
  Arreter();
  TFicheModaleSkin::hideEvent(AEvenement);
}

// May run twice, at hiding then at destruction. It does not clear FRequete: tmPullTimer does so
// when its request unwinds.
void TFicheLancementAuthNavigateur::Arreter() {
  tmPull.stop();
  if (FRequete) FRequete->Interrompre();
}

void TFicheLancementAuthNavigateur::LancerNavigateur() {
  // Only a secure address (or one of the provider's own host) goes to the shell's opener: never a file, a script
  // or a program.
  if (!AdresseNavigateurOAuth2(FAdresse, FClient.NomServeur())) {
    LabelErreur->SetCaption(Format(RecuperateurJetonsOAuth2_RS_AdresseVerificationRefusee_S.Texte(), {FAdresse}));
    LabelErreur->show();
    Ajuster();
    return;
  }
  // A started browser proves nothing about the sign-in, so the window stays open and the polling
  // goes on.
  if (LancerProcessus(FAdresse, {}, {}, QStringLiteral("open"), false, SW_SHOWNORMAL, false)) return;
  LabelErreur->SetCaption(FicheLancementAuthNavigateur_RS_NavigateurImpossible.Texte());
  LabelErreur->show();
  Ajuster();
}

// Timers other than tmPull belong to the base class and must be passed on to it.
void TFicheLancementAuthNavigateur::timerEvent(QTimerEvent* AEvenement) {
  if (AEvenement->timerId() == tmPull.timerId())
    tmPullTimer();
  else
    TFicheModaleSkin::timerEvent(AEvenement);
}

void TFicheLancementAuthNavigateur::tmPullTimer() {
  // A tick that arrives while a request is still running is dropped, deadline check included.
  if (FRequete) return;
  // The deadline itself already counts as past: with FEcheance at 600000, a tick at 600000 closes
  // the window without a further request.
  if (FEcheance > 0 && Horloge().TickCount() >= FEcheance) {
    tmPull.stop();
    Fermer(mrAbort);
    return;
  }
  // Turns null if the window is destroyed during the request; it is tested before the answer is
  // stored.
  const QPointer<TFicheLancementAuthNavigateur> garde(this);
  TypeReponseHttpOAuth2 reponse;
  try {
    TRequeteHttp requete(FClient, FAttente, QStringLiteral("POST"), FCheminPoll, FHttps, false,
                         QStringLiteral("HTTP/1.1"));
    FRequete = &requete;
    // Clears FRequete on each way out of the block, exceptions included. Declared after requete,
    // it is destroyed before it, so the pointer does not outlast the request it designates.
    struct TOubli {
      TRequeteHttp*& R;
      ~TOubli() { R = nullptr; }
    } oubli{FRequete};
    // Counted before the request runs, so failed polls are included.
    ++FNombrePolls;
    requete.Executer(FCorpsPoll, FEntete, true);
    reponse = {requete.GetEnteteHttpParNiveau(19), requete.GetEnteteHttpParNiveau(20),
               requete.GetEnteteHttpParNiveau(1), requete.Reponse()};
  } catch (const EAbort&) {
    // Closed while the poll ran.
    return;
  } catch (...) {
    // The next tick polls again.
    if (garde) TraiterExceptionApplication(this, std::current_exception());
    return;
  }
  if (!garde) return;
  // Stored before the answer is judged, so that the caller finds the final one in DerniereReponse;
  // a failed poll leaves the previous answer there.
  FDerniere = reponse;
  if (FTraceur) {
    FTraceur->TracerChaine(QStringLiteral("[TFicheLancementAuthNavigateur.tmPullTimer]"));
    FTraceur->TracerChaine(reponse.Statut + QStringLiteral(", ") + reponse.TypeMedia);
    // The body can hold the tokens themselves, hence the masking before it reaches the trace.
    FTraceur->TracerChaine(MasquerSecretsOAuth2(QString::fromUtf8(reponse.Corps)));
  }
  if (FRalentissementMs > 0 && ReponseRalentirPoll(reponse)) {
    // The slowdowns add up: with 5000 ms for both values, the interval becomes 10000, then 15000.
    FIntervalleMs += FRalentissementMs;
    // The timer may have been stopped by a hiding during the request; starting it again would
    // revive the polling of a closed window.
    if (tmPull.isActive()) tmPull.start(FIntervalleMs, this);
    return;
  }
  if (ReponseAutorisationEnAttente(reponse)) return;
  // mrOk means that the provider gave a final answer, which may be a refusal: the caller has to
  // read DerniereReponse to know.
  tmPull.stop();
  Fermer(mrOk);
}
