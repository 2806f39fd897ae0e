// Preloaded by BenchDemarrage into the program it starts (LD_PRELOAD): when the program makes its application
// object, a filter goes on it that ends the program at once, with code 0, when its first window is exposed, after
// writing that window's title on the error output. The program itself is not changed.

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

// The toolkit's table of hooks for tools (its private header qhooks_p.h): the function at index 5 (Startup) is
// called as the application object is made.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

constexpr int IndexCrochetDemarrage = 5;
// A program that shows no window within this time ends on the alarm's signal.
constexpr unsigned DelaiMaxSecondes = 60;

class TFiltrePremiereFenetre : public QObject {
 public:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Expose)
      if (const auto* fenetre = qobject_cast<QWindow*>(AObjet); fenetre && fenetre->isExposed()) {
        std::fprintf(stderr, "première fenêtre : %s\n", qPrintable(fenetre->title()));
        std::fflush(stderr);
        _exit(0);
      }
    return false;
  }
};

void AuDemarrage() {
  alarm(DelaiMaxSecondes);
  QCoreApplication::instance()->installEventFilter(new TFiltrePremiereFenetre);
}

__attribute__((constructor)) void InstallerCrochet() {
  qtHookData[IndexCrochetDemarrage] = reinterpret_cast<quintptr>(&AuDemarrage);
}

}  // namespace
