#include <shobjidl.h>
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>
#include <string>

#include "dialogs/dialogs.h"

namespace pinloom::dialogs {

namespace {

// Releases a COM interface at the end of its scope.
template <class Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface** Out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

std::wstring Wide(const QString& text) {
  return QDir::toNativeSeparators(text).toStdWString();
}

// The window the dialog belongs to: a real one only on the Windows platform (offscreen windows
// have no HWND).
HWND OwnerWindow(QWidget* parent) {
  if (parent == nullptr || QGuiApplication::platformName() != QLatin1String("windows")) {
    return nullptr;
  }
  return reinterpret_cast<HWND>(parent->window()->winId());
}

}  // namespace

// The system's own save dialog: its title and starting folder are the system's defaults, it
// asks before replacing a file and adds no extension. Qt's file dialog is not used, since it
// keeps its history in the registry.
std::optional<QString> SaveDialog::Ask(QWidget* parent, const QString& proposed) {
  const ComApartment apartment;
  ComPointer<IFileSaveDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(dialog.Out())))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // No entry in the recent documents either: the program leaves nothing behind.
  dialog->SetOptions((options & ~FOS_STRICTFILETYPES) | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM |
                     FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR | FOS_DONTADDTORECENT);
  const std::wstring filterName = QString::fromUtf8(kAllFilesFilter).toStdWString();
  const COMDLG_FILTERSPEC filter = {filterName.c_str(), L"*.*"};
  dialog->SetFileTypes(1, &filter);

  const QFileInfo info(proposed);
  const QString folder = info.isAbsolute() ? info.absolutePath() : lastFolder_;
  if (!folder.isEmpty()) {
    ComPointer<IShellItem> folderItem;
    if (SUCCEEDED(SHCreateItemFromParsingName(Wide(folder).c_str(), nullptr,
                                              IID_PPV_ARGS(folderItem.Out())))) {
      dialog->SetFolder(folderItem.operator->());
    }
  }
  dialog->SetFileName(Wide(info.isAbsolute() ? info.fileName() : proposed).c_str());

  if (FAILED(dialog->Show(OwnerWindow(parent)))) return std::nullopt;  // cancelled, or no dialog
  ComPointer<IShellItem> result;
  if (FAILED(dialog->GetResult(result.Out()))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) {
    return std::nullopt;
  }
  const QString chosen = QDir::fromNativeSeparators(QString::fromWCharArray(path));
  CoTaskMemFree(path);
  lastFolder_ = QFileInfo(chosen).absolutePath();
  return chosen;
}

}  // namespace pinloom::dialogs
