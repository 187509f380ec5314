/*
 * Lets tests judge the program by the files it leaves and the boxes it shows. WorkDir switches the
 * whole process's current directory, so relative names given to readBytes and writeBytes land in
 * its folder. primeTable and joinLines build expected bytes to compare with what readBytes
 * returns.
 */
#include "Fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cerrno>
#include <csignal>

WorkDir::WorkDir()
    : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
}

WorkDir::~WorkDir()
{
    // Runs before dir_ is destroyed, so the process has left the folder when it is removed.
    QDir::setCurrent(previous_);
}

QStringList WorkDir::entries() const
{
    // Hidden and System make leftover dot files and FIFOs count too.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
}

QByteArray sjisBytes(const char* utf8)
{
    const AnsiString s = Sjis(utf8);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString hostName(const QByteArray& sjisName)
{
    return ToUnicode(std::string_view(sjisName.constData(), size_t(sjisName.size())));
}

QByteArray readBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.isNull())
        bytes = QByteArray(""); // an empty file is not a missing one
    return bytes;
}

bool writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray out("");
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

QByteArray primeTable(int limit)
{
    QByteArray out("");
    for (int n = 2; n <= limit; ++n) {
        bool prime = true;
        // For 9, d = 2 leaves 1 and d = 3 leaves 0, which ends the loop; 2 and 3 skip it.
        for (int d = 2; d * d <= n && prime; ++d)
            prime = n % d != 0;
        if (prime)
            out += QByteArray::number(n) + "\r\n";
    }
    return out;
}

QList<SeenBox> answerBoxes(const std::function<void()>& action, const std::function<void()>& whileOpen)
{
    QList<SeenBox> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&seen, &whileOpen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        SeenBox s;
        s.title = box->windowTitle();
        s.text = box->text();
        s.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            s.buttons << b->text();
            s.buttonIcons = s.buttonIcons || !b->icon().isNull();
        }
        s.geometry = box->geometry();
        s.font = box->font();
        seen << s;
        if (whileOpen)
            whileOpen();
        box->buttons().value(0)->click();
    });
    // Started first because action blocks in a modal box's own event loop, where the timer still
    // fires.
    poll.start();
    action();
    poll.stop();
    return seen;
}

bool processGone(qint64 pid)
{
    // Signal 0 only checks existence; an unreaped process still exists, and EPERM also means it
    // does. Zero or negative pids would address process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
