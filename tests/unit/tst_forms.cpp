// The application and the main window (vcl/Forms, vcl/WindowPlacement):
// the window fixed, centred and fitted to its screen at any scale, its
// controls and their order, quitting, the errors the application catches,
// Qt's own texts in Japanese and the window's font in its boxes and menus.
#include "WindowFixture.h"

namespace {

// A result list whose view refresh fails, as one that runs out of memory.
class FailingMemo : public TMemo {
public:
    using TMemo::TMemo;

protected:
    void refreshView() override { throw std::bad_alloc(); }
};


// The menu a right click on the field opens, as it shows.
QMenu* rightClickMenu(QWidget* field)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        field = area->viewport(); // where a click lands
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &click);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void windowIsFixedAndCentred();
    void centresByTheFixedSize();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void controls_data();
    void controls();
    void startsEmptyAndTouchesNoFile();
    void tabOrderAndFirstFocus();
    void quitClosesTheWindow_data();
    void quitClosesTheWindow();
    void errorInADeferredRefreshIsShown();
    void qtTextsAreJapanese();
    void boxesAndMenusKeepTheWindowFont();

private:
    ApplicationFixture app_;
};

void TestForms::windowIsFixedAndCentred()
{
    TForm1 form;
    QVERIFY(showAndWait(form));
    QCOMPARE(form.windowTitle(), QStringLiteral("素因数分解"));
    QCOMPARE(form.size(), QSize(449, 274));
    QCOMPARE(form.minimumSize(), QSize(449, 274));
    QCOMPARE(form.maximumSize(), QSize(449, 274));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(centred(form.frameGeometry(), form.screen()));
    QCOMPARE(form.font().pixelSize(), 16);
    QCOMPARE(QFontInfo(form.Edit1->font()).pixelSize(), 16);
}

void TestForms::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("Memo1") << "Memo1" << QRect(288, 8, 129, 185) << false << "";
    QTest::newRow("Button1") << "Button1" << QRect(168, 240, 75, 25) << false << "Prime No.";
    QTest::newRow("Button2") << "Button2" << QRect(368, 240, 75, 25) << true << "終り";
    QTest::newRow("Button3") << "Button3" << QRect(72, 240, 75, 25) << false << "Button3";
    QTest::newRow("Memo2") << "Memo2" << QRect(8, 32, 433, 201) << true << "";
    QTest::newRow("Edit1") << "Edit1" << QRect(168, 4, 257, 24) << true << "";
    QTest::newRow("Button4") << "Button4" << QRect(280, 240, 75, 25) << true << "因数分解";
    // Labels size themselves to their text, about the middle of their
    // stored bounds: only the left edge and the middle are fixed.
    QTest::newRow("Label1") << "Label1" << QRect(16, 8, -1, 16) << true << "元の数字を入力=>";
    QTest::newRow("Label2") << "Label2" << QRect(16, 248, -1, 16) << true << "Zelvimor 2008.0528";
}

void TestForms::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(bool, shown);
    QFETCH(QString, text);

    TForm1 form;
    QVERIFY(showAndWait(form));
    const std::map<QString, QWidget*> byName{
        {"Memo1", form.Memo1}, {"Button1", form.Button1}, {"Button2", form.Button2},
        {"Button3", form.Button3}, {"Memo2", form.Memo2}, {"Edit1", form.Edit1},
        {"Button4", form.Button4}, {"Label1", form.Label1}, {"Label2", form.Label2}};
    QWidget* w = byName.at(name);

    QCOMPARE(w->isVisible(), shown);
    if (bounds.width() > 0) {
        QCOMPARE(w->geometry(), bounds);
    } else {
        QCOMPARE(w->x(), bounds.x());
        QVERIFY(qAbs(2 * w->y() + w->height() - (2 * bounds.y() + bounds.height())) <= 1);
        QVERIFY(QRect(QPoint(0, 0), form.size()).contains(w->geometry()));
    }

    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(b->text(), text);
        QVERIFY(!b->isDefault());
        QVERIFY(b->shortcut().isEmpty());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        QCOMPARE(l->text(), text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(e->text(), text);
    } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
        QCOMPARE(m->toPlainText(), text);
        QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m->lineWrapMode(), QTextEdit::WidgetWidth);
        QVERIFY(!m->isReadOnly());
    }
}

void TestForms::startsEmptyAndTouchesNoFile()
{
    WorkDir dir;
    TForm1 form;
    QVERIFY(showAndWait(form));
    QCOMPARE(form.Memo1->Lines->Count(), 0);
    QCOMPARE(form.Memo2->Lines->Count(), 0);
    QCOMPARE(form.Memo2->toPlainText(), QString());
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(dir.entries(), QStringList{});
}

void TestForms::tabOrderAndFirstFocus()
{
    TForm1 form;
    QVERIFY(showAndWait(form));
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(QApplication::focusWidget(), form.Edit1);

    // Tab from the input field goes round the shown controls in their order.
    const QList<QWidget*> expected{form.Button4, form.Button2, form.Memo2, form.Edit1};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestForms::quitClosesTheWindow_data()
{
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::newRow("click") << 0;
    QTest::newRow("Space on the focused button") << int(Qt::Key_Space);
    QTest::newRow("Enter on the focused button") << int(Qt::Key_Return);
}

void TestForms::quitClosesTheWindow()
{
    QFETCH(int, key);
    TForm1 form;
    QVERIFY(showAndWait(form));
    if (key == 0) {
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    } else {
        form.Button2->setFocus();
        QTest::keyClick(form.Button2, Qt::Key(key));
    }
    QVERIFY(!form.isVisible());
}

// The window, frame and all, stays within the screen's free area at any
// scale: where there is room (the suite's usual screen) nothing changes;
// where there is not (run again at scale 3 on a 1280 x 1024 screen and at 4
// on a 1366 x 768 one, as tst_forms_scale_3 and _4), the window is made to
// fit and its content scrolls, the layout kept: a scroll bar only the way
// the content overflows, with a handle 3:1 from its groove in every
// palette; each control the focus goes to in view, its ring included, the
// field's label beside it where both fit, the list's caret line wherever
// it is; Alt with the arrow keys scrolls to what the focus never reaches.
void TestForms::windowFitsTheScreen_data()
{
    addSchemeRows();
}

void TestForms::windowFitsTheScreen()
{
    QFETCH(QString, scheme);
    const InScheme palette(scheme);
    FormFixture f;
    const QRect free = f.form.screen()->availableGeometry();
    QVERIFY(free.contains(f.form.frameGeometry()));
    auto* scroller = f.form.findChild<QScrollArea*>();
    if (free.width() >= 600 && free.height() >= 400) {
        QCOMPARE(f.form.size(), QSize(449, 274));
        QVERIFY(!scroller);
        QCOMPARE(f.form.Edit1->parentWidget(), &f.form);
        return;
    }
    QVERIFY(scroller);
    QVERIFY(f.form.width() < 449 || f.form.height() < 274);
    QCOMPARE(f.form.Edit1->geometry(), QRect(168, 4, 257, 24));
    QCOMPARE(f.form.Memo2->geometry(), QRect(8, 32, 433, 201));
    QCOMPARE(f.form.Button2->geometry(), QRect(368, 240, 75, 25));
    QVERIFY(!f.form.Memo1->isVisible() && !f.form.Button1->isVisible());
    QWidget* view = scroller->viewport();
    // A bar the way the content overflows, none the other way where the
    // room allows.
    const QSize room = RoomOnScreen(&f.form);
    const int bar = f.form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &f.form);
    const bool acrossShown = scroller->horizontalScrollBar()->isVisible();
    const bool downShown = scroller->verticalScrollBar()->isVisible();
    QVERIFY(acrossShown || room.width() >= 449);
    QVERIFY(downShown || room.height() >= 274);
    QVERIFY(!acrossShown || room.width() < 449 + (downShown ? bar : 0));
    QVERIFY(!downShown || room.height() < 274 + (acrossShown ? bar : 0));
    for (QScrollBar* shownBar : {scroller->horizontalScrollBar(), scroller->verticalScrollBar()}) {
        if (shownBar->isVisible())
            QVERIFY2(handleStandsOut(shownBar) >= 3.0, qPrintable(QString::number(handleStandsOut(shownBar))));
    }
    QApplication::setActiveWindow(&f.form);
    f.form.Edit1->setFocus(Qt::TabFocusReason);
    const auto inView = [view](const QWidget* w, const QRect& part) {
        return QRect(w->mapTo(view, part.topLeft()), part.size()).intersected(view->rect());
    };

    const QList<QWidget*> round{f.form.Button4, f.form.Button2, f.form.Memo2, f.form.Edit1};
    for (QWidget* next : round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), next);
        // As much of it as the view can show, ring and all.
        const QRect ringed = next->rect().adjusted(-3, -3, 3, 3);
        const QRect seen = inView(next, ringed);
        QVERIFY2(seen.width() >= std::min(ringed.width(), view->width())
                     && seen.height() >= std::min(ringed.height(), view->height()),
                 qPrintable(QStringLiteral("%1: %2 x %3 of it seen in a view of %4 x %5")
                                .arg(next->metaObject()->className())
                                .arg(seen.width()).arg(seen.height()).arg(view->width()).arg(view->height())));
        // The ring round the list is drawn where the controls now stand.
        if (next == f.form.Memo2) {
            const QImage content = scroller->widget()->grab().toImage();
            const qreal ratio = content.devicePixelRatio();
            const QPoint onRing(next->x() - 2, next->geometry().center().y());
            QCOMPARE(content.pixelColor((QPointF(onRing) * ratio).toPoint() + QPoint(1, 1)).rgb(),
                     FocusColour(scroller->widget()->palette()).rgb());
        }
    }
    // The field's label beside it, where the view has room for both.
    const QRect both = f.form.Label1->geometry().united(f.form.Edit1->geometry().adjusted(-3, -3, 3, 3));
    if (both.width() <= view->width())
        QCOMPARE(inView(f.form.Label1, f.form.Label1->rect()).size(), f.form.Label1->size());

    // The list's caret line in view, at its last line and back at its first.
    f.press(QStringLiteral("1073741824"), true);
    f.form.Memo2->setFocus(Qt::TabFocusReason);
    for (const Qt::Key end : {Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(f.form.Memo2, end, Qt::ControlModifier);
        QApplication::processEvents();
        const QRect caret = f.form.Memo2->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QCOMPARE(inView(f.form.Memo2, caret), QRect(f.form.Memo2->mapTo(view, caret.topLeft()), caret.size()));
    }

    // Alt and the arrow keys scroll to each corner: the labels and the
    // credit can be read whole.
    QScrollBar* across = scroller->horizontalScrollBar();
    QScrollBar* down = scroller->verticalScrollBar();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(f.form.Memo2, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(f.form.Memo2, Qt::Key_Down, Qt::AltModifier);
    }
    QCOMPARE(across->value(), across->minimum());
    QCOMPARE(down->value(), down->maximum());
    QCOMPARE(inView(f.form.Label2, f.form.Label2->rect()).size(), f.form.Label2->size());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(f.form.Memo2, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(inView(f.form.Label1, f.form.Label1->rect()).size(), f.form.Label1->size());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(f.form.Memo2, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(across->value(), across->maximum());
    QVERIFY(f.form.Memo2->hasFocus());
}

void TestForms::centresByTheFixedSize()
{
    // While a window manager frames a window, the X server may report the
    // size the window was created with, and Qt takes it over for a moment:
    // a box of fixed size is centred by that size all the same.
    QWidget box;
    box.setFixedSize(285, 86);
    QVERIFY(showAndWait(box));
    box.windowHandle()->resize(100, 30);
    QTRY_COMPARE(box.size(), QSize(100, 30));
    CentreOnScreen(&box);
    QCOMPARE(box.size(), QSize(285, 86));
    QVERIFY(centred(box.frameGeometry(), box.screen()));
}

void TestForms::errorInADeferredRefreshIsShown()
{
    // The view is brought up to date later, from the event loop: an error
    // there is shown like any other, not thrown into Qt.
    TForm1 form;
    FailingMemo memo(&form);
    QVERIFY(showAndWait(form));
    const QList<SeenBox> boxes = answerBoxes([&] {
        memo.Lines->Add("2 ) 12");
        QApplication::processEvents();
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("メモリが不足しています."));
    QCOMPARE(boxes[0].icon, int(QMessageBox::Critical));
    QCOMPARE(memo.Lines->Count(), 1);
}

void TestForms::qtTextsAreJapanese()
{
    // Qt's own menus read Japanese (its popups are not on the accessibility
    // bus, so the menu is asked here), in the window's font.
    TForm1 form;
    QVERIFY(showAndWait(form));
    QMenu* menu = rightClickMenu(form.Edit1);
    QVERIFY(menu);
    const auto close = qScopeGuard([menu] { menu->close(); });
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text().remove(QRegularExpression("\\(&.\\)|&|\\t.*"));
    QVERIFY2(texts.contains("元に戻す") && texts.contains("コピー") && texts.contains("貼り付け"),
             qPrintable(texts.join(", ")));
    QCOMPARE(menu->font().family(), form.font().family());
}

void TestForms::boxesAndMenusKeepTheWindowFont()
{
    // A platform theme (qt6ct, say) sets the application's font once the
    // program runs, which drops every font set for a class of widgets: the
    // boxes and Qt's menus must still take the window's.
    TForm1 form;
    QVERIFY(showAndWait(form));
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    const QList<SeenBox> boxes = answerBoxes([] { ShowMessage("12"); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(inWindowFont(boxes[0].font, form));
    for (QWidget* field : {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.Memo2)}) {
        QMenu* menu = rightClickMenu(field);
        QVERIFY(menu);
        QVERIFY(inWindowFont(menu->font(), form));
        menu->close();
    }
    QVERIFY(inWindowFont(form.Edit1->font(), form));
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
