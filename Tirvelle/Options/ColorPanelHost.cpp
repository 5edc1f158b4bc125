/*
 * Runs the colour panel as a separate program and talks to it in lines over its standard input and
 * output. show starts the process when none is running and writes an "open" line with the colour
 * and up to two rectangles. readLines turns "color #AARRGGBB" lines into colorSet, and turns a
 * "closed" line into hide followed by closed. hide closes the program's input and forgets the
 * process, letting it finish on its own; lose handles a process that exits or never starts.
 * shared() builds the program-backed host lazily unless setShared put another host in its place.
 */
#include "Tirvelle/Options/ColorPanelHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>

#include <cctype>
#include <optional>

namespace Tirvelle {

namespace {

Q_LOGGING_CATEGORY(lcColorPanel, "tirvelle.colorpanel")

// "color #AARRGGBB" is the longest line the program writes.
constexpr qsizetype kMaximumLineBytes = 64;

// Not owned when set through setShared; the lazily built one is parented to the application and
// clears this pointer in its destructor.
ColorPanelHost* sharedHost = nullptr;

std::optional<QColor> parseColorLine(QByteArrayView line)
{
    // Exactly "color #" plus eight hex digits, 15 bytes in all: "color #80FF0000" gives red at
    // alpha 0x80; any other length or a non-hex digit is rejected.
    if (!line.startsWith("color #") || line.size() != 15)
        return std::nullopt;
    const QByteArrayView digits = line.sliced(7);
    for (const char digit : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(digit)))
            return std::nullopt;
    }
    return QColor::fromRgba(digits.toByteArray().toUInt(nullptr, 16));
}

} // namespace

ColorPanelHost& ColorPanelHost::shared()
{
    if (!sharedHost) {
        sharedHost = new ProcessColorPanelHost();
        // Parented to the application so it is destroyed with it.
        sharedHost->setParent(qApp);
    }
    return *sharedHost;
}

void ColorPanelHost::setShared(ColorPanelHost* host)
{
    // Null makes the next shared() build a new program-backed host.
    sharedHost = host;
}

ProcessColorPanelHost::ProcessColorPanelHost(QString program, QObject* parent)
    : ColorPanelHost(parent)
    , m_program(std::move(program))
{}

ProcessColorPanelHost::~ProcessColorPanelHost()
{
    if (sharedHost == this)
        sharedHost = nullptr;
    // Its input ends with ours and it exits, as does a panel closed just before, still ending;
    // a wedged one goes down with us.
    const QList<QProcess*> processes = findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    for (QProcess* process : processes) {
        // Disconnected first so a process ending here cannot call lose on a host being destroyed.
        process->disconnect(this);
        process->closeWriteChannel();
        // Each process gets up to 500 ms to exit after its input closes, then is killed and given
        // another 500 ms.
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(500)) {
            process->kill();
            process->waitForFinished(500);
        }
    }
}

bool ProcessColorPanelHost::isShown() const
{
    return m_shown;
}

void ProcessColorPanelHost::show(const QColor& initial, const QList<QRect>& keepClear)
{
    // Relative paths are refused so nothing is looked up in PATH; the panel then stays unshown.
    if (!QDir::isAbsolutePath(m_program)) {
        qCWarning(lcColorPanel) << "the colour panel's path is not absolute:" << m_program;
        return;
    }
    if (!m_process) {
        auto* process = new QProcess(this);
        // The program's stderr goes to ours; only stdout carries protocol lines.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(process, &QProcess::readyReadStandardOutput, this,
                &ProcessColorPanelHost::readLines);
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) {
                qCWarning(lcColorPanel) << "no colour panel:" << process->errorString();
                lose();
            }
        });
        connect(process, &QProcess::finished, this, &ProcessColorPanelHost::lose);
        m_pending.clear();
        m_overlong = false;
        m_process = process;
        process->start(m_program, {});
        // A failure to start may come out of start() itself.
        if (!m_process)
            return;
    }
    // For opaque red and one rectangle this gives "open #ffff0000 10 20 300 200"; invalid
    // rectangles are left out and at most the first two are sent.
    QByteArray line = "open " + initial.name(QColor::HexArgb).toLatin1();
    for (const QRect& rectangle : keepClear.first(std::min<qsizetype>(2, keepClear.size()))) {
        if (rectangle.isValid())
            line += QStringLiteral(" %1 %2 %3 %4")
                        .arg(rectangle.x())
                        .arg(rectangle.y())
                        .arg(rectangle.width())
                        .arg(rectangle.height())
                        .toLatin1();
    }
    // Written right after start without waiting for the program to run; m_shown turns true at
    // once, and lose resets it if the start fails later.
    m_process->write(line + '\n');
    m_shown = true;
}

void ProcessColorPanelHost::hide()
{
    m_shown = false;
    if (!m_process)
        return;
    // The end of its input ends it; what it reports after that is no longer ours.
    QProcess* process = m_process;
    m_process = nullptr;
    // With its signals cut, a later finished no longer reaches lose, so hiding never produces a
    // second closed.
    process->disconnect(this);
    process->closeWriteChannel();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // A process that is still running deletes itself once it exits.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

void ProcessColorPanelHost::readLines()
{
    if (!m_process)
        return;
    // Output may arrive in pieces, so bytes gather in m_pending until a newline completes a line.
    m_pending.append(m_process->readAllStandardOutput());
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.first(end);
        m_pending.remove(0, end + 1);
        // The rest of a line already cut for length is skipped once its newline arrives.
        if (std::exchange(m_overlong, false))
            continue;
        if (const std::optional<QColor> color = parseColorLine(line)) {
            Q_EMIT colorSet(*color);
        } else if (line == "closed") {
            hide();
            Q_EMIT closed();
            // hide has dropped the process, so any lines still pending are not read.
            return;
        }
    }
    // An unfinished line over 64 bytes can never parse; it is discarded and its tail marked for
    // skipping, which keeps m_pending bounded.
    if (m_pending.size() > kMaximumLineBytes) {
        m_overlong = true;
        m_pending.clear();
    }
}

void ProcessColorPanelHost::lose()
{
    if (!m_process)
        return;
    m_process->deleteLater();
    m_process = nullptr;
    // closed goes out only when the panel was shown, so a start failure after hide or before any
    // show stays silent.
    if (std::exchange(m_shown, false))
        Q_EMIT closed();
}

} // namespace Tirvelle
