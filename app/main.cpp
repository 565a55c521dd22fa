#include <QApplication>

#include "app/tform1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(kavlo::kProgramTitle);
    kavlo::TForm1 window;
    window.show();
    return QApplication::exec();
}
