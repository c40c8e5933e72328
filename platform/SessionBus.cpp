#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/HandOverSocket.h"

namespace platform {

namespace {

const QString kApplication = QStringLiteral("org.freedesktop.Application");

QString PathOf(const std::string& id) {
    return QStringLiteral("/") + QString::fromStdString(id).replace(u'.', u'/');
}
QString OptionsInterface(const std::string& id) {
    return QString::fromStdString(id) + QStringLiteral(".Options");
}
QString FaultName(const std::string& id) {
    return QString::fromStdString(id) + QStringLiteral(".Error.BadOption");
}

// The launcher's token: Wayland's activation token, or X11's startup id.
std::string TokenOf(const QVariant& platformData) {
    const QVariantMap data = qdbus_cast<QVariantMap>(platformData);
    for (const char* key : {"activation-token", "desktop-startup-id"})
        if (const QString token = data.value(QLatin1String(key)).toString(); !token.isEmpty())
            return token.toStdString();
    return {};
}

class BusObject final : public QDBusVirtualObject {
  public:
    BusObject(std::string id, HandOverReceiver& receiver)
        : id_(std::move(id)), receiver_(receiver) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
                   "<interface name=\"org.freedesktop.Application\">"
                   "<method name=\"Activate\"><arg type=\"a{sv}\" direction=\"in\"/></method>"
                   "<method name=\"Open\"><arg type=\"as\" direction=\"in\"/>"
                   "<arg type=\"a{sv}\" direction=\"in\"/></method>"
                   "<method name=\"ActivateAction\"><arg type=\"s\" direction=\"in\"/>"
                   "<arg type=\"av\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/>"
                   "</method></interface>"
                   "<interface name=\"%1\"><method name=\"Apply\">"
                   "<arg name=\"options\" type=\"as\" direction=\"in\"/></method></interface>")
            .arg(OptionsInterface(id_));
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QString signature = message.signature();
        const QVariantList args = message.arguments();
        std::optional<QDBusMessage> reply;
        const auto fault = [&](const std::optional<std::string>& text) {
            return text ? message.createErrorReply(FaultName(id_), QString::fromStdString(*text))
                        : message.createReply();
        };
        if (message.interface() == kApplication) {
            if (member == QLatin1String("Activate") && signature == QLatin1String("a{sv}")) {
                receiver_.Activate(TokenOf(args[0]));
                reply = message.createReply();
            } else if (member == QLatin1String("Open") && signature == QLatin1String("asa{sv}")) {
                reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                 QStringLiteral("the metronome opens no files"));
            } else if (member == QLatin1String("ActivateAction") &&
                       signature == QLatin1String("sava{sv}")) {
                std::string option = "--" + args[0].toString().toStdString();
                const QVariantList parameter = qdbus_cast<QVariantList>(args[1]);
                if (!parameter.isEmpty())
                    option += "=" + qdbus_cast<QDBusVariant>(parameter.front())
                                        .variant()
                                        .toString()
                                        .toStdString();
                reply = fault(receiver_.Apply({option}));
            }
        } else if (message.interface() == OptionsInterface(id_) &&
                   member == QLatin1String("Apply") && signature == QLatin1String("as")) {
            std::vector<std::string> options;
            for (const QString& option : args[0].toStringList())
                options.push_back(option.toStdString());
            reply = fault(options.empty() ? std::optional<std::string>("no options given")
                                          : receiver_.Apply(options));
        }
        if (!reply) return false;  // QtDBus answers with UnknownMethod
        connection.send(*reply);
        return true;
    }

  private:
    const std::string id_;
    HandOverReceiver& receiver_;
};

int MsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 1 ? static_cast<int>(left.count()) : 1;
}

}  // namespace

bool ServeOnBus(const std::string& id, HandOverReceiver& receiver) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    auto* object = new BusObject(id, receiver);
    if (!bus.registerVirtualObject(PathOf(id), object)) {
        delete object;
        return false;
    }
    return bus.registerService(QString::fromStdString(id));
}

std::optional<HandOverResult> HandOverOnBus(const std::string& id, pid_t holder,
                                            const HandOverRequest& request,
                                            std::chrono::steady_clock::time_point deadline) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    const QString name = QString::fromStdString(id);
    const QDBusReply<uint> owner = bus.interface()->servicePid(name);
    if (!owner.isValid() || static_cast<pid_t>(owner.value()) != holder) return std::nullopt;
    QDBusMessage call;
    if (request.options.empty()) {
        call = QDBusMessage::createMethodCall(name, PathOf(id), kApplication,
                                              QStringLiteral("Activate"));
        QVariantMap data;
        if (!request.token.empty()) {
            const QString token = QString::fromStdString(request.token);
            data.insert(QStringLiteral("activation-token"), token);
            data.insert(QStringLiteral("desktop-startup-id"), token);
        }
        call << data;
    } else {
        call = QDBusMessage::createMethodCall(name, PathOf(id), OptionsInterface(id),
                                              QStringLiteral("Apply"));
        QStringList options;
        for (const std::string& option : request.options)
            options << QString::fromStdString(option);
        call << options;
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, MsUntil(deadline));
    if (reply.type() == QDBusMessage::ReplyMessage) return HandOverResult{HandOverResult::Outcome::Delivered, {}};
    if (reply.errorName() == FaultName(id))
        return HandOverResult{HandOverResult::Outcome::Refused, reply.errorMessage().toStdString()};
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return HandOverResult{HandOverResult::Outcome::NoAnswer, {}};
    // The name went with its owner: the socket tells whether the copy is still there.
    return std::nullopt;
}

}  // namespace platform
