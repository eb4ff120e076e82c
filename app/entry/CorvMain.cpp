// CorvMain's process entry; the program's own start-up is Main().
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
