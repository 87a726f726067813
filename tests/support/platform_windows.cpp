/*
 * Sets file attributes and holds handles through Win32, with paths first made native and wide, and
 * looks up registry keys without creating them; no size limit is set here, so FileSizeLimit has
 * nothing to restore.
 */
#include <windows.h>

#include <QDir>
#include <string>

#include "tests/support/platform.h"

namespace pinloom::test {

namespace {

std::wstring Wide(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

std::optional<FileSizeLimit> FileSizeLimit::Set(std::size_t) {
  return std::nullopt;
}
FileSizeLimit::FileSizeLimit(FileSizeLimit&& other) noexcept
    : restore_(other.restore_), saved_(other.saved_) {}
FileSizeLimit::~FileSizeLimit() = default;
bool CanLimitFileSize() {
  return false;
}

std::function<void()> MakeReadOnly(const QString& path) {
  const std::wstring wide = Wide(path);
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY);
  // The path is captured by value, since the undo runs after this call has returned; it clears the
  // other settable attributes too, not just read-only.
  return [wide] { SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL); };
}

std::function<void()> HoldOpenWithoutSharingDeletion(const QString& path) {
  // Without FILE_SHARE_DELETE, deleting or renaming the file fails until this handle is closed.
  const HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return [held] {
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  };
}

bool MakeHiddenSystem(const QString& path) {
  return SetFileAttributesW(Wide(path).c_str(), kHiddenSystem) != 0;
}

bool IsHiddenSystem(const QString& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so the mask test alone would say true for a missing
  // file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kHiddenSystem) == kHiddenSystem;
}

QStringList QtRegistryKeys() {
  QStringList present;
  for (const wchar_t* key : {L"Software\\Unknown Organization", L"Software\\QtProject"}) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
      RegCloseKey(handle);
      present << QString::fromWCharArray(key);
    }
  }
  return present;
}

}  // namespace pinloom::test
