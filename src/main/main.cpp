#include "driver/startup.h"
#include "driver/usage.h"
#include "xboard/commands.h"

int main(int argc, char **argv) {
  if (argc == 2 && AnswerInfoArgument(argv[1])) return 0;
  StartUp(argc, argv);
  CommandLoop();
  Shutdown(0);
}
