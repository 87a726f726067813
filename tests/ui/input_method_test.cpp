// Text committed by an input method reaches a filtered field only as typed keys would.
#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest>

#include "tests/support/recording_dialogs.h"
#include "window/form9454.h"

using pinloom::controls::Edit;
using pinloom::test::RecordingDialogs;
using pinloom::window::TForm9454;

namespace {

// The texts of every field of the window, the computed ones among them.
QStringList FieldTexts(const TForm9454& form) {
  QStringList texts;
  for (const Edit* edit : form.findChildren<Edit*>())
    texts << edit->objectName() + '=' + edit->text();
  return texts;
}

// Types each character as a key press carrying it (QTest::keyClicks knows ASCII only).
void Type(QWidget* widget, const QString& text) {
  for (char32_t ch : text.toUcs4()) {
    const int key = ch < 0x80 ? static_cast<int>(QChar::toUpper(ch)) : int{Qt::Key_unknown};
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromUcs4(&ch, 1));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromUcs4(&ch, 1));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace

class InputMethodTest : public QObject {
  Q_OBJECT

 private slots:
  void commitPassesTheKeyFilter();
};

void InputMethodTest::commitPassesTheKeyFilter() {
  using EditPtr = Edit* TForm9454::*;
  const struct {
    EditPtr edit;
    QString committed;
    QString kept;
  } rows[] = {
      {&TForm9454::EditFreq, "0x0３12345678", "00123456"},  // digits only, eight at most
      {&TForm9454::EditP0, "1020１1", "1001"},              // bits only
      {&TForm9454::EditT0Cnt, "1a2 3 4", "123"},            // three at most
      {&TForm9454::EditPWMCnt, "中文12", "12"},
  };
  for (const auto& row : rows) {
    RecordingDialogs typedDialogs, imeDialogs;
    TForm9454 typed(typedDialogs), composed(imeDialogs);
    typed.show();
    composed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&composed));
    Edit* typedEdit = typed.*row.edit;
    Edit* edit = composed.*row.edit;
    QInputMethodQueryEvent query(Qt::ImEnabled);  // what an input method asks
    QApplication::sendEvent(edit, &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), false);
    typedEdit->SetText("");
    edit->SetText("");
    typedEdit->setFocus();
    Type(typedEdit, row.committed);
    edit->setFocus();
    QInputMethodEvent event;
    event.setCommitString(row.committed);
    QApplication::sendEvent(edit, &event);
    QCOMPARE(edit->text(), row.kept);
    // The same as typing it: the field and every figure computed from it.
    QCOMPARE(FieldTexts(composed), FieldTexts(typed));
    QCOMPARE(imeDialogs.shown, typedDialogs.shown);
  }
}

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  InputMethodTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "input_method_test.moc"
