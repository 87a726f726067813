// Starts the real program on an X display, finds its window, checks where it opened and how
// big it is, then closes it the way a window manager's close command does (WM_DELETE_WINDOW)
// and expects exit code 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++failures;
}

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) && name) result = name;
  if (name) XFree(name);
  return result;
}

// NOLINTNEXTLINE(misc-no-recursion): walks the window tree, a few levels deep
Window FindWindowNamed(Display* display, Window root, const std::string& wanted) {
  if (WindowName(display, root) == wanted) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes) && attributes.map_state == IsViewable) {
      return root;
    }
  }
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    found = FindWindowNamed(display, children[i], wanted);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  pid_t pid = 0;
  char* childArgv[] = {argv[1], nullptr};
  if (posix_spawn(&pid, argv[1], nullptr, nullptr, childArgv, environ) != 0) {
    std::perror("posix_spawn");
    return 2;
  }

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  Window window = 0;
  while (!window && Clock::now() < deadline) {
    window = FindWindowNamed(display, DefaultRootWindow(display), "Pinloom");
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Check(window != 0, "a window named Pinloom appears");
  if (!window) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }

  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  Check(attributes.width == 792 && attributes.height == 553,
        "client area 792 x 553 (got " + std::to_string(attributes.width) + " x " +
            std::to_string(attributes.height) + ")");
  Check(x == 111 && y == 88,
        "opens at 111, 88 (got " + std::to_string(x) + ", " + std::to_string(y) + ")");

  XSizeHints hints;
  long supplied = 0;
  const bool haveHints = XGetWMNormalHints(display, window, &hints, &supplied);
  Check(haveHints && (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
            hints.min_width == 792 && hints.max_width == 792 && hints.min_height == 553 &&
            hints.max_height == 553,
        "the window manager is told it cannot be resized");

  // _NET_WM_ICON: width, height, then that many ARGB pixels, for each size offered. Title bars
  // take a small one, task bars a larger; the ground around the chip is transparent.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string sizes;
  bool groundClear = true;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);  // 32-bit items as longs
    for (unsigned long at = 0; at + 2 <= count;) {
      const unsigned long width = values[at], height = values[at + 1];
      if (width == 0 || at + 2 + width * height > count) break;
      const unsigned long* pixels = values + at + 2;
      sizes += (sizes.empty() ? "" : " ") + std::to_string(width) + "x" + std::to_string(height);
      auto alpha = [&](unsigned long i) { return (pixels[i] >> 24) & 0xFF; };
      for (unsigned long corner : {0ul, width - 1, width * (height - 1), width * height - 1}) {
        groundClear = groundClear && alpha(corner) == 0;
      }
      groundClear = groundClear && alpha(width * height / 2 + width / 2) == 0xFF;
      at += 2 + width * height;
    }
  }
  if (data) XFree(data);
  Check(sizes == "16x16 24x24 32x32 48x48 64x64",
        "the window offers its icon at 16, 24, 32, 48 and 64 px (got " + sizes + ")");
  Check(!sizes.empty() && groundClear, "each icon has transparent corners and an opaque centre");

  if (const char* shot = std::getenv("PINLOOM_SCREENSHOT_PAUSE")) {
    std::this_thread::sleep_for(std::chrono::seconds(std::atoi(shot)));
  }

  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);

  int status = 0;
  pid_t done = 0;
  const auto exitDeadline = Clock::now() + std::chrono::seconds(15);
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < exitDeadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    Check(false, "the program ends after the close command");
  } else {
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the program exits with code 0");
  }
  XCloseDisplay(display);
  std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
  return failures == 0 ? 0 : 1;
}
