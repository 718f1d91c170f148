/*
 * Hands main's arguments on unchanged; ProgramMain's result becomes the exit status.
 */
#include "os/entry.h"

int main(int argc, char** argv) { return imagegen::os::ProgramMain(argc, argv); }
