// The package picture and the window icon as the window shows them, at the screen's device pixel
// ratio (QT_SCALE_FACTOR, set per run by the build): the twice-size drawings from 1.5 on, at the
// same logical size; below it the normal ones, pixel for pixel.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QtTest>

#include "assets/jpeg_image.h"
#include "tests/support/recording_dialogs.h"
#include "window/form9454.h"

using pinloom::window::TForm9454;

class PictureTest : public QObject {
  Q_OBJECT

 private slots:
  void pictureAndIconFitTheRatio();
  void windowDrawsWithoutImagePlugins();
};

void PictureTest::pictureAndIconFitTheRatio() {
  const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
  pinloom::test::RecordingDialogs dialogs;
  TForm9454 form(dialogs);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.devicePixelRatioF(), scale);
  const bool twice = scale >= 1.5;

  QImage picture = (twice ? pinloom::assets::PackagePicture2x() : pinloom::assets::PackagePicture())
                       .convertToFormat(QImage::Format_RGB888);
  QCOMPARE(picture.size(), twice ? QSize(482, 386) : QSize(241, 193));
  picture.setDevicePixelRatio(twice ? 2 : 1);
  QCOMPARE(form.Image1->size(), QSize(241, 193));
  const QPixmap shown = form.Image1->pixmap();
  QCOMPARE(shown.devicePixelRatio(), twice ? 2.0 : 1.0);
  QCOMPARE(shown.deviceIndependentSize(), QSizeF(241, 193));
  QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB888), picture);
  if (scale == 1 || scale == 2) {
    // What the label paints is the picture itself, not a scaled copy.
    QCOMPARE(form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB888), picture);
  }

  // The title bar's 32 px icon in device pixels: the masked picture where there is one of that
  // size, the launcher drawing of 48 px at 1.5; the ground around the chip is clear.
  const QImage iconShown = form.windowIcon()
                               .pixmap(QSize(32, 32), scale)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(iconShown.size(), QSize(32, 32) * scale);
  QCOMPARE(qAlpha(iconShown.pixel(0, 0)), 0);
  if (scale == 1 || scale == 2) {
    QFile mask(QStringLiteral(PINLOOM_ASSETS_DIR) + (twice ? "/icon@2x.pbm" : "/icon.pbm"));
    QVERIFY(mask.open(QIODevice::ReadOnly));
    QImage icon = pinloom::assets::ApplyMask(
        twice ? pinloom::assets::AppIcon2x() : pinloom::assets::AppIcon(), mask.readAll());
    icon.setDevicePixelRatio(scale);
    QCOMPARE(iconShown, icon);
  }
}

// The whole window painted, the style's group-box frame included, maps none of Qt's image format
// plugins: the frame is put into the pixmap cache, read by the PNG reader alone.
void PictureTest::windowDrawsWithoutImagePlugins() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.exists()) QSKIP("no /proc/self/maps to read the mapped libraries from");
  pinloom::test::RecordingDialogs dialogs;
  TForm9454 form(dialogs);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QVERIFY(!form.grab().isNull());
  QVERIFY(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  const qsizetype at = mapped.indexOf("/imageformats/");
  const qsizetype from = mapped.lastIndexOf(' ', at) + 1;
  QVERIFY2(at < 0, mapped.mid(from, mapped.indexOf('\n', at) - from).constData());
}

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
