// A helper for the installer session: keeps a file open, as a program that uses it would, so
// that it can be neither deleted nor replaced, until the helper is ended (or 300 s have passed).
// Prints "held" once the file is open.
//   file_holder.exe PATH
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    std::fputs("usage: file_holder PATH\n", stderr);
    return 2;
  }
  // Shared for reading only: deleting, renaming or writing the file fails while it is open.
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  Sleep(300000);
  CloseHandle(file);
  return 0;
}
