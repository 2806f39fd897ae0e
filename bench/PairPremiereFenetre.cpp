// The peer of the console's start in BenchDemarrage: the toolkit's own first window, a main window of the
// console's size shown by a program that does nothing else.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow fenetre;
  fenetre.setWindowTitle(QStringLiteral("Pair"));
  fenetre.resize(1024, 650);
  fenetre.show();
  return QApplication::exec();
}
