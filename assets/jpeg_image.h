// JPEG decoding with libjpeg, and the pictures and icons the program carries as resources.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace pinloom::assets {

// Decodes a JPEG into an opaque RGB image (Format_RGB32 with libjpeg-turbo, else RGB888). Damaged
// or truncated data, or data that is no JPEG, gives a null image; libjpeg's warnings count as
// damage, so no half-grey picture is shown.
QImage DecodeJpeg(const QByteArray& data);

// The package picture (241 x 193) shown in the main window; null if the resource is missing.
QImage PackagePicture();

// The 32 x 32 application icon; null if the resource is missing.
QImage AppIcon();

// Both drawn at twice the size (482 x 386, 64 x 64), for screens of device pixel ratio 2.
QImage PackagePicture2x();
QImage AppIcon2x();

// The pixmap of a picture at the given device pixel ratio, decoded once per process and kept in
// Qt's pixmap cache under key, as QPixmap::load keeps what it reads: a window built again, or
// another one, shows it without decoding it again. Null when decode gives a null image.
QPixmap CachedPixmap(const QString& key, QImage (*decode)(), qreal ratio = 1);

// The picture with the transparency its mask gives: a binary PBM of the same size, 1 where the
// picture's pixel shows. Null when the mask is damaged or of another size.
QImage ApplyMask(const QImage& picture, const QByteArray& pbm);

// The window's icon: the 32 x 32 picture and its twice-size form, each with its mask, and the
// launcher icon's 16, 24 and 48 px drawings, so a title bar or task bar finds its size.
QIcon AppWindowIcon();

// Puts the Fusion style's group box frame into Qt's pixmap cache, read by Qt's PNG reader alone.
// Left to the style, the first frame would load and ask every image format plugin (and the SVG
// module behind one) before reading that one PNG. Harmless under another style or Qt version.
void PreloadStylePixmaps();

}  // namespace pinloom::assets
