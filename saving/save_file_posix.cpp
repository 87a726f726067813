#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>
#include <vector>

#include "saving/save_file.h"
#include "saving/save_system_calls.h"

namespace pinloom::saving {

namespace {

SaveSystemCalls& Calls() {
  return CurrentSaveSystemCalls();
}

// What a temporary name adds to the file's name: a dot and six random characters.
constexpr std::size_t kTemporarySuffixLength = 7;

std::string DirName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they name, which need not exist yet. A loop gives the name
// itself back, which then fails to open.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info = {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::vector<char> buffer(PATH_MAX);
    ssize_t length = 0;
    while ((length = readlink(current.c_str(), buffer.data(), buffer.size())) >= 0 &&
           static_cast<std::size_t>(length) == buffer.size()) {
      buffer.resize(buffer.size() * 2);
    }
    if (length <= 0) return current;
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    if (target.front() != '/') target = DirName(current).append(1, '/').append(target);
    current = std::move(target);
  }
  return path;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = Calls().write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The names of a file's extended attributes; list(buffer, size) is listxattr or flistxattr.
template <typename List>
std::vector<std::string> AttributeNames(List list) {
  std::vector<char> buffer;
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size <= 0) return {};
    buffer.resize(static_cast<std::size_t>(size));
    const ssize_t got = list(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return {};  // ERANGE: the list grew in between
  }
  std::vector<std::string> names;
  for (auto it = buffer.begin(); it != buffer.end();) {
    const auto end = std::find(it, buffer.end(), '\0');
    if (end != it) names.emplace_back(it, end);
    it = end == buffer.end() ? end : end + 1;
  }
  return names;
}

// Gives the new file the old one's extended attributes, the POSIX ACL (system.posix_acl_access)
// among them, and drops any it picked up from its folder that the old file lacked. Attributes
// the caller may not set are left out.
void CopyAttributes(const std::string& from, int to) {
  const std::vector<std::string> names = AttributeNames(
      [&](char* list, std::size_t size) { return listxattr(from.c_str(), list, size); });
  const auto listOwn = [&](char* list, std::size_t size) { return flistxattr(to, list, size); };
  for (const std::string& name : AttributeNames(listOwn)) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      fremovexattr(to, name.c_str());
    }
  }
  std::vector<char> value;
  for (const std::string& name : names) {
    ssize_t size = getxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<std::size_t>(size));
    size = getxattr(from.c_str(), name.c_str(), value.data(), value.size());
    if (size < 0) continue;
    fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0);
  }
}

// Owner, group, attributes and mode of the old file, as far as the caller may set them. A
// group that could not be kept gets no more than both the old group and the others had, since
// its members were one or the other before; lost owners or groups lose set-id bits.
void KeepAttributes(int fd, const std::string& oldPath, const struct stat& old) {
  struct stat now = {};
  if (fstat(fd, &now) != 0) return;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    // What could be kept is read back below, so the fallback's own result adds nothing.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    }
    if (fstat(fd, &now) != 0) return;
  }
  CopyAttributes(oldPath, fd);
  mode_t mode = old.st_mode & 07777;
  if (now.st_uid != old.st_uid) mode &= ~static_cast<mode_t>(S_ISUID);
  if (now.st_gid != old.st_gid) {
    const mode_t group = mode & S_IRWXG & ((mode & S_IRWXO) << 3);
    mode = (mode & ~static_cast<mode_t>(S_ISGID | S_IRWXG)) | group;
  }
  (void)fchmod(fd, mode);
}

int OpenWithRetry(int folder, const char* name, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = Calls().openat(folder, name, flags, mode);
    // NOLINTNEXTLINE(clang-analyzer-unix.Errno): the table's openat sets errno when it fails
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes a descriptor of this module on every way out.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int value) : fd(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) Calls().close(fd);
  }
};

std::string RandomCharacters(std::size_t count) {
  static constexpr char kCharacters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kCharacters - 2);
  std::string result(count, ' ');
  for (char& ch : result) ch = kCharacters[pick(generator)];
  return result;
}

// The temporary file is made, flushed and renamed relative to the open folder, so that only the
// folder's own path and the target's are bound by PATH_MAX, never the longer temporary path.
SaveResult Replace(const std::string& target, const struct stat* old, std::string_view bytes) {
  const std::string folderPath = DirName(target);
  const std::string name = BaseName(target);
  const Descriptor folder(
      OpenWithRetry(AT_FDCWD, folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return SaveResult::kCannotCreate;
  long nameMax = fpathconf(folder.fd, _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  if (name.empty() || name.size() > static_cast<std::size_t>(nameMax)) {
    return SaveResult::kCannotCreate;
  }
  // A name near the limit has no room for the suffix: a short name in the same folder will do.
  const std::string prefix =
      name.size() + kTemporarySuffixLength > static_cast<std::size_t>(nameMax) ? ".pinloom"
                                                                               : name + '.';
  // A new file gets the usual mode (umask or the folder's default ACL apply); a replacement
  // starts private and takes the old file's mode once written.
  const mode_t createMode = old ? 0600 : 0666;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = prefix + RandomCharacters(kTemporarySuffixLength - 1);
    fd = OpenWithRetry(folder.fd, temporary.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, createMode);
    if (fd < 0 && errno != EEXIST) return SaveResult::kCannotCreate;
  }
  if (fd < 0) return SaveResult::kCannotCreate;

  bool written = WriteAll(fd, bytes);
  if (written && old) KeepAttributes(fd, target, *old);
  // The data reaches the disk before the rename can show it under the name: a crash right after
  // the save leaves the new text or the old one, never an empty file. EINVAL: a file system that
  // keeps nothing to flush.
  if (written && Calls().fsync(fd) != 0 && errno != EINVAL) written = false;
  if (Calls().close(fd) != 0) written = false;
  if (!written) {
    Calls().unlinkat(folder.fd, temporary.c_str(), 0);
    return SaveResult::kWriteError;
  }
  if (Calls().renameat(folder.fd, temporary.c_str(), folder.fd, name.c_str()) != 0) {
    Calls().unlinkat(folder.fd, temporary.c_str(), 0);
    return SaveResult::kCannotCreate;
  }
  // Make the new name durable too; a folder that cannot be flushed is no failure of the save.
  const Descriptor flushable(OpenWithRetry(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (flushable.fd >= 0) (void)Calls().fsync(flushable.fd);
  return SaveResult::kSaved;
}

SaveResult WriteDirectly(const std::string& target, std::string_view bytes) {
  const int fd = OpenWithRetry(AT_FDCWD, target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SaveResult::kCannotCreate;
  struct stat info = {};
  if (fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
    // Replaced by a regular file since it was looked at: that one must not be written over.
    Calls().close(fd);
    return SaveResult::kCannotCreate;
  }
  bool written = WriteAll(fd, bytes);
  if (Calls().close(fd) != 0) written = false;
  return written ? SaveResult::kSaved : SaveResult::kWriteError;
}

}  // namespace

SaveSystemCalls SystemSaveCalls() {
  return {
      [](int folder, const char* name, int flags, mode_t mode) {
        return ::openat(folder, name, flags, mode);
      },
      ::write,
      ::fsync,
      ::close,
      ::renameat,
      ::unlinkat,
  };
}

SaveSystemCalls& CurrentSaveSystemCalls() {
  static SaveSystemCalls calls = SystemSaveCalls();
  return calls;
}

SaveResult SaveFileReplacing(const std::string& path, std::string_view bytes) {
  // PATH_MAX counts the terminating NUL: a longer name is refused before any of it is used.
  if (path.empty() || path.size() >= PATH_MAX) return SaveResult::kCannotCreate;
  const std::string target = ResolveLinks(path);
  if (target.size() >= PATH_MAX) return SaveResult::kCannotCreate;
  struct stat old = {};
  if (stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return SaveResult::kCannotCreate;
    return Replace(target, nullptr, bytes);
  }
  if (S_ISDIR(old.st_mode)) return SaveResult::kCannotCreate;
  if (!S_ISREG(old.st_mode)) return WriteDirectly(target, bytes);
  // A file the caller may not write is not replaced behind its back.
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return SaveResult::kCannotCreate;
  }
  return Replace(target, &old, bytes);
}

}  // namespace pinloom::saving
