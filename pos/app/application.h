// pos/app/application.h - start-up of the point-of-sale program.
#pragma once

namespace pdv {

// Runs the program until its main window closes; returns the exit code.
int ExecutarPrograma(int argc, char** argv);

}  // namespace pdv
