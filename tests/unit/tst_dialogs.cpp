// The message boxes (vcl/Dialogs): their title, text, icon and button,
// a long text cut, whole on the screen at any scale, their owner, and the
// keys that close them.
#include "WindowFixture.h"

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void titleFromProgramName_data();
    void titleFromProgramName();
    void errorBox_data();
    void errorBox();
    void showMessageBox();
    void longMessageIsCutInTheBox();
    void boxIsWholeOnTheScreen_data();
    void boxIsWholeOnTheScreen();
    void boxBelongsToTheWindowNotATip();
    void boxClosesByKey_data();
    void boxClosesByKey();

private:
    ApplicationFixture app_;
};

void TestDialogs::titleFromProgramName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "Project1" << "Project1";
    QTest::newRow("upper case") << "PROJECT1" << "Project1";
    QTest::newRow("cut at the first dot") << "Project1.bin.old" << "Project1";
    QTest::newRow("first character kept") << "tst_dialogs" << "tst_dialogs";
    QTest::newRow("Japanese") << "素因数.exe" << "素因数";
}

void TestDialogs::titleFromProgramName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(TitleFromFileName(fileName), title);
    QCOMPARE(ApplicationTitle(), QStringLiteral("tst_dialogs"));
}

void TestDialogs::errorBox_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Japanese gets a full stop") << "ゼロによる除算" << "ゼロによる除算.";
    QTest::newRow("quoted text gets one") << "'abc' は整数ではありません" << "'abc' は整数ではありません.";
    QTest::newRow("letter gets one") << "abc" << "abc.";
    QTest::newRow("full stop stays single") << "done." << "done.";
    QTest::newRow("bracket sorts below") << "(x)" << "(x)";
    QTest::newRow("blank sorts below") << "x " << "x ";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestDialogs::errorBox()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TForm1 form;
    QVERIFY(showAndWait(form));

    const QList<SeenBox> boxes = answerBoxes([&] {
        Application->Dispatch([&] { throw EConvertError(message); });
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, ApplicationTitle());
    QCOMPARE(boxes[0].text, shown);
    QCOMPARE(boxes[0].icon, int(QMessageBox::Critical));
    // The one button reads "OK" with Qt's Japanese texts loaded, and shows no icon.
    QCOMPARE(boxes[0].buttons, QStringList{"OK"});
    QVERIFY(!boxes[0].buttonIcons);
    QVERIFY(centred(boxes[0].geometry, form.screen()));
    QVERIFY(inWindowFont(boxes[0].font, form));
    QVERIFY(form.isVisible()); // the program goes on
}

void TestDialogs::showMessageBox()
{
    const TForm1 form;
    const QList<SeenBox> boxes = answerBoxes([] { ShowMessage(Sjis("既に実行しました")); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, ApplicationTitle());
    QCOMPARE(boxes[0].text, QStringLiteral("既に実行しました"));
    QCOMPARE(boxes[0].icon, int(QMessageBox::NoIcon));
    QCOMPARE(boxes[0].buttons, QStringList{"OK"});
    QVERIFY(!boxes[0].buttonIcons);
    QVERIFY(centred(boxes[0].geometry, QGuiApplication::primaryScreen()));
    QVERIFY(inWindowFont(boxes[0].font, form));
}

void TestDialogs::longMessageIsCutInTheBox()
{
    // A message of a megabyte (a huge line quoted whole) shows at once, cut
    // after 1,000 characters.
    const QString quoted = "'" + QString(1 << 20, u'9') + "' は整数ではありません";
    const QList<SeenBox> boxes = answerBoxes([&] {
        Application->Dispatch([&] { throw EConvertError(quoted); });
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, quoted.left(1000) + "…");
    QCOMPARE(BoxText(QString(1000, u'x')), QString(1000, u'x'));
    // A character of two UTF-16 units is never cut in half.
    QCOMPARE(BoxText(QString(999, u'x') + "😀😀"), QString(999, u'x') + "…");
}

// A box lies whole within the screen's free area at any scale (run again
// at scale 4 on a 1366 x 768 screen, as tst_dialogs_scale_4): as wide as the
// screen allows before it grows taller; a text that still does not fit
// scrolls by keys, and the button is in view.
void TestDialogs::boxIsWholeOnTheScreen_data()
{
    QTest::addColumn<QString>("input"); // pressed; empty: the message is shown as an error
    QTest::addColumn<QString>("message");
    QTest::newRow("a negative number") << "-5" << "";
    QTest::newRow("900 characters typed") << QString(900, u'x') << "";
    QTest::newRow("a long error") << ""
                                  << QStringLiteral("フォルダーに書き込めないため、結果を保存できませんでした。").repeated(20);
}

void TestDialogs::boxIsWholeOnTheScreen()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    FormFixture f;
    bool looked = false;
    const auto whileOpen = [&looked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const QSize room = RoomOnScreen(box);
        QVERIFY2(box->width() <= room.width() && box->height() <= room.height(),
                 qPrintable(QStringLiteral("a box of %1 x %2 in a room of %3 x %4")
                                .arg(box->width()).arg(box->height()).arg(room.width()).arg(room.height())));
        QVERIFY(box->screen()->availableGeometry().contains(box->geometry()));
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        QVERIFY(ok->isVisible() && box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (auto* text = box->findChild<QScrollArea*>()) {
            // Taller than the screen: as wide as it, and scrolled by keys.
            QCOMPARE(box->width(), room.width());
            QCOMPARE(text->widget(), label);
            QScrollBar* bar = text->verticalScrollBar();
            QVERIFY(bar->maximum() > 0);
            QVERIFY(text->focusPolicy() & Qt::TabFocus);
            text->setFocus(Qt::TabFocusReason);
            QTest::keyClick(text, Qt::Key_PageDown);
            QVERIFY(bar->value() > 0);
        } else {
            QVERIFY(box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())));
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        }
        looked = true;
    };
    const QList<SeenBox> boxes =
        message.isEmpty() ? answerBoxes([&] { f.press(input); }, whileOpen)
                          : answerBoxes([&] { Application->Dispatch([&] { throw Exception(message); }); }, whileOpen);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(looked);
}

// A box never belongs to a tip (a refusal's) or a menu, whatever is shown
// when no window is active (as on Wayland): made over a tip, Qt 6.4's
// Wayland client crashed. Here the tip is the one window shown.
void TestDialogs::boxBelongsToTheWindowNotATip()
{
    FormFixture f;
    f.form.hide();
    QToolTip::showText(QPoint(10, 10), QStringLiteral("tip"));
    QTRY_VERIFY(QToolTip::isVisible());
    QApplication::setActiveWindow(nullptr);
    QWidget* owner = &f.form;
    answerBoxes([] { ShowMessage("12"); },
                [&owner] { owner = QApplication::activeModalWidget()->parentWidget(); });
    QToolTip::hideText();
    QVERIFY2(!owner, qPrintable(owner ? owner->metaObject()->className() : ""));
}

// A box closes by the keys the help names for it, from its focused button.
void TestDialogs::boxClosesByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestDialogs::boxClosesByKey()
{
    QFETCH(int, key);
    TForm1 form;
    QVERIFY(showAndWait(form));
    bool closedByKey = false;
    const QList<SeenBox> boxes = answerBoxes([] { Application->Dispatch([] { throw EConvertError("abc"); }); },
                                             [&closedByKey, key] {
                                                 // A key goes where the focus is once the box
                                                 // has it: its button (given as the box shows,
                                                 // in the events that follow).
                                                 QWidget* box = QApplication::activeModalWidget();
                                                 QTRY_VERIFY(box->focusWidget());
                                                 QVERIFY(qobject_cast<QPushButton*>(box->focusWidget()));
                                                 QTest::keyClick(box->focusWidget(), Qt::Key(key));
                                                 closedByKey = !box->isVisible();
                                             });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(closedByKey);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
