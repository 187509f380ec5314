// The window as its screen changes, run at scale 3 with a screen on which
// it fits and one on which it does not: fitted whenever it moves to the
// smaller one, as it was once back on the larger, and the fitted size
// (FittedSize) by what overflows.
#include "FormFixture.h"
#include "WindowPlacement.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void fittedSizeByWhatOverflows_data();
    void fittedSizeByWhatOverflows();
    void fittedWheneverTheScreenChanges();

private:
    ApplicationFixture app_;
};

void TestScreens::fittedSizeByWhatOverflows_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("fitted"); // for 449 x 274 with bars 16 wide
    QTest::newRow("room enough") << QSize(449, 274) << QSize(449, 274);
    QTest::newRow("too narrow: a bar across, none down") << QSize(420, 325) << QSize(420, 290);
    QTest::newRow("too narrow, and the bar leaves too little height") << QSize(420, 280) << QSize(420, 280);
    QTest::newRow("too low: a bar down, none across") << QSize(600, 200) << QSize(465, 200);
    QTest::newRow("too low, and the bar leaves too little width") << QSize(455, 200) << QSize(455, 200);
    QTest::newRow("too small both ways") << QSize(340, 190) << QSize(340, 190);
    QTest::newRow("no active output") << QSize(0, 0) << QSize(449, 274);
    QTest::newRow("a frame larger than the screen") << QSize(-8, -40) << QSize(449, 274);
}

void TestScreens::fittedSizeByWhatOverflows()
{
    QFETCH(QSize, room);
    QFETCH(QSize, fitted);
    QCOMPARE(FittedSize(QSize(449, 274), room, 16), fitted);
}

void TestScreens::fittedWheneverTheScreenChanges()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2); // as the suite's configuration sets them
    QScreen* large = screens[0]->size().width() > screens[1]->size().width() ? screens[0] : screens[1];
    QScreen* small = large == screens[0] ? screens[1] : screens[0];
    FormFixture f;
    f.form.windowHandle()->setScreen(large);
    QApplication::processEvents();
    QApplication::setActiveWindow(&f.form);
    f.form.Memo2->setFocus(Qt::TabFocusReason);
    const auto asDesigned = [&f] {
        return f.form.size() == QSize(449, 274) && !f.form.findChild<QScrollArea*>()
               && f.form.Edit1->parentWidget() == &f.form && f.form.Memo2->parentWidget() == &f.form;
    };
    QTRY_VERIFY(asDesigned());

    for (int round = 0; round < 2; ++round) {
        f.form.windowHandle()->setScreen(small);
        QTRY_VERIFY(f.form.findChild<QScrollArea*>());
        const QRect free = small->availableGeometry();
        QVERIFY(f.form.width() <= free.width() && f.form.height() <= free.height());
        QVERIFY(f.form.Memo2->hasFocus());
        QCOMPARE(f.form.Memo2->geometry(), QRect(8, 32, 433, 201));
        // Tab still goes round the controls, in their order.
        QTest::keyClick(f.form.Memo2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.form.Edit1);
        QTest::keyClick(f.form.Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.form.Memo2);

        f.form.windowHandle()->setScreen(large);
        QTRY_VERIFY(asDesigned());
        QVERIFY(f.form.Memo2->hasFocus());
        QTest::keyClick(f.form.Memo2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.form.Edit1);
        QTest::keyClick(f.form.Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    // The program works on either screen.
    f.form.windowHandle()->setScreen(small);
    QTRY_VERIFY(f.form.findChild<QScrollArea*>());
    QVERIFY(f.press(QStringLiteral("12")).isEmpty());
    QCOMPARE(readBytes(QStringLiteral("12.txt")), joinLines({"2 ) 12", "2 ) 6", "3", "12 = 2 \x81\x7e 2 \x81\x7e 3"}));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
