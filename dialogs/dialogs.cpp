#include "dialogs/dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>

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

namespace {

// Qt's message box, with two mends. A word too long for the box (a path) wraps anywhere inside
// it: Qt's box asks its label for that once such a word has made it as wide as it may grow, but
// the label goes back to word wrap on its next resize, which the box's layout makes at once, so
// the word ran past the edge in a box one line high. And Ctrl+C copies the box's text.
class MessageBox : public QMessageBox {
 public:
  MessageBox(Icon icon, const QString& text, QWidget* parent)
      : QMessageBox(icon, ApplicationTitle(), text, Ok, parent),
        label_(findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    detail::SetBoxFace(*this);
    KeepInPlace(this);
    if (label_) label_->installEventFilter(this);
  }

 protected:
  // Qt sizes the box on showing it and on each layout request, the long word on one line.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    Fit();
  }
  bool event(QEvent* event) override {
    const bool done = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest) Fit();
    return done;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != label_ || event->type() != QEvent::Resize)
      return QMessageBox::eventFilter(watched, event);
    static_cast<QObject*>(label_)->event(event);
    WrapAnywhere();
    return true;
  }

  void keyPressEvent(QKeyEvent* event) override {
    QMessageBox::keyPressEvent(event);
    // Qt's box copies itself only on Windows, its text framed by the title and the buttons.
    if (event->matches(QKeySequence::Copy) && !event->isAccepted()) {
      QGuiApplication::clipboard()->setText(text());
      event->accept();
    }
  }

 private:
  void Fit() {
    if (!WrapAnywhere()) return;
    // The label's own height for its width is that of word wrap again on Qt 6.8: the lines the
    // text takes apart are counted here and kept as its least height.
    auto* document = label_->findChild<QTextDocument*>();
    const QMargins margins = label_->contentsMargins();
    document->setTextWidth(label_->width() - margins.left() - margins.right());
    label_->setMinimumHeight(static_cast<int>(std::ceil(document->size().height())) +
                             margins.top() + margins.bottom());
    label_->updateGeometry();
    layout()->invalidate();
    setFixedHeight(layout()->totalHeightForWidth(width()));
    // As Qt's own sizing does: the box has its size, and a request posted meanwhile would undo it.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
  }

  // A wrapped label lays its text out in a document of its own, setting word wrap each time it
  // does so anew; it is made to do so now, then the wrap mode is set to take words apart too.
  bool WrapAnywhere() {
    auto* document = label_ ? label_->findChild<QTextDocument*>() : nullptr;
    if (!document || !label_->wordWrap()) return false;
    label_->heightForWidth(label_->width());
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    return true;
  }

  QLabel* label_;
};

}  // namespace

void ModalDialogs::ShowMessage(QWidget* parent, const QString& text) {
  MessageBox(QMessageBox::NoIcon, text, parent).exec();
}

void ModalDialogs::ShowError(QWidget* parent, const QString& message) {
  MessageBox(QMessageBox::Critical, ErrorBoxText(message), parent).exec();
}

}  // namespace pinloom::dialogs
