// Waits (up to 30 s) for a visible top-level window with the given title and prints its client
// size in pixels and its DPI: "W H DPI". Exits 1 when no such window appears.
//   window_probe.exe TITLE
// With --dialog, waits for a visible dialog that window owns and prints what it shows, in one
// line: "TITLE|FILE NAME|FILE TYPES|LENGTH OF THE TYPE SHOWN|OWNER ENABLED (0 or 1)".
//   window_probe.exe --dialog TITLE
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Search {
  HWND owner;
  HWND found;
};

BOOL CALLBACK OwnedDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  wchar_t windowClass[16] = {};
  GetClassNameW(window, windowClass, 16);
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner &&
      std::wcscmp(windowClass, L"#32770") == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The text of another program's control: asked by message, which Windows passes across.
struct Text {
  explicit Text(HWND control) {
    if (control) SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  }
  wchar_t text[512] = {};
};

// The file name field and the file type list of a file dialog, by their standard control ids.
int Dialog(const wchar_t* ownerTitle) {
  for (int i = 0; i < 300; ++i) {
    Search search{FindWindowW(nullptr, ownerTitle), nullptr};
    if (search.owner != nullptr) EnumWindows(OwnedDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      const HWND name = GetDlgItem(search.found, 0x480);   // edt1
      const HWND types = GetDlgItem(search.found, 0x470);  // cmb1
      const LRESULT count = types ? SendMessageW(types, CB_GETCOUNT, 0, 0) : -1;
      const LRESULT shown = types ? SendMessageW(types, CB_GETCURSEL, 0, 0) : -1;
      const LRESULT length = shown >= 0 ? SendMessageW(types, CB_GETLBTEXTLEN, shown, 0) : -1;
      std::printf("%ls|%ls|%ld|%ld|%d\n", Text(search.found).text, Text(name).text,
                  static_cast<long>(count), static_cast<long>(length),
                  IsWindowEnabled(search.owner) ? 1 : 0);
      return 0;
    }
    Sleep(100);
  }
  std::fputs("no dialog of that window\n", stderr);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc == 3 && std::wcscmp(argv[1], L"--dialog") == 0) return Dialog(argv[2]);
  if (argc != 2) {
    std::fputs("usage: window_probe [--dialog] TITLE\n", stderr);
    return 2;
  }
  // Per-monitor aware, so that the sizes are the window's own pixels, not scaled for us.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  for (int i = 0; i < 300; ++i) {
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window != nullptr && IsWindowVisible(window)) {
      RECT client{};
      if (GetClientRect(window, &client) == 0) return 1;
      std::printf("%ld %ld %u\n", client.right - client.left, client.bottom - client.top,
                  GetDpiForWindow(window));
      return 0;
    }
    Sleep(100);
  }
  std::fputs("no window with that title\n", stderr);
  return 1;
}
