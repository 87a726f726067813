#include "assets/jpeg_image.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <algorithm>
#include <csetjmp>
#include <limits>
#include <utility>

namespace pinloom::assets {

namespace {

// libjpeg's default error handler ends the process; this one jumps back to the decoder.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Level -1 is a warning about corrupt data (a truncated file, a bad Huffman code); the
// decoder would go on and fill the rest with grey, so treat it as an error. Other messages
// are dropped.
void EmitMessage(j_common_ptr cinfo, int msgLevel) {
  if (msgLevel < 0) {
    ErrorExit(cinfo);
  }
}

void OutputMessage(j_common_ptr) {}

// Kept free of objects with destructors: a longjmp out of libjpeg lands in this frame.
// `image` belongs to the caller, so nothing is skipped when the jump comes.
bool DecodeInto(jpeg_decompress_struct& cinfo, ErrorManager& errors, const unsigned char* bytes,
                unsigned long size, QImage& image) {
  if (setjmp(errors.jump) != 0) {
    return false;
  }
  jpeg_mem_src(&cinfo, bytes, size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    return false;
  }
#ifdef JCS_EXTENSIONS
  // libjpeg-turbo writes Qt's own 32-bit layout, so the pixmap made from the image needs no
  // conversion pass.
  cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  constexpr int kComponents = 4;
  constexpr QImage::Format kFormat = QImage::Format_RGB32;
#else
  cinfo.out_color_space = JCS_RGB;
  constexpr int kComponents = 3;
  constexpr QImage::Format kFormat = QImage::Format_RGB888;
#endif
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != kComponents ||
      cinfo.output_width > static_cast<JDIMENSION>(std::numeric_limits<int>::max()) ||
      cinfo.output_height > static_cast<JDIMENSION>(std::numeric_limits<int>::max())) {
    return false;
  }
  image =
      QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), kFormat);
  if (image.isNull()) {
    return false;  // too large to allocate
  }
  // A band of rows per call: the decoder then writes straight into them, not through its
  // own row buffer.
  constexpr int kBand = 16;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[kBand];
    const int first = static_cast<int>(cinfo.output_scanline);
    const int count = std::min(kBand, image.height() - first);
    for (int i = 0; i < count; ++i) rows[i] = image.scanLine(first + i);
    jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count));
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

QByteArray ReadResource(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}

QImage DecodeResource(const char* path) {
  return DecodeJpeg(ReadResource(path));
}

// Qt's own PNG reader, named: left to guess, Qt would load every image format plugin to ask.
QImage ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = EmitMessage;
  errors.base.output_message = OutputMessage;
  jpeg_create_decompress(&cinfo);

  QImage image;
  const bool ok =
      DecodeInto(cinfo, errors, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()), image);
  jpeg_destroy_decompress(&cinfo);
  return ok ? image : QImage();
}

QImage PackagePicture() {
  return DecodeResource(":/assets/package.jpg");
}

QImage AppIcon() {
  return DecodeResource(":/assets/icon.jpg");
}

QImage PackagePicture2x() {
  return DecodeResource(":/assets/package@2x.jpg");
}

QImage AppIcon2x() {
  return DecodeResource(":/assets/icon@2x.jpg");
}

QImage ApplyMask(const QImage& picture, const QByteArray& pbm) {
  const QByteArray header = QByteArrayLiteral("P4\n") + QByteArray::number(picture.width()) + ' ' +
                            QByteArray::number(picture.height()) + '\n';
  const qsizetype rowBytes = (picture.width() + 7) / 8;
  if (picture.isNull() || !pbm.startsWith(header) ||
      pbm.size() != header.size() + rowBytes * picture.height()) {
    return {};
  }
  QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
  const auto* bits = reinterpret_cast<const unsigned char*>(pbm.constData() + header.size());
  for (int y = 0; y < masked.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x) {
      const bool shows = (bits[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
      row[x] = shows ? row[x] | 0xFF000000u : 0;
    }
  }
  return masked;
}

QPixmap CachedPixmap(const QString& key, QImage (*decode)(), qreal ratio) {
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  QImage image = decode();
  if (image.isNull()) return pixmap;
  image.setDevicePixelRatio(ratio);  // before it is shared: afterwards this would copy it
  pixmap = QPixmap::fromImage(std::move(image));
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

namespace {

QImage Icon16() {
  return ReadPng(QStringLiteral(":/assets/icon16.png"));
}
QImage Icon24() {
  return ReadPng(QStringLiteral(":/assets/icon24.png"));
}
QImage Icon32() {
  return ApplyMask(AppIcon(), ReadResource(":/assets/icon.pbm"));
}
QImage Icon48() {
  return ReadPng(QStringLiteral(":/assets/icon48.png"));
}
QImage Icon64() {
  return ApplyMask(AppIcon2x(), ReadResource(":/assets/icon@2x.pbm"));
}

}  // namespace

QIcon AppWindowIcon() {
  QIcon icon;
  const std::pair<const char*, QImage (*)()> sizes[] = {
      {"pinloom:icon16", Icon16}, {"pinloom:icon24", Icon24}, {"pinloom:icon32", Icon32},
      {"pinloom:icon48", Icon48}, {"pinloom:icon64", Icon64},
  };
  for (const auto& [key, decode] : sizes) {
    const QPixmap pixmap = CachedPixmap(QString::fromLatin1(key), decode);
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
  }
  return icon;
}

namespace {

// The bytes of a value, low nibble first, as Qt writes them into its pixmap cache keys.
template <typename T>
QString CacheKeyHex(T value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  QString text;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (size_t i = 0; i < sizeof(T); ++i) {
    text += QLatin1Char(kDigits[bytes[i] & 0xF]);
    text += QLatin1Char(kDigits[bytes[i] >> 4]);
  }
  return text;
}

}  // namespace

void PreloadStylePixmaps() {
  const QString path =
      QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
  const QFileInfo info(path);
  if (!info.exists()) return;
  // QPixmap::load's key: the path, its time and size, and the pixmap kind (0, a pixmap).
  const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                      CacheKeyHex(static_cast<uint>(info.lastModified().toSecsSinceEpoch())) +
                      CacheKeyHex(static_cast<quint64>(info.size())) + CacheKeyHex(0u);
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) return;
  const QImage image = ReadPng(path);
  if (!image.isNull()) QPixmapCache::insert(key, QPixmap::fromImage(image));
}

}  // namespace pinloom::assets
