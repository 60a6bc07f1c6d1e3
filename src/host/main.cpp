// vesper-orvane: the program's entry point. Everything happens in Main (host/startup).
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
