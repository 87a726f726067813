#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "app/form9454.h"
#include "assets/package_pins.h"
#include "config/entry_fields.h"
#include "config/settings.h"

namespace pinloom::app {

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A plain top-level widget is exposed as a window, so the bus has a frame to announce when it
// gains focus; its name is its title.
QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!dynamic_cast<TForm9454*>(widget)) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

// The style draws focus frames only after a focus change by keyboard, and showing a window
// forgets that one happened. This window is meant to be worked by keyboard, so it shows where
// the focus is from its first frame on.
class FocusFramesAlways : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
    return false;
  }
};

}  // namespace

QString PackagePictureDescription() {
  std::vector<assets::PinNames> pins(assets::kLeftPins.begin(), assets::kLeftPins.end());
  pins.insert(pins.end(), assets::kRightPins.begin(), assets::kRightPins.end());
  std::sort(pins.begin(), pins.end(), [](const assets::PinNames& a, const assets::PinNames& b) {
    return a.number < b.number;
  });
  QStringList parts;
  for (const assets::PinNames& pin : pins)
    parts << QStringLiteral("%1 脚：%2").arg(pin.number).arg(Utf8(pin.names));
  return QStringLiteral(
             "20 脚双列直插封装，缺口朝上；左侧自上而下为 1 至 10 脚，右侧自上而下为 20 至 11 "
             "脚。") +
         parts.join(QStringLiteral("；")) + QStringLiteral("。");
}

void SetUpAccessibility(TForm9454& form) {
  QAccessible::installFactory(WindowInterface);
  // Naming the window while it was built made it an interface of the default kind already; drop
  // that one so the next query asks the factory.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&form);
      made && made->role() != QAccessible::Window) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }

  form.installEventFilter(new FocusFramesAlways(&form));

  // The key filters drop what they refuse without a sound: say what each field takes.
  const QString digits = QStringLiteral("数字，最多 %1 位").arg(config::kEditFreq.maxLength);
  const QString bits = QStringLiteral("0 或 1，%1 位").arg(config::kEditP0.maxLength);
  const QString count = QStringLiteral("数字，0~255");
  const std::pair<Edit*, QString> filtered[] = {
      {form.EditFreq, digits}, {form.EditP0, bits},     {form.EditP1, bits},
      {form.EditP2, bits},     {form.EditT0Cnt, count}, {form.EditPWMCnt, count},
  };
  for (const auto& [edit, description] : filtered) edit->setAccessibleDescription(description);

  form.Image1->setAccessibleDescription(PackagePictureDescription());

  for (QPushButton* button : {form.ButtonToC, form.ButtonRun, form.ButtonToB, form.ButtonSave,
                              form.ButtonAbout, form.ButtonExit}) {
    PressOnEnter(button);
  }
}

}  // namespace pinloom::app
