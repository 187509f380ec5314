#include "AtSpiGuard.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Where Qt's bridge puts the program's objects: one path for each, the
// object's accessible id after the prefix.
const QString kObjects = QStringLiteral("/org/a11y/atspi/accessible");
// The name of the connection Qt's bridge makes to the accessibility bus.
const QString kConnection = QStringLiteral("a11y");
constexpr uint kWindowCoordinates = 1; // ATSPI_COORD_TYPE_WINDOW

QAccessibleInterface* objectAt(const QString& path)
{
    bool isNumber = false;
    const uint id = path.mid(kObjects.size() + 1).toUInt(&isNumber);
    return path.startsWith(kObjects + u'/') && isNumber ? QAccessible::accessibleInterface(id) : nullptr;
}

// Stands in front of Qt's bridge on the bus.
class Guard : public QDBusVirtualObject {
public:
    Guard(QDBusVirtualObject* bridge, QObject* parent)
        : QDBusVirtualObject(parent)
        , bridge_(bridge)
    {
    }

    QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // The calls answered here: by their arguments' D-Bus signature.
        // Qt's bridge reads a call's arguments without checking them (too
        // few, and it read past the end and crashed; wrong ones, and it
        // looped): any other signature is answered InvalidArgs, and never
        // reaches it.
        const bool range = message.member() == u"GetRangeExtents";
        const bool character = message.member() == u"GetCharacterExtents";
        if (message.interface() != u"org.a11y.atspi.Text" || !(range || character))
            return bridge_ && bridge_->handleMessage(message, connection);
        const QString wanted = range ? QStringLiteral("iiu") : QStringLiteral("iu");
        if (message.signature() != wanted)
            return connection.send(message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("%1 takes (%2), not (%3)").arg(message.member(), wanted, message.signature())));
        QAccessibleInterface* text = objectAt(message.path());
        if (!text || !text->textInterface())
            return connection.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
        const QList<QVariant> arguments = message.arguments();
        const bool inWindow = arguments.last().toUInt() == kWindowCoordinates;
        const QRect extents = range ? RangeExtents(text, arguments[0].toInt(), arguments[1].toInt(), inWindow)
                                    : CharacterExtents(text, arguments[0].toInt(), inWindow);
        // Four ints, as screen readers (libatspi) read the answer.
        return connection.send(
            message.createReply(QList<QVariant>{extents.x(), extents.y(), extents.width(), extents.height()}));
    }

private:
    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the guard in front of Qt's bridge, once the bridge is on the bus.
void stand()
{
    QDBusConnection bus(kConnection);
    if (!bus.isConnected())
        return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(kObjects));
    if (!bridge || dynamic_cast<Guard*>(bridge))
        return;
    bus.unregisterObject(kObjects);
    if (!bus.registerVirtualObject(kObjects, new Guard(bridge, bridge), QDBusConnection::SubPath))
        bus.registerVirtualObject(kObjects, bridge, QDBusConnection::SubPath);
}

// Qt's bridge registers itself just after it makes accessibility active.
class WhenActive : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, stand);
    }
};

} // namespace

QRect RangeExtents(QAccessibleInterface* text, int start, int end, bool inWindow)
{
    QAccessibleTextInterface* characters = text->textInterface();
    const int count = characters ? characters->characterCount() : 0;
    if (end == -1)
        end = count;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    if (end <= start)
        return {};
    QRect extents;
    for (int i = start; i <= end; ++i)
        extents |= characters->characterRect(i);
    if (const auto* widget = qobject_cast<const QWidget*>(text->object()); widget && inWindow)
        extents.translate(-widget->window()->mapToGlobal(QPoint(0, 0)));
    return extents;
}

QRect CharacterExtents(QAccessibleInterface* text, int offset, bool inWindow)
{
    QAccessibleTextInterface* characters = text->textInterface();
    QRect extents = characters ? characters->characterRect(offset) : QRect();
    if (const auto* widget = qobject_cast<const QWidget*>(text->object()); widget && inWindow && !extents.isNull())
        extents.translate(-widget->window()->mapToGlobal(QPoint(0, 0)));
    return extents;
}

void GuardAccessibilityBus()
{
    static WhenActive observer;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    Q_UNUSED(installed);
    if (QAccessible::isActive())
        QTimer::singleShot(0, stand);
}
