// Prints what Qt leaves of its command line, one argument a line: the options Qt takes for
// itself are gone.
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
    return 0;
}
