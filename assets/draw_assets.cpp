// Draws the package picture and the application icon and writes them as baseline JPEGs, each
// also at twice its size beside it (package@2x.jpg, icon@2x.jpg), the icon with its mask
// (icon.pbm, icon@2x.pbm); with --hicolor, draws the launcher icons (PNG at each theme size and
// SVG) into a hicolor tree; with --same-hicolor, tells whether two such trees draw the same pixels.
//
// Regenerate the committed files from the source root with:
//   cmake --build <build> --target pinloom_draw_assets
//   <build>/assets/pinloom_draw_assets assets/package.jpg assets/icon.jpg
//   <build>/assets/pinloom_draw_assets --hicolor assets/hicolor
//
// The text is rendered with DejaVu Sans and DejaVu Sans Condensed (Debian packages
// fonts-dejavu-core and fonts-dejavu-extra); the program warns when they are missing, because
// a substitute font may not fit the layout.

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <string_view>

#include "package_pins.h"

namespace {

using pinloom::assets::kLeftPins;
using pinloom::assets::kRightPins;
using pinloom::assets::PinNames;

constexpr int kPictureWidth = 241;
constexpr int kPictureHeight = 193;
constexpr int kIconSize = 32;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont SmallFont(const char* family, int pixelSize, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontInfo info(font);
  if (info.family() != font.family()) {
    std::fprintf(stderr, "warning: font \"%s\" not found, using \"%s\"\n", family,
                 info.family().toUtf8().constData());
  }
  return font;
}

// At scale 2 the same drawing, in the same layout, on four times the pixels.
QImage DrawPackage(int scale = 1) {
  QImage image(kPictureWidth * scale, kPictureHeight * scale, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0xFF, 0xFF));
  QPainter painter(&image);
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const QFont nameFont = SmallFont("DejaVu Sans Condensed", 8, false);
  const QFont numberFont = SmallFont("DejaVu Sans Condensed", 8, true);
  const QFont partFont = SmallFont("DejaVu Sans", 11, true);
  const QFontMetrics names(nameFont);

  int leftWidth = 0;
  for (const PinNames& pin : kLeftPins) {
    leftWidth = std::max(leftWidth, names.horizontalAdvance(Text(pin.names)));
  }
  int rightWidth = 0;
  for (const PinNames& pin : kRightPins) {
    rightWidth = std::max(rightWidth, names.horizontalAdvance(Text(pin.names)));
  }

  // Horizontal plan: margin, names, gap, leg, body, leg, gap, names, margin; the body takes
  // what the two name columns leave.
  constexpr int kMargin = 3;
  constexpr int kGap = 3;
  constexpr int kLeg = 7;
  const int bodyLeft = kMargin + leftWidth + kGap + kLeg;
  const int bodyRight = kPictureWidth - 1 - kMargin - rightWidth - kGap - kLeg;
  constexpr int kBodyTop = 4;
  constexpr int kBodyBottom = kPictureHeight - 5;
  constexpr double kPitch = 17.6;
  const double firstPinY = (kBodyTop + kBodyBottom) / 2.0 - 4.5 * kPitch;
  if (bodyRight - bodyLeft < 44) {
    std::fprintf(stderr, "warning: the pin names leave the body only %d pixels\n",
                 bodyRight - bodyLeft);
  }

  const QColor legFill(0xC8, 0xCC, 0xD0);
  const QColor legLine(0x70, 0x74, 0x78);
  const QColor bodyFill(0x3C, 0x3E, 0x42);
  const QColor bodyLine(0x20, 0x20, 0x24);
  const QColor nameColour(0x10, 0x28, 0x60);
  const QColor numberColour(0xF0, 0xF0, 0xF0);

  // Legs first, so the body's outline covers their inner ends.
  painter.setPen(QPen(legLine, 1.0));
  painter.setBrush(legFill);
  for (int i = 0; i < 10; ++i) {
    const double y = firstPinY + i * kPitch;
    painter.drawRect(QRectF(bodyLeft - kLeg + 0.5, y - 2.5, kLeg + 1, 5));
    painter.drawRect(QRectF(bodyRight - 1 + 0.5, y - 2.5, kLeg + 1, 5));
  }

  // Body with the semicircular notch cut into its top edge.
  const QRectF body(bodyLeft + 0.5, kBodyTop + 0.5, bodyRight - bodyLeft, kBodyBottom - kBodyTop);
  QPainterPath outline;
  outline.addRoundedRect(body, 2, 2);
  QPainterPath notch;
  constexpr double kNotchRadius = 6;
  notch.addEllipse(QPointF(body.center().x(), body.top()), kNotchRadius, kNotchRadius);
  painter.setPen(QPen(bodyLine, 1.0));
  painter.setBrush(bodyFill);
  painter.drawPath(outline.subtracted(notch));

  // Pin 1 mark.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x9A, 0x9C, 0xA0));
  painter.drawEllipse(QPointF(body.left() + 6, body.top() + 6), 2.2, 2.2);

  // The part name reads bottom to top along the body, as printed on a real package.
  painter.save();
  painter.translate(body.center());
  painter.rotate(-90);
  painter.setFont(partFont);
  painter.setPen(QColor(0xFF, 0xFF, 0xFF));
  painter.drawText(QRectF(-60, -8, 120, 16), Qt::AlignCenter, QStringLiteral("S3F9454"));
  painter.restore();

  for (int i = 0; i < 10; ++i) {
    const double top = firstPinY + i * kPitch - 6;  // text rows 12 high, centred on the leg
    constexpr double kRow = 12;

    painter.setFont(numberFont);
    painter.setPen(numberColour);
    painter.drawText(QRectF(body.left() + 2, top, 14, kRow), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(kLeftPins[i].number));
    painter.drawText(QRectF(body.right() - 16, top, 14, kRow), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(kRightPins[i].number));

    painter.setFont(nameFont);
    painter.setPen(nameColour);
    painter.drawText(QRectF(kMargin, top, leftWidth, kRow), Qt::AlignRight | Qt::AlignVCenter,
                     Text(kLeftPins[i].names));
    painter.drawText(QRectF(bodyRight + kLeg + kGap, top, rightWidth + 1, kRow),
                     Qt::AlignLeft | Qt::AlignVCenter, Text(kRightPins[i].names));
  }
  return image;
}

// The icon's design on a square of kIconDesignSize units, background left as it is, so that the
// window icon, the launcher icons and the scalable icon are the same drawing: the chip stands on
// its end, seen from the front and above, its long axis up the canvas, its legs out to both sides.
constexpr int kIconDesignSize = 128;

// pixels: the size the drawing ends up at (0 for the scalable icon). Small sizes get fewer, wider
// legs and outlines of at least one pixel, so the chip still reads at 16 px.
void PaintIcon(QPainter& painter, int pixels) {
  const double pixel = pixels > 0 ? static_cast<double>(kIconDesignSize) / pixels : 1.0;
  const int legs = pixels > 0 && pixels <= 16 ? 3 : pixels > 0 && pixels <= 24 ? 4 : 5;
  const double line = std::max(2.0, pixel);

  // Top face: a trapezoid, narrower at the far (pin 1) end; below it the near end face.
  constexpr double kFarY = 14;
  constexpr double kNearY = 98;
  constexpr double kFrontY = 114;
  constexpr double kFarLeft = 38, kFarRight = 90;
  constexpr double kNearLeft = 30, kNearRight = 98;
  auto sideX = [](double y, double far, double near) {
    return far + (near - far) * (y - kFarY) / (kNearY - kFarY);
  };

  const QColor legFill(0xC4, 0xC7, 0xCC);
  const QColor legLine(0x44, 0x46, 0x4A);
  const QColor outline(0x1E, 0x1E, 0x22);

  // Legs: a flat tab out of each long side, bent down at its end; drawn first so the body's
  // outline covers their roots.
  const double pitch = (kNearY - kFarY - 8) / legs;
  const double tab = legs <= 3 ? 2 * pixel : pitch * 0.55;
  constexpr double kReach = 20;  // how far a leg stands out of the body
  constexpr double kDrop = 8;    // the bent-down end, seen from above
  // At 16 px an outline would fill a leg: there they are solid, a grey that shows on light and
  // dark grounds alike.
  if (legs <= 3) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8C, 0x8F, 0x94));
  } else {
    painter.setPen(QPen(legLine, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(legFill);
  }
  for (int i = 0; i < legs; ++i) {
    // At 16 px: legs two pixels high with two-pixel gaps, on whole pixels, and no bent end.
    const double y = legs <= 3 ? (3 + 4 * i) * pixel : kFarY + 4 + pitch * (i + 0.5) - tab / 2;
    const double drop = legs <= 3 ? 0 : kDrop;
    for (const int side : {-1, 1}) {
      const double root =
          side < 0 ? sideX(y, kFarLeft, kNearLeft) + 4 : sideX(y, kFarRight, kNearRight) - 4;
      const double end = root + side * (kReach + 4);
      QPolygonF leg;
      leg << QPointF(root, y) << QPointF(end, y) << QPointF(end, y + tab + drop)
          << QPointF(end - side * tab * 0.7, y + tab + drop)
          << QPointF(end - side * tab * 0.7, y + tab) << QPointF(root, y + tab);
      painter.drawPolygon(leg);
    }
  }

  painter.setPen(QPen(outline, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(QColor(0x48, 0x4A, 0x4E));  // near end face, in shadow
  painter.drawPolygon(QPolygonF{} << QPointF(kNearLeft, kNearY) << QPointF(kNearRight, kNearY)
                                  << QPointF(kNearRight, kFrontY) << QPointF(kNearLeft, kFrontY));
  painter.setBrush(QColor(0x6C, 0x6E, 0x73));  // top face, lit
  painter.drawPolygon(QPolygonF{} << QPointF(kFarLeft, kFarY) << QPointF(kFarRight, kFarY)
                                  << QPointF(kNearRight, kNearY) << QPointF(kNearLeft, kNearY));

  // Notch at the pin 1 end and the pin 1 mark.
  const double notch = std::max(9.0, 2 * pixel);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x3A, 0x3C, 0x40));
  painter.drawPie(QRectF(QPointF((kFarLeft + kFarRight) / 2 - notch, kFarY - notch + line / 2),
                         QSizeF(2 * notch, 2 * notch)),
                  0, -180 * 16);
  if (legs > 3) {
    painter.setBrush(QColor(0xA8, 0xAA, 0xAE));
    painter.drawEllipse(QPointF(kFarLeft + 10, kFarY + 14), 5, 5);
  }
}

// The icon is drawn at four times its size and scaled down, which gives clean edges at 32 px
// (and at 64 px, its twice-size form). On white, as the 24-bit picture has no transparency.
QImage DrawIcon(int size = kIconSize) {
  const int drawn = size * 4;
  QImage image(drawn, drawn, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0xFF, 0xFF));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(static_cast<double>(drawn) / kIconDesignSize,
                static_cast<double>(drawn) / kIconDesignSize);
  PaintIcon(painter, size);
  painter.end();
  return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The launcher icon at one size: the same design on a transparent ground, drawn at four times
// the size and scaled down like the window icon.
QImage DrawLauncherIcon(int size) {
  const int drawn = size * 4;
  QImage image(drawn, drawn, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(static_cast<double>(drawn) / kIconDesignSize,
                static_cast<double>(drawn) / kIconDesignSize);
  PaintIcon(painter, size);
  painter.end();
  return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

constexpr std::array<int, 8> kLauncherIconSizes{16, 22, 24, 32, 48, 64, 128, 256};
constexpr char kIconName[] = "org.example.Pinloom";

// Writes the hicolor theme tree under root: <size>x<size>/apps/<id>.png and scalable/apps/<id>.svg.
bool WriteHicolorIcons(const QString& root) {
  for (int size : kLauncherIconSizes) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString path =
        dir + QStringLiteral("/") + QLatin1String(kIconName) + QStringLiteral(".png");
    if (!QDir().mkpath(dir) || !DrawLauncherIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.toUtf8().constData());
      return false;
    }
  }
  const QString dir = root + QStringLiteral("/scalable/apps");
  const QString path =
      dir + QStringLiteral("/") + QLatin1String(kIconName) + QStringLiteral(".svg");
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", dir.toUtf8().constData());
    return false;
  }
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(kIconDesignSize, kIconDesignSize));
  svg.setViewBox(QRect(0, 0, kIconDesignSize, kIconDesignSize));
  svg.setTitle(QStringLiteral("Pinloom"));
  svg.setDescription(QStringLiteral("A dual-in-line chip seen in perspective"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    std::fprintf(stderr, "cannot write %s\n", path.toUtf8().constData());
    return false;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  PaintIcon(painter, 0);
  return painter.end();
}

// What a hicolor file shows: a PNG decoded, an SVG rendered at each theme size (one row each).
QImage Shown(const QString& path) {
  if (!path.endsWith(QLatin1String(".svg")))
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  const int widest = kLauncherIconSizes.back();
  QImage sheet(widest, widest * static_cast<int>(kLauncherIconSizes.size()),
               QImage::Format_ARGB32_Premultiplied);
  sheet.fill(Qt::transparent);
  QPainter painter(&sheet);
  int top = 0;
  for (int size : kLauncherIconSizes) {
    renderer.render(&painter, QRectF(0, top, size, size));
    top += widest;
  }
  painter.end();
  return sheet.convertToFormat(QImage::Format_ARGB32);
}

// Whether every file named in both trees shows the same pixels: Qt's writers may put the same
// drawing into other bytes (the SVG generator of another Qt version does).
bool SameHicolorPixels(const QString& drawnRoot, const QString& committedRoot) {
  bool same = true;
  for (int size : kLauncherIconSizes) {
    const QString name =
        QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(QLatin1String(kIconName));
    const QImage drawn = Shown(drawnRoot + QLatin1Char('/') + name);
    const QImage committed = Shown(committedRoot + QLatin1Char('/') + name);
    if (drawn.isNull() || drawn != committed) {
      std::fprintf(stderr, "%s draws other pixels\n", name.toUtf8().constData());
      same = false;
    }
  }
  const QString svg = QStringLiteral("scalable/apps/%1.svg").arg(QLatin1String(kIconName));
  const QImage drawn = Shown(drawnRoot + QLatin1Char('/') + svg);
  if (drawn.isNull() || drawn != Shown(committedRoot + QLatin1Char('/') + svg)) {
    std::fprintf(stderr, "%s draws other pixels at some theme size\n", svg.toUtf8().constData());
    same = false;
  }
  return same;
}

// Baseline sequential JPEG, three components, no chroma subsampling so that small coloured
// text stays sharp.
bool WriteJpeg(const QImage& source, const char* path) {
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);  // a failure here ends this tool, which is what we want
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg takes a non-const row pointer but only reads the row.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (std::fclose(file) != 0) {
    std::perror(path);
    return false;
  }
  return true;
}

// "dir/name.jpg" -> "dir/name@2x.jpg": where the twice-size form of a picture is written.
QByteArray TwiceSizePath(const char* path) {
  QByteArray twice(path);
  const qsizetype dot = twice.lastIndexOf('.');
  const qsizetype slash = twice.lastIndexOf('/');
  twice.insert(dot > slash ? dot : twice.size(), "@2x");
  return twice;
}

// "dir/icon.jpg" -> "dir/icon.pbm": where the mask of an icon is written.
QByteArray MaskPath(const QByteArray& iconPath) {
  QByteArray mask(iconPath);
  const qsizetype dot = mask.lastIndexOf('.');
  if (dot > mask.lastIndexOf('/')) mask.truncate(dot);
  return mask + ".pbm";
}

// The icon's mask, as an icon file's AND mask gives it: a pixel of the 24-bit picture shows where
// the drawing covers at least half of it, the rest is transparent. A binary PBM (P4): rows top
// to bottom, most significant bit first, 1 where the pixel shows.
bool WriteMask(int size, const QByteArray& path) {
  const QImage coverage = DrawLauncherIcon(size);
  QByteArray data = QStringLiteral("P4\n%1 %1\n").arg(size).toLatin1();
  const int rowBytes = (size + 7) / 8;
  for (int y = 0; y < size; ++y) {
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < size; ++x) {
      if (qAlpha(coverage.pixel(x, y)) >= 128)
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    data += row;
  }
  std::FILE* file = std::fopen(path.constData(), "wb");
  if (file == nullptr) {
    std::perror(path.constData());
    return false;
  }
  const bool written = std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), file) ==
                       static_cast<size_t>(data.size());
  if (std::fclose(file) != 0 || !written) {
    std::perror(path.constData());
    return false;
  }
  return true;
}

// The icon with its mask at its size.
bool WriteIcon(int size, const QByteArray& path) {
  return WriteJpeg(DrawIcon(size), path.constData()) && WriteMask(size, MaskPath(path));
}

// The picture and the icon at twice their size, for screens of device pixel ratio 2.
bool WriteTwiceSize(const char* packagePath, const char* iconPath) {
  return WriteJpeg(DrawPackage(2), TwiceSizePath(packagePath).constData()) &&
         WriteIcon(2 * kIconSize, TwiceSizePath(iconPath));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display is needed to draw into an image
  }
  QGuiApplication app(argc, argv);  // takes its own options out of argv
  if (argc == 3 && std::string_view(argv[1]) == "--hicolor") {
    return WriteHicolorIcons(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
  }
  if (argc == 4 && std::string_view(argv[1]) == "--same-hicolor") {
    return SameHicolorPixels(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0
                                                                                               : 1;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <package.jpg> <icon.jpg>\n", argv[0]);
    return 2;
  }
  const bool ok = WriteJpeg(DrawPackage(), argv[1]) && WriteIcon(kIconSize, argv[2]) &&
                  WriteTwiceSize(argv[1], argv[2]);
  return ok ? 0 : 1;
}
