// What a screen reader is told of the window and its controls
// (vcl/ControlsAccessible, access/Surface, access/AtSpiGuard): the window's
// tree, the field read as one run, the list by report line, and any offset
// the bus sends.
#include "WindowFixture.h"

class TestControlsAccessible : public QObject {
    Q_OBJECT

private slots:
    void accessibleToScreenReaders();
    void fieldReadsAsOneRunOfText();
    void resultListReadsReportLines_data();
    void resultListReadsReportLines();
    void extremeOffsetsFromTheBus_data();
    void extremeOffsetsFromTheBus();
    void textQueriesAnswerAtEveryOffset_data();
    void textQueriesAnswerAtEveryOffset();

private:
    ApplicationFixture app_;
};

void TestControlsAccessible::accessibleToScreenReaders()
{
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.Memo2->Lines->Add("2 ) 12");
    form.Memo2->Lines->Add(Sjis("12 = 2 × 6"));
    QApplication::processEvents();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("素因数分解"));
    // A frame (AT-SPI's name for the role), not a filler.
    QCOMPARE(window->role(), QAccessible::Window);
    // Its children are the controls it shows: the hidden work list and
    // buttons are not among them, nor a notification no longer shown.
    QMap<QString, QAccessible::Role> shown;
    QAccessibleInterface* results = nullptr;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        QVERIFY2(!child->state().invisible, qPrintable(child->text(QAccessible::Name)));
        QCOMPARE(window->indexOfChild(child), i);
        if (child->role() == QAccessible::Notification)
            continue;
        shown.insert(child->text(QAccessible::Name), child->role());
        if (child->object() == form.Memo2)
            results = child;
        // The field's input-method hint for hidden text hides nothing, and
        // it is read by its own name: no label (with its arrow) names it.
        if (child->object() == form.Edit1) {
            QVERIFY(!child->state().passwordEdit);
            QVERIFY(child->relations(QAccessible::Label).isEmpty());
        }
    }
    const QMap<QString, QAccessible::Role> expected{
        {"元の数字を入力", QAccessible::EditableText}, {"因数分解の結果", QAccessible::EditableText},
        {"因数分解", QAccessible::Button}, {"終り", QAccessible::Button},
        {"元の数字を入力=>", QAccessible::StaticText}, {"Zelvimor 2008.0528", QAccessible::StaticText}};
    QCOMPARE(shown, expected);
    for (QWidget* hidden : {static_cast<QWidget*>(form.Memo1), static_cast<QWidget*>(form.Button1),
                            static_cast<QWidget*>(form.Button3)})
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(hidden)), -1);

    // The report can be read out.
    QVERIFY(results && results->textInterface());
    QAccessibleTextInterface* text = results->textInterface();
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("2 ) 12\n12 = 2 × 6\n"));
}

// A screen reader reads the field's text in runs of its attributes (Orca
// chooses a voice for each): the whole text is one run, so the number is
// read whole, not as its first digit. What it types goes through the field
// as typing does: full-width digits narrowed, too long refused.
void TestControlsAccessible::fieldReadsAsOneRunOfText()
{
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.Edit1->setText(QStringLiteral("2147483646"));
    form.Edit1->selectAll();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form.Edit1);
    QVERIFY(field && field->textInterface() && field->editableTextInterface());
    QAccessibleTextInterface* text = field->textInterface();

    for (int offset : {0, 5, 9}) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 10);
    }
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(text->text(start, end), QStringLiteral("2147483646"));
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("2147483646"));

    field->editableTextInterface()->replaceText(0, 10, QStringLiteral("１２"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("12"));
    field->setText(QAccessible::Value, QString(TEdit::LongestText + 1, u'1'));
    QCOMPARE(form.Edit1->text(), QStringLiteral("12"));
    field->setText(QAccessible::Value, QStringLiteral("３"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("3"));
}

// A screen reader asks for the line at an offset: it gets the report's
// line, whole, however the view wraps it; the lines before and after it
// are the report's too.
void TestControlsAccessible::resultListReadsReportLines_data()
{
    QTest::addColumn<int>("boundary"); // QAccessible::TextBoundaryType
    QTest::newRow("line") << int(QAccessible::LineBoundary);
    QTest::newRow("paragraph") << int(QAccessible::ParagraphBoundary);
}

void TestControlsAccessible::resultListReadsReportLines()
{
    QFETCH(int, boundary);
    const auto type = QAccessible::TextBoundaryType(boundary);
    FormFixture f;
    f.press(QStringLiteral("2147483646"));
    const QString formula = QStringLiteral("2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331\n");
    const QString shown = f.form.Memo2->toPlainText();
    const int at = int(shown.indexOf(formula));
    QVERIFY(at > 0);
    // The view wraps the formula: it is the reason for this.
    QTextCursor end(f.form.Memo2->document());
    end.setPosition(at + int(formula.size()) - 2);
    QTextCursor start(f.form.Memo2->document());
    start.setPosition(at);
    QVERIFY(f.form.Memo2->cursorRect(end).top() > f.form.Memo2->cursorRect(start).top());

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.form.Memo2);
    QVERIFY(list && list->textInterface() && list->state().multiLine);
    QAccessibleTextInterface* text = list->textInterface();
    int from = -1;
    int to = -1;
    for (const int offset : {at, at + 30, at + int(formula.size()) - 2}) {
        QCOMPARE(text->textAtOffset(offset, type, &from, &to), formula);
        QCOMPARE(from, at);
        QCOMPARE(to, at + int(formula.size()));
    }
    QCOMPARE(text->textBeforeOffset(at + 30, type, &from, &to), QStringLiteral("331\n"));
    QCOMPARE(text->textAfterOffset(at - 1, type, &from, &to), formula);
    QCOMPARE(text->textAtOffset(0, type, &from, &to), QStringLiteral("2 ) 2147483646\n"));
    QCOMPARE(text->textBeforeOffset(0, type, &from, &to), QString());
}

// Any program on the accessibility bus may hand the field and the list any
// int as an offset: each call takes it as the nearest offset of the text
// (reads, edits, the caret and the selection), and a rectangle asked for
// outside the text is none. Run under the sanitizers, where arithmetic on
// an offset as it came overflows.
void TestControlsAccessible::extremeOffsetsFromTheBus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    constexpr int least = std::numeric_limits<int>::min();
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int pastTheEnd = 11; // the text holds 10 characters
    const std::pair<int, int> offsets[] = {{least, 5}, {least, most}, {-1, -1}, {5, pastTheEnd},
                                           {5, most}, {most, least}, {most, most}};
    for (const QString name : {"Edit1", "Memo2"}) {
        for (const QString call : {"text", "text at", "text before", "text after", "character rectangle",
                                   "range extents", "caret", "selection", "scroll", "delete", "insert", "replace"}) {
            for (const auto& [from, to] : offsets)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3..%4").arg(name, call).arg(from).arg(to)))
                    << name << call << from << to;
        }
    }
}

void TestControlsAccessible::extremeOffsetsFromTheBus()
{
    QFETCH(QString, name);
    QFETCH(QString, call);
    QFETCH(int, from);
    QFETCH(int, to);
    FormFixture f;
    const QString before = QStringLiteral("1234567890");
    QWidget* target = control(f.form, name);
    const auto shown = [&] {
        return name == "Edit1" ? f.form.Edit1->text() : f.form.Memo2->toPlainText();
    };
    if (name == "Edit1")
        f.form.Edit1->setText(before);
    else
        f.form.Memo2->setPlainText(before);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
    QAccessibleTextInterface* text = accessible->textInterface();
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    const int length = int(before.size());
    const int start = std::clamp(from, 0, length);
    const int end = std::max(start, std::clamp(to, 0, length));
    int s = -1;
    int e = -1;
    QString after = before;
    if (call == "text") {
        QCOMPARE(text->text(from, to), before.mid(start, end - start));
    } else if (call == "text at" || call == "text before" || call == "text after") {
        const QString read = call == "text at"       ? text->textAtOffset(from, QAccessible::CharBoundary, &s, &e)
                             : call == "text before" ? text->textBeforeOffset(from, QAccessible::WordBoundary, &s, &e)
                                                     : text->textAfterOffset(from, QAccessible::LineBoundary, &s, &e);
        QVERIFY(read.isEmpty() || (s >= 0 && e <= length && read == before.mid(s, e - s)));
    } else if (call == "character rectangle") {
        QCOMPARE(text->characterRect(from).isNull(), from < 0 || from >= length);
    } else if (call == "range extents") {
        // -1 is the end of the text, as AT-SPI has it.
        const int last = to == -1 ? length : end;
        QRect whole;
        for (int i = start; i <= last; ++i)
            whole |= text->characterRect(i);
        QCOMPARE(RangeExtents(accessible, from, to, false), last > start ? whole : QRect());
    } else if (call == "caret") {
        text->setCursorPosition(from);
        QCOMPARE(text->cursorPosition(), std::clamp(from, 0, length));
    } else if (call == "selection") {
        text->setSelection(0, from, to);
        if (text->selectionCount() == 1) {
            text->selection(0, &s, &e);
            QVERIFY(0 <= s && s <= e && e <= length);
        }
    } else if (call == "scroll") {
        text->scrollToSubstring(from, to);
        QVERIFY(0 <= text->cursorPosition() && text->cursorPosition() <= length);
    } else if (call == "delete") {
        editable->deleteText(from, to);
        after.remove(start, end - start);
    } else if (call == "insert") {
        editable->insertText(from, QStringLiteral("7"));
        after.insert(start, u'7');
    } else {
        editable->replaceText(from, to, QStringLiteral("7"));
        after.replace(start, end - start, QStringLiteral("7"));
    }
    QCOMPARE(shown(), after);
}

void TestControlsAccessible::textQueriesAnswerAtEveryOffset_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("boundary"); // QAccessible::TextBoundaryType
    const std::pair<const char*, QAccessible::TextBoundaryType> boundaries[] = {
        {"character", QAccessible::CharBoundary},  {"word", QAccessible::WordBoundary},
        {"sentence", QAccessible::SentenceBoundary}, {"paragraph", QAccessible::ParagraphBoundary},
        {"line", QAccessible::LineBoundary},       {"none", QAccessible::NoBoundary}};
    for (const QString name : {"Edit1", "Memo2"}) {
        for (const auto& [what, boundary] : boundaries)
            QTest::newRow(qPrintable(name + ", by " + what)) << name << int(boundary);
    }
}

void TestControlsAccessible::textQueriesAnswerAtEveryOffset()
{
    // Every query of the text, at every offset from -1 (the end, as AT-SPI
    // has it) to past the end, answers; at and past the end, with the
    // empty range at the end. (Qt 6.4 looped for ever on a word, a sentence
    // or a character at the end: where the caret stands after typing.)
    QFETCH(QString, name);
    QFETCH(int, boundary);
    const auto type = QAccessible::TextBoundaryType(boundary);
    FormFixture f;
    const QString content = name == "Edit1" ? QStringLiteral("12 345") : QStringLiteral("2 ) 12\n2 ) 6\n3\n12 = 2 × 2 × 3");
    if (name == "Edit1")
        f.form.Edit1->setText(content);
    else
        f.form.Memo2->setPlainText(content);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(control(f.form, name))->textInterface();
    const int length = int(content.size());
    for (int offset = -1; offset <= length + 1; ++offset) {
        for (const QString call : {"at", "before", "after"}) {
            int s = -2;
            int e = -2;
            const QString read = call == "at"       ? text->textAtOffset(offset, type, &s, &e)
                                 : call == "before" ? text->textBeforeOffset(offset, type, &s, &e)
                                                    : text->textAfterOffset(offset, type, &s, &e);
            const QString what = QStringLiteral("text %1 offset %2: '%3' %4..%5").arg(call).arg(offset).arg(read).arg(s).arg(e);
            QVERIFY2(read.isEmpty() || (0 <= s && s <= e && e <= length && read == content.mid(s, e - s)),
                     qPrintable(what));
            const bool atEnd = offset == -1 || offset >= length;
            if (call != "before" && atEnd && type != QAccessible::LineBoundary && type != QAccessible::ParagraphBoundary
                && type != QAccessible::NoBoundary)
                QVERIFY2(read.isEmpty() && s == length && e == length, qPrintable(what));
        }
    }
}

QTEST_MAIN(TestControlsAccessible)
#include "tst_controls_accessible.moc"
