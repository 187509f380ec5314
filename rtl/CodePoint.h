// One code point as text, for walking every code point Shift-JIS might
// hold (QString::fromUcs4 would drop a byte-order mark).
#pragma once

#include <QString>

inline QString CodePointText(char32_t c)
{
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(char16_t(c)));
    const QChar units[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(units, 2);
}
