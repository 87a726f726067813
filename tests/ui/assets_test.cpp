// The committed pictures: their JPEG form on disk, the compiled-in resources, and the libjpeg
// decoder's behaviour on good and damaged data.
#include <QFile>
#include <QImage>
#include <QtTest>

#include "assets/jpeg_image.h"

using pinloom::assets::AppIcon;
using pinloom::assets::AppIcon2x;
using pinloom::assets::ApplyMask;
using pinloom::assets::AppWindowIcon;
using pinloom::assets::DecodeJpeg;
using pinloom::assets::PackagePicture;
using pinloom::assets::PackagePicture2x;

namespace {

QByteArray ReadAsset(const char* name) {
  QFile file(QStringLiteral(PINLOOM_ASSETS_DIR "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}

// The frame header of a JPEG, found by walking its marker segments up to the first scan.
struct FrameHeader {
  QList<int> frameMarkers;  // every SOFn seen (0xC0 baseline, 0xC2 progressive, ...)
  int precision = 0;
  int height = 0;
  int width = 0;
  int components = 0;
};

int Byte(const QByteArray& data, qsizetype at) {
  return static_cast<unsigned char>(data[at]);
}

FrameHeader ReadFrameHeader(const QByteArray& data) {
  FrameHeader header;
  if (data.size() < 4 || Byte(data, 0) != 0xFF || Byte(data, 1) != 0xD8) {
    return header;
  }
  qsizetype at = 2;
  while (at + 4 <= data.size() && Byte(data, at) == 0xFF) {
    const int marker = Byte(data, at + 1);
    const int length = Byte(data, at + 2) << 8 | Byte(data, at + 3);
    const bool isFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame && at + 10 <= data.size()) {
      header.frameMarkers.append(marker);
      header.precision = Byte(data, at + 4);
      header.height = Byte(data, at + 5) << 8 | Byte(data, at + 6);
      header.width = Byte(data, at + 7) << 8 | Byte(data, at + 8);
      header.components = Byte(data, at + 9);
    }
    if (marker == 0xDA) {
      break;  // start of scan: entropy-coded data follows
    }
    at += 2 + length;
  }
  return header;
}

}  // namespace

class AssetsTest : public QObject {
  Q_OBJECT

 private slots:
  void committedFilesAreBaselineRgb_data();
  void committedFilesAreBaselineRgb();
  void resourcesDecodeAtTheirSize_data();
  void resourcesDecodeAtTheirSize();
  void damagedDataGivesNullImage_data();
  void damagedDataGivesNullImage();
  void masksCoverTheLauncherDrawing_data();
  void masksCoverTheLauncherDrawing();
  void damagedMaskGivesNullImage_data();
  void damagedMaskGivesNullImage();
  void windowIconKeepsColoursOnAClearGround();
};

void AssetsTest::committedFilesAreBaselineRgb_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("package") << "package.jpg" << 241 << 193;
  QTest::newRow("icon") << "icon.jpg" << 32 << 32;
  QTest::newRow("package@2x") << "package@2x.jpg" << 482 << 386;
  QTest::newRow("icon@2x") << "icon@2x.jpg" << 64 << 64;
}

void AssetsTest::committedFilesAreBaselineRgb() {
  QFETCH(QString, name);
  QFETCH(int, width);
  QFETCH(int, height);
  const QByteArray data = ReadAsset(name.toLatin1().constData());
  QVERIFY2(!data.isEmpty(), qPrintable(name));
  const FrameHeader header = ReadFrameHeader(data);
  QCOMPARE(header.frameMarkers, QList<int>{0xC0});  // one baseline frame, no SOF2
  QCOMPARE(header.precision, 8);
  QCOMPARE(header.components, 3);
  QCOMPARE(header.width, width);
  QCOMPARE(header.height, height);
}

void AssetsTest::resourcesDecodeAtTheirSize_data() {
  QTest::addColumn<QImage>("image");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QSize>("size");
  QTest::newRow("package") << PackagePicture() << "package.jpg" << QSize(241, 193);
  QTest::newRow("icon") << AppIcon() << "icon.jpg" << QSize(32, 32);
  QTest::newRow("package@2x") << PackagePicture2x() << "package@2x.jpg" << QSize(482, 386);
  QTest::newRow("icon@2x") << AppIcon2x() << "icon@2x.jpg" << QSize(64, 64);
}

void AssetsTest::resourcesDecodeAtTheirSize() {
  QFETCH(QImage, image);
  QFETCH(QString, name);
  QFETCH(QSize, size);
  QVERIFY(!image.isNull());
  QCOMPARE(image.size(), size);
  QVERIFY(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_RGB888);

  // Against Qt's own JPEG plugin on the same bytes, which catches swapped channels and
  // misplaced rows. Both sit on the same libjpeg with the same default DCT, so pixels match.
  QImage reference;
  reference.loadFromData(ReadAsset(name.toLatin1().constData()), "JPEG");
  if (reference.isNull()) {
    QSKIP("Qt's JPEG image plugin is not installed");
  }
  QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
           reference.convertToFormat(QImage::Format_RGB32));
}

void AssetsTest::damagedDataGivesNullImage_data() {
  QTest::addColumn<QByteArray>("data");
  const QByteArray good = ReadAsset("package.jpg");
  QVERIFY(good.size() > 1000);
  const qsizetype scan = good.indexOf(QByteArray("\xFF\xDA", 2));
  QVERIFY(scan > 0);

  QByteArray noHeight = good;
  const qsizetype frame = good.indexOf(QByteArray("\xFF\xC0", 2));
  QVERIFY(frame > 0);
  noHeight[frame + 5] = 0;  // a frame of height 0 is a fatal libjpeg error
  noHeight[frame + 6] = 0;

  QByteArray badScan = good;
  for (qsizetype i = scan + 200; i < scan + 240; ++i) {
    badScan[i] = static_cast<char>(0xFF);  // runs of fill bytes and bogus markers in the scan
  }
  QByteArray earlyEnd = good.left(good.size() / 2);
  earlyEnd.append("\xFF\xD9", 2);

  QTest::newRow("empty") << QByteArray();
  QTest::newRow("not a JPEG") << QByteArray("GIF89a, not what it should be");
  QTest::newRow("start of image only") << good.left(2);
  QTest::newRow("cut inside the headers") << good.left(scan / 2);
  QTest::newRow("cut at the start of the scan") << good.left(scan + 4);
  QTest::newRow("cut in the middle of the scan") << good.left(good.size() / 2);
  QTest::newRow("end marker in the middle of the scan") << earlyEnd;
  QTest::newRow("frame of height 0") << noHeight;
  QTest::newRow("garbage in the scan") << badScan;
}

void AssetsTest::damagedDataGivesNullImage() {
  QFETCH(QByteArray, data);
  QVERIFY(DecodeJpeg(data).isNull());
}

void AssetsTest::masksCoverTheLauncherDrawing_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QString>("launcher");
  QTest::newRow("32") << "icon.pbm"
                      << "hicolor/32x32/apps/org.example.Pinloom.png";
  QTest::newRow("64") << "icon@2x.pbm"
                      << "hicolor/64x64/apps/org.example.Pinloom.png";
}

// The mask shows a pixel exactly where the launcher icon of that size is at least half opaque:
// the two were drawn from the same design, and neither went stale.
void AssetsTest::masksCoverTheLauncherDrawing() {
  QFETCH(QString, mask);
  QFETCH(QString, launcher);
  const QImage drawing(QStringLiteral(PINLOOM_ASSETS_DIR "/") + launcher);
  QVERIFY(!drawing.isNull());
  const QImage white(drawing.size(), QImage::Format_RGB32);
  const QImage masked = ApplyMask(white, ReadAsset(mask.toLatin1().constData()));
  QCOMPARE(masked.size(), drawing.size());
  int shown = 0;
  for (int y = 0; y < drawing.height(); ++y) {
    for (int x = 0; x < drawing.width(); ++x) {
      const bool covered = qAlpha(drawing.pixel(x, y)) >= 128;
      QVERIFY2(covered == (qAlpha(masked.pixel(x, y)) == 255),
               qPrintable(QStringLiteral("%1 at %2, %3").arg(mask).arg(x).arg(y)));
      shown += covered;
    }
  }
  // Centred and filling the canvas: the chip spans most of it, and its middle is its middle.
  QVERIFY2(shown > drawing.width() * drawing.height() / 3, qPrintable(QString::number(shown)));
  QCOMPARE(qAlpha(masked.pixel(drawing.width() / 2, drawing.height() / 2)), 255);
}

void AssetsTest::damagedMaskGivesNullImage_data() {
  QTest::addColumn<QByteArray>("mask");
  const QByteArray good = ReadAsset("icon.pbm");
  QCOMPARE(good.size(), qsizetype(9 + 4 * 32));  // "P4\n32 32\n" and 32 rows of 4 bytes
  QByteArray other = good;
  other.replace(0, 9, "P4\n32 31\n");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("plain PBM, not binary") << QByteArray(good).replace(0, 2, "P1");
  QTest::newRow("another size") << other;
  QTest::newRow("one row short") << good.left(good.size() - 4);
  QTest::newRow("a byte too many") << good + '\0';
}

void AssetsTest::damagedMaskGivesNullImage() {
  QFETCH(QByteArray, mask);
  QVERIFY(ApplyMask(AppIcon(), mask).isNull());
}

// The window icon: every size it offers has a transparent ground, and the 32 px one shows the
// picture's own colours wherever the mask lets it.
void AssetsTest::windowIconKeepsColoursOnAClearGround() {
  const QIcon icon = AppWindowIcon();
  QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
  for (const QSize& size : icon.availableSizes()) {
    const QImage image = icon.pixmap(size).toImage();
    QCOMPARE(image.size(), size);
    QVERIFY2(image.hasAlphaChannel(), qPrintable(QString::number(size.width())));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size.width() - 1, size.height() - 1)), 0);
  }
  const QImage picture = AppIcon().convertToFormat(QImage::Format_RGB32);
  const QImage shown = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = shown.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      QCOMPARE(qAlpha(pixel), 255);
      QCOMPARE(pixel, picture.pixel(x, y));
      ++opaque;
    }
  }
  QVERIFY(opaque > 0 && opaque < 32 * 32);
}

QTEST_MAIN(AssetsTest)
#include "assets_test.moc"
