#include "Keys.h"

#include <QKeyEvent>

qsizetype TypedLength(const QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.isEmpty())
        return 0;
    const QChar first = typed.front();
    if (first.category() == QChar::Other_Format)
        return typed.size();
    // The whole set, as Qt decides: Ctrl with a keypad key carries the
    // keypad modifier too, and Qt types its text.
    const Qt::KeyboardModifiers held = event->modifiers();
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
        return 0;
    const bool pair = first.isHighSurrogate() && typed.size() > 1 && typed[1].isLowSurrogate();
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || pair ? typed.size() : 0;
}
