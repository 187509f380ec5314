// The number field (vcl/Edit, vcl/FieldStyle): what it takes, its input
// method hints, its undo steps, how it is drawn, and one rule for every
// way text comes in.
#include "WindowFixture.h"

class TestEdit : public QObject {
    Q_OBJECT

private slots:
    void inputField_data();
    void inputField();
    void inputMethodHints_data();
    void inputMethodHints();
    void narrowedPasteCanBeUndone();
    void fieldLooksAsTheStyleDrawsIt_data();
    void fieldLooksAsTheStyleDrawsIt();
    void everyWayInKeepsTheRule_data();
    void everyWayInKeepsTheRule();

private:
    ApplicationFixture app_;
};

void TestEdit::inputField_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QString>("after");
    const int limit = TEdit::LongestText;
    QTest::newRow("paste up to the limit") << "12" << QString(limit - 2, u'0') << "12" + QString(limit - 2, u'0');
    QTest::newRow("paste one past the limit is refused whole") << "12" << QString(limit - 1, u'0') << "12";
    QTest::newRow("1 MB of zeros is refused") << "12" << QString(1 << 20, u'0') << "12";
    QTest::newRow("typing at the limit is refused") << QString(limit, u'1') << "2" << QString(limit, u'1');
}

void TestEdit::inputField()
{
    QFETCH(QString, before);
    QFETCH(QString, paste);
    QFETCH(QString, after);
    TForm1 form;
    QVERIFY(showAndWait(form));
    // Hexadecimal needs "$", "x" and A-F: an input method must not restrict
    // the field to digits.
    QCOMPARE(int(form.Edit1->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly)), 0);

    // Pasted at the end, as with the clipboard; one key typed as a key.
    form.Edit1->setText(before);
    form.Edit1->end(false);
    if (paste.size() == 1)
        QTest::keyClicks(form.Edit1, paste);
    else
        form.Edit1->insert(paste);
    QCOMPARE(form.Edit1->text(), after);
    // What is refused leaves nothing to undo.
    form.Edit1->undo();
    QCOMPARE(form.Edit1->text(), before);
}

void TestEdit::inputMethodHints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("keysDirect");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // With a Japanese input method on, fcitx5 passes keys straight through
    // to a field that asks for hidden text (and not for Latin, which undoes
    // it): numbers are typed as numbers. What is committed there in
    // full-width forms is narrowed. The result list takes Japanese as any
    // text field does, and keeps what is typed.
    QTest::newRow("number field") << "Edit1" << true << "１２＄ｆ－" << "12$f-";
    QTest::newRow("number field, the minus sign of Japanese documents") << "Edit1" << true << "−１２" << "-12";
    QTest::newRow("result list") << "Memo2" << false << "１２＄ｆ－" << "１２＄ｆ－";
}

void TestEdit::inputMethodHints()
{
    QFETCH(QString, control);
    QFETCH(bool, keysDirect);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TForm1 form;
    QVERIFY(showAndWait(form));
    QWidget* widget = control == "Edit1" ? static_cast<QWidget*>(form.Edit1) : form.Memo2;
    widget->setFocus();
    // What the input method is told, as it asks the focused control.
    const auto hints = Qt::InputMethodHints(widget->inputMethodQuery(Qt::ImHints).toInt());
    QCOMPARE(bool(hints & Qt::ImhHiddenText), keysDirect);
    QVERIFY(!(hints & Qt::ImhPreferLatin));
    QVERIFY(widget->testAttribute(Qt::WA_InputMethodEnabled));
    // A commit as an input method makes it.
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(widget, &commit);
    const QString shown = control == "Edit1" ? form.Edit1->text() : form.Memo2->toPlainText();
    QCOMPARE(shown, kept);
}

void TestEdit::narrowedPasteCanBeUndone()
{
    // Narrowed as it comes in, a paste is undone and redone as it was made.
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.Edit1->setFocus();
    QTest::keyClicks(form.Edit1, "5");
    QGuiApplication::clipboard()->setText(QStringLiteral("１２"));
    QTest::keyClick(form.Edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.Edit1->text(), QStringLiteral("512"));
    QTest::keyClick(form.Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.Edit1->text(), QStringLiteral("5"));
    QTest::keyClick(form.Edit1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.Edit1->text(), QStringLiteral("512"));
    // Typed in full width, as another input method may send the keys.
    QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("３"));
    QApplication::sendEvent(form.Edit1, &fullWidth);
    QCOMPARE(form.Edit1->text(), QStringLiteral("5123"));
    QTest::keyClick(form.Edit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.Edit1->text(), QStringLiteral("512"));
}

// The window as painted so far, from its backing store.
static QImage shownWindow(QWidget& window)
{
    const auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return image ? image->copy() : QImage();
}

// The field's panel is drawn once for each look and copied: the window
// must show exactly what the style itself draws, in each look the field
// takes after a press.
void TestEdit::fieldLooksAsTheStyleDrawsIt_data()
{
    QTest::addColumn<QString>("look");
    QTest::newRow("focused, its text selected") << QStringLiteral("focused");
    QTest::newRow("after the focus has left it") << QStringLiteral("unfocused");
    QTest::newRow("disabled") << QStringLiteral("disabled");
}

void TestEdit::fieldLooksAsTheStyleDrawsIt()
{
    QFETCH(QString, look);
    // The style itself, with the field's caret width alone.
    class Plain : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
        {
            return metric == PM_TextCursorWidth ? kCaretWidth
                                                : QProxyStyle::pixelMetric(metric, option, widget);
        }
    };
    const auto plain = std::make_unique<Plain>(QStyleFactory::create(QApplication::style()->name()));
    FormFixture f;
    f.press(QStringLiteral("2147483646"), true);
    QVERIFY(f.form.Edit1->hasFocus());
    if (look == QLatin1String("unfocused"))
        f.form.Button2->setFocus();
    else if (look == QLatin1String("disabled"))
        f.form.Edit1->setEnabled(false);
    QApplication::processEvents();
    const QImage copied = shownWindow(f.form);
    QVERIFY(!copied.isNull());
    f.form.Edit1->setStyle(plain.get());
    f.form.repaint();
    const QImage drawn = shownWindow(f.form);
    f.form.Edit1->setStyle(nullptr);
    QCOMPARE(copied, drawn);
}

namespace {

// Puts text into a control the way a user or an assistive tool can, at the
// caret (at the end of the text): keys (one event per character, a
// surrogate pair as one), an input method's commit, Ctrl+V, the context
// menu's 貼り付け, a drop from another program, and the accessibility bus;
// false when it cannot (no paste in the menu).
// (A middle click pastes the X selection, which offscreen has not: the
// end-to-end test makes it in a real X window.)
bool putIn(QWidget* control, const QString& way, const QString& text)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    const int at = accessible->textInterface()->characterCount();
    if (way == "keys") {
        for (int i = 0; i < text.size(); ++i) {
            const int length = text.at(i).isHighSurrogate() ? 2 : 1;
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, length));
            QApplication::sendEvent(control, &key);
            i += length - 1;
        }
    } else if (way == "commit") {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(control, &commit);
    } else if (way == "Ctrl+V") {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "menu") {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // 貼り付け, as the user reads it: Qt's text, translated.
        const QString label = QCoreApplication::translate(
            control->inherits("QLineEdit") ? "QLineEdit" : "QWidgetTextControl", "&Paste");
        QAction* paste = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text().startsWith(label))
                paste = action;
        }
        if (!paste)
            return false;
        paste->trigger();
        if (menu)
            menu->close();
    } else if (way == "drop") {
        QMimeData dragged;
        dragged.setText(text);
        auto* scroller = qobject_cast<QAbstractScrollArea*>(control);
        QWidget* target = scroller ? scroller->viewport() : control;
        const QPoint end(target->width() - 4, target->height() - 4);
        // As a drag from another program arrives: it enters, then drops.
        QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    } else if (way == "bus insert") {
        accessible->editableTextInterface()->insertText(at, text);
    } else if (way == "bus replace") {
        accessible->editableTextInterface()->replaceText(at, at, text);
    } else if (way == "bus set text") {
        accessible->setText(QAccessible::Value, accessible->text(QAccessible::Value) + text);
    } else {
        return false;
    }
    QApplication::processEvents();
    return true;
}

} // namespace

// One rule for each control, whichever way text comes in: the field
// narrows full-width forms, the list refuses whatever would take it past
// its bound, and Ctrl+Z undoes what came in as the user's step.
void TestEdit::everyWayInKeepsTheRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("after"); // empty: refused
    const qsizetype bound = TMemo::LongestUserText;
    const QString nearlyFull(bound - 3, u'x');
    for (const QString way :
         {"keys", "commit", "Ctrl+V", "menu", "drop", "bus insert", "bus replace", "bus set text"}) {
        QTest::newRow(qPrintable("field, " + way)) << "Edit1" << way << "5" << "４５６" << "5456";
        QTest::newRow(qPrintable("list, " + way + ", to the bound"))
            << "Memo2" << way << nearlyFull << "７８９" << nearlyFull + "７８９";
        // Keys come one by one: those that fit go in, the one past is refused.
        QTest::newRow(qPrintable("list, " + way + ", past the bound"))
            << "Memo2" << way << nearlyFull << "７８９０" << (way == "keys" ? nearlyFull + "７８９" : QString());
        // U+1F600, two UTF-16 units: one character to the eye, two to the bound.
        QTest::newRow(qPrintable("list, " + way + ", a character outside the BMP past the bound"))
            << "Memo2" << way << nearlyFull + "xx" << QStringLiteral("\U0001F600") << QString();
    }
}

void TestEdit::everyWayInKeepsTheRule()
{
    QFETCH(QString, name);
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, added);
    QFETCH(QString, after);
    FormFixture f;
    const bool isField = name == "Edit1";
    const auto shown = [&] { return isField ? f.form.Edit1->text() : f.form.Memo2->toPlainText(); };
    QWidget* target = holding(f.form, name, before);

    QVERIFY2(putIn(target, way, added), "no such way in");
    QCOMPARE(shown(), after.isEmpty() ? before : after);
    // The menu takes the keyboard while it is open; offscreen, no window
    // manager gives it back when it closes.
    if (way != "menu")
        QVERIFY(target->hasFocus());
    if (!after.isEmpty()) {
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), before);
    }
}

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
