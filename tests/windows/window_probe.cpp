// Waits (up to 30 s) for a visible top-level window with the given title and prints its client
// size in pixels and its DPI: "W H DPI". Exits 1 when no such window appears.
//   window_probe.exe TITLE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    std::fputs("usage: window_probe TITLE\n", stderr);
    return 2;
  }
  // Per-monitor aware, so that the sizes are the window's own pixels, not scaled for us.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // A bound in time, however slowly the machine runs, not a count of tries.
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (GetTickCount64() < deadline) {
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
