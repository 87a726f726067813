// The whole start of a program: from spawning it to the first Expose event of its first window
// on the X display (DISPLAY), for the main program and for a bare Qt program of the same widgets,
// spawned the same way and in alternating order within one run. Prints each one's median and the
// ratio of the medians.
//   start_timer RUNS PROGRAM [ARGS...] -- BARE_PROGRAM [ARGS...]
// Expects an X server without a window manager (Xvfb), so that a program's windows are children
// of the root window.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next X event until the deadline; false when none came.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    timeval timeout{static_cast<time_t>(micros / 1000000),
                    static_cast<suseconds_t>(micros % 1000000)};
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(display), &fds);
    select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &timeout);
  }
  XNextEvent(display, &event);
  return true;
}

// One start: milliseconds from the spawn to the first Expose of a window the program made, or a
// negative figure when it failed (no Expose within 30 s, or the Expose could not be seen).
double TimeOneStart(Display* display, const std::vector<char*>& argv) {
  XSync(display, True);  // leftovers of the previous run
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    return -1;
  }
  std::set<Window> watched;  // windows whose Expose and map we follow from their creation
  double ms = -1;
  const auto deadline = start + std::chrono::seconds(30);
  XEvent event;
  while (ms < 0 && NextEvent(display, event, deadline)) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
      XSelectInput(display, event.xcreatewindow.window, ExposureMask | StructureNotifyMask);
      XFlush(display);
      watched.insert(event.xcreatewindow.window);
    } else if (event.type == Expose && watched.count(event.xexpose.window)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display)) {
      // A window mapped before our selection took effect never sends us its Expose.
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) &&
          (attributes.your_event_mask & ExposureMask) == 0) {
        break;
      }
    }
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<char*> programs[2];
  int which = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && which == 0) {
      which = 1;
    } else {
      programs[which].push_back(argv[i]);
    }
  }
  const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
  if (runs <= 0 || programs[0].empty() || programs[1].empty()) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...] -- BARE_PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  programs[0].push_back(nullptr);
  programs[1].push_back(nullptr);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: no X display\n", argv[0]);
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  // One start of each first: the page cache and the X server's fonts, for both alike.
  TimeOneStart(display, programs[0]);
  TimeOneStart(display, programs[1]);
  std::vector<double> times[2];
  int misses = 0;
  for (int run = 0; run < runs && misses < runs; ++run) {
    for (int k = 0; k < 2; ++k) {
      const int program = (run + k) % 2;  // alternate which one goes first
      const double ms = TimeOneStart(display, programs[program]);
      if (ms < 0) {
        ++misses;
        continue;
      }
      times[program].push_back(ms);
    }
  }
  if (times[0].empty() || times[1].empty()) {
    std::fprintf(stderr, "%s: no start was measured (%d failed)\n", argv[0], misses);
    return 1;
  }
  const double program = Median(times[0]);
  const double bare = Median(times[1]);
  std::printf("start to first Expose, median of %zu and %zu runs (%d not measured):\n",
              times[0].size(), times[1].size(), misses);
  std::printf("%-12s %7.1f ms  %s\n", "program", program, programs[0][0]);
  std::printf("%-12s %7.1f ms  %s\n", "bare Qt", bare, programs[1][0]);
  constexpr double kTarget = 1.15;
  std::printf("%-12s %7.2f%s\n", "ratio", program / bare,
              program / bare <= kTarget ? "" : "  OVER TARGET (1.15)");
  XCloseDisplay(display);
  return 0;
}
