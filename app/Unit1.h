// The main window: the input field, the result list, the commands and the
// hidden work list. Each command is a handler of TForm1; the table builders
// live in primes/, the factorisation in factor/.
#pragma once

#include "Forms.h"
#include "PrimeTables.h"
#include "StdCtrls.h"

class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    TMemo* Memo1;     // work list, never shown
    TButton* Button1; // builds the small prime table, never shown
    TButton* Button2; // 終り
    TButton* Button3; // builds the large prime table, never shown
    TMemo* Memo2;     // result list
    TEdit* Edit1;     // the number to factorise
    TButton* Button4; // 因数分解
    TLabel* Label1;
    TLabel* Label2;

    void Button2Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);

private:
    // What Button3Click does when 素数.dll is missing: builds it (and
    // 素数.txt first when that is missing or damaged) and leaves both lists
    // empty, whether it succeeds or not. Returns the damaged tables it built
    // anew on the way, for the press to tell of.
    RebuiltTables BuildLargeTable();
};

extern TForm1* Form1;

// Turns the full-width forms of the characters a number is written with
// (０-９, ＋, －, ＄, ｘ, Ｘ, ａ-ｆ, Ａ-Ｆ and the ideographic space), and the
// minus sign −, into those characters; leaves every other character as it is.
void NarrowNumberForms(QString& text);

