/*
 * Hands the command line to app::main, with runWindowed for windowed play.
 */
#include "app/App.h"
#include "app/Windowed.h"

int main(int argc, char** argv) { return app::main(argc, argv, app::runWindowed); }
