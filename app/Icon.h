// The window's icon, built in: kIconSize × kIconSize pixels, rows top to
// bottom, each pixel a premultiplied ARGB word in the machine's order (as
// QImage::Format_ARGB32_Premultiplied holds it).
#pragma once

extern const int kIconSize;
extern const unsigned char kIconPixels[];
