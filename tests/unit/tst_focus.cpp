// Seeing where the keys go and what is selected (access/Focus,
// access/OutlinedScrollBar): focus rings, boundaries, scroll-bar handles,
// selected text and the caret, measured from the window's pixels in four
// palettes.
#include "WindowFixture.h"

namespace {

// How far the window's pixels beside a control's edges stand out from the
// window's colour: for each side (top, bottom, left, right), at its middle,
// the greatest contrast of any pixel from `inside` pixels within the control
// to `outside` beyond it, counting only pixels where `changed` differs from
// `shown` when given (what a change of state drew).
QList<double> standingOutAtEdges(const QImage& shown, const QRect& edges, QRgb window, int inside, int outside,
                                 const QImage& changed = {})
{
    const QPoint middle = edges.center();
    const std::pair<QPoint, QPoint> sides[] = {{{middle.x(), edges.top()}, {0, -1}},
                                               {{middle.x(), edges.bottom()}, {0, 1}},
                                               {{edges.left(), middle.y()}, {-1, 0}},
                                               {{edges.right(), middle.y()}, {1, 0}}};
    QList<double> best;
    for (const auto& [edge, out] : sides) {
        double most = 0;
        for (int step = -inside; step <= outside; ++step) {
            const QPoint at = edge + out * step;
            if (!shown.rect().contains(at) || (!changed.isNull() && changed.pixel(at) == shown.pixel(at)))
                continue;
            most = std::max(most, contrastRatio(shown.pixel(at), window));
        }
        best << most;
    }
    return best;
}

} // namespace

class TestFocus : public QObject {
    Q_OBJECT

private slots:
    void focusIsSeen_data();
    void focusIsSeen();
    void focusRingIsTheHighlight_data();
    void focusRingIsTheHighlight();
    void boxButtonFocusIsSeen_data();
    void boxButtonFocusIsSeen();
    void boundariesAreSeen_data();
    void boundariesAreSeen();
    void selectedTextIsReadable_data();
    void selectedTextIsReadable();
    void caretIsTwoPixelsWide_data();
    void caretIsTwoPixelsWide();

private:
    ApplicationFixture app_;
};

// Every control shows its focus, in the style's look or a ring of the
// window's own, standing 3:1 from the window's colour on all four sides,
// whatever the palette: what a keyboard user needs to see where keys go.
void TestFocus::focusIsSeen_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("name");
    for (const QString& scheme : kSchemes) {
        for (const QString name : {"Edit1", "Memo2", "Button4", "Button2"}) {
            const QString row = schemeName(scheme) + ", " + name;
            QTest::newRow(qPrintable(row)) << scheme << name;
        }
    }
}

void TestFocus::focusIsSeen()
{
    QFETCH(QString, scheme);
    QFETCH(QString, name);
    const InScheme palette(scheme);
    FormFixture f;
    f.press(QStringLiteral("1073741824")); // a report longer than the list
    QWidget* focused = control(f.form, name);
    // Before, the focus on a control far from this one.
    QWidget* before = focused == f.form.Edit1 || focused == f.form.Memo2 ? static_cast<QWidget*>(f.form.Button4) : f.form.Edit1;
    before->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage unfocused = f.form.grab().toImage();
    focused->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QVERIFY(focused->hasFocus());
    const QImage shown = f.form.grab().toImage();
    const QRgb window = f.form.palette().color(QPalette::Window).rgb();
    const QList<double> sides = standingOutAtEdges(shown, focused->geometry(), window, 2, 4, unfocused);
    for (const double contrast : sides)
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("top, bottom, left, right: %1, %2, %3, %4")
                                                 .arg(sides[0]).arg(sides[1]).arg(sides[2]).arg(sides[3])));
}

// The ring the window draws round the focused result list is in the
// palette's highlight colour, as the README says, lightened or darkened
// only as far as 3:1 needs: the same hue, never the text's grey.
void TestFocus::focusRingIsTheHighlight_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("asItIs"); // the highlight stands 3:1 from the window and the base already
    QTest::newRow("default") << QString() << true;
    QTest::newRow("light high contrast") << QStringLiteral("light-high-contrast") << true;
    QTest::newRow("dark") << QStringLiteral("dark") << false;
    QTest::newRow("high contrast") << QStringLiteral("high-contrast") << true;
}

void TestFocus::focusRingIsTheHighlight()
{
    QFETCH(QString, scheme);
    QFETCH(bool, asItIs);
    const InScheme palette(scheme);
    FormFixture f;
    f.form.Memo2->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage shown = f.form.grab().toImage();
    const QRect list = f.form.Memo2->geometry();
    const QColor ring = shown.pixelColor(list.left() - 2, list.center().y());
    const QColor highlight = f.form.palette().color(QPalette::Highlight);
    if (asItIs)
        QCOMPARE(ring.rgb(), highlight.rgb());
    QVERIFY2(ring.hsvHue() >= 0 && std::abs(ring.hsvHue() - highlight.hsvHue()) <= 2,
             qPrintable(ring.name() + " is not " + highlight.name() + " made lighter or darker"));
}

// A box's OK button has the focus from the start, and shows it: the style
// marks it as the box's default button, or the window's ring does where
// that mark fades (the button never loses the focus to compare with).
void TestFocus::boxButtonFocusIsSeen_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("default") << QString();
    QTest::newRow("dark") << QStringLiteral("dark");
    QTest::newRow("high-contrast") << QStringLiteral("high-contrast");
}

void TestFocus::boxButtonFocusIsSeen()
{
    QFETCH(QString, scheme);
    const InScheme palette(scheme);
    FormFixture f;
    QList<double> sides;
    answerBoxes([] { ShowMessage(Sjis("素因数分解する数字を入力して下さい。")); },
                [&sides] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QAbstractButton* ok = box->buttons().value(0);
                    QApplication::processEvents();
                    if (!ok->hasFocus())
                        return;
                    const QImage shown = box->grab().toImage();
                    const QRect edges(ok->mapTo(box, QPoint(0, 0)), ok->size());
                    sides = standingOutAtEdges(shown, edges, box->palette().color(QPalette::Window).rgb(), 2, 4);
                });
    QCOMPARE(sides.size(), 4);
    for (const double contrast : sides)
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("top, bottom, left, right: %1, %2, %3, %4")
                                                 .arg(sides[0]).arg(sides[1]).arg(sides[2]).arg(sides[3])));
}

// On a dark or black window the field, the list and the buttons keep a
// boundary that stands 3:1 from the window, and the list's scroll bar a
// handle that stands 3:1 from its groove: the style draws them from the
// window's colour, darkened.
void TestFocus::boundariesAreSeen_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whileShown"); // the palette changed on the shown window
    for (const QString& scheme : kSchemes) {
        for (const QString name : {"Edit1", "Memo2", "Button4", "Button2"}) {
            const QString row = schemeName(scheme) + ", " + name;
            QTest::newRow(qPrintable(row)) << scheme << name << false;
            if (!scheme.isEmpty())
                QTest::newRow(qPrintable(row + ", changed while shown")) << scheme << name << true;
        }
    }
}

void TestFocus::boundariesAreSeen()
{
    QFETCH(QString, scheme);
    QFETCH(QString, name);
    QFETCH(bool, whileShown);
    std::optional<InScheme> palette;
    if (!whileShown)
        palette.emplace(scheme);
    FormFixture f;
    f.press(QStringLiteral("1073741824"));
    if (whileShown)
        palette.emplace(scheme);
    QWidget* framed = control(f.form, name);
    // The focus elsewhere: its ring is no boundary.
    (qobject_cast<QAbstractButton*>(framed) ? static_cast<QWidget*>(f.form.Memo2) : f.form.Button2)
        ->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage shown = f.form.grab().toImage();
    const QRgb window = f.form.palette().color(QPalette::Window).rgb();
    const QList<double> sides = standingOutAtEdges(shown, framed->geometry(), window, 1, 1);
    for (const double contrast : sides)
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("top, bottom, left, right: %1, %2, %3, %4")
                                                 .arg(sides[0]).arg(sides[1]).arg(sides[2]).arg(sides[3])));
    if (framed != f.form.Memo2)
        return;
    QScrollBar* bar = f.form.Memo2->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY2(handleStandsOut(bar) >= 3.0, qPrintable(QStringLiteral("handle against groove: %1").arg(handleStandsOut(bar))));
}

// Selected text stands 4.5:1 from its highlight in every palette, in the
// field (the number selected after every press), in the list, with the
// window active or not, and in a context menu's highlighted item: Fusion's
// own light palette has white on #308CC6, 3.7:1.
void TestFocus::selectedTextIsReadable_data()
{
    addSchemeRows();
}

void TestFocus::selectedTextIsReadable()
{
    QFETCH(QString, scheme);
    const InScheme palette(scheme);
    FormFixture f;
    f.press(QStringLiteral("12"));
    QCOMPARE(f.form.Edit1->selectedText(), QStringLiteral("12"));
    f.form.Memo2->selectAll();
    for (QWidget* control : {static_cast<QWidget*>(f.form.Edit1), static_cast<QWidget*>(f.form.Memo2)}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette& colours = control->palette();
            const double contrast = ContrastRatio(colours.color(group, QPalette::HighlightedText),
                                                  colours.color(group, QPalette::Highlight));
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(control->metaObject()->className())
                                                     .arg(contrast)));
        }
    }
    // As drawn: the field's selection is in that highlight.
    QApplication::setActiveWindow(&f.form);
    f.form.Edit1->setFocus(Qt::TabFocusReason);
    f.form.Edit1->selectAll();
    QApplication::processEvents();
    const QImage shown = f.form.Edit1->grab().toImage();
    const QRect selected = f.form.Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint inSelection = (QPointF(selected.left() - 2, selected.top() + 1) * shown.devicePixelRatio()).toPoint();
    QCOMPARE(shown.pixelColor(inSelection).rgb(), f.form.Edit1->palette().color(QPalette::Highlight).rgb());

    // The field's context menu, its highlighted item.
    QTest::keyClick(f.form.Edit1, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const double inMenu = ContrastRatio(menu->palette().color(QPalette::HighlightedText),
                                        menu->palette().color(QPalette::Highlight));
    menu->close();
    QVERIFY2(inMenu >= 4.5, qPrintable(QString::number(inMenu)));
}

// The caret, in the field and the list, is 2 pixels wide: the style's one
// is easily lost. Measured on the empty control's middle row, where the
// caret is all that differs from the background (it blinks: looked for
// until it shows).
void TestFocus::caretIsTwoPixelsWide_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("number field") << "Edit1";
    QTest::newRow("result list") << "Memo2";
}

void TestFocus::caretIsTwoPixelsWide()
{
    QFETCH(QString, name);
    FormFixture f;
    QWidget* control = ::control(f.form, name);
    control->setFocus();
    QWidget* area = name == "Memo2" ? f.form.Memo2->viewport() : control;
    const QRect caret = name == "Memo2" ? f.form.Memo2->cursorRect()
                                        : control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    int widest = 0;
    for (int tries = 0; tries < 400 && widest == 0; ++tries) {
        QApplication::processEvents();
        const QImage shown = area->grab().toImage();
        const int y = caret.center().y();
        const QRgb background = shown.pixel(shown.width() - 8, y);
        // About the caret: the style marks the field's frame with the focus.
        int columns = 0;
        for (int x = std::max(caret.left() - 3, 2); x < std::min(caret.right() + 4, int(shown.width()) - 2); ++x)
            columns += contrastRatio(shown.pixel(x, y), background) >= 3.0 ? 1 : 0;
        widest = columns;
        if (widest == 0)
            QTest::qWait(5);
    }
    QCOMPARE(widest, 2);
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
