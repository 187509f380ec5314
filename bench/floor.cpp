// The floor for a Qt window: the same window as Project1 (the same
// controls, texts, font, size and place) with no logic behind it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // With CustomizeWindowHint the window gets only the hints named here, so no maximise button,
    // which suits its fixed size.
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("素因数分解"));
    window.setFixedSize(449, 274);
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(16);
    // Set before the labels are made: they inherit it, and adjustSize() measures their text in it.
    window.setFont(font);

    auto memo = [&](int x, int y, int w, int h, bool shown) {
        auto* m = new QPlainTextEdit(&window);
        m->setGeometry(x, y, w, h);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The explicit false keeps a control hidden when window.show() shows the other children;
        // it is still built, so its cost counts in the floor.
        m->setVisible(shown);
    };
    auto button = [&](int x, int y, const QString& text, bool shown) {
        auto* b = new QPushButton(text, &window);
        b->setGeometry(x, y, 75, 25);
        b->setVisible(shown);
    };
    memo(288, 8, 129, 185, false);
    button(168, 240, QStringLiteral("Prime No."), false);
    button(368, 240, QStringLiteral("終り"), true);
    button(72, 240, QStringLiteral("Button3"), false);
    memo(8, 32, 433, 201, true);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(168, 4, 257, 24);
    button(280, 240, QStringLiteral("因数分解"), true);
    auto* prompt = new QLabel(QStringLiteral("元の数字を入力=>"), &window);
    prompt->move(16, 8);
    // No layout sizes the labels, so each is fitted to its own text.
    prompt->adjustSize();
    auto* credit = new QLabel(QStringLiteral("Zelvimor 2008.0528"), &window);
    credit->move(16, 248);
    credit->adjustSize();

    // Centres on the area panels leave free: if that is 1920 × 1080 at the origin, (959, 539) less
    // (224, 136) puts the window at (735, 403).
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    edit->setFocus();
    return app.exec();
}
