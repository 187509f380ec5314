// Centring of the main form and the message boxes alike. On X11 the window
// manager adds its frame only after the window is mapped: the filter below
// waits for it, and is the only code here that speaks to the X server
// directly (libxcb).
#include "WindowPlacement.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// The size the window is meant to have. While the window manager is still
// framing a window, Qt may take over a size the X server reported from before
// (the 100 x 30 the window was created with) until it enforces its own again;
// the form and the boxes are of fixed size, and that size is the real one.
QSize intendedSize(const QWidget* window)
{
    return window->minimumSize() == window->maximumSize() ? window->minimumSize() : window->size();
}

// Where a window goes so that its frame is centred in the screen's free
// area, and never beyond its top-left corner when the frame is larger.
// margins are the frame's, in the window's own (device-independent) pixels.
QPoint centredPosition(const QWidget* window, const QMarginsF& margins)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return window->pos();
    const QRect area = screen->availableGeometry();
    const QSize size = intendedSize(window);
    const QSizeF frame(size.width() + margins.left() + margins.right(),
                       size.height() + margins.top() + margins.bottom());
    const qreal x = area.x() + std::max<qreal>(0, (area.width() - frame.width()) / 2) + margins.left();
    const qreal y = area.y() + std::max<qreal>(0, (area.height() - frame.height()) / 2) + margins.top();
    return QPoint(qRound(x), qRound(y));
}

// Moves the window's client area to a point of the screen. Qt's own move()
// would place the frame, using Qt's guess of it.
void placeClientArea(QWidget* window, const QPoint& topLeft)
{
    window->setGeometry(QRect(topLeft, intendedSize(window)));
}

#if QT_CONFIG(xcb)
// Centres a window once more when the X window manager states the size of
// the frame it put round the window (_NET_FRAME_EXTENTS). Qt's frameMargins()
// is no help here: asked before the window manager has finished framing the
// window, it measures the half-made frame window instead and caches nonsense
// (negative margins, or the title bar missing) until the next reparenting.
class FrameCentring : public QObject, public QAbstractNativeEventFilter {
public:
    FrameCentring(QWidget* window, xcb_connection_t* connection)
        : QObject(window), window_(window), connection_(connection), id_(xcb_window_t(window->winId())),
          extents_(extentsAtom(connection))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || extents_ == XCB_ATOM_NONE)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != id_ || notify->atom != extents_ || notify->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        QMarginsF margins;
        if (readExtents(margins)) {
            placeClientArea(window_, centredPosition(window_, margins));
            // Once only: later moves are the user's.
            QCoreApplication::instance()->removeNativeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    // The property's atom, asked of the X server once per run.
    static xcb_atom_t extentsAtom(xcb_connection_t* connection)
    {
        static const xcb_atom_t atom = [connection] {
            static const char name[] = "_NET_FRAME_EXTENTS";
            const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, sizeof name - 1, name);
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
            const xcb_atom_t interned = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return interned;
        }();
        return atom;
    }

    // The frame's left, right, top and bottom, as the window manager set them.
    bool readExtents(QMarginsF& margins) const
    {
        const xcb_get_property_cookie_t cookie = xcb_get_property(connection_, false, id_, extents_,
                                                                  XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        if (!reply)
            return false;
        const bool complete = reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4;
        if (complete) {
            const auto* value = static_cast<const quint32*>(xcb_get_property_value(reply));
            const qreal scale = window_->devicePixelRatioF(); // the extents are in device pixels
            margins = QMarginsF(value[0], value[2], value[1], value[3]) / scale;
        }
        std::free(reply);
        return complete;
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_window_t id_;
    xcb_atom_t extents_;
};
#endif

} // namespace

QSize RoomOnScreen(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return window->size();
    QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                   window->geometry().top() - window->frameGeometry().top(),
                   window->frameGeometry().right() - window->geometry().right(),
                   window->frameGeometry().bottom() - window->geometry().bottom());
    if (frame.isNull()) {
        // Not known before the window is shown and framed: a title bar of 40
        // and borders of 8 of the screen's pixels, more than most draw.
        const qreal ratio = std::max<qreal>(screen->devicePixelRatio(), 1);
        const int border = int(std::ceil(8 / ratio));
        frame = QMargins(border, int(std::ceil(40 / ratio)), border, border);
    }
    const QSize free = screen->availableGeometry().size();
    return QSize(free.width() - frame.left() - frame.right(), free.height() - frame.top() - frame.bottom());
}

QSize FittedSize(const QSize& client, const QSize& room, int bar)
{
    if (room.isEmpty() || (client.width() <= room.width() && client.height() <= room.height()))
        return client;
    bool across = client.width() > room.width();
    bool down = client.height() > room.height();
    // A bar one way takes room from the other: twice, for a bar the first
    // one brought.
    for (int i = 0; i < 2; ++i) {
        down = down || (across && client.height() + bar > room.height());
        across = across || (down && client.width() + bar > room.width());
    }
    return QSize(std::min(client.width() + (down ? bar : 0), room.width()),
                 std::min(client.height() + (across ? bar : 0), room.height()));
}

void CentreOnScreen(QWidget* window)
{
    window->winId(); // the native window, to be placed before it is mapped
    // As far as is known now: the window alone. Without a window manager, or
    // on a desktop that places windows itself (Wayland), that is all.
    placeClientArea(window, centredPosition(window, {}));
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
            new FrameCentring(window, x11->connection());
    }
#endif
}

void KeepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    const QRect frame = window->frameGeometry();
    if (!screen || screen->availableGeometry().isEmpty() || screen->availableGeometry().contains(frame))
        return;
    const QRect area = screen->availableGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    window->move(x, y); // a window's position is its frame's
}
