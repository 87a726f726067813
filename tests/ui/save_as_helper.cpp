// Saves its standard input to the file named by its argument the way the window saves, and
// prints the message the window would show. Lets tests save as another user.
#include <QString>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "app/startup.h"
#include "base/error.h"
#include "window/output_actions.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH < BYTES\n", argv[0]);
    return 2;
  }
  pinloom::app::IgnoreWriteSignals();
  const std::string bytes((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
  try {
    pinloom::window::SaveBytes(QString::fromLocal8Bit(argv[1]), bytes);
  } catch (const pinloom::Error& error) {
    std::fputs(error.what(), stdout);
    return 1;
  }
  return 0;
}
