// The main window on the real controls, and the two message boxes.
#include "AtSpiGuard.h"
#include "Dialogs.h"
#include "FieldStyle.h"
#include "Focus.h"
#include "FormFixture.h"
#include "Refusal.h"
#include "WindowPlacement.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QBackingStore>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextLayout>
#include <QLabel>
#include <QTimer>
#include <QToolTip>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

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

// Whether a box shows its text in the window's typeface, at its size.
bool inWindowFont(const QFont& font, const QWidget& window)
{
    const QFontInfo shown(font), wanted(window.font());
    return shown.family() == wanted.family() && shown.pixelSize() == wanted.pixelSize()
        && font.families() == window.font().families();
}

// WCAG's contrast ratio of two colours, from their sRGB values.
double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](int c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The palette of a qt6ct colour scheme in tests/data (its three groups, each
// colour in the order of QPalette's roles, as qt6ct reads them), or the
// style's own for an empty name.
QPalette schemePalette(const QString& scheme)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (scheme.isEmpty())
        return palette;
    const QSettings file(QStringLiteral(SOINSU_TEST_DATA "/qt6ct/colors/") + scheme + ".conf", QSettings::IniFormat);
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active_colors", QPalette::Active}, {"inactive_colors", QPalette::Inactive}, {"disabled_colors", QPalette::Disabled}};
    for (const auto& [key, group] : groups) {
        const QStringList colours = file.value(QStringLiteral("ColorScheme/") + key).toStringList();
        if (colours.size() < QPalette::PlaceholderText)
            qFatal("no colour scheme %s", qPrintable(scheme));
        for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
            palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
    }
    return palette;
}

// The application in a colour scheme for as long as it lives.
class InScheme {
public:
    explicit InScheme(const QString& scheme) : before_(QApplication::palette())
    {
        QApplication::setPalette(schemePalette(scheme));
    }
    ~InScheme() { QApplication::setPalette(before_); }

private:
    QPalette before_;
};

// What the window tells a screen reader now: the name of the last of its
// notification objects that is shown; empty when none is. (Each text told
// is an object of its own.)
QString heardNow(QWidget& form)
{
    QApplication::processEvents();
    QString heard;
    for (QObject* child : form.children()) {
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(child);
        if (object && object->role() == QAccessible::Notification && !object->state().invisible)
            heard = object->text(QAccessible::Name);
    }
    return heard;
}

// A control of the window by its name.
QWidget* control(TForm1& form, const QString& name)
{
    const QMap<QString, QWidget*> controls{{"Edit1", form.Edit1}, {"Memo2", form.Memo2},
                                           {"Button4", form.Button4}, {"Button2", form.Button2}};
    return controls.value(name);
}

// The field or the list (by name) holding text, the caret at its end and
// the focus in it.
QWidget* holding(TForm1& form, const QString& name, const QString& text)
{
    QWidget* target = control(form, name);
    if (target == form.Edit1) {
        form.Edit1->setText(text);
        form.Edit1->end(false);
    } else {
        form.Memo2->setPlainText(text);
        form.Memo2->moveCursor(QTextCursor::End);
    }
    target->setFocus();
    QApplication::processEvents();
    return target;
}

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

// How far a scroll bar's handle, as drawn, stands out from its groove: the
// strongest contrast from the groove, as far from the handle as it goes,
// into the handle.
double handleStandsOut(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QImage drawn = bar->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    // Along the bar, in its own pixels.
    const bool vertical = bar->orientation() == Qt::Vertical;
    const auto along = [vertical](const QPoint& p) { return vertical ? p.y() : p.x(); };
    const auto point = [&](int position) {
        return vertical ? QPoint(handle.center().x(), position) : QPoint(position, handle.center().y());
    };
    const auto at = [&](int position) { return drawn.pixel((QPointF(point(position)) * ratio).toPoint()); };
    const bool after = along(handle.center()) < along(groove.center());
    const int start = after ? along(groove.bottomRight()) - 2 : along(groove.topLeft()) + 2;
    if (handle.contains(point(start)))
        return 0;
    double most = 0;
    for (int p = start; p != along(handle.center()); p += after ? -1 : 1)
        most = std::max(most, contrastRatio(at(p), at(start)));
    return most;
}

// Whether a window, frame included, sits in the middle of the screen.
bool centred(const QRect& frame, const QScreen* screen)
{
    return (frame.center() - screen->availableGeometry().center()).manhattanLength() <= 2;
}

} // namespace

class TestWindow : public QObject {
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
    void inputField_data();
    void inputField();
    void inputMethodHints_data();
    void inputMethodHints();
    void narrowedPasteCanBeUndone();
    void resultListTakesBoundedText_data();
    void resultListTakesBoundedText();
    void fieldLooksAsTheStyleDrawsIt_data();
    void fieldLooksAsTheStyleDrawsIt();
    void hiddenWorkListStaysHiddenWithLines();
    void resultListEndsWithALineBreak();
    void userEditsReachTheLines();
    void quitClosesTheWindow_data();
    void quitClosesTheWindow();
    void titleFromProgramName_data();
    void titleFromProgramName();
    void errorBox_data();
    void errorBox();
    void showMessageBox();
    void longMessageIsCutInTheBox();
    void boxIsWholeOnTheScreen_data();
    void boxIsWholeOnTheScreen();
    void errorInADeferredRefreshIsShown();
    void qtTextsAreJapanese();
    void boxesAndMenusKeepTheWindowFont();
    void accessibleToScreenReaders();
    void fieldReadsAsOneRunOfText();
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
    void resultListShowsTheCaretLineOnTheWayIn();
    void resultListKeepsItsViewWhenTheFocusComesBack_data();
    void resultListKeepsItsViewWhenTheFocusComesBack();
    void resultListReadsReportLines_data();
    void resultListReadsReportLines();
    void resultListMovesByReportLine_data();
    void resultListMovesByReportLine();
    void refusalIsTold_data();
    void refusalIsTold();
    void refusalTipGoesWhenAsked_data();
    void refusalTipGoesWhenAsked();
    void menuKeyOpensAMenuThatIsHeard_data();
    void menuKeyOpensAMenuThatIsHeard();
    void everyWayInKeepsTheRule_data();
    void everyWayInKeepsTheRule();
    void boxBelongsToTheWindowNotATip();
    void boxClosesByKey_data();
    void boxClosesByKey();
    void everyShortcutIsDocumented();
    void caretIsTwoPixelsWide_data();
    void caretIsTwoPixelsWide();
    void resultListBoundHoldsForEveryKey_data();
    void resultListBoundHoldsForEveryKey();
    void extremeOffsetsFromTheBus_data();
    void extremeOffsetsFromTheBus();
    void textQueriesAnswerAtEveryOffset_data();
    void textQueriesAnswerAtEveryOffset();

private:
    ApplicationFixture app_;
};

void TestWindow::windowIsFixedAndCentred()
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

void TestWindow::controls_data()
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

void TestWindow::controls()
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

void TestWindow::startsEmptyAndTouchesNoFile()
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

void TestWindow::tabOrderAndFirstFocus()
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

void TestWindow::inputField_data()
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

void TestWindow::inputField()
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

void TestWindow::inputMethodHints_data()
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

void TestWindow::inputMethodHints()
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

void TestWindow::narrowedPasteCanBeUndone()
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

void TestWindow::resultListTakesBoundedText_data()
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

void TestWindow::resultListTakesBoundedText()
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

// The window as painted so far, from its backing store.
static QImage shownWindow(QWidget& window)
{
    const auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return image ? image->copy() : QImage();
}

// The field's panel is drawn once for each look and copied: the window
// must show exactly what the style itself draws, in each look the field
// takes after a press.
void TestWindow::fieldLooksAsTheStyleDrawsIt_data()
{
    QTest::addColumn<QString>("look");
    QTest::newRow("focused, its text selected") << QStringLiteral("focused");
    QTest::newRow("after the focus has left it") << QStringLiteral("unfocused");
    QTest::newRow("disabled") << QStringLiteral("disabled");
}

void TestWindow::fieldLooksAsTheStyleDrawsIt()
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

void TestWindow::hiddenWorkListStaysHiddenWithLines()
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

void TestWindow::resultListEndsWithALineBreak()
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

void TestWindow::userEditsReachTheLines()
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

void TestWindow::quitClosesTheWindow_data()
{
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::newRow("click") << 0;
    QTest::newRow("Space on the focused button") << int(Qt::Key_Space);
    QTest::newRow("Enter on the focused button") << int(Qt::Key_Return);
}

void TestWindow::quitClosesTheWindow()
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

void TestWindow::titleFromProgramName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("the program") << "Project1" << "Project1";
    QTest::newRow("upper case") << "PROJECT1" << "Project1";
    QTest::newRow("cut at the first dot") << "Project1.bin.old" << "Project1";
    QTest::newRow("first character kept") << "tst_window" << "tst_window";
    QTest::newRow("Japanese") << "素因数.exe" << "素因数";
}

void TestWindow::titleFromProgramName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(TitleFromFileName(fileName), title);
    QCOMPARE(ApplicationTitle(), QStringLiteral("tst_window"));
}

// The window, frame and all, stays within the screen's free area at any
// scale: where there is room (the suite's usual screen) nothing changes;
// where there is not (run again at scale 3 on a 1280 x 1024 screen and at 4
// on a 1366 x 768 one, as tst_window_scale_3 and _4), the window is made to
// fit and its content scrolls, the layout kept: a scroll bar only the way
// the content overflows, with a handle 3:1 from its groove in every
// palette; each control the focus goes to in view, its ring included, the
// field's label beside it where both fit, the list's caret line wherever
// it is; Alt with the arrow keys scrolls to what the focus never reaches.
void TestWindow::windowFitsTheScreen_data()
{
    QTest::addColumn<QString>("scheme");
    for (const QString scheme : {"", "light-high-contrast", "dark", "high-contrast"})
        QTest::newRow(scheme.isEmpty() ? "default" : qPrintable(scheme)) << scheme;
}

void TestWindow::windowFitsTheScreen()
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

void TestWindow::centresByTheFixedSize()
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

void TestWindow::errorBox_data()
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

void TestWindow::errorBox()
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

void TestWindow::showMessageBox()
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

void TestWindow::longMessageIsCutInTheBox()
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
// at scale 4 on a 1366 x 768 screen, as tst_window_scale_4): as wide as the
// screen allows before it grows taller; a text that still does not fit
// scrolls by keys, and the button is in view.
void TestWindow::boxIsWholeOnTheScreen_data()
{
    QTest::addColumn<QString>("input"); // pressed; empty: the message is shown as an error
    QTest::addColumn<QString>("message");
    QTest::newRow("a negative number") << "-5" << "";
    QTest::newRow("900 characters typed") << QString(900, u'x') << "";
    QTest::newRow("a long error") << ""
                                  << QStringLiteral("フォルダーに書き込めないため、結果を保存できませんでした。").repeated(20);
}

void TestWindow::boxIsWholeOnTheScreen()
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

void TestWindow::errorInADeferredRefreshIsShown()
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

void TestWindow::qtTextsAreJapanese()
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

void TestWindow::boxesAndMenusKeepTheWindowFont()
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

void TestWindow::accessibleToScreenReaders()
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
void TestWindow::fieldReadsAsOneRunOfText()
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

// Every control shows its focus, in the style's look or a ring of the
// window's own, standing 3:1 from the window's colour on all four sides,
// whatever the palette: what a keyboard user needs to see where keys go.
void TestWindow::focusIsSeen_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("name");
    for (const QString scheme : {"", "light-high-contrast", "dark", "high-contrast"}) {
        for (const QString name : {"Edit1", "Memo2", "Button4", "Button2"}) {
            const QString row = (scheme.isEmpty() ? QStringLiteral("default") : scheme) + ", " + name;
            QTest::newRow(qPrintable(row)) << scheme << name;
        }
    }
}

void TestWindow::focusIsSeen()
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
void TestWindow::focusRingIsTheHighlight_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("asItIs"); // the highlight stands 3:1 from the window and the base already
    QTest::newRow("default") << QString() << true;
    QTest::newRow("light high contrast") << QStringLiteral("light-high-contrast") << true;
    QTest::newRow("dark") << QStringLiteral("dark") << false;
    QTest::newRow("high contrast") << QStringLiteral("high-contrast") << true;
}

void TestWindow::focusRingIsTheHighlight()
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
void TestWindow::boxButtonFocusIsSeen_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("default") << QString();
    QTest::newRow("dark") << QStringLiteral("dark");
    QTest::newRow("high-contrast") << QStringLiteral("high-contrast");
}

void TestWindow::boxButtonFocusIsSeen()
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
void TestWindow::boundariesAreSeen_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whileShown"); // the palette changed on the shown window
    for (const QString scheme : {"", "light-high-contrast", "dark", "high-contrast"}) {
        for (const QString name : {"Edit1", "Memo2", "Button4", "Button2"}) {
            const QString row = (scheme.isEmpty() ? QStringLiteral("default") : scheme) + ", " + name;
            QTest::newRow(qPrintable(row)) << scheme << name << false;
            if (!scheme.isEmpty())
                QTest::newRow(qPrintable(row + ", changed while shown")) << scheme << name << true;
        }
    }
}

void TestWindow::boundariesAreSeen()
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
void TestWindow::selectedTextIsReadable_data()
{
    QTest::addColumn<QString>("scheme");
    for (const QString scheme : {"", "light-high-contrast", "dark", "high-contrast"})
        QTest::newRow(scheme.isEmpty() ? "default" : qPrintable(scheme)) << scheme;
}

void TestWindow::selectedTextIsReadable()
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

// Shift+Tab into a list whose report is longer than it shows brings the
// caret's line (the first) into view, where the view showed the formula.
void TestWindow::resultListShowsTheCaretLineOnTheWayIn()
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
void TestWindow::resultListKeepsItsViewWhenTheFocusComesBack_data()
{
    QTest::addColumn<int>("reason"); // Qt::FocusReason
    QTest::newRow("a context menu closed") << int(Qt::PopupFocusReason);
    QTest::newRow("the window active again") << int(Qt::ActiveWindowFocusReason);
    QTest::newRow("a click") << int(Qt::MouseFocusReason);
}

void TestWindow::resultListKeepsItsViewWhenTheFocusComesBack()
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

// A screen reader asks for the line at an offset: it gets the report's
// line, whole, however the view wraps it; the lines before and after it
// are the report's too.
void TestWindow::resultListReadsReportLines_data()
{
    QTest::addColumn<int>("boundary"); // QAccessible::TextBoundaryType
    QTest::newRow("line") << int(QAccessible::LineBoundary);
    QTest::newRow("paragraph") << int(QAccessible::ParagraphBoundary);
}

void TestWindow::resultListReadsReportLines()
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

// Up and Down move the caret a line of the report at a time, the formula
// wrapped on screen included: a screen reader reads each line once (the
// formula's second row is no line of its own to hear again), and the caret
// stays in view on the line read. Shift takes the selection along.
void TestWindow::resultListMovesByReportLine_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier);
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier);
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << int(Qt::KeypadModifier);
}

void TestWindow::resultListMovesByReportLine()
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

// A refusal is told to the eye (a tip at the caret) and to the ear (the
// window's notification, as a press's answer is), saying the limit; the
// focus stays; what was there stays, and what is typed next goes in.
void TestWindow::refusalIsTold_data()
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

void TestWindow::refusalIsTold()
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
void TestWindow::refusalTipGoesWhenAsked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asked"); // Escape, a key, a click, a click on the other control
    for (const QString asked : {"Escape", "a key", "a click", "a click on the other control"}) {
        QTest::newRow(qPrintable("number field, " + asked)) << "Edit1" << asked;
        QTest::newRow(qPrintable("result list, " + asked)) << "Memo2" << asked;
    }
}

void TestWindow::refusalTipGoesWhenAsked()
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

// Shift+F10 opens a control's context menu, as the Menu key does. A screen
// reader hears from the window's notification that it opened and that it
// closed (Qt 6.4 tells neither); the item the highlight moves to it hears
// from Qt itself, and not a second time here.
void TestWindow::menuKeyOpensAMenuThatIsHeard_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("number field") << "Edit1";
    QTest::newRow("result list") << "Memo2";
}

void TestWindow::menuKeyOpensAMenuThatIsHeard()
{
    QFETCH(QString, name);
    FormFixture f;
    f.form.Edit1->setText(QStringLiteral("12"));
    f.form.Memo2->setPlainText(QStringLiteral("12"));
    QWidget* keyed = control(f.form, name);
    keyed->setFocus();
    const auto heard = [&f] { return heardNow(f.form); };
    const QString opened = QStringLiteral("メニューを開きました。上下キーで項目を選び、Enter で実行します");
    QTest::keyClick(keyed, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QVERIFY(!menu->actions().isEmpty());
    QCOMPARE(heard(), opened);
    QTest::keyClick(menu, Qt::Key_Down);
    QVERIFY(menu->activeAction());
    QCOMPARE(heard(), opened);
    QTest::keyClick(menu, Qt::Key_Escape);
    QCOMPARE(heard(), QStringLiteral("メニューを閉じました"));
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
void TestWindow::everyWayInKeepsTheRule_data()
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

void TestWindow::everyWayInKeepsTheRule()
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

// A box never belongs to a tip (a refusal's) or a menu, whatever is shown
// when no window is active (as on Wayland): made over a tip, Qt 6.4's
// Wayland client crashed. Here the tip is the one window shown.
void TestWindow::boxBelongsToTheWindowNotATip()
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
void TestWindow::boxClosesByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestWindow::boxClosesByKey()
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

namespace {

// The keys the table of keys (dist/keys.txt) lists for the window (not
// those of a message box), as the build lists them (keys.list, by the one
// parser of the table), as Qt writes them: its Enter is either Enter key
// (Qt's Return and keypad Enter).
QStringList documentedKeys()
{
    QFile file(QStringLiteral(SOINSU_KEYS_LIST));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        QString key = line.section(u'\t', 0, 0);
        if (line.section(u'\t', 1).startsWith(QLatin1String("in a message box")))
            continue;
        key.replace(QStringLiteral("Page Up"), QStringLiteral("PgUp"));
        key.replace(QStringLiteral("Page Down"), QStringLiteral("PgDown"));
        if (key == QLatin1String("Enter"))
            keys << QStringLiteral("Return");
        keys << QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::PortableText);
    }
    return keys;
}

// The keys a control takes itself (it accepts the key's event), of those a
// help might list: the function keys, Escape, the Menu key, Enter, the
// keys that move and edit, and letters with Ctrl, Alt or Ctrl+Shift, each
// alone or with the modifiers; not the keys that only type.
QStringList keysTaken(QWidget* control)
{
    QList<int> keys{Qt::Key_Escape, Qt::Key_Menu, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Insert,
                    Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
        keys << f;
    const Qt::KeyboardModifiers held[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    QList<QKeyCombination> tried;
    for (const int key : keys) {
        for (const Qt::KeyboardModifiers modifiers : held)
            tried << QKeyCombination(modifiers, Qt::Key(key));
    }
    for (int letter = Qt::Key_A; letter <= Qt::Key_Z; ++letter) {
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
              Qt::ControlModifier | Qt::ShiftModifier})
            tried << QKeyCombination(modifiers, Qt::Key(letter));
    }
    QStringList taken;
    for (const QKeyCombination& combination : std::as_const(tried)) {
        // As an X server sends it: Ctrl with a letter types a control character.
        const int key = combination.key();
        const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
        QString text;
        if (letter && (combination.keyboardModifiers() & Qt::ControlModifier))
            text = QChar(key - Qt::Key_A + 1);
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Escape)
            text = QChar(0x1B);
        QKeyEvent event(QEvent::KeyPress, key, combination.keyboardModifiers(), text);
        QApplication::sendEvent(control, &event);
        if (event.isAccepted())
            taken << QKeySequence(combination).toString(QKeySequence::PortableText);
        // Whatever the key opened or changed is put back.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    }
    return taken;
}

} // namespace

// Every key the window takes is in the table of keys, from which the help
// the launcher prints and both manual pages list them: a key bound as a
// shortcut (Ctrl+Q to quit, say) or handled by a control (Shift+F10) fails
// here until the table lists it. The README names them all (help.sh).
// Qt's own editing keys, which every text field takes, are not listed one
// by one, nor Shift with a listed key that moves (it takes the selection
// along). A box's keys are its own: the window's must be listed for it.
void TestWindow::everyShortcutIsDocumented()
{
    const QStringList documented = documentedKeys();
    QVERIFY(!documented.isEmpty());
    FormFixture f;
    QStringList keys;
    for (const QShortcut* shortcut : f.form.findChildren<QShortcut*>()) {
        for (const QKeySequence& sequence : shortcut->keys())
            keys << sequence.toString(QKeySequence::PortableText);
    }
    QList<QAction*> actions = f.form.findChildren<QAction*>();
    actions << f.form.actions();
    for (const QAction* action : std::as_const(actions)) {
        for (const QKeySequence& sequence : action->shortcuts())
            keys << sequence.toString(QKeySequence::PortableText);
    }
    f.form.Edit1->setText(QStringLiteral("12"));
    f.form.Memo2->setPlainText(QStringLiteral("12\n"));
    for (QWidget* control : {static_cast<QWidget*>(f.form.Edit1), static_cast<QWidget*>(f.form.Memo2)})
        keys << keysTaken(control);
    // The refusal's tip takes Escape while it shows.
    QWidget* full = holding(f.form, QStringLiteral("Edit1"), QString(TEdit::LongestText, u'1'));
    QTest::keyClick(full, Qt::Key_2);
    QVERIFY(ShownRefusalTip());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    QApplication::sendEvent(full, &escape);
    if (escape.isAccepted() && !ShownRefusalTip())
        keys << QStringLiteral("Esc");
    keys.removeDuplicates();
    // Qt's editing keys, with any modifier; Ctrl+Up and Ctrl+Down scroll the
    // list a line.
    const QStringList editing{"Left", "Right", "Home", "End", "Backspace", "Del", "Ins", "Ctrl+Up", "Ctrl+Down"};
    QStringList missing;
    for (const QString& key : std::as_const(keys)) {
        QString bare = key;
        for (const char* modifier : {"Ctrl+", "Shift+", "Alt+"})
            bare.remove(QLatin1String(modifier));
        // Shift takes the selection along with a key that moves, not with
        // a letter's shortcut (Ctrl+Shift+Z is a key of its own).
        QString unshifted = key;
        if (!(bare.size() == 1 && bare[0].isLetter()))
            unshifted.remove(QLatin1String("Shift+"));
        if (!documented.contains(key) && !documented.contains(unshifted) && !editing.contains(bare)
            && !editing.contains(unshifted))
            missing << key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable("the table of keys lists not: " + missing.join(", ")));
}

// The caret, in the field and the list, is 2 pixels wide: the style's one
// is easily lost. Measured on the empty control's middle row, where the
// caret is all that differs from the background (it blinks: looked for
// until it shows).
void TestWindow::caretIsTwoPixelsWide_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("number field") << "Edit1";
    QTest::newRow("result list") << "Memo2";
}

void TestWindow::caretIsTwoPixelsWide()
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

// The list's bound holds for the text, whatever key brings it: a character
// of any category (format characters such as a zero-width joiner or a
// direction mark, private-use ones) with any modifier held. A key that goes
// in below the bound is refused at it, and the refusal is told.
void TestWindow::resultListBoundHoldsForEveryKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("goesIn"); // below the bound
    const std::pair<const char*, QString> characters[] = {
        {"a letter", QStringLiteral("x")}, {"a zero-width joiner", QStringLiteral("\u200D")},
        {"a soft hyphen", QStringLiteral("\u00AD")}, {"a left-to-right mark", QStringLiteral("\u200E")},
        {"a byte-order mark", QStringLiteral("\uFEFF")}, {"a private-use character", QStringLiteral("\uE000")},
        {"the last private-use character", QStringLiteral("\uF8FF")},
        {"a character outside the BMP", QStringLiteral("\U0001F600")}};
    const std::pair<const char*, Qt::KeyboardModifiers> held[] = {
        {"alone", Qt::NoModifier}, {"Shift", Qt::ShiftModifier}, {"Ctrl", Qt::ControlModifier},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier}, {"Alt", Qt::AltModifier},
        {"AltGr", Qt::ControlModifier | Qt::AltModifier}};
    for (const auto& [what, text] : characters) {
        const bool format = QChar(text.front()).category() == QChar::Other_Format;
        for (const auto& [keys, modifiers] : held) {
            const bool command = modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, keys)))
                << text << 0 << int(modifiers) << (format || !command);
        }
    }
    QTest::newRow("Enter") << QStringLiteral("\r") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Enter") << QStringLiteral("\r") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("keypad Enter") << QStringLiteral("\r") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    // Keypad keys carry the keypad modifier beside what is held: Qt counts
    // the whole set, so Ctrl with a keypad digit or sign (Num Lock on) types
    // it. With Num Lock off they are movement keys and type nothing.
    const auto keypad = Qt::KeypadModifier;
    QTest::newRow("keypad 1") << QStringLiteral("1") << int(Qt::Key_1) << int(keypad) << true;
    QTest::newRow("Ctrl+keypad 1, Num Lock on")
        << QStringLiteral("1") << int(Qt::Key_1) << int(keypad | Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+keypad +, Num Lock on")
        << QStringLiteral("+") << int(Qt::Key_Plus) << int(keypad | Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+keypad 1, Num Lock on")
        << QStringLiteral("1") << int(Qt::Key_1) << int(keypad | Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+keypad End, Num Lock off")
        << QString() << int(Qt::Key_End) << int(keypad | Qt::ControlModifier) << false;
}

void TestWindow::resultListBoundHoldsForEveryKey()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, goesIn);
    const qsizetype bound = TMemo::LongestUserText;
    const qsizetype room = typed.size() == 2 && key == 0 ? 2 : 1;
    for (const qsizetype held : {bound - room, bound}) {
        FormFixture f;
        f.form.Memo2->setPlainText(QString(held, u'x'));
        f.form.Memo2->moveCursor(QTextCursor::End);
        f.form.Memo2->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), typed);
        QApplication::sendEvent(f.form.Memo2, &press);
        const qsizetype shown = f.form.Memo2->toPlainText().size();
        if (held < bound) {
            QCOMPARE(shown, goesIn ? bound : held);
        } else {
            QCOMPARE(shown, bound);
            QCOMPARE(ShownRefusalTip() != nullptr, goesIn);
        }
    }
}

// Any program on the accessibility bus may hand the field and the list any
// int as an offset: each call takes it as the nearest offset of the text
// (reads, edits, the caret and the selection), and a rectangle asked for
// outside the text is none. Run under the sanitizers, where arithmetic on
// an offset as it came overflows.
void TestWindow::extremeOffsetsFromTheBus_data()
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

void TestWindow::extremeOffsetsFromTheBus()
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

void TestWindow::textQueriesAnswerAtEveryOffset_data()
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

void TestWindow::textQueriesAnswerAtEveryOffset()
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

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
