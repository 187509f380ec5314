// "因数分解" on the real window: the ladder report on screen and on disk,
// the errors, and the factors checked against GNU coreutils' factor.
#include "Dialogs.h"
#include "FactorJob.h"
#include "Factorise.h"
#include "FormFixture.h"
#include "Library.h"

#include <QAccessible>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>

#include <sys/stat.h>

#include <csignal>

namespace {

// What a box adds after the platform's sentence for an input that cannot
// be factorised.
const QString kCanBe = WhatCanBeFactorised + ".";

// The table without the line that holds exactly this number.
QByteArray without(const QByteArray& table, const QByteArray& line)
{
    QByteArray out = "\r\n" + table;
    out.replace("\r\n" + line + "\r\n", "\r\n");
    return out.mid(2);
}

// The table without every hundredth line.
QByteArray everyHundredthLost(const QByteArray& table)
{
    QList<QByteArray> lines = table.split('\n');
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i)
        if (i % 100 != 99)
            out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

QList<QByteArray> sjisLines(const QStringList& lines)
{
    QList<QByteArray> out;
    for (const QString& line : lines)
        out << QByteArray::fromStdString(FromUnicode(line));
    return out;
}

} // namespace

namespace {

// The numbers of a table's lines, by the tests' own reading.
std::vector<int> primesOf(const QByteArray& table)
{
    std::vector<int> primes;
    for (const QByteArray& line : table.split('\n')) {
        if (!line.trimmed().isEmpty())
            primes.push_back(line.trimmed().toInt());
    }
    return primes;
}

// The report of the input, made in this process from the table's primes
// and the library, as a press makes it.
void addLadder(TStrings& report, const std::vector<int>& table, const AnsiString& input)
{
    AddLadder(report, input, PrimeFactors(ReadNumber(input), table));
}

} // namespace

class TestFactor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void report_data();
    void report();
    void enterRunsTheCommand_data();
    void enterRunsTheCommand();
    void fullWidthFormsAreNarrowed_data();
    void fullWidthFormsAreNarrowed();
    void longReportShowsItsFormula_data();
    void longReportShowsItsFormula();
    void answerIsAnnounced_data();
    void answerIsAnnounced();
    void answerIsAnnouncedOnceTheBoxIsClosed();
    void eachAnswerIsAnObjectOfItsOwn();
    void refusalLeavesTheAnswerHeldForABox();
    void pressWhileABoxIsOpenIsRefusedAndTold();
    void assistivePressIsDoneAtOnce();
    void reportIsOverwritten();
    void emptyInput();
    void errors_data();
    void errors();
    void damagedTablesAreRebuilt_data();
    void damagedTablesAreRebuilt();
    void notAFileAtATableName_data();
    void notAFileAtATableName();
    void onlyTheAnswerReachesTheReport();
    void hugeTablesAreRebuiltUnread_data();
    void hugeTablesAreRebuiltUnread();
    void reportThatCannotBeSavedStillShows();
    void reportTooLongToNameSaysSo();
    void tableWithOtherLineBreaks_data();
    void tableWithOtherLineBreaks();
    void agreesWithCoreutilsFactor();
    void pastTheTable_data();
    void pastTheTable();
    void workIsShownAndCancelled_data();
    void workIsShownAndCancelled();
    void sameNumberAgainGoesOn();
    void workerKilledIsToldInABox();

private:
    ApplicationFixture app_;
    QByteArray large_;
};

void TestFactor::initTestCase()
{
    large_ = primeTable(100000);
}

void TestFactor::report_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("12") << "12" << QStringList{"2 ) 12", "2 ) 6", "3", "12 = 2 × 2 × 3"};
    QTest::newRow("360") << "360"
                         << QStringList{"2 ) 360", "2 ) 180", "2 ) 90", "3 ) 45", "3 ) 15", "5",
                                        "360 = 2 × 2 × 2 × 3 × 3 × 5"};
    QTest::newRow("1001") << "1001" << QStringList{"7 ) 1001", "11 ) 143", "13", "1001 = 7 × 11 × 13"};
    QTest::newRow("square of a prime") << "49" << QStringList{"7 ) 49", "7", "49 = 7 × 7"};
    QTest::newRow("prime") << "17" << QStringList{"17 = 素数"};
    QTest::newRow("2 is prime") << "2" << QStringList{"2 = 素数"};
    QTest::newRow("0 is not prime") << "0" << QStringList{"0 = 素数ではありません"};
    QTest::newRow("1 is not prime") << "1" << QStringList{"1 = 素数ではありません"};
    QTest::newRow("minus zero") << "-0" << QStringList{"-0 = 素数ではありません"};
    QTest::newRow("leading zero kept") << "012" << QStringList{"2 ) 12", "2 ) 6", "3", "012 = 2 × 2 × 3"};
    QTest::newRow("leading blank kept") << " 12" << QStringList{"2 ) 12", "2 ) 6", "3", " 12 = 2 × 2 × 3"};
    QTest::newRow("plus sign kept") << "+12" << QStringList{"2 ) 12", "2 ) 6", "3", "+12 = 2 × 2 × 3"};
    QTest::newRow("hexadecimal") << "$C" << QStringList{"2 ) 12", "2 ) 6", "3", "$C = 2 × 2 × 3"};
    QTest::newRow("0X hexadecimal") << "0X0c" << QStringList{"2 ) 12", "2 ) 6", "3", "0X0c = 2 × 2 × 3"};
    QTest::newRow("largest prime") << "2147483647" << QStringList{"2147483647 = 素数"};
    QTest::newRow("largest, in hex") << "$7FFFFFFF" << QStringList{"$7FFFFFFF = 素数"};
    QTest::newRow("one below the largest")
        << "2147483646"
        << QStringList{"2 ) 2147483646", "3 ) 1073741823", "3 ) 357913941", "7 ) 119304647",
                       "11 ) 17043521", "31 ) 1549411", "151 ) 49981", "331",
                       "2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331"};
    QTest::newRow("foot is never divided")
        << "1024"
        << QStringList{"2 ) 1024", "2 ) 512", "2 ) 256", "2 ) 128", "2 ) 64", "2 ) 32", "2 ) 16",
                       "2 ) 8", "2 ) 4", "2", "1024 = 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2"};
    QTest::newRow("square of the largest table prime below √2³¹")
        << "2147117569" << QStringList{"46337 ) 2147117569", "46337", "2147117569 = 46337 × 46337"};
    // Where the walk's bound fell short of ⌊√n⌋, these squares and products
    // of the primes nearest √2³¹ would be reported as primes.
    QTest::newRow("46327²")
        << "2146190929" << QStringList{"46327 ) 2146190929", "46327", "2146190929 = 46327 × 46327"};
    QTest::newRow("46327 × 46337")
        << "2146654199" << QStringList{"46327 ) 2146654199", "46337", "2146654199 = 46327 × 46337"};
    QTest::newRow("46309 × 46327")
        << "2145357043" << QStringList{"46309 ) 2145357043", "46327", "2145357043 = 46309 × 46327"};
    QTest::newRow("prime above the table") << "100003" << QStringList{"100003 = 素数"};
}

void TestFactor::report()
{
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    FormFixture f;
    QCOMPARE(f.press(input).size(), 0);

    const QList<QByteArray> expected = sjisLines(lines);
    QCOMPARE(f.resultLines(), expected);
    QCOMPARE(f.form.Memo2->toPlainText(), lines.join('\n') + '\n');
    QCOMPARE(readBytes(input + ".txt"), joinLines(expected));
    QVERIFY(!f.form.Memo1->isVisible());
}

void TestFactor::enterRunsTheCommand_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a report") << "12";
    QTest::newRow("the empty-input message") << "";
    QTest::newRow("an error box") << "abc";
}

void TestFactor::enterRunsTheCommand()
{
    // Enter in the input field does what a click on 因数分解 does.
    QFETCH(QString, input);
    FormFixture clicked;
    const QList<SeenBox> byClick = clicked.press(input);
    const QStringList clickedFiles = clicked.dir.entries();
    FormFixture entered;
    const QList<SeenBox> byEnter = entered.press(input, true);

    QCOMPARE(byEnter.size(), byClick.size());
    for (int i = 0; i < byEnter.size(); ++i) {
        QCOMPARE(byEnter[i].text, byClick[i].text);
        QCOMPARE(byEnter[i].icon, byClick[i].icon);
    }
    QCOMPARE(entered.resultLines(), clicked.resultLines());
    QCOMPARE(entered.dir.entries(), clickedFiles);
    QVERIFY(!entered.form.Button4->isDefault());

    // Either way the next number is simply typed: the field has the focus,
    // and what is typed replaces what it held, whatever the press showed.
    for (FormFixture* f : {&clicked, &entered}) {
        QCOMPARE(f->form.focusWidget(), f->form.Edit1);
        QTest::keyClicks(f->form.Edit1, "7");
        QCOMPARE(f->form.Edit1->text(), QStringLiteral("7"));
    }
}

void TestFactor::fullWidthFormsAreNarrowed_data()
{
    QTest::addColumn<QString>("typed"); // or pasted, or committed by an input method
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("formula");
    QTest::newRow("digits") << "１２" << "12" << "12 = 2 × 2 × 3";
    QTest::newRow("hexadecimal after ＄") << "＄ｆｆ" << "$ff" << "$ff = 3 × 5 × 17";
    QTest::newRow("hexadecimal after ０Ｘ") << "０Ｘ０Ｃ" << "0X0C" << "0X0C = 2 × 2 × 3";
    QTest::newRow("ｘ and capitals") << "ｘＡ" << "xA" << "xA = 2 × 5";
    QTest::newRow("plus sign and ideographic space") << "\u3000＋１２" << " +12" << " +12 = 2 × 2 × 3";
}

void TestFactor::fullWidthFormsAreNarrowed()
{
    // The field shows what will be factorised and will name the report.
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, formula);
    FormFixture f;
    QCOMPARE(f.press(typed).size(), 0);
    QCOMPARE(f.form.Edit1->text(), shown);
    QCOMPARE(ToUnicode(f.resultLines().last().toStdString()), formula);
    QCOMPARE(f.dir.entries().filter(".txt").first(), shown + ".txt");

    // A full-width minus as well: a negative number, as with "-".
    QCOMPARE(f.press("－１２").value(0).text, "不正な浮動小数点数演算命令" + kCanBe);
    QCOMPARE(f.form.Edit1->text(), QStringLiteral("-12"));
}

// Where the caret was before the press: the user's caret or selection.
enum class CaretBefore { EmptyList, Untouched, AtTheEnd, SelectedToTheEnd, MidList };
Q_DECLARE_METATYPE(CaretBefore)

void TestFactor::longReportShowsItsFormula_data()
{
    QTest::addColumn<QString>("before"); // the report shown before, if any
    QTest::addColumn<CaretBefore>("caret");
    QTest::newRow("first press") << QString() << CaretBefore::EmptyList;
    QTest::newRow("after a short report") << "12" << CaretBefore::Untouched;
    QTest::newRow("after a longer report") << "2147483647" << CaretBefore::Untouched;
    QTest::newRow("caret left at the end") << "12" << CaretBefore::AtTheEnd;
    QTest::newRow("selection to the end") << "12" << CaretBefore::SelectedToTheEnd;
    QTest::newRow("caret left inside") << "2147483646" << CaretBefore::MidList;
}

void TestFactor::longReportShowsItsFormula()
{
    // 2^30: thirty lines, more than the result list shows at once. The view
    // ends at the formula; the caret waits at the first line, where a screen
    // reader starts reading when the user moves into the list, wherever the
    // user left it in the report before.
    QFETCH(QString, before);
    QFETCH(CaretBefore, caret);
    FormFixture f;
    TMemo* memo = f.form.Memo2;
    if (!before.isEmpty())
        f.press(before);
    QTextCursor left(memo->document());
    if (caret == CaretBefore::AtTheEnd || caret == CaretBefore::SelectedToTheEnd)
        left.movePosition(QTextCursor::End);
    if (caret == CaretBefore::SelectedToTheEnd)
        left.setPosition(1, QTextCursor::KeepAnchor);
    if (caret == CaretBefore::MidList)
        left.setPosition(5);
    memo->setTextCursor(left);

    f.press("1073741824");
    QCOMPARE(f.resultLines().size(), 31);
    QVERIFY(memo->verticalScrollBar()->value() > 0);
    QCOMPARE(memo->textCursor().position(), 0);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memo->textCursor().block().text(), QStringLiteral("2 ) 1073741824"));
    QTextCursor formula(memo->document());
    formula.movePosition(QTextCursor::End);
    formula.movePosition(QTextCursor::PreviousBlock);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect(formula)));
    // Scrolled no further than that: the end of the text at the foot of the view.
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    QCOMPARE(memo->cursorRect(end).bottom(), memo->viewport()->height() - 1);
    QCOMPARE(formula.block().text(), QStringLiteral("1073741824 = 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2 × 2"));
    // Every line at the list's pitch, the new first line included.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().lineHeight(), qreal(TMemo::LinePitch));
}

namespace {

// What the window tells a screen reader unasked: the names of its shown
// objects of the notification role.
QStringList announced(QWidget& window)
{
    QStringList names;
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&window);
    for (int i = 0; shown && i < shown->childCount(); ++i) {
        QAccessibleInterface* child = shown->child(i);
        if (child->role() == QAccessible::Notification && !child->state().invisible)
            names << child->text(QAccessible::Name);
    }
    return names;
}

} // namespace

void TestFactor::answerIsAnnounced_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("spoken");

    const QString formula = QStringLiteral("2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331");
    QTest::newRow("a click") << "2147483646" << false << QStringList{formula};
    QTest::newRow("Enter in the field") << "2147483646" << true << QStringList{formula};
    QTest::newRow("a prime") << "17" << false << QStringList{"17 = 素数"};
    QTest::newRow("neither prime nor composite") << "1" << false << QStringList{"1 = 素数ではありません"};
    // A long input is quoted as a box quotes it, its first 40 and last 20
    // characters: the answer is heard, not the zeros.
    const QString zeros(240, u'0');
    QTest::newRow("a long input") << zeros + "12" << false
                                  << QStringList{zeros.left(40) + "…" + zeros.left(18) + "12 = 2 × 2 × 3"};
    // Errors are read out with their boxes.
    QTest::newRow("not a number") << "abc" << false << QStringList{};
    QTest::newRow("a negative number") << "-12" << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
}

void TestFactor::answerIsAnnounced()
{
    QFETCH(QString, input);
    QFETCH(bool, enter);
    QFETCH(QStringList, spoken);
    FormFixture f;
    // The window as it looks before anything is announced.
    f.press("360");
    QApplication::processEvents();
    QCOMPARE(announced(f.form), QStringList{"360 = 2 × 2 × 2 × 3 × 3 × 5"});
    f.press(input, enter);
    QApplication::processEvents();
    QCOMPARE(announced(f.form), spoken);
    // Announced, nothing new is seen: the window looks the same with the
    // notification hidden.
    if (!spoken.isEmpty()) {
        const QImage withNotice = f.form.grab().toImage();
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&f.form);
        for (int i = 0; i < shown->childCount(); ++i) {
            if (shown->child(i)->role() == QAccessible::Notification)
                qobject_cast<QWidget*>(shown->child(i)->object())->hide();
        }
        QVERIFY(announced(f.form).isEmpty());
        QCOMPARE(f.form.grab().toImage(), withNotice);
    }
    // The focus stays in the field, its text selected.
    QCOMPARE(f.form.focusWidget(), f.form.Edit1);
    QCOMPARE(f.form.Edit1->selectedText(), f.form.Edit1->text());
}

void TestFactor::answerIsAnnouncedOnceTheBoxIsClosed()
{
    // A report that cannot be saved still shows: its box is read first, and
    // the answer is told once the box is closed, not while it is open.
    FormFixture f;
    QVERIFY(QDir().mkdir("12.txt"));
    QStringList whileOpen;
    f.form.Edit1->setText("12");
    const QList<SeenBox> boxes = answerBoxes([&] { QTest::mouseClick(f.form.Button4, Qt::LeftButton); },
                                             [&] {
                                                 QApplication::processEvents();
                                                 whileOpen = announced(f.form);
                                             });
    QApplication::processEvents();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(whileOpen, QStringList{});
    QCOMPARE(announced(f.form), QStringList{"12 = 2 × 2 × 3"});
}

// A refusal told while a box holds an answer back (a press refused, made by
// an assistive tool while the box is open) is heard at once, and leaves
// the answer to be told once the box is closed.
void TestFactor::refusalLeavesTheAnswerHeldForABox()
{
    FormFixture f;
    QVERIFY(QDir().mkdir("12.txt"));
    f.form.Edit1->setText("12");
    QStringList whileOpen;
    answerBoxes([&] { QTest::mouseClick(f.form.Button4, Qt::LeftButton); },
                [&] {
                    QAccessible::queryAccessibleInterface(f.form.Button4)
                        ->actionInterface()
                        ->doAction(QAccessibleActionInterface::pressAction());
                    QApplication::processEvents();
                    whileOpen = announced(f.form);
                });
    QApplication::processEvents();
    const QString refused = QStringLiteral("メッセージが開いているため、「因数分解」は実行されませんでした。"
                                           "メッセージを閉じてから押してください");
    QCOMPARE(whileOpen, QStringList{refused});
    QVERIFY2(announced(f.form).contains("12 = 2 × 2 × 3"), qPrintable(announced(f.form).join(" / ")));
}

// An assistive tool can press a button while a box is open (the mouse and
// the keys cannot): the press is refused and told at once, and never run
// later, when the user may have moved on.
void TestFactor::pressWhileABoxIsOpenIsRefusedAndTold()
{
    FormFixture f;
    QStringList whileOpen;
    bool fieldAsItWas = false;
    f.form.Edit1->clear();
    const QList<SeenBox> boxes = answerBoxes([&] { QTest::mouseClick(f.form.Button4, Qt::LeftButton); }, [&] {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(f.form.Edit1);
        field->setText(QAccessible::Value, QStringLiteral("12"));
        f.form.Edit1->setCursorPosition(1);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(f.form.Button4);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Refused as it is made: its notification is shown once the event
        // loop has run. A click that comes while the box is open (a tool's
        // press queued before it opened) is refused as well.
        QApplication::processEvents();
        f.form.Button4->click();
        QApplication::processEvents();
        whileOpen = announced(f.form);
        // The refused presses leave the field as it was: no press took it.
        fieldAsItWas = !f.form.Edit1->hasSelectedText() && f.form.Edit1->cursorPosition() == 1;
    });
    QVERIFY(fieldAsItWas);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("素因数分解する数字を入力して下さい。"));
    QCOMPARE(whileOpen, QStringList{"メッセージが開いているため、「因数分解」は実行されませんでした。"
                                    "メッセージを閉じてから押してください"});
    // Nothing of the refused press is done once the box is closed.
    QApplication::processEvents();
    QVERIFY(!QFile::exists("12.txt"));
    QCOMPARE(f.form.Memo2->toPlainText(), QString());
    QCOMPARE(f.form.Edit1->text(), QStringLiteral("12"));
}

// An assistive tool's press is a press: done at once, on what the field
// holds as it is pressed (Qt pressed 0.1 s later, with a click it shows: a
// second press within that time was lost, and the field read as it was
// then). Only the events already posted run between the press and the check.
void TestFactor::assistivePressIsDoneAtOnce()
{
    FormFixture f;
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(f.form.Edit1);
    QAccessibleActionInterface* button = QAccessible::queryAccessibleInterface(f.form.Button4)->actionInterface();
    QVERIFY(button && button->actionNames().value(0) == QAccessibleActionInterface::pressAction());
    for (const QString number : {"12", "13"}) {
        field->setText(QAccessible::Value, number);
        button->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::sendPostedEvents();
        QVERIFY2(QFile::exists(number + ".txt"), qPrintable(number));
    }
    QApplication::processEvents();
    QCOMPARE(announced(f.form), QStringList{"13 = 素数"});
    QCOMPARE(f.form.Edit1->selectedText(), QStringLiteral("13"));
}

void TestFactor::eachAnswerIsAnObjectOfItsOwn()
{
    // A screen reader reads a notification some time after it is shown:
    // the object told for one answer keeps that answer's text when the next
    // answer comes, however soon (one object renamed was read with the next
    // answer's text, or not at all).
    FormFixture f;
    const auto shownNotification = [&f]() -> QObject* {
        QApplication::processEvents();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form);
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            if (child->role() == QAccessible::Notification && !child->state().invisible)
                return child->object();
        }
        return nullptr;
    };
    f.press("54");
    const QPointer<QObject> first = shownNotification();
    QVERIFY(first);
    f.press("55");
    const QPointer<QObject> second = shownNotification();
    QVERIFY(second && second != first);
    QVERIFY(first); // kept a while, for a screen reader still reading it
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(first);
    QCOMPARE(told->text(QAccessible::Name), QStringLiteral("54 = 2 × 3 × 3 × 3"));
    QVERIFY(told->state().invisible);
    QCOMPARE(QAccessible::queryAccessibleInterface(second)->text(QAccessible::Name), QStringLiteral("55 = 5 × 11"));
    QCOMPARE(announced(f.form), QStringList{"55 = 5 × 11"});
}

void TestFactor::reportIsOverwritten()
{
    FormFixture f;
    QVERIFY(writeBytes("12.txt", QByteArray(40000, 'x')));
    f.press("12");
    const QByteArray report = readBytes("12.txt");
    QCOMPARE(report, sjisBytes("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n"));
    QCOMPARE(report.size(), 36);
    f.press("12");
    QCOMPARE(readBytes("12.txt"), report);
    QCOMPARE(f.dir.entries(), (QStringList{"12.txt", kLargeTable, kSmallTable}));
}

void TestFactor::emptyInput()
{
    FormFixture f;
    // Even an empty input builds the tables first.
    QList<SeenBox> boxes = f.press("");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("素因数分解する数字を入力して下さい。"));
    QCOMPARE(boxes[0].title, ApplicationTitle());
    QCOMPARE(f.dir.entries(), (QStringList{kLargeTable, kSmallTable}));

    // It leaves the last report on screen.
    f.press("12");
    boxes = f.press("");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(f.form.Memo2->toPlainText(), QStringLiteral("2 ) 12\n2 ) 6\n3\n12 = 2 × 2 × 3\n"));
    QCOMPARE(f.dir.entries(), (QStringList{"12.txt", kLargeTable, kSmallTable}));
}

void TestFactor::errors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("smallTable"); // null: no file
    QTest::addColumn<QByteArray>("largeTable"); // null: no file, built on the press
    QTest::addColumn<QString>("folder");        // a folder made beforehand
    QTest::addColumn<QString>("box");

    const QByteArray none;
    const QByteArray small = primeTable(1000);
    QTest::newRow("letters") << "abc" << none << none << "" << "'abc' は整数ではありません" + kCanBe;
    QTest::newRow("trailing blank") << "12 " << none << large_ << "" << "'12 ' は整数ではありません" + kCanBe;
    QTest::newRow("decimal point") << "1.5" << none << large_ << "" << "'1.5' は整数ではありません" + kCanBe;
    // The platform's sentence, and what can be typed instead.
    QTest::newRow("more than 8 hexadecimal digits")
        << "$100000000" << none << large_ << ""
        << "'$100000000' は整数ではありません。因数分解できるのは、0 以上の整数 (10 進数は何桁でも、$、x、0x に続く "
           "16 進数は 7FFFFFFF まで) です.";
    // Only the full-width forms of a number's characters are narrowed.
    QTest::newRow("full-width digits and a kana") << "１２あ" << none << large_ << "" << "'12あ' は整数ではありません" + kCanBe;
    QTest::newRow("full-width g is no hex digit") << "＄ｇ" << none << large_ << "" << "'$ｇ' は整数ではありません" + kCanBe;
    QTest::newRow("no Shift-JIS form") << "1😀" << none << large_ << "" << "'1?' は整数ではありません" + kCanBe;
    QTest::newRow("negative") << "-12" << none << large_ << "" << "不正な浮動小数点数演算命令" + kCanBe;
    QTest::newRow("smallest") << "-2147483648" << none << large_ << "" << "不正な浮動小数点数演算命令" + kCanBe;
    QTest::newRow("hex pattern above 7FFFFFFF") << "$FFFFFFFF" << none << large_ << "" << "不正な浮動小数点数演算命令" + kCanBe;

    // The longest paste the field takes: the box quotes it in part, so that
    // what went wrong stays in view.
    const QString paste = QString(1023, u'1') + u'a';
    QTest::newRow("long paste") << paste << none << large_ << ""
                                << "'" + paste.left(40) + "…" + paste.right(20) + "' は整数ではありません" + kCanBe;
    QTest::newRow("invisible character") << "1\u200B2" << none << large_ << "" << "'1?2' は整数ではありません" + kCanBe;

    // A folder at a table's name: the box names the folder it is in, and
    // says what to do.
    const QString folderAt = "素数表 %1 を作れません。フォルダー <folder> に %1 という名前のフォルダーがあります。"
                             "そのフォルダーを移すか、名前を変えてください.";
    QTest::newRow("large table name is a folder") << "12" << none << none << "素数.dll" << folderAt.arg("素数.dll");
    QTest::newRow("small table name is a folder") << "12" << none << none << "素数.txt" << folderAt.arg("素数.txt");
}

void TestFactor::errors()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, smallTable);
    QFETCH(QByteArray, largeTable);
    QFETCH(QString, folder);
    QFETCH(QString, box);

    FormFixture f;
    if (!smallTable.isNull())
        QVERIFY(writeBytes(kSmallTable, smallTable));
    if (!largeTable.isNull())
        QVERIFY(writeBytes(kLargeTable, largeTable));
    if (!folder.isEmpty())
        QVERIFY(QDir().mkdir(folder));
    const QStringList before = f.dir.entries();

    const QList<SeenBox> boxes = f.press(input);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, box.replace("<folder>", QDir::currentPath()));
    QCOMPARE(boxes[0].title, ApplicationTitle());
    QCOMPARE(boxes[0].icon, int(QMessageBox::Critical));
    QVERIFY(f.form.isVisible());

    // No report, no half-written file; the given tables are left as they
    // were, and a table built on the way is whole.
    QVERIFY(!QFileInfo::exists(input + ".txt"));
    // Nothing of a failed press is left in the result list: no part of a
    // table that was not saved.
    QCOMPARE(f.form.Memo2->Lines->Count(), 0);
    QCOMPARE(f.form.Memo2->toPlainText(), QString());
    for (const QString& entry : f.dir.entries()) {
        if (before.contains(entry))
            continue;
        if (entry == kSmallTable)
            QCOMPARE(readBytes(entry), primeTable(1000));
        else if (entry == kLargeTable)
            QCOMPARE(readBytes(entry), large_);
        else
            QFAIL(qPrintable("unexpected file " + entry));
    }
    if (!smallTable.isNull())
        QCOMPARE(readBytes(kSmallTable), smallTable);
    if (!largeTable.isNull())
        QCOMPARE(readBytes(kLargeTable), largeTable);
}

void TestFactor::damagedTablesAreRebuilt_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("smallTable"); // null: no file
    QTest::addColumn<QByteArray>("largeTable"); // null: no file, built on the press
    QTest::addColumn<QStringList>("boxes");

    const QByteArray none;
    const QByteArray small = primeTable(1000);
    // A large table that is not the real one is never walked: whatever the
    // damage, it is built anew, the user is told once, and the press answers.
    const QStringList brokenLarge{"素数表 素数.dll が壊れていたため、作り直しました"};
    QTest::newRow("large table lost a prime") << "9" << none << without(large_, "3") << brokenLarge;
    QTest::newRow("large table lost the root of 2147117569")
        << "2147117569" << none << without(large_, "46337") << brokenLarge;
    QTest::newRow("large table lost every 100th line") << "12" << none << everyHundredthLost(large_) << brokenLarge;
    QTest::newRow("large table with 7 moved to the top") << "14" << none << "7\r\n" + without(large_, "7") 
                                                         << brokenLarge;
    QTest::newRow("large table with 2 changed to 3") << "1024" << none << "3" + large_.mid(1) << brokenLarge;
    QTest::newRow("large table with a composite in order")
        << "12" << none << QByteArray(large_).replace("\r\n5\r\n", "\r\n4\r\n5\r\n") << brokenLarge;
    QTest::newRow("large table with a leading zero") << "12" << none << "0" + large_ << brokenLarge;
    // Walked, -2 would divide 0 for ever.
    QTest::newRow("large table starting with -2, input 0") << "0" << none << "-2\r\n" + large_ << brokenLarge;
    QTest::newRow("large table with 1") << "12" << none << "1\r\n" + large_ << brokenLarge;
    QTest::newRow("large table with 0") << "12" << none << "0\r\n" + large_ << brokenLarge;
    QTest::newRow("large table with text") << "12" << none << "two\r\n" + large_ << brokenLarge;
    QTest::newRow("large table truncated") << "2147483647" << none << large_.left(500) << brokenLarge;
    QTest::newRow("large table empty") << "12" << none << QByteArray("") << brokenLarge;
    QTest::newRow("large table one huge line") << "12" << none << QByteArray(20 << 20, '7') << brokenLarge;
    // Checked before the input is read.
    QTest::newRow("large table broken, input not a number")
        << "abc" << none << "1\r\n" + large_ << brokenLarge + QStringList{"'abc' は整数ではありません" + kCanBe};

    // A small table that is not the real one is never walked either: it is
    // built anew before the large table, and no crafted table can make the
    // build slow.
    const QStringList brokenSmall{"素数表 素数.txt が壊れていたため、作り直しました"};
    QTest::newRow("small table lost a prime") << "12" << without(small, "3") << none << brokenSmall;
    QTest::newRow("small table cut after 400 bytes") << "12" << small.left(small.lastIndexOf("\r\n", 400) + 2)
                                                     << none << brokenSmall;
    QTest::newRow("small table ending at 317") << "12" << primeTable(317) << none << brokenSmall;
    QTest::newRow("small table longer") << "12" << small + "1009\r\n" << none << brokenSmall;
    QTest::newRow("small table with 1") << "12" << "1\r\n" + small << none << brokenSmall;
    QTest::newRow("small table with 0") << "12" << QByteArray("0\r\n") << none << brokenSmall;
    QTest::newRow("small table empty") << "12" << QByteArray("") << none << brokenSmall;
    QTest::newRow("small table too short") << "12" << QByteArray("2\r\n3\r\n") << none << brokenSmall;
    QTest::newRow("small table with text") << "12" << "x\r\n" + small << none << brokenSmall;
    // Each of these once froze the window: the line laid out in the result
    // list, or a build that walked every line for every candidate.
    QTest::newRow("small table one 1 MB line") << "12" << QByteArray(1 << 20, '7') << none << brokenSmall;
    QTest::newRow("small table of 100,000 2s, then 1") << "12" << QByteArray("2\r\n").repeated(100000) + "1\r\n"
                                                      << none << brokenSmall;
    QTest::newRow("small table of 2s in its own size") << "12" << QByteArray("2\r\n").repeated(270) << none
                                                       << brokenSmall;
    // Both damaged: the small one is built anew for the large one, and the
    // one box names both.
    QTest::newRow("both tables damaged") << "12" << without(small, "3") << without(large_, "3")
                                         << QStringList{"素数表 素数.txt と 素数.dll が壊れていたため、作り直しました"};

}

void TestFactor::notAFileAtATableName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // Whatever stands at a table's name in place of the file, it is the
    // damaged table it replaces: built anew, told once, and the press
    // answers.
    for (const QString& name : {kLargeTable, kSmallTable}) {
        for (const char* kind : {"FIFO", "link to nothing", "link to a device"})
            QTest::addRow("%s at %s", kind, qPrintable(name)) << name << QString(kind);
    }
}

void TestFactor::notAFileAtATableName()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    FormFixture f;
    const QByteArray small = primeTable(1000);
    if (name == kLargeTable)
        QVERIFY(writeBytes(kSmallTable, small));
    const QByteArray path = QFile::encodeName(name);
    if (kind == "FIFO")
        QCOMPARE(mkfifo(path.constData(), 0666), 0);
    else if (kind == "link to nothing")
        QVERIFY(QFile::link("nowhere", name));
    else if (kind == "link to a device")
        QVERIFY(QFile::link("/dev/null", name));
    else
        QFAIL("unknown kind");

    const QList<SeenBox> seen = f.press("12");
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, "素数表 " + name + " が壊れていたため、作り直しました");
    QCOMPARE(readBytes(kSmallTable), small);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(readBytes("12.txt"), sjisBytes("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n"));
    QVERIFY(!QFileInfo(name).isSymLink());
}

void TestFactor::onlyTheAnswerReachesTheReport()
{
    // A box a press opens stops the mouse and the keyboard, not an
    // assistive tool: while the box about a rebuilt table is open, one
    // types into the result list and presses 因数分解 again for another
    // number. The report holds its answer alone, and no press runs inside
    // another.
    FormFixture f;
    QVERIFY(writeBytes(kLargeTable, "1\r\n" + large_));
    f.form.Edit1->setText("12");
    const QList<SeenBox> seen = answerBoxes([&] { QTest::mouseClick(f.form.Button4, Qt::LeftButton); },
                                            [&] {
                                                f.form.Memo2->moveCursor(QTextCursor::Start);
                                                f.form.Memo2->insertPlainText("typed meanwhile\n");
                                                f.form.Edit1->setText("15");
                                                f.form.Button4->click();
                                            });
    QApplication::processEvents();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("素数表 素数.dll が壊れていたため、作り直しました"));
    QCOMPARE(readBytes("12.txt"), sjisBytes("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n"));
    QVERIFY(!QFileInfo::exists("15.txt"));
}

void TestFactor::damagedTablesAreRebuilt()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, smallTable);
    QFETCH(QByteArray, largeTable);
    QFETCH(QStringList, boxes);

    FormFixture f;
    if (!smallTable.isNull())
        QVERIFY(writeBytes(kSmallTable, smallTable));
    if (!largeTable.isNull())
        QVERIFY(writeBytes(kLargeTable, largeTable));

    const QList<SeenBox> seen = f.press(input);
    QStringList texts;
    for (const SeenBox& box : seen)
        texts << box.text;
    QCOMPARE(texts, boxes);
    QCOMPARE(seen[0].icon, int(QMessageBox::NoIcon));
    QCOMPARE(readBytes(kSmallTable), primeTable(1000));
    QCOMPARE(readBytes(kLargeTable), large_);
    if (seen.size() == 1) { // and the press answers, from the real table
        const QList<QByteArray> lines = f.resultLines();
        QVERIFY(lines.last().startsWith(input.toLatin1() + " = "));
        QCOMPARE(readBytes(input + ".txt"), joinLines(lines));
        TStrings expected;
        QVERIFY_THROWS_NO_EXCEPTION(addLadder(expected, primesOf(large_), input.toStdString()));
        QCOMPARE(ToUnicode(f.form.Memo2->Lines->Text()), ToUnicode(expected.Text()));
    }
    // Told once: the next press answers without a box.
    QCOMPARE(f.press("12").size(), 0);
}

void TestFactor::hugeTablesAreRebuiltUnread_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("box");
    QTest::newRow("large table") << kLargeTable << "素数表 素数.dll が壊れていたため、作り直しました";
    QTest::newRow("small table, no large one") << kSmallTable << "素数表 素数.txt が壊れていたため、作り直しました";
}

void TestFactor::hugeTablesAreRebuiltUnread()
{
    // A sparse file of 2 GiB: read whole, it would take seconds and as much
    // memory again. It is not the table by its size alone, and is replaced.
    QFETCH(QString, table);
    QFETCH(QString, box);
    FormFixture f;
    QFile huge(table);
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));
    huge.close();

    const QList<SeenBox> boxes = f.press("12");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, box);
    QCOMPARE(readBytes("12.txt"), sjisBytes("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n"));
    QCOMPARE(readBytes(kSmallTable), primeTable(1000));
    QCOMPARE(readBytes(kLargeTable), large_);
}

void TestFactor::reportThatCannotBeSavedStillShows()
{
    FormFixture f;
    QVERIFY(QDir().mkdir("12.txt"));
    const QList<SeenBox> boxes = f.press("12");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, "ファイル 12.txt を作成できません。フォルダー " + f.dir.path()
                                + " に 12.txt という名前のフォルダーがあります。そのフォルダーを移すか、名前を変えてください.");
    QCOMPARE(f.form.Memo2->toPlainText(), QStringLiteral("2 ) 12\n2 ) 6\n3\n12 = 2 × 2 × 3\n"));
    QVERIFY(QFileInfo("12.txt").isDir());
}

void TestFactor::reportTooLongToNameSaysSo()
{
    // A valid number of 252 characters or more gives a name longer than a
    // file system takes: the box says the report was not saved, with the
    // name quoted in part so that the reason stays in view.
    FormFixture f;
    const QString input = QString(300, u'0') + "12";
    const QList<SeenBox> boxes = f.press(input);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, "ファイル " + QString(40, u'0') + "…" + QString(14, u'0')
                                + "12.txt を作成できません。名前が長すぎます。ファイル名は 255 バイト (数字なら 251 文字) までです.");
    QCOMPARE(f.form.Memo2->Lines->Count(), 4);
    QCOMPARE(f.dir.entries(), (QStringList{kLargeTable, kSmallTable}));
}

void TestFactor::tableWithOtherLineBreaks_data()
{
    QTest::addColumn<QByteArray>("largeTable");
    QByteArray lf = large_;
    lf.replace("\r\n", "\n");
    QByteArray cr = large_;
    cr.replace("\r\n", "\r");
    QTest::newRow("LF only") << lf;
    QTest::newRow("CR only") << cr;
    QTest::newRow("no final break") << large_.chopped(2);
}

void TestFactor::tableWithOtherLineBreaks()
{
    QFETCH(QByteArray, largeTable);
    FormFixture f;
    QVERIFY(writeBytes(kLargeTable, largeTable));
    QCOMPARE(f.press("2147117569").size(), 0);
    QCOMPARE(readBytes("2147117569.txt"), sjisBytes("46337 ) 2147117569\r\n46337\r\n2147117569 = 46337 × 46337\r\n"));
    QCOMPARE(readBytes(kLargeTable), largeTable);
}

void TestFactor::agreesWithCoreutilsFactor()
{
    // Random values, squares and products of primes near √2³¹, the values
    // just below 2³¹, and powers of two.
    QList<qint64> inputs;
    QRandomGenerator random(20080528);
    for (int i = 0; i < 2500; ++i)
        inputs << random.bounded(2, 2147483647);
    const QList<qint64> nearRoot{46273, 46279, 46301, 46307, 46309, 46327, 46337, 46349};
    for (const qint64 p : nearRoot)
        for (const qint64 q : nearRoot)
            if (p * q <= 2147483647)
                inputs << p * q;
    for (qint64 k = 0; k < 300; ++k)
        inputs << 2147483647 - k;
    for (int k = 1; k < 31; ++k)
        inputs << (qint64(1) << k);

    QProcess factor;
    factor.start("factor", QStringList{});
    QVERIFY2(factor.waitForStarted(), "GNU coreutils factor is needed");
    for (const qint64 n : inputs)
        factor.write(QByteArray::number(n) + "\n");
    factor.closeWriteChannel();
    QVERIFY(factor.waitForFinished());
    const QList<QByteArray> expected = factor.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(expected.size(), inputs.size());

    // The factorisation itself, for every input; every 100th also through a
    // real press, whose report and file must be the same lines.
    const std::vector<int> table = primesOf(large_);
    FormFixture f;
    const QByteArray times = sjisBytes(" × ");
    const QByteArray prime = sjisBytes("素数");
    for (int i = 0; i < inputs.size(); ++i) {
        const QString input = QString::number(inputs[i]);
        TStrings report;
        QVERIFY_THROWS_NO_EXCEPTION(addLadder(report, table, input.toStdString()));
        QList<QByteArray> lines;
        for (int l = 0; l < report.Count(); ++l)
            lines << QByteArray(report.Strings(l).data(), qsizetype(report.Strings(l).size()));

        QByteArray formula = lines.last();
        QVERIFY(formula.startsWith(input.toLatin1() + " = "));
        formula = formula.mid(input.size() + 3);
        QByteArray factors = formula == prime ? input.toLatin1() : formula.replace(times, " ");
        QCOMPARE(input.toLatin1() + ": " + factors, expected[i]);

        // Each ladder line divides what the line before left; the foot is what remains.
        qint64 n = inputs[i];
        for (int l = 0; l + 2 < lines.size(); ++l) {
            const QList<QByteArray> step = lines[l].split(' ');
            QCOMPARE(step.size(), 3);
            QCOMPARE(step[2].toLongLong(), n);
            n /= step[0].toLongLong();
        }
        if (lines.size() > 1)
            QCOMPARE(lines[lines.size() - 2].toLongLong(), n);

        if (i % 100 == 0) {
            QCOMPARE(f.press(input).size(), 0);
            QCOMPARE(f.resultLines(), lines);
            QCOMPARE(readBytes(input + ".txt"), joinLines(lines));
        }
    }
}

namespace {

// Two primes of 35 digits: the worker would take half a minute or more.
const QString kSlow = QStringLiteral("300000000000000000000000000000006080000000000000000000000000000005597");
const QString kDigitsLeft = QStringLiteral("残りの 69 桁を因数分解しています");

// The report, made by the tests' own reading of the ladder from primes
// known by construction.
QStringList ladderOf(const QString& input, const QStringList& primes)
{
    if (primes.size() == 1)
        return {input + " = 素数"};
    Integer n = 1;
    for (const QString& p : primes)
        n *= Integer(p.toStdString());
    QStringList lines;
    for (qsizetype i = 0; i + 1 < primes.size(); ++i) {
        lines << primes[i] + " ) " + QString::fromStdString(n.get_str());
        n /= Integer(primes[i].toStdString());
    }
    lines << primes.last() << input + " = " + primes.join(" × ");
    return lines;
}

// The worker's process id while it works.
qint64 workerOf(TForm1& form)
{
    const FactorJob* job = form.findChild<FactorJob*>();
    return job ? job->WorkerId() : 0;
}


bool doneWorking(TForm1& form)
{
    return QTest::qWaitFor([&form] { return !form.Working(); }, 300000);
}

} // namespace

void TestFactor::pastTheTable_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("lines");
    // Within a press (below 2^64), written out whole.
    QTest::newRow("2^64 - 1")
        << "18446744073709551615"
        << QStringList{"3 ) 18446744073709551615", "5 ) 6148914691236517205", "17 ) 1229782938247303441",
                       "257 ) 72340172838076673", "641 ) 281479271743489", "65537 ) 439125228929", "6700417",
                       "18446744073709551615 = 3 × 5 × 17 × 257 × 641 × 65537 × 6700417"};
    QTest::newRow("largest 64-bit prime") << "18446744073709551557" << QStringList{"18446744073709551557 = 素数"};
    QTest::newRow("two 32-bit primes, leading blank and zeros kept")
        << " 0018446743979220271189"
        << ladderOf(" 0018446743979220271189", {"4294967279", "4294967291"});
    QTest::newRow("square past the table") << "10000600009" << ladderOf("10000600009", {"100003", "100003"});
    // By the worker.
    QTest::newRow("prime just past 2^64") << "18446744073709551629" << QStringList{"18446744073709551629 = 素数"};
    QTest::newRow("table primes, then a 25-digit prime squared")
        << "+24000000000000000000000336000000000000000000001176"
        << ladderOf("+24000000000000000000000336000000000000000000001176",
                    {"2", "2", "2", "3", "1000000000000000000000007", "1000000000000000000000007"});
    QTest::newRow("40 digits, two primes")
        << "1000000000000000005490000000000000001989"
        << ladderOf("1000000000000000005490000000000000001989", {"10000000000000000051", "100000000000000000039"});
    QTest::newRow("60 digits, two primes")
        << "121932631137021795226185032752758725782151044046102621551703"
        << ladderOf("121932631137021795226185032752758725782151044046102621551703",
                    {"123456789012345678901234567907", "987654321098765432109876543229"});
    // Past the file name's limit: factorised and shown, with its box.
    const QString tooLong = "1" + QString(251, u'0');
    QStringList powers;
    for (int i = 0; i < 251; ++i)
        powers << "2";
    for (int i = 0; i < 251; ++i)
        powers << "5";
    QTest::newRow("10^251, past the file name's limit") << tooLong << ladderOf(tooLong, powers);
}

void TestFactor::pastTheTable()
{
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    FormFixture f;
    const QList<SeenBox> boxes = answerBoxes([&] {
        f.press(input);
        QVERIFY(doneWorking(f.form));
    });
    QApplication::processEvents();
    const QList<QByteArray> expected = sjisLines(lines);
    QCOMPARE(f.resultLines(), expected);
    if (input.size() <= 251) {
        QCOMPARE(boxes.size(), 0);
        QCOMPARE(readBytes(input + ".txt"), joinLines(expected));
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("名前が長すぎます"), qPrintable(boxes[0].text));
    }
    QCOMPARE(f.form.Button4->text(), QStringLiteral("因数分解"));
}

void TestFactor::workIsShownAndCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape in the field") << "escape";
    QTest::newRow("Escape in the result list") << "escape in list";
    QTest::newRow("a click on 中止") << "click";
    QTest::newRow("a screen reader's press of 中止") << "assistive";
    QTest::newRow("Enter on another number") << "another";
    QTest::newRow("終り") << "quit";
}

void TestFactor::workIsShownAndCancelled()
{
    QFETCH(QString, how);
    FormFixture f;
    QVERIFY(writeBytes(kLargeTable, large_));
    // 12 × the slow number: the table's divisions are known at once.
    const QString input = "3600000000000000000000000000000072960000000000000000000000000000067164";
    f.press(input);
    QVERIFY(f.form.Working());
    const qint64 worker = workerOf(f.form);
    QVERIFY(worker > 0);

    // Within about half a second the list shows what is known and that the
    // work goes on; the button is the cancel, and the window answers.
    QVERIFY(QTest::qWaitFor([&] { return f.resultLines().size() == 4; }, 300000));
    const QStringList known = ladderOf(input, {"2", "2", "3", kSlow}).mid(0, 3);
    QCOMPARE(f.resultLines().mid(0, 3), sjisLines(known));
    QVERIFY2(ToUnicode(f.resultLines()[3].toStdString()).startsWith(kDigitsLeft + " ("),
             f.resultLines()[3].constData());
    QCOMPARE(f.form.Button4->text(), QStringLiteral("中止"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.form.Button4)->text(QAccessible::Name), QStringLiteral("中止"));
    QTest::keyClicks(f.form.Edit1, "7");
    QCOMPARE(f.form.Edit1->text(), QStringLiteral("7"));
    QTest::keyClick(f.form.Edit1, Qt::Key_Backspace);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.form.Memo2)->text(QAccessible::Name), QStringLiteral("因数分解の結果"));

    if (how == "escape") {
        QTest::keyClick(f.form.Edit1, Qt::Key_Escape);
    } else if (how == "escape in list") {
        f.form.Memo2->setFocus();
        QTest::keyClick(f.form.Memo2, Qt::Key_Escape);
    } else if (how == "click") {
        QTest::mouseClick(f.form.Button4, Qt::LeftButton);
    } else if (how == "assistive") {
        QAccessible::queryAccessibleInterface(f.form.Button4)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCoreApplication::sendPostedEvents();
    } else if (how == "another") {
        QCOMPARE(f.press("12", true).size(), 0);
        QCOMPARE(readBytes("12.txt"), sjisBytes("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n"));
    } else if (how == "quit") {
        QTest::mouseClick(f.form.Button2, Qt::LeftButton);
        QVERIFY(!f.form.isVisible());
    }
    // Ended at once: no worker left, no report, and the user told.
    QVERIFY(processGone(worker));
    QVERIFY(!f.form.Working());
    QVERIFY(!QFile::exists(input + ".txt"));
    QCOMPARE(f.form.Button4->text(), QStringLiteral("因数分解"));
    if (how == "another" || how == "quit") // the window has gone, or has moved on
        return;
    QApplication::processEvents();
    QCOMPARE(f.resultLines().last(), sjisBytes(qPrintable(input + " の因数分解を中止しました")));
    QCOMPARE(announced(f.form), QStringList{input.left(40) + "…" + input.right(20) + " の因数分解を中止しました"});
}

void TestFactor::sameNumberAgainGoesOn()
{
    // Enter again on the number being worked on does not start it over.
    FormFixture f;
    f.press(kSlow);
    const qint64 worker = workerOf(f.form);
    QVERIFY(worker > 0);
    QTest::keyClick(f.form.Edit1, Qt::Key_Return);
    QCOMPARE(workerOf(f.form), worker);
    QVERIFY(f.form.Working());
    QApplication::processEvents();
    QVERIFY2(announced(f.form).contains(kSlow.left(40) + "…" + kSlow.right(20)
                                        + " はまだ因数分解しています。中止するには Esc を押してください"),
             qPrintable(announced(f.form).join(" / ")));
    f.form.CancelWork();
    QVERIFY(processGone(worker));
}

void TestFactor::workerKilledIsToldInABox()
{
    // A library that ends unasked (killed, out of memory, crashed) is told
    // in a box; the window goes on, and no report is written.
    FormFixture f;
    f.press(kSlow);
    const qint64 worker = workerOf(f.form);
    QVERIFY(worker > 0);
    const QList<SeenBox> boxes = answerBoxes([&] {
        ::kill(pid_t(worker), SIGKILL);
        QVERIFY(doneWorking(f.form));
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("因数分解のプロセスが途中で終了しました (シグナル 9: Killed)。"
                                           "もう一度押すと、初めからやり直します."));
    QCOMPARE(boxes[0].icon, int(QMessageBox::Critical));
    QVERIFY(!QFile::exists(kSlow + ".txt"));
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.form.Button4->text(), QStringLiteral("因数分解"));
    // And the next press answers.
    QCOMPARE(f.press("12").size(), 0);
    QVERIFY(QFile::exists("12.txt"));
}

QTEST_MAIN(TestFactor)
#include "tst_factor.moc"
