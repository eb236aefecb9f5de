// SPDX-License-Identifier: MIT
#include "mainwindow/program.h"
#include "mainwindow/vcl.h"

// Sets the global application pointer, creates the form, then runs the event loop.
int main()
{
    vcl::TApplication application;
    vcl::Application = &application;
    CreateProgram();
    return vcl::Application->Run();
}
