// JPEG decoding with libjpeg, and the two pictures the program carries as resources.
#pragma once

#include <QByteArray>
#include <QImage>

namespace pinloom::app {

// Decodes a JPEG into an RGB888 image. Damaged or truncated data, or data that is no JPEG,
// gives a null image; libjpeg's warnings count as damage, so no half-grey picture is shown.
QImage DecodeJpeg(const QByteArray& data);

// The package picture (241 x 193) shown in the main window; null if the resource is missing.
QImage PackagePicture();

// The 32 x 32 application icon; null if the resource is missing.
QImage AppIcon();

// Both drawn at twice the size (482 x 386, 64 x 64), for screens of device pixel ratio 2.
QImage PackagePicture2x();
QImage AppIcon2x();

}  // namespace pinloom::app
