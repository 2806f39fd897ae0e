#pragma once
// The binary formatter: the byte layout of every remote call and of the article-table streams. Little-endian
// integers and floats of their natural width, texts and byte arrays as a signed 32-bit length and their bytes
// (texts in the formatter's encoding, UTF-8 throughout the system), GUIDs as their 16 memory bytes. Sections
// and object boundaries leave no trace, and nothing on the stream describes itself.
//
// Every length or count read is checked against the bytes that remain before anything is allocated, so that
// a forged length raises the read error instead of a huge allocation.

#include "Serialisation/Formateurs/Formateur.h"

#include <QBuffer>
#include <cstring>
#include <memory>
#include <utility>

ORQ_TEXTE(BinaryFormatter_RS_ElementTropGros_D, "Les éléments de plus de %d Go ne sont pas gérés.")
ORQ_TEXTE(BinaryFormatter_RS_TypeElementsInconnu_S,
          "Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution")

struct IBinaryFormatter : IFormatter {
  ORQ_INTERFACE(IBinaryFormatter, IFormatter, "{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}")
  // A whole stream, from its beginning whatever its position: its size (unsigned 32-bit), then its bytes.
  virtual void EcrireFlux(QIODevice* source) = 0;
  // Appends the bytes of a stream written by EcrireFlux to destination, at its position.
  virtual void LireFlux(QIODevice* destination) = 0;
  // Each consumes its marker and answers True when it is next on the stream; otherwise the position is left
  // as it was (a short read included).
  virtual bool TesterMarqueurOctets(const QByteArray& octets) = 0;
  virtual bool TesterMarqueurChaine(const QString& chaine) = 0;
  virtual bool TesterMarqueurEntier(int32_t valeur) = 0;
};

// Each value reaches the device as it is written, in one call of its own bytes (a value of several parts, a
// length and its bytes, is composed in a block of the formatter's own first): no value waits for the next ones.
// A message written into a byte array of the formatter's own (EcrireDansOctets) reaches no device at all.
// Each value read takes exactly its bytes: a device that holds its bytes in memory (a QBuffer) is read through
// a cursor over those bytes, which the device's position follows when anyone asks for it (GetFlux,
// Synchroniser); any other (a file, a pipe, a socket) is read straight, nothing read ahead, so that after each
// value the device stands just after its bytes and whoever reads it next finds the rest there.
class TBinaryFormatter : public TCustomFormateur, public IBinaryFormatter {
  ORQ_INTERFACES(TBinaryFormatter, TCustomFormateur, IBinaryFormatter)

 public:
  TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool libererFlux);
  // The bytes still in the block are written; a device that refuses them then loses them.
  ~TBinaryFormatter() override;

  // Writes the block to the device and puts a memory device at the formatter's read cursor: whoever takes the
  // device finds it as though every value had been written or read straight on it.
  // Nothing pending is the usual case, checked here: a call's phases synchronise at every start and end.
  void Synchroniser() {
    if (AttendSynchronisation()) SynchroniserEnAttente();
  }
  // Something pending for the device: what Synchroniser checks, for a caller that only wants to know.
  bool AttendSynchronisation() const {
    return FSurOctetsEcrits || FSurOctetsDonnes || FPositionConnue >= 0 || FUtilise > 0;
  }

  // Reads the bytes given from their start, as though the device (a QBuffer) held them: they reach the device
  // only when someone asks for it (GetFlux, Synchroniser). For a reader that a caller hands one message after
  // another. The array is lent, not copied: it must stay alive and unchanged until LacherOctetsALire or until
  // the device is asked for (a small message then costs no reference count taken and given back).
  // Inline, as the other starts and ends of a message below: a remote call has six of them.
  void DonnerOctetsALire(const QByteArray& octets) {
    Synchroniser();
    // Only a device that can take the bytes (a QBuffer) is accepted; it must be readable when they reach it.
    if (!FMemoire) LeverErreurLecture();
    FOctetsDonnes = &octets;
    FSurOctetsDonnes = true;
    FCurseur = 0;
  }
  // Lets the bytes given to DonnerOctetsALire go; False when they had reached the device meanwhile (the
  // device then holds them).
  bool LacherOctetsALire() {
    if (!FSurOctetsDonnes) return false;
    FSurOctetsDonnes = false;
    FOctetsDonnes = nullptr;
    return true;
  }

  // Starts a message written straight into a byte array of the formatter's own, whose capacity serves from one
  // message to the next: no block copied, no device reached. Whoever asks for the device (GetFlux,
  // Synchroniser) ends the message there: its bytes are written to the device at its position.
  void EcrireDansOctets() {
    Synchroniser();
    // The message is written within the array's capacity; its size is set when it ends or grows.
    if (!FOctetsEcrits.isDetached() ||
        FCapaciteOctetsEcrits > FOctetsEcrits.capacity() - FOctetsEcrits.data_ptr().freeSpaceAtBegin())
      PreparerOctetsEcrits();
    FSurOctetsEcrits = true;
    FEcriture = FOctetsEcrits.data_ptr().data();
    FCapacite = FCapaciteOctetsEcrits;
    FUtilise = 0;
  }
  bool EcritDansOctets() const { return FSurOctetsEcrits; }
  // Ends the message begun by EcrireDansOctets and hands out its bytes, shared rather than copied. The next
  // message writes into the same capacity when they have been let go meanwhile, into a new array otherwise.
  QByteArray PrendreOctetsEcrits() {
    if (!FSurOctetsEcrits) return QByteArray();
    TerminerOctetsEcrits();
    return FOctetsEcrits;
  }
  // The same, but the array itself goes, with no reference count touched: the next message writes into a new
  // one unless ReprendreOctetsEcrits gives it back first.
  QByteArray CederOctetsEcrits() {
    if (!FSurOctetsEcrits) return QByteArray();
    TerminerOctetsEcrits();
    return std::exchange(FOctetsEcrits, QByteArray());
  }
  // Takes back an array handed out by CederOctetsEcrits, when nobody else holds it and no message is under
  // way: its capacity serves the next message.
  void ReprendreOctetsEcrits(QByteArray&& octets);

  // IFormatter is reached through IBinaryFormatter as well: one implementation serves both.
  QIODevice* GetFlux() override {
    Synchroniser();
    return TCustomFormateur::GetFlux();
  }
  TMethodesParametreesFormateur* GetMethodesParametrees() override { return TCustomFormateur::GetMethodesParametrees(); }
  QStringConverter::Encoding GetEncodage() override { return TCustomFormateur::GetEncodage(); }
  void SetEncodage(QStringConverter::Encoding encodage) override { TCustomFormateur::SetEncodage(encodage); }
  IPtr<IContexteSerialisation> GetContexte() override { return TCustomFormateur::GetContexte(); }
  void SetContexte(IContexteSerialisation* contexte) override { TCustomFormateur::SetContexte(contexte); }

  void EcrireBooleen(bool valeur) override;
  bool LireBooleen() override;
  void EcrireShortInt(int8_t valeur) override { EcrireBrut(valeur); }
  int8_t LireShortInt() override { return LireBrut<int8_t>(); }
  void EcrireSmallInt(int16_t valeur) override { EcrireBrut(valeur); }
  int16_t LireSmallInt() override { return LireBrut<int16_t>(); }
  void EcrireLongInt(int32_t valeur) override { EcrireBrut(valeur); }
  int32_t LireLongInt() override { return LireBrut<int32_t>(); }
  void EcrireInt64(int64_t valeur) override { EcrireBrut(valeur); }
  int64_t LireInt64() override { return LireBrut<int64_t>(); }
  void EcrireInteger(int32_t valeur) override { EcrireBrut(valeur); }
  int32_t LireInteger() override { return LireBrut<int32_t>(); }
  void EcrireByte(uint8_t valeur) override { EcrireBrut(valeur); }
  uint8_t LireByte() override { return LireBrut<uint8_t>(); }
  void EcrireWord(uint16_t valeur) override { EcrireBrut(valeur); }
  uint16_t LireWord() override { return LireBrut<uint16_t>(); }
  void EcrireLongWord(uint32_t valeur) override { EcrireBrut(valeur); }
  uint32_t LireLongWord() override { return LireBrut<uint32_t>(); }
  void EcrireUInt64(uint64_t valeur) override { EcrireBrut(valeur); }
  uint64_t LireUInt64() override { return LireBrut<uint64_t>(); }
  void EcrireCardinal(uint32_t valeur) override { EcrireBrut(valeur); }
  uint32_t LireCardinal() override { return LireBrut<uint32_t>(); }
  void EcrireSingle(float valeur) override { EcrireBrut(valeur); }
  float LireSingle() override { return LireBrut<float>(); }
  void EcrireDouble(double valeur) override { EcrireBrut(valeur); }
  double LireDouble() override { return LireBrut<double>(); }
  // The universal-time flags mean nothing here: the value travels as it is.
  void EcrireDateTime(TDateTime date, bool /*estUTC*/) override { EcrireBrut(date); }
  TDateTime LireDateTime(bool /*retournerUTC*/) override { return LireBrut<double>(); }
  void EcrireChar(char16_t valeur) override { EcrireBrut(valeur); }
  char16_t LireChar() override { return LireBrut<char16_t>(); }
  void EcrireChaine(const QString& valeur) override;
  QString LireChaine() override;
  void LireChaineDans(QString& texte) override;
  void EcrireClasse(TClass classe) override { TCustomFormateur::EcrireClasse(classe); }
  TClass LireClasse() override { return TCustomFormateur::LireClasse(); }
  void EcrireGUID(const TGUID& valeur) override;
  TGUID LireGUID() override;
  void EcrireOctets(const QByteArray& valeur) override;
  QByteArray LireOctets() override;
  void EcrireTableauInteger(const QList<int32_t>& valeur) override;
  QList<int32_t> LireTableauInteger() override;
  void EcrireTableauCardinal(const QList<uint32_t>& valeur) override { TCustomFormateur::EcrireTableauCardinal(valeur); }
  QList<uint32_t> LireTableauCardinal() override;
  void EcrireTampon(const void* tampon, int32_t taille) override;
  void LireTampon(void* tampon, int32_t taille) override;
  void DebutSectionEcriture(const QString&) override { ++FSectionsOuvertes; }
  void DebutSectionLecture(const QString&) override {}
  void FinSectionEcriture() override {
    if (FSectionsOuvertes > 0 && --FSectionsOuvertes == 0 && !FSurOctetsEcrits) Synchroniser();
  }
  void FinSectionLecture() override {}
  void EcrireInterface(IInterface* instance, TypeClasseFormatSerialisation format) override {
    TCustomFormateur::EcrireInterface(instance, format);
  }
  IPtr<IInterface> LireInterface(TypeClasseFormatSerialisation format) override {
    return TCustomFormateur::LireInterface(format);
  }
  void EcrireObjet(TObject* objet, TypeClasseFormatSerialisation format) override {
    TCustomFormateur::EcrireObjet(objet, format);
  }
  TObject* LireObjet(TypeClasseFormatSerialisation format) override { return TCustomFormateur::LireObjet(format); }
  void ReserverCapacite(int64_t taille) override { TCustomFormateur::ReserverCapacite(taille); }

  void EcrireFlux(QIODevice* source) override;
  void LireFlux(QIODevice* destination) override;
  bool TesterMarqueurOctets(const QByteArray& octets) override;
  bool TesterMarqueurChaine(const QString& chaine) override;
  bool TesterMarqueurEntier(int32_t valeur) override;

  void Write(const void* valeur, TypeOptionsValeur options, PTypeInfo info) override;
  void Read(void* valeur, TypeOptionsValeur options, PTypeInfo info) override;

  static constexpr int64_t TailleMorceauFlux = 1048576;
  static constexpr int64_t TailleBloc = 65536;

 protected:
  int64_t OctetsRestants() const override;

 private:
  // The device's bytes when it holds them in memory and can be read; none otherwise.
  const QByteArray* OctetsEnMemoire() const;
  void ViderBloc();
  // n bytes in a row at the read cursor of the device's memory, which moves past them (a short stream raises
  // the read error); none when the device does not hold its bytes in memory (the caller reads them exactly).
  const char* PrendreOctets(int64_t n);
  // The next n bytes in the device's memory without taking them, when they are there; none otherwise.
  const char* RegarderOctets(int64_t n);
  // Exactly n bytes from a device that does not hold them in memory, by as many reads as it takes and never
  // beyond them; the read error when it gives fewer.
  void LireSurAppareil(void* donnees, int64_t n);
  // How many of the next n bytes of such a device could be seen (at most n), the device left as it was.
  int64_t RegarderSurAppareil(char* sortie, int64_t n);
  // On such a device, True and the marker taken when the next bytes are entete (4 bytes) then the tailleSuite
  // bytes of suite; False, nothing taken, otherwise (a short stream included).
  bool PrendreMarqueurSurAppareil(int32_t entete, const char* suite, int64_t tailleSuite);
  QByteArray LireOctetsDeLongueur(int32_t n);
  // Room for n bytes at the end of the block (flushed first when they do not fit; n at most TailleBloc), or at
  // the end of the array written (grown when they do not fit).
  char* Reserver(int64_t n);
  // Exactly n bytes, or the write error / the read error.
  void EcrireOctetsBruts(const void* donnees, int64_t n);
  // A length, then taille bytes: one value.
  void EcrireLongueurEtOctets(int32_t longueur, const void* octets, int64_t taille);
  void LireOctetsBruts(void* donnees, int64_t n);
  // The common case of a write, inline: room for n bytes in the block already open or in the array of
  // EcrireDansOctets (nothing read since it began), taken; none otherwise (Reserver then does the rest).
  char* PlaceDirecte(int64_t n) {
    if ((FUtilise > 0 || FSurOctetsEcrits) && FPositionConnue < 0 && FUtilise + n <= FCapacite) {
      char* debut = FEcriture + FUtilise;
      FUtilise += n;
      return debut;
    }
    return nullptr;
  }
  // The common case of a read, inline: n bytes whole in the bytes given to read, nothing written pending,
  // taken; none otherwise (PrendreOctets then does the rest).
  const char* OctetsDonnesDirects(int64_t n) {
    if (FSurOctetsDonnes && FUtilise == 0 && !FSurOctetsEcrits && n <= FOctetsDonnes->size() - FCurseur) {
      const char* debut = FOctetsDonnes->constData() + FCurseur;
      FCurseur += n;
      return debut;
    }
    return nullptr;
  }
  template <class T>
  void EcrireBrut(T valeur) {
    // The common case inline: the block or the message array is open and has room.
    if ((FUtilise > 0 || FSurOctetsEcrits) && FPositionConnue < 0 && FUtilise + int64_t(sizeof(T)) <= FCapacite) {
      std::memcpy(FEcriture + FUtilise, &valeur, sizeof(T));
      FUtilise += sizeof(T);
      return;
    }
    EcrireOctetsBruts(&valeur, sizeof(T));
  }
  template <class T>
  T LireBrut() {
    T valeur;
    if (const char* octets = OctetsDonnesDirects(sizeof(T))) {
      std::memcpy(&valeur, octets, sizeof(T));
      return valeur;
    }
    LireOctetsBruts(&valeur, sizeof(T));
    return valeur;
  }
  // Synchroniser when something is pending.
  void SynchroniserEnAttente();
  // Ends the message begun by EcrireDansOctets: the array holds its bytes, the block takes the writes again.
  void TerminerOctetsEcrits() {
    FSurOctetsEcrits = false;
    const int64_t n = std::exchange(FUtilise, 0);
    // The array is the formatter's alone during a message, and the message within its capacity.
    QByteArray::DataPointer& d = FOctetsEcrits.data_ptr();
    if (d.needsDetach() || n > FOctetsEcrits.capacity() - d.freeSpaceAtBegin()) {
      RetaillerOctetsEcrits(n);
    } else {
      d.size = n;
      d.data()[n] = 0;
    }
    FEcriture = FBloc.get();
    FCapacite = TailleBloc;
  }
  // The array of the next message: its own, with the capacity reached.
  void PreparerOctetsEcrits();
  // resize, out of line: the case that TerminerOctetsEcrits never meets.
  void RetaillerOctetsEcrits(int64_t taille);
  // A length below 2^31, or the "more than 2 Go" error.
  static int32_t LongueurEcrite(int64_t n);

  std::unique_ptr<char[]> FBloc;
  // Where values are written: the block, or the array of EcrireDansOctets; its size.
  char* FEcriture;
  int64_t FCapacite = TailleBloc;
  int64_t FUtilise = 0;
  QByteArray FOctetsEcrits;
  int64_t FCapaciteOctetsEcrits = 256;
  bool FSurOctetsEcrits = false;
  int32_t FSectionsOuvertes = 0;
  // The device when it is a QBuffer; the read cursor over its bytes, and the device position at which the
  // cursor was last set (a device moved since by someone else is followed).
  QBuffer* FMemoire = nullptr;
  // The device itself, read straight when it does not hold its bytes in memory.
  QIODevice* FFluxLu = nullptr;
  // The bytes given to DonnerOctetsALire while they have not reached the device; the cursor runs over them.
  const QByteArray* FOctetsDonnes = nullptr;
  bool FSurOctetsDonnes = false;
  mutable int64_t FCurseur = 0;
  mutable int64_t FPositionConnue = -1;
};
