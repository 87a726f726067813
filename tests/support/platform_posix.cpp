/*
 * Caps file sizes through the process's soft RLIMIT_FSIZE; the FileSizeLimit that ends up owning
 * the saved value puts it back when destroyed.
 */
#include <sys/resource.h>

#include <csignal>

#include "tests/support/platform.h"

namespace pinloom::test {

std::optional<FileSizeLimit> FileSizeLimit::Set(std::size_t bytes) {
  // By default SIGXFSZ ends the process; ignored, it lets the oversized write fail with EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return std::nullopt;
  rlimit small = saved;
  // The hard limit stays, so the destructor can raise the soft one again without privileges.
  small.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) return std::nullopt;
  FileSizeLimit limit;
  limit.restore_ = true;
  limit.saved_ = saved.rlim_cur;
  return limit;
}

FileSizeLimit::FileSizeLimit(FileSizeLimit&& other) noexcept
    : restore_(other.restore_), saved_(other.saved_) {
  // Otherwise the local in Set would lift the limit as it returns.
  other.restore_ = false;
}

FileSizeLimit::~FileSizeLimit() {
  if (!restore_) return;
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = saved_;
  setrlimit(RLIMIT_FSIZE, &limit);
}

bool CanLimitFileSize() {
  return true;
}

std::function<void()> MakeReadOnly(const QString&) {
  return [] {};
}
std::function<void()> HoldOpenWithoutSharingDeletion(const QString&) {
  return [] {};
}
bool MakeHiddenSystem(const QString&) {
  return false;
}
bool IsHiddenSystem(const QString&) {
  return false;
}

QStringList QtRegistryKeys() {
  return {};
}

}  // namespace pinloom::test
