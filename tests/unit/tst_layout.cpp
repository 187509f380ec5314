// The window's layout with one Japanese font alone (fontconfig rejecting the
// others; SOINSU_FONT names the family expected): run with IPA's fonts and
// with Noto Sans CJK's. The font is the one expected, every line of the
// result list 17 pixels below the last, a whole ladder in view, and the
// labels level with their controls.
#include "FormFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void theExpectedFontIsUsed();
    void resultListShowsAWholeLadder();
    void labelsAreLevelWithTheirControls();

private:
    ApplicationFixture app_;
};

void TestLayout::theExpectedFontIsUsed()
{
    const QString expected = qEnvironmentVariable("SOINSU_FONT");
    QVERIFY2(!expected.isEmpty(), "SOINSU_FONT names the font this run is for");
    TForm1 form;
    QCOMPARE(QFontInfo(form.Memo2->font()).family(), expected);
    QCOMPARE(QFontInfo(form.Label1->font()).family(), expected);
}

void TestLayout::resultListShowsAWholeLadder()
{
    // 2147483646's ladder is the longest a 32-bit number has: nine lines,
    // all in view at once, as the list's 201 pixels were laid out to show
    // eleven.
    FormFixture f;
    QCOMPARE(f.press("2147483646").size(), 0);
    TMemo* memo = f.form.Memo2;
    QTextDocument* document = memo->document();
    const QTextBlock formula = document->findBlockByNumber(8);
    QVERIFY(formula.text().startsWith("2147483646 = "));
    // Each line 17 pixels below the one before it (the pitch of the 16-pixel
    // fonts the layout was made for, eleven lines to the view), and the
    // formula's last line within the view.
    constexpr int pitch = 17;
    qreal top = document->begin().layout()->position().y();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.layout()->position().y(), top);
        top += pitch * block.layout()->lineCount();
    }
    const qreal formulaEnd = formula.layout()->position().y() + pitch * formula.layout()->lineCount();
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QVERIFY2(formulaEnd <= memo->viewport()->height(),
             qPrintable(QString("the formula ends at %1 px, the view at %2").arg(formulaEnd).arg(memo->viewport()->height())));
    QVERIFY(memo->viewport()->height() / pitch >= 11);
}

void TestLayout::labelsAreLevelWithTheirControls()
{
    // The prompt's text sits level with the field's, and clear of the list.
    TForm1 form;
    const QRect label = form.Label1->geometry();
    const QRect field = form.Edit1->geometry();
    QVERIFY(qAbs(label.center().y() - field.center().y()) <= 1);
    QVERIFY(label.bottom() < form.Memo2->geometry().top());
    QVERIFY(form.Label2->geometry().bottom() < form.height());
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
