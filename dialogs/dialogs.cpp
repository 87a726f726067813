#include "dialogs/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "dialogs/box_font.h"

namespace pinloom::dialogs {

namespace {

// Gives the keyboard back to the control of a window once the dialog it opened has gone. Posted,
// so that it runs after the dialog's closing and only if the window is then the one the user
// works in: a window manager may leave the keyboard nowhere when a dialog and then its owner
// close in quick succession. A child of the window, it goes with it.
class KeyboardReturn : public QObject {
 public:
  KeyboardReturn(QWidget* owner, const QPointer<QWidget>& control)
      : QObject(owner), owner_(owner), control_(control) {
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    deleteLater();
    if (!owner_->isVisible()) return true;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != owner_) return true;
    if (control_ && control_->window() == owner_ && control_->isVisible() && control_->isEnabled())
      control_->setFocus(Qt::ActiveWindowFocusReason);
    owner_->activateWindow();
    return true;
  }

 private:
  QWidget* owner_;
  QPointer<QWidget> control_;
};

// Places a dialog over the centre of its parent's frame, and when it closes gives the keyboard
// back to the control of the parent's window that had it. Dialogs the dialog opens itself (the
// save dialog's replace question) are kept the same way.
class DialogKeeper : public QObject {
 public:
  explicit DialogKeeper(QDialog* dialog) : QObject(dialog) { dialog->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || event->spontaneous()) return false;
    switch (event->type()) {
      case QEvent::ChildPolished: {
        auto* child = qobject_cast<QDialog*>(static_cast<QChildEvent*>(event)->child());
        if (child && child->isWindow()) child->installEventFilter(this);
        return false;
      }
      case QEvent::Show: {
        QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (!owner) return false;
        returnTo_.insert(dialog, owner->focusWidget());
        // The dialog's own show handling first: a message box takes its final size there.
        static_cast<QObject*>(dialog)->event(event);
        Centre(dialog, owner);
        return true;
      }
      case QEvent::Hide: {
        QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        if (owner) new KeyboardReturn(owner, returnTo_.take(dialog));
        return false;
      }
      default:
        return false;
    }
  }

 private:
  // The window manager frames the dialog only once it is mapped, so its frame is taken to be
  // the parent's. Qt's own placement takes the frame off a position that, before the mapping,
  // is the client area's, which puts every dialog up and left by the frame.
  static void Centre(QDialog* dialog, const QWidget* owner) {
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const QMargins frame(
        ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
        ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    const QSize size = dialog->size().grownBy(frame);
    QRect placed(QPoint(ownerFrame.left() + (ownerFrame.width() - size.width()) / 2,
                        ownerFrame.top() + (ownerFrame.height() - size.height()) / 2),
                 size);
    if (const QScreen* screen = owner->screen()) {
      // Kept on the screen, title bar first, as Qt's own placement does.
      const QRect desk = screen->availableGeometry();
      placed.moveRight(std::min(placed.right(), desk.right()));
      placed.moveBottom(std::min(placed.bottom(), desk.bottom()));
      placed.moveLeft(std::max(placed.left(), desk.left()));
      placed.moveTop(std::max(placed.top(), desk.top()));
    }
    dialog->move(placed.topLeft() + QPoint(frame.left(), frame.top()));
  }

  QHash<const QObject*, QPointer<QWidget>> returnTo_;
};

}  // namespace

void KeepInPlace(QDialog* dialog) {
  new DialogKeeper(dialog);
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

QString ApplicationTitleFor(const QString& firstArgument) {
  // QFileInfo only takes the text apart here; it resolves no link.
  QString name = QFileInfo(firstArgument).completeBaseName();
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  // Not applicationFilePath(), which resolves links to the target's name.
  QString started = QCoreApplication::arguments().value(0);
  if (started.isEmpty()) started = QCoreApplication::applicationFilePath();  // argv[0] may be ""
  return ApplicationTitleFor(started);
}

QString WrappableText(const QString& text) {
  // A message box wraps only at spaces, so a long path would run past its edge: such runs get a
  // zero-width space after each '/' and within every 24 characters without one.
  constexpr qsizetype kLongRun = 24;
  const QChar mayBreak(0x200B);
  QString wrappable;
  qsizetype runStart = 0;
  while (runStart < text.size()) {
    qsizetype runEnd = runStart;
    while (runEnd < text.size() && !text[runEnd].isSpace()) ++runEnd;
    const QStringView run = QStringView(text).mid(runStart, runEnd - runStart);
    if (run.size() <= kLongRun) {
      wrappable += run;
    } else {
      qsizetype sinceBreak = 0;
      for (qsizetype i = 0; i < run.size(); ++i) {
        wrappable += run[i];
        ++sinceBreak;
        if (i + 1 < run.size() && (run[i] == u'/' || sinceBreak == kLongRun)) {
          wrappable += mayBreak;
          sinceBreak = 0;
        }
      }
    }
    while (runEnd < text.size() && text[runEnd].isSpace()) wrappable += text[runEnd++];
    runStart = runEnd;
  }
  return wrappable;
}

void ModalDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
  detail::SetBoxFace(box);
  KeepInPlace(&box);
  box.exec();
}

void ModalDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WrappableText(ErrorBoxText(message)),
                  QMessageBox::Ok, parent);
  detail::SetBoxFace(box);
  KeepInPlace(&box);
  box.exec();
}

}  // namespace pinloom::dialogs
