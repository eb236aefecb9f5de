// SPDX-License-Identifier: MIT
// The smallest Qt Widgets window, of the viewer's size and place on a 1024 x 768 screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(297, 383);
    window.move(359, 117);
    window.show();
    return QApplication::exec();
}
