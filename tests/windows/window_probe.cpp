// A helper for the Wine sessions: finds a visible top-level window by its title and reads or
// works its controls, waiting (up to 30 s) for it and for the control. Exits 1 when they do not
// appear, listing the texts of the windows of that title. Texts are compared without the '&' that
// marks a keyboard shortcut.
//   window_probe.exe TITLE                 the client size in pixels and the DPI: "W H DPI"
//   window_probe.exe --wait TITLE TEXT     waits for a control whose text holds TEXT
//   window_probe.exe --click TITLE TEXT    clicks that control (a button, a check or radio box)
//   window_probe.exe --checked TITLE TEXT  prints 1 when that box is ticked, 0 when not
//   window_probe.exe --texts TITLE         prints the text of every visible control, one a line
//   window_probe.exe --close TITLE         asks the window to close (WM_CLOSE)
//   window_probe.exe --ended IMAGE         waits until no process of that file name runs
//   window_probe.exe --run COMMAND_LINE    runs the command line as it stands (Wine would quote
//                                          an argument with spaces), prints its exit status
//   window_probe.exe --dialog TITLE        waits for a file dialog that window owns and prints
//     "TITLE|FILE NAME|FILE TYPES|LENGTH OF THE TYPE SHOWN|OWNER ENABLED (0 or 1)"
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND window) {
  // WM_GETTEXT, not GetWindowText, which gives no edit field's text in another process.
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) == 0) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(copied);
  std::wstring plain;
  for (wchar_t c : text) {
    if (c != L'&') plain += c;
  }
  return plain;
}

// A window's title as compared: NSIS pads its pages' titles with a space.
std::wstring TitleOf(HWND window) {
  std::wstring title = TextOf(window);
  while (!title.empty() && title.back() == L' ') title.pop_back();
  return title;
}

std::vector<HWND> TopLevelWindows(const std::wstring& title) {
  struct Search {
    const std::wstring* title;
    std::vector<HWND> found;
  } search{&title, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && TitleOf(window) == *s->title) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> VisibleControls(HWND top) {
  std::vector<HWND> controls;
  EnumChildWindows(
      top,
      [](HWND window, LPARAM data) -> BOOL {
        if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  return controls;
}

HWND FindControl(const std::wstring& title, const std::wstring& text) {
  for (HWND top : TopLevelWindows(title)) {
    for (HWND control : VisibleControls(top)) {
      if (TextOf(control).find(text) != std::wstring::npos) return control;
    }
  }
  return nullptr;
}

void PrintTexts(const std::wstring& title, FILE* out) {
  for (HWND top : TopLevelWindows(title)) {
    for (HWND control : VisibleControls(top)) {
      const std::wstring text = TextOf(control);
      if (text.empty()) continue;
      const int size =
          WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
      std::string utf8(static_cast<std::size_t>(size), '\0');
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
      std::fprintf(out, "%s\n", utf8.c_str());
    }
  }
}

bool ProcessRuns(const std::wstring& image) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return true;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    found = lstrcmpiW(entry.szExeFile, image.c_str()) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

// A bound in time, however slowly the machine runs, not a count of tries.
constexpr ULONGLONG kWaitMilliseconds = 30000;

template <class Found>
bool WaitFor(Found found) {
  const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
  while (GetTickCount64() < deadline) {
    if (found()) return true;
    Sleep(100);
  }
  return false;
}

// The file name field and the file type list of a file dialog the window owns, by their standard
// control ids.
int Dialog(const std::wstring& ownerTitle) {
  struct Search {
    HWND owner;
    HWND found;
  };
  const ULONGLONG deadline = GetTickCount64() + kWaitMilliseconds;
  while (GetTickCount64() < deadline) {
    Search search{FindWindowW(nullptr, ownerTitle.c_str()), nullptr};
    if (search.owner != nullptr) {
      EnumWindows(
          [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t windowClass[16] = {};
            GetClassNameW(window, windowClass, 16);
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->owner &&
                std::wcscmp(windowClass, L"#32770") == 0) {
              s->found = window;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&search));
    }
    if (search.found != nullptr) {
      const HWND name = GetDlgItem(search.found, 0x480);   // edt1
      const HWND types = GetDlgItem(search.found, 0x470);  // cmb1
      const LRESULT count = types ? SendMessageW(types, CB_GETCOUNT, 0, 0) : -1;
      const LRESULT shown = types ? SendMessageW(types, CB_GETCURSEL, 0, 0) : -1;
      const LRESULT length = shown >= 0 ? SendMessageW(types, CB_GETLBTEXTLEN, shown, 0) : -1;
      std::printf("%ls|%ls|%ld|%ld|%d\n", TextOf(search.found).c_str(), TextOf(name).c_str(),
                  static_cast<long>(count), static_cast<long>(length),
                  IsWindowEnabled(search.owner) ? 1 : 0);
      return 0;
    }
    Sleep(100);
  }
  std::fputs("no dialog of that window\n", stderr);
  return 1;
}

int Fail(const std::wstring& title, const char* what) {
  std::fprintf(stderr, "%s; the windows of that title show:\n", what);
  PrintTexts(title, stderr);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 2) {
    std::fputs(
        "usage: window_probe [--wait|--click|--checked|--texts|--close|--dialog] TITLE [TEXT]\n",
        stderr);
    return 2;
  }
  // Per-monitor aware, so that the sizes are the window's own pixels, not scaled for us.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::wstring command = argc > 2 && argv[1][0] == L'-' ? argv[1] : L"";
  if (command == L"--ended") {
    const std::wstring image = argv[2];
    if (WaitFor([&] { return !ProcessRuns(image); })) return 0;
    std::fputs("the process still runs\n", stderr);
    return 1;
  }
  if (command == L"--dialog") return Dialog(argv[2]);
  if (command == L"--run") {
    std::wstring line = argv[2];
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) == 0) {
      std::fprintf(stderr, "cannot start it (error %lu)\n", GetLastError());
      return 125;
    }
    CloseHandle(process.hThread);
    const bool ended = WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    if (!ended) {
      std::fputs("still running after 120 s\n", stderr);
      return 1;
    }
    // Whole: a Unix exit status would keep only its low byte (3010 would read as 194).
    std::printf("%lu\n", status);
    return 0;
  }
  const std::wstring title = command.empty() ? argv[1] : argv[2];
  const std::wstring text = argc > 3 ? argv[3] : L"";

  if (command.empty() || command == L"--texts" || command == L"--close") {
    if (!WaitFor([&] { return !TopLevelWindows(title).empty(); })) {
      std::fputs("no window with that title\n", stderr);
      return 1;
    }
    HWND window = TopLevelWindows(title).front();
    if (command == L"--texts") {
      PrintTexts(title, stdout);
    } else if (command == L"--close") {
      PostMessageW(window, WM_CLOSE, 0, 0);
    } else {
      RECT client{};
      if (GetClientRect(window, &client) == 0) return 1;
      std::printf("%ld %ld %u\n", client.right - client.left, client.bottom - client.top,
                  GetDpiForWindow(window));
    }
    return 0;
  }

  HWND control = nullptr;
  if (!WaitFor([&] { return (control = FindControl(title, text)) != nullptr; })) {
    return Fail(title, "no such control");
  }
  if (command == L"--click") {
    // Posted: a click that opens a modal box would keep a sent message from returning.
    PostMessageW(control, BM_CLICK, 0, 0);
  } else if (command == L"--checked") {
    std::printf("%d\n", SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
  } else if (command != L"--wait") {
    std::fputs("unknown command\n", stderr);
    return 2;
  }
  return 0;
}
