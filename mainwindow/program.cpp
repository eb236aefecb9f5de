// SPDX-License-Identifier: MIT
#include "mainwindow/program.h"

#include "mainwindow/Unit1.h"

// Initialises Qt before creating the form, since widgets need an existing QApplication.
void CreateProgram()
{
    vcl::Application->Initialize();
    vcl::Application->Title = QStringLiteral("汉字内码－区位码查看器(Quimbrel)");
    vcl::Application->CreateForm(Form1);
}
