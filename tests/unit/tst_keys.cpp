// The keys (vcl/Keys and the table of keys, dist/keys.txt): every key the
// window takes is in the table, and the list's bound holds for every key.
#include "WindowFixture.h"

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void everyShortcutIsDocumented();
    void resultListBoundHoldsForEveryKey_data();
    void resultListBoundHoldsForEveryKey();

private:
    ApplicationFixture app_;
};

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
void TestKeys::everyShortcutIsDocumented()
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

// The list's bound holds for the text, whatever key brings it: a character
// of any category (format characters such as a zero-width joiner or a
// direction mark, private-use ones) with any modifier held. A key that goes
// in below the bound is refused at it, and the refusal is told.
void TestKeys::resultListBoundHoldsForEveryKey_data()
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

void TestKeys::resultListBoundHoldsForEveryKey()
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

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
