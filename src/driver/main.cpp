/*
 * Sets the engine up before it reads commands, then exits with status 0.
 */
#include "driver/commands.h"
#include "driver/startup.h"

int main(int argc, char **argv) {
  StartUp(argc, argv);
  CommandLoop();
  Shutdown(0);
}
