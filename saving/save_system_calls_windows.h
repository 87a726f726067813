// The Windows calls a save makes on the new file, the old one, a link and a device, reached
// through a table so that a test can record their order, make one of them fail as a file system
// would, or show a symbolic link (which Wine cannot make): the table of save_system_calls.h, with
// Windows' own calls.
#pragma once

#include <windows.h>

namespace pinloom::saving {

struct SaveSystemCalls {
  decltype(&::GetFileAttributesW) getFileAttributes;
  decltype(&::CreateFileW) createFile;
  decltype(&::WriteFile) writeFile;
  decltype(&::FlushFileBuffers) flushFileBuffers;
  decltype(&::CloseHandle) closeHandle;
  decltype(&::MoveFileExW) moveFileEx;
  decltype(&::ReplaceFileW) replaceFile;
  decltype(&::DeleteFileW) deleteFile;
};

// The table every save uses; the system's own calls unless a test put others in.
SaveSystemCalls& CurrentSaveSystemCalls();

// The system's own calls.
SaveSystemCalls SystemSaveCalls();

}  // namespace pinloom::saving
