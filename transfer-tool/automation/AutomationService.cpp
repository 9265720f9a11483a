/*
 * Turns D-Bus messages below /Murvex into calls on the program's dispatch objects, and their
 * results back into replies. One virtual object covers the whole subtree, so a path is resolved
 * when a message arrives: handleMessage queues the work to this object's thread, answer finds and
 * wraps the object and runs the member, and toBus replaces object results by paths. pathOf and
 * objectAt share two hashes, id to object and object to id, which let a client address in a later
 * message what an earlier reply handed out. start must have registered the tree before stop has
 * anything to undo.
 */
#include "automation/AutomationService.h"

#include "automation/AutomationClassMap.h"
#include "automation/AutomationDispatch.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>

namespace vess {

namespace {

Q_LOGGING_CATEGORY(lcAutomation, "vessmark.automation")

// A client that asks for something that is not there gets this path back.
const QString nothingPath = QStringLiteral("/");

// The switch has no default label, so a compiler can warn when a new code is left out; a value
// without a case of its own ends at the last return.
QString errorName(DispatchCode code)
{
    switch (code) {
    case DispatchCode::MemberNotFound: return QStringLiteral("Murvex.Error.MemberNotFound");
    case DispatchCode::UnknownName: return QStringLiteral("Murvex.Error.UnknownName");
    case DispatchCode::BadIndex: return QStringLiteral("Murvex.Error.BadIndex");
    case DispatchCode::ParamNotFound: return QStringLiteral("Murvex.Error.ParamNotFound");
    case DispatchCode::BadParamCount: return QStringLiteral("Murvex.Error.BadParamCount");
    case DispatchCode::TypeMismatch: return QStringLiteral("Murvex.Error.TypeMismatch");
    case DispatchCode::NotImplemented: return QStringLiteral("Murvex.Error.NotImplemented");
    case DispatchCode::Refused: return QStringLiteral("Murvex.Error.Refused");
    case DispatchCode::Exception: break;
    }
    return QStringLiteral("Murvex.Error.Exception");
}

// Accepts the list still marshalled, as a QDBusArgument, or already unpacked; a value that cannot
// become a list gives an empty one.
QVariantList argumentsOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantList>(value.value<QDBusArgument>());
    return value.toList();
}

// The comparison is exact, so "Get" is refused. The throw is caught in answer and reaches the
// client as a TypeMismatch error.
InvokeKind kindOf(const QString &text)
{
    if (text == QLatin1String("get"))
        return InvokeKind::Get;
    if (text == QLatin1String("method"))
        return InvokeKind::Method;
    if (text == QLatin1String("put"))
        return InvokeKind::Put;
    throw DispatchError(DispatchCode::TypeMismatch, QStringLiteral("The kind is get, method or put"), 1);
}

} // namespace

// QDBusConnection has no default constructor, so m_bus is built from a name here and replaced in
// start.
AutomationService::AutomationService(QObject *parent)
    : QDBusVirtualObject(parent)
    , m_bus(QString())
{
}

AutomationService::~AutomationService()
{
    stop();
}

bool AutomationService::start(QDBusConnection bus, QWidget *mainForm)
{
    // This has to come before m_bus is assigned, because stop unregisters from the connection that
    // m_bus still holds.
    stop();
    TIApplicationDispatch::setMainForm(mainForm);
    TClassMap::instance();
    m_bus = bus;
    // With SubPath this registration also answers for the paths below the root, so the ones pathOf
    // makes up need no registration of their own.
    if (!m_bus.registerVirtualObject(QString::fromLatin1(RootPath), this, QDBusConnection::SubPath)) {
        m_lastError = m_bus.lastError().message();
        return false;
    }
    // Set before the name is requested: if that fails, start returns false with the objects
    // registered, and stop still takes them down.
    m_registered = true;
    if (!m_bus.registerService(QString::fromLatin1(ServiceName))) {
        // Another Vessmark holds the name; its objects stay reachable by
        // this connection's own name.
        m_lastError = m_bus.lastError().message();
        return false;
    }
    return true;
}

// Does nothing when the tree is not registered, so it can be called repeatedly. The object hashes
// are kept, and an object therefore has the same number after a restart.
void AutomationService::stop()
{
    if (!m_registered)
        return;
    m_bus.unregisterObject(QString::fromLatin1(RootPath), QDBusConnection::UnregisterTree);
    m_bus.unregisterService(QString::fromLatin1(ServiceName));
    m_registered = false;
}

void AutomationService::startOnSessionBus(AutomationService &service, QWidget *mainForm)
{
    // Without a running session bus, connecting would try to launch one.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    // Either sign of a bus is enough to go on: the address variable or the socket file in the
    // runtime directory.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !QFileInfo::exists(runtimeBus)) {
        qCInfo(lcAutomation) << "no session bus: automation is off";
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcAutomation) << "session bus unreachable: automation is off:" << bus.lastError().message();
        return;
    }
    if (!service.start(bus, mainForm))
        qCInfo(lcAutomation) << "automation not registered:" << service.lastError();
}

// The same text serves any path, even one with no object behind it. Its argument types must agree
// with the signatures that answer compares: s, isav and sav.
QString AutomationService::introspect(const QString &) const
{
    return QStringLiteral(
        "<interface name=\"Murvex.Dispatch\">"
        "<method name=\"GetIDsOfNames\"><arg name=\"name\" type=\"s\" direction=\"in\"/>"
        "<arg name=\"id\" type=\"i\" direction=\"out\"/></method>"
        "<method name=\"Invoke\"><arg name=\"id\" type=\"i\" direction=\"in\"/>"
        "<arg name=\"kind\" type=\"s\" direction=\"in\"/><arg name=\"args\" type=\"av\" direction=\"in\"/>"
        "<arg name=\"result\" type=\"v\" direction=\"out\"/></method>"
        "<method name=\"Call\"><arg name=\"name\" type=\"s\" direction=\"in\"/>"
        "<arg name=\"args\" type=\"av\" direction=\"in\"/>"
        "<arg name=\"result\" type=\"v\" direction=\"out\"/></method>"
        "</interface>");
}

bool AutomationService::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // D-Bus lets a call omit the interface, so an empty one is accepted. Returning false leaves
    // the message to Qt's own handling.
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(Interface))
        return false;
    // The bus may deliver on its own thread; the widgets are read on the
    // GUI thread, between the program's own events.
    QDBusConnection bus = connection;
    // The lambda holds copies of the message and the connection, since both references end with
    // this call. With this as context, a call still queued when the service is destroyed is
    // dropped.
    QMetaObject::invokeMethod(
        this, [this, message, bus]() mutable { bus.send(answer(message)); }, Qt::QueuedConnection);
    // True tells Qt that the message is taken, although the reply is sent later.
    return true;
}

QDBusMessage AutomationService::answer(const QDBusMessage &message)
{
    const QVariantList in = message.arguments();
    try {
        QObject *target = objectAt(message.path());
        DispatchPtr dispatch = TClassMap::instance().wrap(target);
        if (!dispatch)
            return message.createErrorReply(QStringLiteral("Murvex.Error.UnknownObject"),
                                            QStringLiteral("No such automation object"));
        const QString member = message.member();
        // The signature is compared before in is indexed: "isav" guarantees three arguments, so
        // in[2] exists.
        const QString signature = message.signature();
        if (member == QLatin1String("GetIDsOfNames") && signature == QLatin1String("s"))
            return message.createReply(dispatch->GetIDsOfNames(in[0].toString()));
        QVariant result;
        if (member == QLatin1String("Invoke") && signature == QLatin1String("isav"))
            result = dispatch->Invoke(in[0].toInt(), kindOf(in[1].toString()), argumentsOf(in[2]));
        else if (member == QLatin1String("Call") && signature == QLatin1String("sav"))
            result = dispatch->call(in[0].toString(), argumentsOf(in[1]));
        else
            return message.createErrorReply(QDBusError::UnknownMethod,
                                            QStringLiteral("No method %1(%2)").arg(member, signature));
        // The QDBusVariant makes the reply type v, as introspect announces, instead of the value's
        // own type.
        return message.createReply(QVariant::fromValue(QDBusVariant(toBus(result))));
    } catch (const DispatchError &e) {
        return message.createErrorReply(errorName(e.code), e.message);
    }
}

QObject *AutomationService::objectAt(const QString &path) const
{
    if (path == QLatin1String(ApplicationPath))
        return qApp;
    const QString prefix = QStringLiteral("/Murvex/Object/");
    if (!path.startsWith(prefix))
        return nullptr;
    bool ok = false;
    // "/Murvex/Object/7" leaves "7"; "/Murvex/Object/7/x" is no number and gives null. Numbering
    // starts at 1, so 0 finds nothing, and the QPointer is null once its object is gone.
    const quint64 id = path.mid(prefix.size()).toULongLong(&ok);
    return ok ? m_objects.value(id).data() : nullptr;
}

// Gives an object the same path each time it is handed out, and numbers it on first sight.
QString AutomationService::pathOf(QObject *object)
{
    if (object == qApp)
        return QString::fromLatin1(ApplicationPath);
    auto known = m_ids.constFind(object);
    if (known == m_ids.constEnd()) {
        // Numbers count up and are not taken back, so an old path cannot come to mean a new
        // object, even one created at the same address.
        const quint64 id = m_nextId++;
        m_objects.insert(id, object);
        known = m_ids.insert(object, id);
        // Forget the object with it; its path then answers UnknownObject.
        connect(object, &QObject::destroyed, this, [this, id, object] {
            m_objects.remove(id);
            m_ids.remove(object);
        });
    }
    return QStringLiteral("/Murvex/Object/%1").arg(known.value());
}

// A null reference and an invalid result both become the path "/". Lists are converted element by
// element, so objects nested in them turn into paths too.
QVariant AutomationService::toBus(const QVariant &value)
{
    if (value.canConvert<DispatchRef>()) {
        QObject *object = value.value<DispatchRef>().object;
        return QVariant::fromValue(QDBusObjectPath(object ? pathOf(object) : nothingPath));
    }
    if (!value.isValid())
        return QVariant::fromValue(QDBusObjectPath(nothingPath));
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &v : value.toList())
            out.append(toBus(v));
        return out;
    }
    return value;
}

} // namespace vess
