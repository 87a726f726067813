// The system calls a save makes on the new file and its folder, reached through a table so that a
// test can record their order or make one of them fail as a file system would.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace pinloom::saving {

struct SaveSystemCalls {
  int (*openat)(int folder, const char* name, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* bytes, std::size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
  int (*unlinkat)(int folder, const char* name, int flags);
};

// The table every save uses; the system's own calls unless a test put others in.
SaveSystemCalls& CurrentSaveSystemCalls();

// The system's own calls.
SaveSystemCalls SystemSaveCalls();

}  // namespace pinloom::saving
