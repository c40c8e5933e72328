/*
 * Passes a second start's request to the running copy over the D-Bus session bus, and holds both
 * ends of that talk. In the running copy, ServeOnBus puts a BusObject on the bus; each call to it
 * is checked, turned into a token or option strings for the HandOverReceiver, and answered. In the
 * starting copy, HandOverOnBus makes one blocking call and turns the reply into an outcome. Both
 * ends build path, interface and error name with the same helpers, so these must stay in step
 * between a running copy and a newly started one.
 */
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <iterator>

#include "platform/HandOverSocket.h"

namespace platform {

namespace {

const QString kApplication = QStringLiteral("org.freedesktop.Application");

// Dots become slashes behind a leading one: "org.example.App" gives "/org/example/App".
QString PathOf(const std::string& id) {
    return QStringLiteral("/") + QString::fromStdString(id).replace(u'.', u'/');
}
QString OptionsInterface(const std::string& id) {
    return QString::fromStdString(id) + QStringLiteral(".Options");
}
// The error name that marks a refusal by the receiver. HandOverOnBus tells a refusal from every
// other error by this name alone.
QString FaultName(const std::string& id) {
    return QString::fromStdString(id) + QStringLiteral(".Error.BadOption");
}

// The launcher's token: Wayland's activation token, or X11's startup id.
std::string TokenOf(const QVariant& platformData) {
    // A nested a{sv} arrives still packed as a QDBusArgument, which qdbus_cast unpacks into the
    // map.
    const QVariantMap data = qdbus_cast<QVariantMap>(platformData);
    for (const char* key : {"activation-token", "desktop-startup-id"})
        if (const QString token = data.value(QLatin1String(key)).toString(); !token.isEmpty())
            return token.toStdString();
    return {};
}

// A virtual object gets the raw messages for its path, so handleMessage has to check names and
// argument types itself. The receiver is held by reference and must outlive the object.
class BusObject final : public QDBusVirtualObject {
  public:
    BusObject(std::string id, HandOverReceiver& receiver)
        : id_(std::move(id)), receiver_(receiver) {}

    // Only describes the methods to callers that ask. Calls are matched against the table in
    // handleMessage, so a change to one needs the same change in the other.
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
        const QVariantList args = message.arguments();
        // A fault becomes an error reply that carries its text; no fault becomes an empty reply.
        const auto answer = [&](const std::optional<std::string>& fault) {
            return fault ? message.createErrorReply(FaultName(id_), QString::fromStdString(*fault))
                         : message.createReply();
        };
        // The methods by interface, name and argument types.
        const struct {
            QString interface;
            const char* member;
            const char* signature;
        } methods[] = {
            {kApplication, "Activate", "a{sv}"},
            {kApplication, "Open", "asa{sv}"},
            {kApplication, "ActivateAction", "sava{sv}"},
            {OptionsInterface(id_), "Apply", "as"},
        };
        // The interface must match too, so a call that leaves it out finds no method here.
        const auto* method = std::find_if(std::begin(methods), std::end(methods), [&](auto& m) {
            return m.interface == message.interface() && member == QLatin1String(m.member);
        });
        if (method == std::end(methods)) return false;  // QtDBus answers that there is none
        QDBusMessage reply;
        // The signature is checked before any argument is read: the branches below index args[0]
        // and args[1] without looking at the count. Open called with one string is told "Open
        // takes (asa{sv}), not (s)".
        if (message.signature() != QLatin1String(method->signature)) {
            reply = message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                QStringLiteral("%1 takes (%2), not (%3)")
                    .arg(member, QLatin1String(method->signature), message.signature()));
        } else if (member == QLatin1String("Activate")) {
            receiver_.Activate(TokenOf(args[0]));
            reply = message.createReply();
        } else if (member == QLatin1String("Open")) {
            reply =
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                         QStringLiteral("the metronome opens no files"));
        } else if (member == QLatin1String("ActivateAction")) {
            // An empty parameter array leaves the bare option, "--toggle". Of several parameters
            // only the first counts, and the platform data in args[2] is not read.
            std::string option = "--" + args[0].toString().toStdString();
            const QVariantList parameter = qdbus_cast<QVariantList>(args[1]);
            if (!parameter.isEmpty()) {
                QVariant value = parameter.front();
                // Each element of an "av" comes wrapped in a QDBusVariant, which has to come off
                // before toString() can give the value's text.
                if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
                option += "=" + value.toString().toStdString();
            }
            reply = answer(receiver_.Apply({option}));
        } else {
            std::vector<std::string> options;
            for (const QString& option : args[0].toStringList())
                options.push_back(option.toStdString());
            // An empty array is refused here and never reaches the receiver.
            reply = answer(options.empty() ? std::optional<std::string>("no options given")
                                           : receiver_.Apply(options));
        }
        connection.send(reply);
        // True tells QtDBus that the call is dealt with, so it sends no error of its own.
        return true;
    }

  private:
    const std::string id_;
    HandOverReceiver& receiver_;
};

// Time left in whole milliseconds, at least 1: QtDBus reads a timeout of -1 as its default, so a
// deadline already past must not come out negative.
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
    // The object goes up before the name is claimed, so a caller that finds the name also finds
    // the object. QtDBus does not own it: it is deleted when registration fails and otherwise
    // kept, still referring to `receiver`.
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
    // The name alone is no proof: the request goes only to the process the caller knows as
    // `holder`. A name without an owner gives an invalid reply and ends here too.
    if (!owner.isValid() || static_cast<pid_t>(owner.value()) != holder) return std::nullopt;
    QDBusMessage call;
    // A start without options only asks the running copy to come forward; the token goes along
    // with this call alone.
    if (request.options.empty()) {
        call = QDBusMessage::createMethodCall(name, PathOf(id), kApplication,
                                              QStringLiteral("Activate"));
        QVariantMap data;
        if (!request.token.empty()) {
            const QString token = QString::fromStdString(request.token);
            // Sent under both keys, as the request does not say which kind of token it is; TokenOf
            // takes the first that is not empty.
            data.insert(QStringLiteral("activation-token"), token);
            data.insert(QStringLiteral("desktop-startup-id"), token);
        }
        call << data;
    } else {
        call = QDBusMessage::createMethodCall(name, PathOf(id), OptionsInterface(id),
                                              QStringLiteral("Apply"));
        QStringList options;
        for (const std::string& option : request.options) options << QString::fromStdString(option);
        call << options;
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, MsUntil(deadline));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return HandOverResult{HandOverResult::Outcome::Delivered, {}};
    // Only the receiver's own fault counts as a refusal, and its text goes back to the caller.
    if (reply.errorName() == FaultName(id))
        return HandOverResult{HandOverResult::Outcome::Refused, reply.errorMessage().toStdString()};
    // The call may have arrived and been carried out although no reply came. This is kept apart
    // from the empty result, since sending a toggle again could undo it.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return HandOverResult{HandOverResult::Outcome::NoAnswer, {}};
    // The name went with its owner: the socket tells whether the copy is still there.
    return std::nullopt;
}

}  // namespace platform
