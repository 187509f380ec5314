// Shared by the suites: a fresh working folder, byte-exact file reading,
// and the real message boxes answered as a user would.
#pragma once

#include "SysUtils.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Makes a new empty folder the current directory for its lifetime.
class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    // Names of every entry in the folder, sorted.
    QStringList entries() const;

private:
    QString previous_;
    QTemporaryDir dir_;
};

// File names and texts are written in UTF-8 in the tests and are Shift-JIS
// in the program.
QByteArray sjisBytes(const char* utf8);
QString hostName(const QByteArray& sjisName);

// The file's bytes; a null array when it cannot be read.
QByteArray readBytes(const QString& fileName);
bool writeBytes(const QString& fileName, const QByteArray& bytes);
// The lines, each followed by CR LF.
QByteArray joinLines(const QList<QByteArray>& lines);

// Whether the process has ended and been reaped (no processor time left
// to it): a worker killed and waited for.
bool processGone(qint64 pid);

// The prime table of all primes up to limit, one decimal line each with
// CR LF, worked out here by plain trial division, independently of the
// program's sieve and table walk.
QByteArray primeTable(int limit);

// The two table files, as names on disk.
inline const QString kSmallTable = QStringLiteral("素数.txt");
inline const QString kLargeTable = QStringLiteral("素数.dll");

// The message of the platform error that action raises, as Unicode;
// "no error" when it raises none.
template <class Action>
QString messageOf(Action&& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

// One message box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    int icon = -1; // QMessageBox::Icon
    QStringList buttons;
    bool buttonIcons = false; // whether any button shows an icon
    QRect geometry;
    QFont font;
};

// Runs the action, answering every modal box that opens with its first
// button (after whileOpen, if given, has run with the box open), and
// returns the boxes in the order they opened.
QList<SeenBox> answerBoxes(const std::function<void()>& action, const std::function<void()>& whileOpen = {});
