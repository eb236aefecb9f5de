// SPDX-License-Identifier: MIT
#pragma once

// The program's start up to its message loop: the application object, its title and the main
// window. `vcl::Application` must point to the application object first.
void CreateProgram();
