#include "Forms.h"

#include "Dialogs.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

TApplication* Application = nullptr;

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint)
{
}

void TForm::SetCaption(const AnsiString& caption)
{
    setWindowTitle(ToUnicode(caption));
}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::showEvent(QShowEvent* event)
{
    // Centred on the desktop the first time it is shown, then where the user puts it.
    if (!centred_) {
        centred_ = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

TApplication::TApplication()
{
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    title_ = TitleFromFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString TitleFromFileName(const QString& fileName)
{
    const QString stem = fileName.left(fileName.indexOf(u'.'));
    return stem.left(1) + stem.mid(1).toLower();
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    return QApplication::exec();
}

void TApplication::Dispatch(QWidget* form, const std::function<void()>& command)
{
    try {
        for (TMemo* memo : form->findChildren<TMemo*>())
            memo->TakeUserEdits();
        command();
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::bad_alloc&) {
        ShowException(EOutOfMemory(SOutOfMemory()));
    } catch (const std::exception& e) {
        // Nothing may escape into Qt's event loop.
        ShowException(Exception(e.what()));
    }
}

void TApplication::ShowException(const Exception& e)
{
    ShowErrorBox(e.Message());
}
