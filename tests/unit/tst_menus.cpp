// The context menus (access/Menus): opened by key, and told as they open
// and close.
#include "WindowFixture.h"

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void menuKeyOpensAMenuThatIsHeard_data();
    void menuKeyOpensAMenuThatIsHeard();

private:
    ApplicationFixture app_;
};

// Shift+F10 opens a control's context menu, as the Menu key does. A screen
// reader hears from the window's notification that it opened and that it
// closed (Qt 6.4 tells neither); the item the highlight moves to it hears
// from Qt itself, and not a second time here.
void TestMenus::menuKeyOpensAMenuThatIsHeard_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("number field") << "Edit1";
    QTest::newRow("result list") << "Memo2";
}

void TestMenus::menuKeyOpensAMenuThatIsHeard()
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

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
