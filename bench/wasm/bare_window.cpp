// The bare Qt window the page's start is measured against: a QWidget of the form's size with a
// few labels and a button, nothing of the program.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "probe_log.h"

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    pinloom::bench::Log(QStringLiteral("painted"));
    QTimer::singleShot(0, this, [] { pinloom::bench::LogHeap(QStringLiteral("shown")); });
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  pinloom::bench::Log(QStringLiteral("main"));
  QApplication application(argc, argv);
  BareWindow window;
  window.setWindowTitle(QStringLiteral("Pinloom"));
  window.setFixedSize(792, 553);
  const char* const captions[] = {"Oscillator", "Timer 0", "PWM", "A/D converter", "Watchdog"};
  int y = 16;
  for (const char* caption : captions) {
    auto* label = new QLabel(QString::fromLatin1(caption), &window);
    label->move(16, y);
    y += 28;
  }
  auto* button = new QPushButton(QStringLiteral("Generate"), &window);
  button->setObjectName(QStringLiteral("generate"));
  button->setGeometry(16, y + 8, 120, 28);
  QObject::connect(button, &QPushButton::clicked, &window,
                   [] { pinloom::bench::Log(QStringLiteral("clicked")); });
  window.show();
  QTimer::singleShot(0, button, [button] { pinloom::bench::LogPlace(*button); });
  return QApplication::exec();
}
