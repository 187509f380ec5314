#include "Refusal.h"

#include "Forms.h"

#include <QApplication>
#include <QToolTip>

void TellRefusal(QWidget* control, const QRect& caret, const QString& text)
{
    QApplication::beep();
    QToolTip::showText(control->mapToGlobal(caret.bottomLeft()), text, control);
    if (auto* form = qobject_cast<TForm*>(control->window()))
        form->Alert(text);
}
