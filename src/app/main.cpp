#include "app/AppContext.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  // The program's state lives as long as the program, here.
  AppContext context;
  return RunTessora(context, argc, argv);
}
