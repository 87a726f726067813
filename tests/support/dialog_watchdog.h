// A bound for tests that drive the program's real, modal dialogs: a dialog nobody has answered
// within the bound is closed and noted, so that the test fails with a message instead of hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace pinloom::test {

class DialogWatchdog : public QObject {
 public:
  explicit DialogWatchdog(int boundMilliseconds) : bound_(boundMilliseconds) {
    // Runs in the dialogs' own event loops too, as every timer of the thread does.
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start(50);
  }

  // What had to be closed; empty when every dialog was answered in time.
  const QStringList& Closed() const { return closed_; }

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != open_) {
      open_ = modal;
      since_.start();
      return;
    }
    if (!modal || since_.elapsed() < bound_) return;
    closed_ << QStringLiteral("%1 \"%2\" was still open after %3 ms")
                   .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle())
                   .arg(bound_);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    open_ = nullptr;
  }

  QTimer timer_;
  QPointer<QWidget> open_;
  QElapsedTimer since_;
  int bound_;
  QStringList closed_;
};

}  // namespace pinloom::test
