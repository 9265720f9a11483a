#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>

class QWidget;

namespace vess {

// Publishes the program's automation objects on a D-Bus connection: the
// application at /Murvex/Application and every object handed out at
// /Murvex/Object/<n>. A client reaches only objects it was handed, and
// every member only reads.
class AutomationService : public QDBusVirtualObject
{
    Q_OBJECT
public:
    static constexpr const char *ServiceName = "Murvex.Application1";
    static constexpr const char *Interface = "Murvex.Dispatch";
    static constexpr const char *RootPath = "/Murvex";
    static constexpr const char *ApplicationPath = "/Murvex/Application";

    explicit AutomationService(QObject *parent = nullptr);
    ~AutomationService() override;

    // Registers the service name and the objects; false (with the reason in
    // lastError) when the bus refused either.
    bool start(QDBusConnection bus, QWidget *mainForm);
    void stop();
    QString lastError() const { return m_lastError; }

    // At program start: on the session bus when there is one, else nothing.
    static void startOnSessionBus(AutomationService &service, QWidget *mainForm);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage answer(const QDBusMessage &message);
    QObject *objectAt(const QString &path) const;
    QVariant toBus(const QVariant &value);
    QString pathOf(QObject *object);

    QDBusConnection m_bus;
    bool m_registered = false;
    QString m_lastError;
    quint64 m_nextId = 1;
    QHash<quint64, QPointer<QObject>> m_objects;
    QHash<QObject *, quint64> m_ids;
};

} // namespace vess
