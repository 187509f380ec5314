#include "Unit1.h"

#include "ControlsAccessible.h"

#include <QFont>

TForm1* Form1 = nullptr;

void NarrowNumberForms(QString& text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'０' && u <= u'９') || (u >= u'ａ' && u <= u'ｆ') || (u >= u'Ａ' && u <= u'Ｆ') || u == u'＋'
            || u == u'－' || u == u'＄' || u == u'ｘ' || u == u'Ｘ')
            c = QChar(u - 0xFEE0); // the full-width block mirrors ASCII
        else if (u == u'\u3000') // the ideographic space
            c = QChar(u' ');
        else if (u == u'\u2212') // the minus sign of Japanese documents
            c = QChar(u'-');
    }
}

TForm1::TForm1(QWidget* parent)
    : TForm(parent)
{
    // The result list and the field told to a screen reader as they read.
    UseControlsAccessibleInterfaces();
    SetCaption(Sjis("素因数分解"));
    SetClientSize(449, 274);
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(16);
    setFont(font); // the boxes' and menus' too

    Memo1 = new TMemo(this);
    Memo1->SetBounds(288, 8, 129, 185);
    Memo1->Lines->Add("Memo1");
    Memo1->setVisible(false);

    Button1 = new TButton(this);
    Button1->SetBounds(168, 240, 75, 25);
    Button1->SetCaption("Prime No.");
    Button1->setVisible(false);
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

    Button2 = new TButton(this);
    Button2->SetBounds(368, 240, 75, 25);
    Button2->SetCaption(Sjis("終り"));
    Button2->OnClick = [this](TObject* Sender) { Button2Click(Sender); };

    Button3 = new TButton(this);
    Button3->SetBounds(72, 240, 75, 25);
    Button3->SetCaption("Button3");
    Button3->setVisible(false);
    Button3->OnClick = [this](TObject* Sender) { Button3Click(Sender); };

    Memo2 = new TMemo(this);
    Memo2->SetBounds(8, 32, 433, 201);
    Memo2->Lines->Add("Memo2");

    Edit1 = new TEdit(this);
    Edit1->SetBounds(168, 4, 257, 24);
    Edit1->SetText("Edit1");
    // Numbers take the keyboard directly, as in Japanese programs' numeric
    // fields: with a Japanese input method switched on, 123 typed is 123,
    // not a composition of full-width １２３. Of the hints, only the one
    // for hidden text makes fcitx5 pass the keys through (and ImhPreferLatin
    // beside it undoes that); it hides nothing (the echo mode does that),
    // and the field stays an ordinary text field to a screen reader.
    Edit1->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Full-width forms of what a number is written with, pasted or typed
    // with another method, become the characters the number uses, so the
    // field shows what will be factorised and will name the report.
    Edit1->InputFilter = NarrowNumberForms;

    Button4 = new TButton(this);
    Button4->SetBounds(280, 240, 75, 25);
    Button4->SetCaption(Sjis("因数分解"));
    Button4->OnClick = [this](TObject* Sender) { Button4Click(Sender); };
    // Enter in the input field runs 因数分解 just as a click does. After
    // either, whatever the press showed, the next number is simply typed:
    // the field has the focus, its text selected.
    StartFactorising();
    connect(Button4, &TButton::Pressed, this, [this] {
        Edit1->setFocus(Qt::OtherFocusReason);
        Edit1->selectAll();
    });

    Label1 = new TLabel(this);
    Label1->SetBounds(16, 8, 126, 16);
    Label1->SetCaption(Sjis("元の数字を入力=>"));

    Label2 = new TLabel(this);
    Label2->SetBounds(16, 248, 136, 16);
    Label2->SetCaption("Zelvimor 2008.0528");

    // What a screen reader says of each control. The field is not tied to
    // Label1 as its buddy: a screen reader would then read the label, arrow
    // and all, over the field's name.
    Edit1->setAccessibleName(QStringLiteral("元の数字を入力"));
    Memo2->setAccessibleName(QStringLiteral("因数分解の結果"));
    Button4->setAccessibleName(QStringLiteral("因数分解"));
    Button2->setAccessibleName(QStringLiteral("終り"));

    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Memo2);
    setTabOrder(Memo2, Edit1);
    setTabOrder(Edit1, Button4);
    // The number is what a user types first.
    Edit1->setFocus();
    // The window binds no key of its own: the controls' keys are Qt's and
    // their own (Shift+F10). A key added here is written as keys
    // (Qt::CTRL | Qt::Key_Q), not as a QKeySequence::StandardKey: those come
    // from the platform theme, and offscreen, where the suites run,
    // QKeySequence::Quit binds nothing, so no suite would see it. tst_keys
    // holds the table of keys (dist/keys.txt), from which --help and both
    // manual pages list them, to the keys the window takes.

    FormCreate(this);
}

void TForm1::FormCreate(TObject*)
{
    Memo1->Lines->Clear();
    Memo2->Lines->Clear();
    Edit1->SetText("");
}

void TForm1::closeEvent(QCloseEvent* event)
{
    CancelWork();
    TForm::closeEvent(event);
}

void TForm1::Button2Click(TObject*)
{
    Close();
}
