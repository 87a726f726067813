// What the page needs of the browser: a download of exact bytes under a proposed name
// (QFileDialog::saveFileContent), a modal message box (exec(), which needs ASYNCIFY), one
// answered through a callback instead (open()), an exception caught in a Qt program, and Chinese
// drawn with a face and Qt's texts from the program's own resources.
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <stdexcept>

#include "probe_log.h"

namespace {

// Reports where a message box's OK button is once the box is on the page.
class ShowReporter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* box = static_cast<QMessageBox*>(watched);
      QTimer::singleShot(0, box, [box] {
        pinloom::bench::Log(QStringLiteral("box-shown"), box->text());
        pinloom::bench::LogPlace(*box->button(QMessageBox::Ok));
      });
    }
    return false;
  }
};

QMessageBox* NewBox(const QString& text, QWidget* parent) {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Pinloom"), text,
                              QMessageBox::Ok, parent);
  box->button(QMessageBox::Ok)->setObjectName(QStringLiteral("ok"));
  box->installEventFilter(new ShowReporter(box));
  return box;
}

// Every byte value, then CR LF: what a download must carry unchanged.
QByteArray EveryByte() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
  return bytes + "\r\n";
}

[[gnu::noinline]] void Throw(const char* what) {
  throw std::runtime_error(what);
}

}  // namespace

int main(int argc, char* argv[]) {
  pinloom::bench::Log(QStringLiteral("main"));
  QApplication application(argc, argv);
  const int face = QFontDatabase::addApplicationFont(QStringLiteral(":/probe/cjk.ttf"));
  QStringList families = QApplication::font().families();
  families.append(QFontDatabase::applicationFontFamilies(face));
  QFont font = QApplication::font();
  font.setFamilies(families);
  QApplication::setFont(font);
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral(":/probe/qtbase_zh_CN.qm")))
    QApplication::installTranslator(&qtTexts);
  pinloom::bench::Log(QStringLiteral("fonts"), families.join(QLatin1Char(',')).replace(u' ', u'_'));
  QWidget window;
  window.setWindowTitle(QStringLiteral("Pinloom"));
  window.setFixedSize(792, 553);
  const auto addButton = [&window](const char* name, int row, auto action) {
    auto* button = new QPushButton(QString::fromLatin1(name), &window);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(16, 16 + row * 40, 160, 28);
    QObject::connect(button, &QPushButton::clicked, &window, action);
    QTimer::singleShot(0, button, [button] { pinloom::bench::LogPlace(*button); });
  };
  addButton("save", 0, [] {
    QFileDialog::saveFileContent(EveryByte(), QStringLiteral("VOVEda.src"));
    pinloom::bench::Log(QStringLiteral("saved"));
  });
  addButton("exec", 1, [&window] {
    QMessageBox* box = NewBox(QStringLiteral("exec 是否替换？"), &window);
    pinloom::bench::Log(QStringLiteral("exec-start"));
    const int result = box->exec();
    pinloom::bench::Log(QStringLiteral("exec-returned"), QString::number(result));
    delete box;
    pinloom::bench::LogHeap(QStringLiteral("exec"));
  });
  addButton("open", 2, [&window] {
    QMessageBox* box = NewBox(QStringLiteral("open"), &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, [](int result) {
      pinloom::bench::Log(QStringLiteral("open-finished"), QString::number(result));
      QTimer::singleShot(0, [] { pinloom::bench::LogHeap(QStringLiteral("open")); });
    });
    box->open();
    pinloom::bench::Log(QStringLiteral("open-returned"));
  });
  addButton("throw", 3, [] {
    try {
      Throw("thrown");
    } catch (const std::exception& e) {
      pinloom::bench::Log(QStringLiteral("caught"), QString::fromLatin1(e.what()));
    }
  });
  auto* chinese = new QLabel(QStringLiteral("汇编语言  C 语言  另存为...  关于  退出"), &window);
  chinese->setGeometry(200, 16, 400, 28);
  window.show();
  QTimer::singleShot(0, &window, [] { pinloom::bench::LogHeap(QStringLiteral("shown")); });
  return QApplication::exec();
}
