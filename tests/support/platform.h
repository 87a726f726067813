// What the tests need of the platform they run on, asked here and nowhere else: the one fact
// (Windows or not) and the few things a test does that only one kind of system can.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>

namespace pinloom::test {

#ifdef Q_OS_WIN
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// Files this process writes stop short at BYTES while the limit lives, and the write fails
// instead of ending the process; none where the system has no such limit (Windows).
class FileSizeLimit {
 public:
  static std::optional<FileSizeLimit> Set(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(FileSizeLimit&& other) noexcept;
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(FileSizeLimit&&) = delete;

 private:
  FileSizeLimit() = default;
  bool restore_ = false;
  unsigned long long saved_ = 0;
};
bool CanLimitFileSize();

// Windows' own kinds of file. Each makes the condition and returns what undoes it; elsewhere
// there is no such thing and they are never called (the rows that need them are left out).
std::function<void()> MakeReadOnly(const QString& path);
std::function<void()> HoldOpenWithoutSharingDeletion(const QString& path);
// Sets the hidden and system attributes; whether a file has both.
bool MakeHiddenSystem(const QString& path);
bool IsHiddenSystem(const QString& path);

// The keys Qt would write its settings under in the user's registry that exist (none off
// Windows, which has no registry).
QStringList QtRegistryKeys();

}  // namespace pinloom::test
