/*
 * Drives one MPRIS media player over D-Bus. Each operation first resolves which bus name to use,
 * the configured one or the first acceptable name on the bus, then sends an asynchronous call and
 * sorts the reply into answered, not running or failed. Status comes from one GetAll of the player
 * interface, which also records the position and track id that seeking later needs.
 * Property-change signals are followed only while the player is in use. A toggle may launch a
 * missing configured player from its desktop entry, and callbacks hold a QPointer so a destroyed
 * player answers with an empty result.
 */
#include "Brannox/Music/MprisMusicPlayer.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace Brannox {

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Both errors mean no program owns the name, which callers treat as an absent player rather than a
// failure.
bool isNotRunning(const QString& errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// A property map out of whatever QtDBus handed over: a map already, or a{sv} still marshalled.
QVariantMap mapFrom(const QVariant& value)
{
    // Recurses once per variant wrapper, so a variant inside a variant still ends at a map.
    // Anything else goes through toMap, which gives an empty map for non-maps.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    if (value.canConvert<QDBusVariant>())
        return mapFrom(value.value<QDBusVariant>().variant());
    return value.toMap();
}

QVariant unwrap(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

std::optional<QString> textOf(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    // Only a real string counts; a number is not turned into text, so a mistyped field reads as
    // missing.
    if (plain.typeId() == QMetaType::QString)
        return plain.toString();
    return std::nullopt;
}

std::optional<double> numberOf(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    // Signed, unsigned and floating types are all accepted, so a position or length reads whatever
    // number type carries it; strings and booleans do not.
    switch (plain.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Double:
        return plain.toDouble();
    default:
        return std::nullopt;
    }
}

QStringList textsOf(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    // The artist list may come as a string list, still marshalled, or as a single string, which
    // becomes a one-element list.
    if (plain.typeId() == QMetaType::QStringList)
        return plain.toStringList();
    if (plain.canConvert<QDBusArgument>())
        return qdbus_cast<QStringList>(plain.value<QDBusArgument>());
    if (const auto text = textOf(plain))
        return {*text};
    return {};
}

QString objectPathOf(const QVariant& value)
{
    const QVariant plain = unwrap(value);
    // The type check sends plain texts to the validated branch below instead of converting them
    // here.
    if (plain.canConvert<QDBusObjectPath>() && plain.typeId() != QMetaType::QString)
        return plain.value<QDBusObjectPath>().path();
    // Some players send the id as a text; it is usable only when it is a valid path.
    if (const auto text = textOf(plain); text && QDBusObjectPath(*text).path() == *text)
        return *text;
    // Reached for other types and for texts that are not valid paths, since QDBusObjectPath keeps
    // an empty path for those and the comparison above fails.
    return {};
}

} // namespace

MprisMusicPlayer::MprisMusicPlayer(QDBusConnection bus, QString busName, QObject* parent)
    : MusicPlayer(parent)
    , m_bus(std::move(bus))
    , m_configuredName(std::move(busName))
    , m_service(m_configuredName)
{
    // Whether signals are followed depends on inUse, so each change of it re-runs followChanges to
    // connect or drop the bus signal.
    connect(this, &MusicPlayer::inUseChanged, this, &MprisMusicPlayer::followChanges);
}

MprisMusicPlayer::~MprisMusicPlayer()
{
    // Clearing the service drops the PropertiesChanged connection before the object goes away.
    setService({});
    m_followed.clear();
}

bool MprisMusicPlayer::acceptsFoundName(const QString& name) const
{
    return name.startsWith(busNamePrefix);
}

// Only the first element after the prefix is used, e.g. "mpv.instance42" gives "mpv.desktop".
QString MprisMusicPlayer::desktopEntryId() const
{
    // A configured player is started by the entry its name suggests ("...MediaPlayer2.mpv":
    // mpv.desktop); one found on the bus cannot be started once it is gone.
    if (m_configuredName.startsWith(busNamePrefix))
        return m_configuredName.mid(busNamePrefix.size()).section(QLatin1Char('.'), 0, 0) +
               QStringLiteral(".desktop");
    return {};
}

QString MprisMusicPlayer::findDesktopEntry(const QString& id)
{
    // Ids containing a slash are refused, as are empty ones, so only a plain file name is looked
    // up in the applications directories.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
}

bool MprisMusicPlayer::launchDesktopEntry(const QString& path)
{
    // Returns whether gio could be started, not whether the player came up; the later playOrPause
    // without launching finds that out.
    return QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), path});
}

QDBusMessage MprisMusicPlayer::methodCall(const QString& interface, const QString& method) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, objectPath, interface, method);
    // Never let the bus start a program on our behalf.
    message.setAutoStartService(false);
    return message;
}

void MprisMusicPlayer::send(
    const QDBusMessage& message,
    std::function<void(Outcome, const QDBusMessage& reply, const QString& failure)> done,
    bool quiet)
{
    // No service means resolve found no player, so this answers not running without touching the
    // bus.
    if (message.service().isEmpty()) {
        done(Outcome::notRunning, {}, {});
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(message, int(callTimeout.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, quiet, done = std::move(done)] {
                // deleteLater rather than delete, because the watcher is still emitting this
                // signal.
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (reply.type() != QDBusMessage::ErrorMessage) {
                    done(Outcome::answered, reply, {});
                    return;
                }
                if (isNotRunning(reply.errorName())) {
                    done(Outcome::notRunning, reply, {});
                    return;
                }
                // Prefers the readable message; an error without one becomes "Error code: "
                // followed by its name.
                const QString failure = reply.errorMessage().isEmpty()
                                            ? QStringLiteral("Error code: ") + reply.errorName()
                                            : QStringLiteral("Error: ") + reply.errorMessage();
                // A missing optional interface is an answer too, not worth a log line.
                if (!quiet)
                    Sherlog::error(failure);
                done(Outcome::failed, reply, failure);
            });
}

void MprisMusicPlayer::resolve(std::function<void(QString service)> done)
{
    // A configured name is never searched for, and a found one is reused until fetchStatus clears
    // it after a not-running answer.
    if (!m_configuredName.isEmpty() || !m_service.isEmpty()) {
        done(m_service);
        return;
    }
    QDBusMessage list = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(list, int(callTimeout.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, done = std::move(done)] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                // A failed ListNames gives no arguments, hence no names, so nothing is found and
                // the service is cleared.
                QStringList names =
                    reply.arguments().isEmpty() ? QStringList() : textsOf(reply.arguments().at(0));
                // Sorting makes the choice stable: among several players, the alphabetically first
                // acceptable one wins.
                names.sort();
                QString found;
                for (const QString& name : std::as_const(names)) {
                    if (acceptsFoundName(name)) {
                        found = name;
                        break;
                    }
                }
                setService(found);
                done(found);
            });
}

void MprisMusicPlayer::setService(const QString& service)
{
    if (m_service == service)
        return;
    m_service = service;
    // The old track id belongs to the old player, so it is dropped before anything seeks with it.
    m_trackId.clear();
    followChanges();
}

void MprisMusicPlayer::followChanges()
{
    // Changes are heard only while a view shows the player: nothing wakes us otherwise.
    const QString wanted = inUse() ? m_service : QString();
    // Nothing changes when the wanted name is already followed, which also keeps the connection
    // from being made twice.
    if (wanted == m_followed)
        return;
    const QString signal = QStringLiteral("PropertiesChanged");
    // QtDBus connects by string signature, so the slot is named through SLOT rather than a member
    // pointer.
    const char* slot = SLOT(onPropertiesChanged(QString, QVariantMap, QStringList));
    if (!m_followed.isEmpty())
        m_bus.disconnect(m_followed, objectPath, propertiesInterface, signal, this, slot);
    m_followed = wanted;
    if (!m_followed.isEmpty())
        m_bus.connect(m_followed, objectPath, propertiesInterface, signal, this, slot);
}

void MprisMusicPlayer::onPropertiesChanged(const QString& interface, const QVariantMap&,
                                           const QStringList&)
{
    // Changes of other interfaces are ignored, and the changed values themselves are not read;
    // only refreshSoon is asked.
    if (interface == playerInterface)
        refreshSoon();
}

void MprisMusicPlayer::fetchStatus(Reply<PlayerStatus> done)
{
    const QPointer<MprisMusicPlayer> self(this);
    resolve([self, done](const QString&) {
        if (!self) {
            // A player destroyed meanwhile answers with an empty status, not an error.
            done(PlayerStatus{});
            return;
        }
        QDBusMessage message = self->methodCall(propertiesInterface, QStringLiteral("GetAll"));
        // GetAll takes the interface name, so one call returns every player property.
        message << QString(playerInterface);
        self->send(message, [self, done](Outcome outcome, const QDBusMessage& reply,
                                         const QString& failure) {
            if (!self) {
                done(PlayerStatus{});
                return;
            }
            switch (outcome) {
            case Outcome::failed:
                done(std::unexpected(failure));
                return;
            case Outcome::notRunning:
                // Look for another player next time, when none was configured.
                if (self->m_configuredName.isEmpty())
                    self->setService({});
                done(PlayerStatus{});
                return;
            case Outcome::answered:
                // An answer without arguments parses as an empty map: no known state and no track.
                done(self->statusFrom(reply.arguments().isEmpty()
                                          ? QVariantMap()
                                          : mapFrom(reply.arguments().at(0))));
                return;
            }
        });
    });
}

PlayerStatus MprisMusicPlayer::statusFrom(const QVariantMap& properties)
{
    PlayerStatus status;
    const QString playback =
        textOf(properties.value(QStringLiteral("PlaybackStatus"))).value_or(QString());
    if (playback == QLatin1String("Playing"))
        status.state = PlaybackState::playing;
    else if (playback == QLatin1String("Paused"))
        status.state = PlaybackState::paused;
    else if (playback == QLatin1String("Stopped"))
        status.state = PlaybackState::stopped;

    // E.g. a Position of 83,500,000 gives 83.5 seconds, or 83 where wholeSecondsOnly holds; a
    // missing or non-finite value counts as 0.
    const double microseconds = numberOf(properties.value(QStringLiteral("Position"))).value_or(0);
    // The raw microseconds are kept for the relative Seek in performSetPlaybackTime.
    m_positionMicroseconds = std::isfinite(microseconds) ? qint64(microseconds) : 0;
    status.position = double(m_positionMicroseconds) / 1e6;
    if (wholeSecondsOnly())
        status.position = std::trunc(status.position);

    status.repeatMode =
        repeatModeFrom(textOf(properties.value(QStringLiteral("LoopStatus"))).value_or(QString()));
    // A missing Shuffle reads as false.
    status.shuffle = unwrap(properties.value(QStringLiteral("Shuffle"))).toBool();

    const QVariantMap metadata = mapFrom(properties.value(QStringLiteral("Metadata")));
    const QString trackId = objectPathOf(metadata.value(QStringLiteral("mpris:trackid")));
    // Stored even when empty, so a later seek falls back to a relative Seek instead of using a
    // stale id.
    m_trackId = trackId;
    const auto title = textOf(metadata.value(QStringLiteral("xesam:title")));
    // A track needs a name; the album and the genre are optional.
    if (title && trackId != QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack")) {
        Track track;
        track.name = *title;
        track.artist =
            textsOf(metadata.value(QStringLiteral("xesam:artist"))).join(QStringLiteral(", "));
        track.album = textOf(metadata.value(QStringLiteral("xesam:album"))).value_or(QString());
        const double length = numberOf(metadata.value(QStringLiteral("mpris:length"))).value_or(0);
        // E.g. an mpris:length of 215,000,000 gives 215 seconds; a missing, zero, negative or
        // non-finite length gives 0.
        track.duration = std::isfinite(length) && length > 0 ? length / 1e6 : 0;
        status.track = track;
    }
    std::optional<QUrl> art;
    // An empty or missing address gives no URL. StrictMode leaves a malformed address invalid
    // instead of repairing it, so artworkFor receives it as invalid.
    if (const auto text = textOf(metadata.value(QStringLiteral("mpris:artUrl")));
        text && !text->isEmpty())
        art = QUrl(*text, QUrl::StrictMode);
    status.artwork = artworkFor(art);
    return status;
}

void MprisMusicPlayer::callPlayer(const QString& method, Reply<void> done)
{
    const QPointer<MprisMusicPlayer> self(this);
    resolve([self, method, done](const QString&) {
        if (!self) {
            done({});
            return;
        }
        self->send(self->methodCall(playerInterface, method),
                   [done](Outcome outcome, const QDBusMessage&, const QString& failure) {
                       // Not running counts as success: a command to an absent player quietly does
                       // nothing.
                       if (outcome == Outcome::failed)
                           done(std::unexpected(failure));
                       else
                           done({});
                   });
    });
}

void MprisMusicPlayer::setPlayerProperty(const QString& property, const QVariant& value,
                                         Reply<void> done)
{
    const QPointer<MprisMusicPlayer> self(this);
    resolve([self, property, value, done](const QString&) {
        if (!self) {
            done({});
            return;
        }
        QDBusMessage message = self->methodCall(propertiesInterface, QStringLiteral("Set"));
        // The value is wrapped in a QDBusVariant because Set takes a variant argument.
        message << QString(playerInterface) << property << QVariant::fromValue(QDBusVariant(value));
        self->send(message, [done](Outcome outcome, const QDBusMessage&, const QString& failure) {
            if (outcome == Outcome::failed)
                done(std::unexpected(failure));
            else
                done({});
        });
    });
}

void MprisMusicPlayer::performNextTrack(Reply<void> done)
{
    callPlayer(QStringLiteral("Next"), std::move(done));
}

void MprisMusicPlayer::performPreviousTrack(Reply<void> done)
{
    callPlayer(QStringLiteral("Previous"), std::move(done));
}

void MprisMusicPlayer::performSetRepeatMode(PlayerRepeatMode mode, Reply<void> done)
{
    setPlayerProperty(QStringLiteral("LoopStatus"), loopStatusFor(mode), std::move(done));
}

void MprisMusicPlayer::performSetShuffleEnabled(bool enabled, Reply<void> done)
{
    setPlayerProperty(QStringLiteral("Shuffle"), enabled, std::move(done));
}

void MprisMusicPlayer::performSetPlaybackTime(double seconds, Reply<void> done)
{
    // Whole seconds, as the slider's value is sent; nothing sensible to do with the rest.
    if (!std::isfinite(seconds)) {
        done({});
        return;
    }
    // E.g. 12.7 seconds becomes 12, then 12,000,000 microseconds. Negative values clamp to 0, and
    // the qint32 bound keeps the product within qint64.
    const double whole =
        std::clamp(std::trunc(seconds), 0.0, double(std::numeric_limits<qint32>::max()));
    const qint64 target = qint64(whole) * 1'000'000;
    const QPointer<MprisMusicPlayer> self(this);
    resolve([self, target, done](const QString&) {
        if (!self) {
            done({});
            return;
        }
        QDBusMessage message;
        // SetPosition needs the current track's id. Without one, Seek moves by the difference from
        // the last fetched position, e.g. to 12 s from 5 s sends +7,000,000.
        if (!self->m_trackId.isEmpty()) {
            message = self->methodCall(playerInterface, QStringLiteral("SetPosition"));
            message << QVariant::fromValue(QDBusObjectPath(self->m_trackId)) << target;
        } else {
            message = self->methodCall(playerInterface, QStringLiteral("Seek"));
            message << qint64(target - self->m_positionMicroseconds);
        }
        self->send(message, [done](Outcome outcome, const QDBusMessage&, const QString& failure) {
            if (outcome == Outcome::failed)
                done(std::unexpected(failure));
            else
                done({});
        });
    });
}

void MprisMusicPlayer::performTogglePlayback(Reply<void> done)
{
    const QPointer<MprisMusicPlayer> self(this);
    resolve([self, done](const QString&) {
        // Only this entry point may launch the player; the retry after launching passes false, so
        // it cannot launch again.
        if (self)
            self->playOrPause(done, true);
        else
            done({});
    });
}

void MprisMusicPlayer::launchThenPlay(Reply<void> done)
{
    // Not running: start it from its desktop entry, give it the time to come up, then go on
    // as if it had been running.
    const QString entry = findDesktopEntry(desktopEntryId());
    // With no entry or a failed start, this ends quietly with success, as commands to an absent
    // player do elsewhere.
    if (entry.isEmpty() || !m_launcher(entry)) {
        done({});
        return;
    }
    const QPointer<MprisMusicPlayer> self(this);
    // The delay gives the started program time to claim its bus name before the status is asked
    // again.
    m_launchTimer = Clock::shared().startSingleShot(launchDelay, [self, done] {
        if (!self) {
            done({});
            return;
        }
        // Resolves again, since a name that has to be searched for may only now be on the bus.
        self->resolve([self, done](const QString&) {
            if (self)
                self->playOrPause(done, false);
            else
                done({});
        });
    });
}

void MprisMusicPlayer::playOrPause(Reply<void> done, bool mayLaunch)
{
    QDBusMessage message = methodCall(propertiesInterface, QStringLiteral("Get"));
    // Only PlaybackStatus is asked, to choose between starting from a playlist and a plain
    // PlayPause.
    message << QString(playerInterface) << QStringLiteral("PlaybackStatus");
    const QPointer<MprisMusicPlayer> self(this);
    send(message, [self, done, mayLaunch](Outcome outcome, const QDBusMessage& reply,
                                          const QString& failure) {
        if (!self) {
            done({});
            return;
        }
        if (outcome == Outcome::notRunning) {
            if (mayLaunch)
                self->launchThenPlay(done);
            else
                done({});
            return;
        }
        if (outcome == Outcome::failed) {
            done(std::unexpected(failure));
            return;
        }
        const QString state = reply.arguments().isEmpty()
                                  ? QString()
                                  : textOf(reply.arguments().at(0)).value_or(QString());
        // A stopped player is started through startPlaying; a playing or paused one simply
        // toggles.
        if (state == QLatin1String("Stopped"))
            self->startPlaying(done);
        else
            self->callPlayer(QStringLiteral("PlayPause"), done);
    });
}

void MprisMusicPlayer::startPlaying(Reply<void> done)
{
    // The first playlist where the player offers playlists; otherwise plain Play.
    QDBusMessage message = methodCall(playlistsInterface, QStringLiteral("GetPlaylists"));
    // Index 0, at most one playlist, alphabetical, not reversed: at most the first playlist comes
    // back.
    message << 0u << 1u << QStringLiteral("Alphabetical") << false;
    const QPointer<MprisMusicPlayer> self(this);
    send(
        message,
        [self, done](Outcome outcome, const QDBusMessage& reply, const QString&) {
            // A player that vanished meanwhile ends without error.
            if (!self || outcome == Outcome::notRunning) {
                done({});
                return;
            }
            // A player without the playlists interface fails this call without a log line (quiet
            // is true below), and plain Play is used instead.
            if (outcome == Outcome::failed || reply.arguments().isEmpty()) {
                self->callPlayer(QStringLiteral("Play"), done);
                return;
            }
            QString first;
            const QVariant argument = reply.arguments().at(0);
            if (argument.canConvert<QDBusArgument>()) {
                const QDBusArgument playlists = argument.value<QDBusArgument>();
                // Only the first (object path, name, icon) structure of the array is read.
                playlists.beginArray();
                if (!playlists.atEnd()) {
                    QDBusObjectPath id;
                    QString name;
                    QString icon;
                    playlists.beginStructure();
                    playlists >> id >> name >> icon;
                    playlists.endStructure();
                    first = id.path();
                }
            }
            // No playlist at all: nothing to start, and nothing went wrong.
            if (first.isEmpty()) {
                done({});
                return;
            }
            QDBusMessage activate =
                self->methodCall(playlistsInterface, QStringLiteral("ActivatePlaylist"));
            activate << QVariant::fromValue(QDBusObjectPath(first));
            self->send(activate,
                       [done](Outcome outcome, const QDBusMessage&, const QString& failure) {
                           if (outcome == Outcome::failed)
                               done(std::unexpected(failure));
                           else
                               done({});
                       });
        },
        true);
}

} // namespace Brannox
