/*
 * Entry point: passes the arguments to pdv::ExecutarPrograma and returns its result.
 */
#include "pos/app/application.h"

int main(int argc, char** argv) { return pdv::ExecutarPrograma(argc, argv); }
