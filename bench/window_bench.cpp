// Building and showing the main window up to its first painted frame, side by side with a plain
// Qt window holding as many widgets of the same kinds, in the same places with the same texts,
// in the same run. The counter "ratio" is the main window's time over the plain window's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bench/plain_window.h"
#include "dialogs/dialogs.h"
#include "tests/support/recording_dialogs.h"
#include "window/form9454.h"

namespace {

using pinloom::bench::CountKinds;
using pinloom::bench::Counts;
using pinloom::bench::Describe;
using pinloom::bench::kKindCount;
using pinloom::bench::kKindNames;
using pinloom::bench::PlainWindow;
using pinloom::bench::WidgetCopy;

using Builder = std::function<std::unique_ptr<QWidget>()>;

class PaintWatcher : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

struct FirstFrame {
  double buildSeconds = 0;
  double showSeconds = 0;  // show() up to the end of the first repaint
  bool ok = false;
};

// The first paint event of the window arrives inside the processing of its first update
// request, which paints every child and flushes; so the frame is complete once the
// processEvents() call that delivered it returns.
FirstFrame TimeFirstFrame(const Builder& build) {
  FirstFrame frame;
  QElapsedTimer timer;
  timer.start();
  std::unique_ptr<QWidget> window = build();
  frame.buildSeconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
  PaintWatcher watcher;
  window->installEventFilter(&watcher);
  window->show();
  while (!watcher.painted && timer.elapsed() < 5000) QCoreApplication::processEvents();
  frame.showSeconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9 - frame.buildSeconds;
  frame.ok = watcher.painted;
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  return frame;
}

// The main window and its plain copy, each built anew on every call.
struct Windows {
  pinloom::test::RecordingDialogs dialogs;
  std::vector<WidgetCopy> copies;
  QSize size;

  Windows() {
    const std::unique_ptr<QWidget> form = Form();
    copies = Describe(*form);
    size = form->size();
  }
  std::unique_ptr<QWidget> Form() {
    return std::unique_ptr<QWidget>(new pinloom::window::TForm9454(dialogs));
  }
  std::unique_ptr<QWidget> Plain() const { return PlainWindow(copies, size); }
};

void BM_FirstFrame(benchmark::State& state) {
  Windows windows;
  const Builder buildForm = [&] { return windows.Form(); };
  const Builder buildPlain = [&] { return windows.Plain(); };
  const Counts counts = CountKinds(windows.copies);
  if (CountKinds(Describe(*buildPlain())) != counts) {
    state.SkipWithError("the plain window does not match the main window's widget kinds");
    return;
  }
  // Fonts, style and pictures load once per process; neither window pays for that here.
  TimeFirstFrame(buildForm);
  TimeFirstFrame(buildPlain);

  FirstFrame form, plain;
  bool formFirst = true;
  for (auto _ : state) {
    FirstFrame f, p;
    if (formFirst) {
      f = TimeFirstFrame(buildForm);
      p = TimeFirstFrame(buildPlain);
    } else {
      p = TimeFirstFrame(buildPlain);
      f = TimeFirstFrame(buildForm);
    }
    formFirst = !formFirst;
    if (!f.ok || !p.ok) {
      state.SkipWithError("no paint event within 5 seconds");
      return;
    }
    state.SetIterationTime(f.buildSeconds + f.showSeconds);
    form.buildSeconds += f.buildSeconds;
    form.showSeconds += f.showSeconds;
    plain.buildSeconds += p.buildSeconds;
    plain.showSeconds += p.showSeconds;
  }
  const double n = static_cast<double>(state.iterations());
  const double formTotal = form.buildSeconds + form.showSeconds;
  const double plainTotal = plain.buildSeconds + plain.showSeconds;
  state.counters["form_ms"] = formTotal / n * 1e3;
  state.counters["form_build_ms"] = form.buildSeconds / n * 1e3;
  state.counters["plain_ms"] = plainTotal / n * 1e3;
  state.counters["plain_build_ms"] = plain.buildSeconds / n * 1e3;
  state.counters["ratio"] = formTotal / plainTotal;
  int widgets = 0;
  std::string label;
  for (int k = 0; k < kKindCount; ++k) {
    widgets += counts[k];
    label +=
        std::string(label.empty() ? "" : " ") + kKindNames[k] + "=" + std::to_string(counts[k]);
  }
  state.counters["widgets"] = widgets;
  state.SetLabel(label);
}

// For a profiler: the first frames of one window only, after the same warm-up, e.g.
//   PINLOOM_WINDOW_PROFILE=form valgrind --tool=callgrind
//     --toggle-collect='*ProfiledFrames*' build-bench/bench/window_bench
[[gnu::noinline]] void ProfiledFrames(const Builder& build) {
  for (int i = 0; i < 20; ++i) TimeFirstFrame(build);
}

int Profile(const QByteArray& which) {
  Windows windows;
  const Builder buildForm = [&] { return windows.Form(); };
  const Builder buildPlain = [&] { return windows.Plain(); };
  TimeFirstFrame(buildForm);
  TimeFirstFrame(buildPlain);
  if (which == "form") {
    ProfiledFrames(buildForm);
  } else if (which == "plain") {
    ProfiledFrames(buildPlain);
  } else {
    std::fprintf(stderr, "PINLOOM_WINDOW_PROFILE is form or plain\n");
    return 1;
  }
  return 0;
}

}  // namespace

BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The offscreen platform unless the caller chose one (xcb under Xvfb, say).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (qEnvironmentVariableIsSet("PINLOOM_WINDOW_PROFILE")) {
    return Profile(qgetenv("PINLOOM_WINDOW_PROFILE"));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
