// Every visible text of the window fits the room its control gives it, with whatever fonts the
// machine has: captions, radio and check box texts, the items of each list, button texts and the
// fields at their default and longest entries; and each of their characters has a glyph in the
// font (none is drawn as a box). A misfit names the control and the text.
// PINLOOM_FIT_SCREENSHOT=FILE also saves the window as it was checked.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

#include "config/entry_fields.h"
#include "tests/support/recording_dialogs.h"
#include "window/form9454.h"

using pinloom::controls::Edit;
using pinloom::window::TForm9454;

namespace {

// "&Name" is shown as "Name" with N underlined; "&&" is one '&'.
QString ShownText(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

QString NameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (const auto* label = qobject_cast<const QLabel*>(w)) name += " \"" + label->text() + '"';
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (!p->objectName().isEmpty()) return name + " in " + p->objectName();
  }
  return name;
}

class FitChecker {
 public:
  explicit FitChecker(const QWidget& window) : window_(window) {}

  // TEXT, drawn AREA.width() wide from AREA's left in W, must lie inside AREA, inside W and
  // inside every parent up to the window (a child is clipped to its parent).
  void Check(const QWidget* w, const QString& text, QRect area, int width) {
    const QRect drawn(area.left(), area.top(), width, area.height());
    QRect visible = drawn & area & w->rect();
    for (const QWidget* p = w; p != &window_ && p->parentWidget(); p = p->parentWidget()) {
      visible.translate(p->pos());
      const QRect inParent = p->parentWidget()->rect();
      visible &= inParent;
      visible.translate(-p->pos());
    }
    ++checked_;
    // A character that no face of the font has is drawn as a box.
    for (const char32_t c : text.toUcs4()) {
      if (QChar::isSpace(c) || w->fontMetrics().inFontUcs4(c)) continue;
      misfits_ << QStringLiteral("%1: \"%2\" has no glyph for U+%3")
                      .arg(NameOf(w), text)
                      .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
      break;
    }
    if (visible.width() < width) {
      misfits_ << QStringLiteral("%1: \"%2\" needs %3 px, shows %4")
                      .arg(NameOf(w), text)
                      .arg(width)
                      .arg(visible.width());
    }
  }

  void Label(const QLabel* label) {
    if (label->text().isEmpty() || label->wordWrap()) return;
    const QString text = ShownText(label->text());
    const QRect room = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    const int width = label->fontMetrics().horizontalAdvance(text);
    // Where the text starts within the room, by its alignment.
    QRect area = room;
    if (label->alignment() & Qt::AlignRight) area.setLeft(room.right() + 1 - width);
    if (label->alignment() & Qt::AlignHCenter)
      area.setLeft(room.left() + (room.width() - width) / 2);
    area.setWidth(qMax(room.right() + 1 - area.left(), 0));
    Check(label, text, area, width);
  }

  void Group(const QGroupBox* box) {
    if (box->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QString text = ShownText(box->title());
    Check(box, text,
          box->rect().intersected(QRect(label.left(), label.top(), box->width(), label.height())),
          box->fontMetrics().horizontalAdvance(text));
  }

  template <class Button>
  void Choice(const Button* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect area = button->style()->subElementRect(contents, &option, button);
    const QString text = ShownText(button->text());
    Check(button, text, area.adjusted(0, 0, button->width(), 0),
          button->fontMetrics().horizontalAdvance(text));
  }

  void Push(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect area =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QString text = ShownText(button->text());
    const int width = button->fontMetrics().horizontalAdvance(text);
    // Centred in its contents.
    QRect centred = area;
    centred.setLeft(area.left() + (area.width() - width) / 2);
    centred.setWidth(qMax(area.right() + 1 - centred.left(), 0));
    Check(button, text, centred, width);
  }

  void List(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    option.subControls = QStyle::SC_All;
    // The shown item is drawn one pixel in from each side of the field, and clipped to it.
    const QRect field =
        list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .adjusted(1, 0, -1, 0);
    for (int i = 0; i < list->count(); ++i) {
      const QString text = list->itemText(i);
      Check(list, text, field, list->fontMetrics().horizontalAdvance(text));
    }
  }

  // The line edit's text rectangle, as QLineEdit paints it: the style's contents less the text
  // margins and two pixels each side. The field shows its text from the first character.
  void Field(const QLineEdit* edit, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly()) option.state |= QStyle::State_ReadOnly;
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    const QRect area = contents.adjusted(2, 0, -2, 0);
    Check(edit, text, area, edit->fontMetrics().horizontalAdvance(text));
  }

  int Checked() const { return checked_; }
  const QStringList& Misfits() const { return misfits_; }

 private:
  const QWidget& window_;
  int checked_ = 0;
  QStringList misfits_;
};

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void everyTextFitsItsControl();
};

void TextFitTest::everyTextFitsItsControl() {
  pinloom::test::RecordingDialogs dialogs;
  TForm9454 form(dialogs);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  qInfo("window font: asked for %s, got %s", qPrintable(form.font().families().join(", ")),
        qPrintable(QFontInfo(form.font()).family()));

  FitChecker fit(form);
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&form)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w)) fit.Label(label);
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) fit.Group(box);
    if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
      fit.Choice(radio, QStyle::SE_RadioButtonContents);
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
      fit.Choice(check, QStyle::SE_CheckBoxContents);
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) fit.Push(button);
    if (const auto* list = qobject_cast<const QComboBox*>(w)) fit.List(list);
  }

  // The fields: the default texts of the entries and figures, then each entry at its longest.
  const std::array<std::pair<Edit*, QString>, 6> longest{{
      {form.EditFreq, QStringLiteral("10000000")},
      {form.EditP0, QStringLiteral("11111111")},
      {form.EditP1, QStringLiteral("11111111")},
      {form.EditP2, QStringLiteral("11111111")},
      {form.EditT0Cnt, QStringLiteral("255")},
      {form.EditPWMCnt, QStringLiteral("255")},
  }};
  for (const Edit* e :
       {form.EditFreq, form.EditP0, form.EditP1, form.EditP2, form.EditT0Cnt, form.EditT0Cyc,
        form.EditT0Freq, form.EditPWMCnt, form.EditPF, form.EditPW}) {
    fit.Field(e, e->text());
  }
  for (const auto& [edit, text] : longest) fit.Field(edit, text);

  if (const QString shot = qEnvironmentVariable("PINLOOM_FIT_SCREENSHOT"); !shot.isEmpty()) {
    QVERIFY(form.grab().save(shot));
  }
  qInfo("%d texts checked", fit.Checked());
  // Every control was reached: the window holds some 220 texts.
  QVERIFY2(fit.Checked() > 200, qPrintable(QString::number(fit.Checked())));
  QVERIFY2(fit.Misfits().isEmpty(), qPrintable("\n" + fit.Misfits().join('\n')));
}

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
