// A refused input (access/Refusal): told to a screen reader, a beep and a
// tip that lies within the screen, clear of the controls, and goes when
// asked, letting a click through.
#include "WindowFixture.h"

class TestRefusal : public QObject {
    Q_OBJECT

private slots:
    void refusalIsTold_data();
    void refusalIsTold();
    void refusalTipGoesWhenAsked_data();
    void refusalTipGoesWhenAsked();

private:
    ApplicationFixture app_;
};

// A refusal is told to the eye (a tip at the caret) and to the ear (the
// window's notification, as a press's answer is), saying the limit; the
// focus stays; what was there stays, and what is typed next goes in.
void TestRefusal::refusalIsTold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("way"); // paste, key, commit, accessible
    QTest::addColumn<QString>("told");
    const QString field = QStringLiteral("数字の欄に入るのは 1,024 文字までです。入力は取り消されました");
    const QString list = QStringLiteral("結果の欄に入るのは 20,000 文字までです。入力は取り消されました");
    for (const QString way : {"paste", "key", "commit", "accessible"}) {
        QTest::newRow(qPrintable("number field, " + way)) << "Edit1" << way << field;
        QTest::newRow(qPrintable("result list, " + way)) << "Memo2" << way << list;
    }
}

void TestRefusal::refusalIsTold()
{
    QFETCH(QString, name);
    QFETCH(QString, way);
    QFETCH(QString, told);
    FormFixture f;
    const bool isField = name == "Edit1";
    const int limit = isField ? TEdit::LongestText : TMemo::LongestUserText;
    const QString full(limit, u'1');
    QWidget* refusing = holding(f.form, name, full);

    QCOMPARE(heardNow(f.form), QString());
    if (way == "paste") {
        QGuiApplication::clipboard()->setText(QStringLiteral("2"));
        QTest::keyClick(refusing, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "key") {
        QTest::keyClick(refusing, Qt::Key_2);
    } else if (way == "commit") {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("２"));
        QApplication::sendEvent(refusing, &commit);
    } else {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(refusing);
        accessible->editableTextInterface()->insertText(limit, QStringLiteral("2"));
    }
    QApplication::processEvents();
    QCOMPARE(isField ? f.form.Edit1->text() : f.form.Memo2->toPlainText(), full);
    QVERIFY(refusing->hasFocus());
    QTRY_COMPARE(heardNow(f.form), told);
    QVERIFY(ShownRefusalTip());
    QCOMPARE(ShownRefusalTip()->text(), told);
}

// A refusal's tip lies within the screen, wrapped if it must, and covers
// no control of the window where the screen has room (else at least not
// the refusing control's ring); it goes when asked: Escape (which does
// nothing else), the next key, or a click. A click goes through it: one on
// another control takes the focus there (clicks once landed on a tip over
// the number field and only closed it, the typing then going to the list).
void TestRefusal::refusalTipGoesWhenAsked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asked"); // Escape, a key, a click, a click on the other control
    for (const QString asked : {"Escape", "a key", "a click", "a click on the other control"}) {
        QTest::newRow(qPrintable("number field, " + asked)) << "Edit1" << asked;
        QTest::newRow(qPrintable("result list, " + asked)) << "Memo2" << asked;
    }
}

void TestRefusal::refusalTipGoesWhenAsked()
{
    QFETCH(QString, name);
    QFETCH(QString, asked);
    FormFixture f;
    const bool isField = name == "Edit1";
    const QString full(isField ? TEdit::LongestText : TMemo::LongestUserText, u'1');
    QWidget* refusing = holding(f.form, name, full);
    QWidget* other = isField ? static_cast<QWidget*>(f.form.Memo2) : f.form.Edit1;
    QTest::keyClick(refusing, Qt::Key_2);
    const QLabel* tip = ShownRefusalTip();
    QVERIFY(tip);
    QVERIFY(tip->windowFlags() & Qt::WindowTransparentForInput);
    const QRect shown(tip->mapToGlobal(QPoint(0, 0)), tip->size());
    const QRect screen = f.form.screen()->availableGeometry();
    QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("a tip of %1 x %2 at %3, %4")
                                                    .arg(shown.width()).arg(shown.height())
                                                    .arg(shown.x()).arg(shown.y())));
    const auto onScreen = [](const QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3);
    };
    // Clear of the control's ring, where the screen has room beside it.
    const QRect ring = onScreen(refusing);
    if (std::max(ring.top() - screen.top(), screen.bottom() - ring.bottom()) >= shown.height())
        QVERIFY(!shown.intersects(ring));
    // (A window fitted to its screen may leave no room beside it.)
    if (!f.form.findChild<QScrollArea*>()) {
        const QRect window(f.form.mapToGlobal(QPoint(0, 0)), f.form.size());
        for (const QWidget* control : QList<QWidget*>{f.form.Edit1, f.form.Memo2, f.form.Button4, f.form.Button2})
            QVERIFY2(!shown.intersects(onScreen(control).intersected(window)), control->metaObject()->className());
    }

    if (asked == "Escape")
        QTest::keyClick(refusing, Qt::Key_Escape);
    else if (asked == "a key")
        QTest::keyClick(refusing, Qt::Key_Left);
    else if (asked == "a click")
        QTest::mouseClick(f.form.Label1, Qt::LeftButton);
    else
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!ShownRefusalTip());
    QVERIFY((asked == "a click on the other control" ? other : refusing)->hasFocus());
    QCOMPARE(isField ? f.form.Edit1->text() : f.form.Memo2->toPlainText(), full);
}

QTEST_MAIN(TestRefusal)
#include "tst_refusal.moc"
