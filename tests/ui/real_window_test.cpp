// Starts the real program on an X display, finds its window, checks where it opened and how
// big it is, then closes it the way a window manager's close command does (WM_DELETE_WINDOW)
// and expects exit code 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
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

// The signal dispositions of /proc/PID/status (SigIgn, SigCgt): bit n-1 stands for signal n.
// (SigBlk, the mask, is left out: a thread blocks every signal for a moment while it starts one.)
std::map<std::string, std::uint64_t> SignalMasks(pid_t pid) {
  std::map<std::string, std::uint64_t> masks;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    for (const char* name : {"SigIgn", "SigCgt"}) {
      if (line.rfind(std::string(name) + ":", 0) == 0) {
        masks[name] = std::stoull(line.substr(std::strlen(name) + 1), nullptr, 16);
      }
    }
  }
  return masks;
}

std::string Hex(std::uint64_t mask) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mask));
  return text;
}

constexpr std::uint64_t Bit(int signal) {
  return std::uint64_t{1} << (signal - 1);
}

// In a sanitizer build the sanitizers' runtime, not the program, catches these to report a crash.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif
constexpr std::uint64_t kSanitizerCaught =
    kSanitized ? Bit(SIGSEGV) | Bit(SIGBUS) | Bit(SIGFPE) : 0;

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
  // The program's home and runtime folders are the test's own: nothing it does reaches the
  // machine's, and whatever it wrote there is found.
  char folderTemplate[] = "/tmp/pinloom-window.XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::string home = std::string(folder) + "/home";
  const std::string runtime = std::string(folder) + "/runtime";
  mkdir(home.c_str(), 0700);
  mkdir(runtime.c_str(), 0700);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    unsetenv(name);

  pid_t pid = 0;
  char* childArgv[] = {argv[1], nullptr};
  // Every signal at its default and none blocked, whatever this test inherited, so that what the
  // program shows below is what it set itself.
  posix_spawnattr_t spawnAttributes;
  posix_spawnattr_init(&spawnAttributes);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&spawnAttributes, &all);
  posix_spawnattr_setsigmask(&spawnAttributes, &none);
  posix_spawnattr_setflags(&spawnAttributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int spawned = posix_spawn(&pid, argv[1], nullptr, &spawnAttributes, childArgv, environ);
  posix_spawnattr_destroy(&spawnAttributes);
  if (spawned != 0) {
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
  const std::string removeFolder = "rm -rf '" + std::string(folder) + "'";
  Check(window != 0, "a window named Pinloom appears");
  if (!window) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (std::system(removeFolder.c_str()) != 0) std::perror(removeFolder.c_str());
    return 1;
  }

  // Start-up ignores SIGPIPE and SIGXFSZ, so that a write error is reported rather than fatal,
  // and changes no other standard signal (1 to 31; the C library keeps real-time signals of its
  // own).
  std::map<std::string, std::uint64_t> masks = SignalMasks(pid);
  const std::uint64_t standard = Bit(32) - 1;
  Check((masks["SigIgn"] & standard) == (Bit(SIGPIPE) | Bit(SIGXFSZ)),
        "the running program ignores SIGPIPE and SIGXFSZ and no other signal (SigIgn " +
            Hex(masks["SigIgn"]) + ")");
  Check((masks["SigCgt"] & standard & ~kSanitizerCaught) == 0,
        "the running program catches no standard signal (SigCgt " + Hex(masks["SigCgt"]) + ")");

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
  Check(rmdir(home.c_str()) == 0, "nothing is written to HOME");
  if (std::system(removeFolder.c_str()) != 0) std::perror(removeFolder.c_str());
  std::printf("%d passed, %d failed\n", failures == 0 ? 1 : 0, failures == 0 ? 0 : 1);
  return failures == 0 ? 0 : 1;
}
