// The result list and the work list (vcl/Memo): the bound on what the user
// puts in, the lines and the view, what is typed taken in as a command
// starts, and moving by report line.
#include "WindowFixture.h"

class TestMemo : public QObject {
    Q_OBJECT

private slots:
    void resultListTakesBoundedText_data();
    void resultListTakesBoundedText();
    void hiddenWorkListStaysHiddenWithLines();
    void resultListEndsWithALineBreak();
    void userEditsReachTheLines();
    void resultListShowsTheCaretLineOnTheWayIn();
    void resultListKeepsItsViewWhenTheFocusComesBack_data();
    void resultListKeepsItsViewWhenTheFocusComesBack();
    void resultListMovesByReportLine_data();
    void resultListMovesByReportLine();

private:
    ApplicationFixture app_;
};

void TestMemo::resultListTakesBoundedText_data()
{
    QTest::addColumn<qsizetype>("held"); // characters in the list before
    QTest::addColumn<qsizetype>("pasted"); // 0: one key typed instead
    QTest::addColumn<bool>("taken");
    const qsizetype limit = TMemo::LongestUserText;
    QTest::newRow("a paste up to the limit") << qsizetype(100) << limit - 100 << true;
    QTest::newRow("a paste one past the limit is refused whole") << qsizetype(100) << limit - 99 << false;
    QTest::newRow("100 MB in one line is refused") << qsizetype(0) << (qsizetype(100) << 20) << false;
    QTest::newRow("typing below the limit") << limit - 1 << qsizetype(0) << true;
    QTest::newRow("typing at the limit is refused") << limit << qsizetype(0) << false;
}

void TestMemo::resultListTakesBoundedText()
{
    // What the user puts into the result list is laid out at once, so it is
    // bounded, as the number field is: past the bound, refused whole.
    QFETCH(qsizetype, held);
    QFETCH(qsizetype, pasted);
    QFETCH(bool, taken);
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.Memo2->setFocus();
    form.Memo2->setPlainText(QString(held, u'x'));
    form.Memo2->moveCursor(QTextCursor::End);
    const QString before = form.Memo2->toPlainText();
    QString added;
    if (pasted > 0) {
        added = QString(pasted, u'7');
        QGuiApplication::clipboard()->setText(added);
        QTest::keyClick(form.Memo2, Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
    } else {
        added = QStringLiteral("7");
        QTest::keyClick(form.Memo2, Qt::Key_7);
    }
    QCOMPARE(form.Memo2->toPlainText().size(), taken ? before.size() + added.size() : before.size());
}

void TestMemo::hiddenWorkListStaysHiddenWithLines()
{
    TForm1 form;
    QVERIFY(showAndWait(form));
    for (int i = 0; i < 1000; ++i)
        form.Memo1->Lines->Add(IntToStr(i));
    QApplication::processEvents();
    QVERIFY(!form.Memo1->isVisible());
    QCOMPARE(form.Memo1->toPlainText(), QString()); // never shown, never drawn
    QVERIFY(!form.Button1->isVisible());
    QVERIFY(!form.Button3->isVisible());
}

void TestMemo::resultListEndsWithALineBreak()
{
    // Each line ends with its break on screen as in the list, so what is
    // typed at the end starts a line of its own.
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.Memo2->Lines->Add("3");
    form.Memo2->Lines->Add(Sjis("12 = 2 × 2 × 3"));
    QApplication::processEvents();
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("3\n12 = 2 × 2 × 3\n"));
}

void TestMemo::userEditsReachTheLines()
{
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.Memo2->Lines->Add("2 ) 12");
    QApplication::processEvents();

    form.Memo2->setFocus();
    form.Memo2->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.Memo2, "memo ");
    form.Memo2->insertPlainText(QStringLiteral("メモ")); // as an input method commits it
    // A click takes what was typed into the lines before its command runs.
    QStringList seen;
    form.Button1->OnClick = [&](TObject*) {
        for (int i = 0; i < form.Memo2->Lines->Count(); ++i)
            seen << ToUnicode(form.Memo2->Lines->Strings(i));
    };
    form.Button1->click();
    QCOMPARE(seen, (QStringList{"2 ) 12", "memo メモ"}));

    // A line a command adds goes after what was typed.
    QTest::keyClicks(form.Memo2, "!");
    form.Button1->OnClick = [&](TObject*) { form.Memo2->Lines->Add("3"); };
    form.Button1->click();
    QCOMPARE(ToUnicode(form.Memo2->Lines->Text()), QStringLiteral("2 ) 12\r\nmemo メモ!\r\n3\r\n"));
    QApplication::processEvents();

    // A command that replaces the lines replaces what was typed too: the
    // list shows the new lines alone, and the next command reads them alone.
    QTest::keyClicks(form.Memo2, "typed");
    form.Button1->OnClick = [&](TObject*) {
        form.Memo2->Lines->Clear();
        form.Memo2->Lines->Add("5");
    };
    form.Button1->click();
    QApplication::processEvents();
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("5\n"));
    seen.clear();
    form.Button1->OnClick = [&](TObject*) {
        for (int i = 0; i < form.Memo2->Lines->Count(); ++i)
            seen << ToUnicode(form.Memo2->Lines->Strings(i));
    };
    form.Button1->click();
    QCOMPARE(seen, QStringList{"5"});
}

// Shift+Tab into a list whose report is longer than it shows brings the
// caret's line (the first) into view, where the view showed the formula.
void TestMemo::resultListShowsTheCaretLineOnTheWayIn()
{
    FormFixture f;
    f.press(QStringLiteral("1073741824"), true);
    QScrollBar* bar = f.form.Memo2->verticalScrollBar();
    QVERIFY(bar->value() > 0); // the formula in view, the first line not
    QTest::keyClick(f.form.Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.form.Memo2);
    QCOMPARE(f.form.Memo2->textCursor().position(), 0);
    QVERIFY(f.form.Memo2->viewport()->rect().contains(f.form.Memo2->cursorRect()));
    QCOMPARE(bar->value(), bar->minimum());
}

// Only Tab and Shift+Tab move the view to the caret: the focus coming back
// from a context menu or another window, or a click, leaves the view where
// the user scrolled it.
void TestMemo::resultListKeepsItsViewWhenTheFocusComesBack_data()
{
    QTest::addColumn<int>("reason"); // Qt::FocusReason
    QTest::newRow("a context menu closed") << int(Qt::PopupFocusReason);
    QTest::newRow("the window active again") << int(Qt::ActiveWindowFocusReason);
    QTest::newRow("a click") << int(Qt::MouseFocusReason);
}

void TestMemo::resultListKeepsItsViewWhenTheFocusComesBack()
{
    QFETCH(int, reason);
    FormFixture f;
    f.press(QStringLiteral("1073741824"), true);
    QScrollBar* bar = f.form.Memo2->verticalScrollBar();
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0); // the formula in view, the caret's first line not
    f.form.Memo2->setFocus(Qt::MouseFocusReason);
    f.form.Edit1->setFocus(Qt::PopupFocusReason); // away, as a menu takes it
    f.form.Memo2->setFocus(Qt::FocusReason(reason));
    QCOMPARE(QApplication::focusWidget(), f.form.Memo2);
    QCOMPARE(f.form.Memo2->textCursor().position(), 0);
    QCOMPARE(bar->value(), scrolled);
}

// Up and Down move the caret a line of the report at a time, the formula
// wrapped on screen included: a screen reader reads each line once (the
// formula's second row is no line of its own to hear again), and the caret
// stays in view on the line read. Shift takes the selection along.
void TestMemo::resultListMovesByReportLine_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier);
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier);
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << int(Qt::KeypadModifier);
}

void TestMemo::resultListMovesByReportLine()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FormFixture f;
    f.press(QStringLiteral("2147483646"));
    TMemo* list = f.form.Memo2;
    const int lines = list->document()->blockCount(); // the report's 9, and the empty one after
    QCOMPARE(lines, 10);
    list->setFocus(Qt::TabFocusReason);
    const bool down = key == Qt::Key_Down;
    if (!down)
        list->moveCursor(QTextCursor::End);
    // The formula, the line before the last, wraps: that is why.
    const QTextBlock formula = list->document()->findBlockByNumber(lines - 2);
    QVERIFY(formula.layout()->lineCount() > 1);
    for (int step = 1; step < lines; ++step) {
        QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QTextCursor caret = list->textCursor();
        QCOMPARE(caret.blockNumber(), down ? step : lines - 1 - step);
        QVERIFY(list->viewport()->rect().contains(list->cursorRect()));
        if (modifiers == Qt::ShiftModifier)
            QCOMPARE(caret.anchor(), 0);
    }
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
