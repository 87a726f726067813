#include <windows.h>

#include <array>
#include <cwctype>
#include <random>
#include <string>
#include <string_view>

#include "saving/save_file.h"
#include "saving/save_system_calls_windows.h"

// SaveFileReplacing on Windows: the path comes in UTF-8; the replacement keeps the old file's
// ACL, attributes and alternate streams; a read-only file is not replaced; device names (NUL,
// CON, COM1, ... in any folder, with any extension) are written directly.

namespace pinloom::saving {

namespace {

SaveSystemCalls& Calls() {
  return CurrentSaveSystemCalls();
}

// What a temporary name adds to the file's name: a dot and six random characters.
constexpr std::size_t kTemporarySuffixLength = 7;
// The longest name of one path component that NTFS and FAT keep.
constexpr std::size_t kNameMax = 255;
// WriteFile takes a DWORD count: larger texts go in pieces.
constexpr std::size_t kMaxWrite = 1U << 30;

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                       static_cast<int>(utf8.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), size);
  return wide;
}

// The absolute form of a path, with backslashes.
std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

// The \\?\ form of an absolute path, which no MAX_PATH limit applies to.
std::wstring LongPath(const std::wstring& full) {
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::size_t NameStart(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

// The device a name stands for in any folder and with any extension ("NUL", "com1.txt",
// "C:\\work\\LPT1.c"), or nothing when it names an ordinary file.
std::wstring DeviceName(const std::wstring& path) {
  std::wstring name = path.substr(NameStart(path));
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && (name.back() == L' ' || name.back() == L':')) name.pop_back();
  for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
  static constexpr std::array<std::wstring_view, 6> kDevices = {L"CON", L"PRN",    L"AUX",
                                                                L"NUL", L"CONIN$", L"CONOUT$"};
  for (const std::wstring_view device : kDevices) {
    if (name == device) return name;
  }
  if (name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
      name[3] >= L'1' && name[3] <= L'9') {
    return name;
  }
  return {};
}

std::wstring RandomCharacters(std::size_t count) {
  static constexpr wchar_t kCharacters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kCharacters) - 2);
  std::wstring result(count, L' ');
  for (wchar_t& ch : result) ch = kCharacters[pick(generator)];
  return result;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(bytes.size(), kMaxWrite));
    if (!Calls().writeFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A file created where the name is, without replacing anything: a random name in the target's
// folder, open for writing. The handle is INVALID_HANDLE_VALUE when none could be made.
HANDLE CreateTemporary(const std::wstring& folder, const std::wstring& name,
                       std::wstring& temporary) {
  // A name near the limit has no room for the suffix and the backup's '~': a short name in the
  // same folder will do.
  const std::wstring prefix =
      name.size() + kTemporarySuffixLength + 1 > kNameMax ? L".pinloom" : name + L'.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + L'\\' + prefix + RandomCharacters(kTemporarySuffixLength - 1);
    const HANDLE file = Calls().createFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

// Puts the written temporary file in the target's place. ReplaceFileW keeps the old file's
// ACL, attributes and alternate streams; a new name is created by a rename flushed to disk.
bool PutInPlace(const std::wstring& temporary, const std::wstring& target, bool exists) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!exists) {
      if (Calls().moveFileEx(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
      const DWORD error = GetLastError();
      // Created by someone else meanwhile: replace it as any other existing file.
      if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
      exists = true;
      continue;
    }
    // The old file goes to a backup name for the moment of the swap, so that a swap that fails
    // half way can give it its name back.
    const std::wstring backup = temporary + L"~";
    if (Calls().replaceFile(target.c_str(), temporary.c_str(), backup.c_str(), 0, nullptr,
                            nullptr)) {
      Calls().deleteFile(backup.c_str());
      return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      Calls().moveFileEx(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (error == ERROR_FILE_NOT_FOUND) {
      exists = false;  // removed meanwhile: create it
      continue;
    }
    return false;
  }
  return false;
}

SaveResult Replace(const std::wstring& target, bool exists, std::string_view bytes) {
  const std::size_t nameStart = NameStart(target);
  const std::wstring name = target.substr(nameStart);
  if (name.empty() || name.size() > kNameMax || nameStart == 0) return SaveResult::kCannotCreate;
  const std::wstring folder = target.substr(0, nameStart - 1);
  std::wstring temporary;
  const HANDLE file = CreateTemporary(folder, name, temporary);
  if (file == INVALID_HANDLE_VALUE) return SaveResult::kCannotCreate;
  bool written = WriteAll(file, bytes) && Calls().flushFileBuffers(file);
  if (!Calls().closeHandle(file)) written = false;
  if (!written) {
    Calls().deleteFile(temporary.c_str());
    return SaveResult::kWriteError;
  }
  if (!PutInPlace(temporary, target, exists)) {
    Calls().deleteFile(temporary.c_str());
    return SaveResult::kCannotCreate;
  }
  return SaveResult::kSaved;
}

SaveResult WriteDirectly(const std::wstring& device, std::string_view bytes) {
  const HANDLE file =
      Calls().createFile(device.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SaveResult::kCannotCreate;
  bool written = WriteAll(file, bytes);
  if (!Calls().closeHandle(file)) written = false;
  return written ? SaveResult::kSaved : SaveResult::kWriteError;
}

// The file a symbolic link or junction leads to; the path itself for anything else.
std::wstring ResolveLinks(const std::wstring& path) {
  const HANDLE file =
      Calls().createFile(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED);
  }
  Calls().closeHandle(file);
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  return final;
}

}  // namespace

SaveSystemCalls SystemSaveCalls() {
  return {::GetFileAttributesW, ::CreateFileW, ::WriteFile,    ::FlushFileBuffers,
          ::CloseHandle,        ::MoveFileExW, ::ReplaceFileW, ::DeleteFileW};
}

SaveSystemCalls& CurrentSaveSystemCalls() {
  static SaveSystemCalls calls = SystemSaveCalls();
  return calls;
}

SaveResult SaveFileReplacing(const std::string& path, std::string_view bytes) {
  const std::wstring wide = Widen(path);
  if (wide.empty()) return SaveResult::kCannotCreate;
  const std::wstring full = FullPath(wide);
  if (full.empty()) return SaveResult::kCannotCreate;
  if (const std::wstring device = DeviceName(full); !device.empty()) {
    // The console is reached by its output's name; the others by their device path.
    return WriteDirectly(device == L"CON" ? L"CONOUT$" : L"\\\\.\\" + device, bytes);
  }
  std::wstring target = LongPath(full);
  DWORD attributes = Calls().getFileAttributes(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    target = LongPath(ResolveLinks(target));
    attributes = Calls().getFileAttributes(target.c_str());
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return SaveResult::kCannotCreate;
    return Replace(target, false, bytes);
  }
  // A folder is no file, and a read-only file is not replaced behind its owner's back.
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    return SaveResult::kCannotCreate;
  }
  const SaveResult result = Replace(target, true, bytes);
  // ReplaceFileW keeps these; not every implementation of it does (Wine's drops them).
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (result == SaveResult::kSaved && (attributes & kKept) != 0) {
    const DWORD now = Calls().getFileAttributes(target.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & attributes & kKept) != (attributes & kKept)) {
      SetFileAttributesW(target.c_str(),
                         (now & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) | (attributes & kKept));
    }
  }
  return result;
}

}  // namespace pinloom::saving
