// Writing a file in place of another without ever losing the old one on a failed write.
#pragma once

#include <string>
#include <string_view>

namespace pinloom::saving {

enum class SaveResult {
  kSaved,
  kCannotCreate,  // the file could not be created, opened or put in place
  kWriteError,    // a write stopped short
};

// Writes bytes to path (a symbolic link is followed to the file it names). A regular file, or a
// missing one, is written to a temporary file in the same folder that then replaces it, so a
// failure leaves the old file as it was; the replacement keeps the old file's owner, group, mode
// and extended attributes (its ACL among them) as far as the caller may set them, and is never
// open to more users than the old file was. Anything else that exists (a FIFO, a device) is
// opened and written directly; opening a FIFO waits for its reader. In the browser the bytes
// become a download named as path's last part, kept where the browser keeps its downloads.
SaveResult SaveFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace pinloom::saving
