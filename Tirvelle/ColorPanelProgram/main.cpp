// tirvelle-color-panel: the colour panel (a QColorDialog, opacity included) in a process of its
// own, so that the application itself never maps QtWidgets. It speaks lines on its standard
// input and output:
//   in:  "open #AARRGGBB" shows the panel at that colour and raises it; "close" hides it;
//        "quit" ends the program, as does the end of the input (the application went away).
//        "open #AARRGGBB X Y W H [X Y W H]" also places it clear of those rectangles (global:
//        the window it was opened from, then that window's opener) as far as the screen has
//        room beside the first.
//   out: "color #AARRGGBB" for every colour the user sets; "closed" when the user closes it.
// Anything else is ignored. With --test-commands it also takes "set #AARRGGBB", which sets a
// colour as the user would: tests have no other way into the dialog.

#include "ColorPanelPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QScreen>
#include <QSocketNotifier>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// The longest command is "open #AARRGGBB" with two rectangles; a longer line is no command.
constexpr qsizetype kMaximumLineBytes = 128;

std::optional<QColor> parseColor(QByteArrayView text)
{
    if (text.size() != 9 || text[0] != '#')
        return std::nullopt;
    for (const char digit : text.sliced(1)) {
        if (!std::isxdigit(static_cast<unsigned char>(digit)))
            return std::nullopt;
    }
    bool isNumber = false;
    const uint argb = text.sliced(1).toByteArray().toUInt(&isNumber, 16);
    if (!isNumber)
        return std::nullopt;
    return QColor::fromRgba(argb);
}

// "X Y W H" a rectangle; none is a place left to the window manager.
std::optional<QList<QRect>> parseRectangles(QList<QByteArray> fields)
{
    if (fields.size() % 4 != 0 || fields.size() > 8)
        return std::nullopt;
    QList<int> numbers;
    for (const QByteArray& field : fields) {
        bool isNumber = false;
        numbers.append(field.toInt(&isNumber));
        if (!isNumber || field.startsWith('+'))
            return std::nullopt;
    }
    QList<QRect> rectangles;
    for (qsizetype i = 0; i < numbers.size(); i += 4) {
        if (numbers[i + 2] <= 0 || numbers[i + 3] <= 0)
            return std::nullopt;
        rectangles.append(QRect(numbers[i], numbers[i + 1], numbers[i + 2], numbers[i + 3]));
    }
    return rectangles;
}

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Panel : public QObject
{
public:
    explicit Panel(bool takesTestCommands)
        : m_takesTestCommands(takesTestCommands)
    {
        // Above the popover it was opened from (itself above other windows) where the screen
        // leaves no room beside it.
        m_dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        m_dialog.installEventFilter(this);
        m_dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        m_dialog.setOption(QColorDialog::ShowAlphaChannel);
        m_dialog.setOption(QColorDialog::NoButtons);
        m_dialog.setWindowTitle(QStringLiteral("Colors"));
        QObject::connect(&m_dialog, &QColorDialog::currentColorChanged, [](const QColor& color) {
            say("color " + color.name(QColor::HexArgb).toLatin1());
        });
        QObject::connect(&m_dialog, &QDialog::finished, [] { say("closed"); });
    }

    void take(QByteArrayView line)
    {
        if (m_ending)
            return;
        QList<QByteArray> words = line.toByteArray().split(' ');
        const QByteArray command = words.takeFirst();
        const std::optional<QColor> color =
            words.isEmpty() ? std::nullopt : parseColor(words.takeFirst());
        const std::optional<QList<QRect>> keepClear =
            command == "open" ? parseRectangles(words) : std::nullopt;
        if (color && keepClear) {
            {
                // Placing the panel at the seed is no choice of the user's.
                const QSignalBlocker quiet(m_dialog);
                m_dialog.setCurrentColor(*color);
            }
            m_keepClear = *keepClear;
            m_placedInFrame = m_keepClear.isEmpty();
            place();
            m_dialog.show();
            m_dialog.raise();
            m_dialog.activateWindow();
        } else if (command == "set" && color && words.isEmpty() && m_takesTestCommands) {
            m_dialog.setCurrentColor(*color);
        } else if (line == "close") {
            m_dialog.hide();
        } else if (line == "quit") {
            end();
        }
    }

    // Quitting closes the window, which is nothing the user did.
    void end()
    {
        m_ending = true;
        QObject::disconnect(&m_dialog, nullptr, nullptr, nullptr);
        QCoreApplication::quit();
    }

private:
    // Beside the window it was opened from, by its frame's size: known only once the window
    // manager has framed the shown window, when it is placed again (once: the user's own moves
    // stand).
    void place()
    {
        if (m_keepClear.isEmpty())
            return;
        QScreen* screen = QGuiApplication::screenAt(m_keepClear.first().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        m_dialog.ensurePolished();
        m_dialog.adjustSize();
        const QSize frame = m_dialog.frameGeometry().size();
        // A top-level widget's position is its frame's.
        m_dialog.move(Tirvelle::colorPanelPlace(m_keepClear, frame, screen->availableGeometry()));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_dialog && !m_placedInFrame &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            m_dialog.isVisible() && m_dialog.frameGeometry().size() != m_dialog.size()) {
            m_placedInFrame = true;
            place();
        }
        return false;
    }

    QColorDialog m_dialog;
    QList<QRect> m_keepClear;
    bool m_placedInFrame = true;
    bool m_takesTestCommands;
    bool m_ending = false;
};

} // namespace

int main(int argc, char* argv[])
{
    // The window's class as when the panel was the application's own: "tirvelle", "tirvelle".
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", "tirvelle");
    QApplication app(argc, argv);
    // The panel is the application's window to the desktop, titled as it always was.
    QApplication::setApplicationName(QStringLiteral("tirvelle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tirvelle"));
    QApplication::setDesktopFileName(QStringLiteral("org.tirvelle.Tirvelle"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments != QStringList{QStringLiteral("--test-commands")}) {
        std::fprintf(stderr, "usage: tirvelle-color-panel [--test-commands]\n");
        return 2;
    }
    Panel panel(!arguments.isEmpty());

    QByteArray pending;
    bool overlong = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (count <= 0) {
            input.setEnabled(false);
            panel.end();
            return;
        }
        pending.append(buffer, count);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            if (!std::exchange(overlong, false))
                panel.take(QByteArrayView(pending).first(end));
            pending.remove(0, end + 1);
        }
        if (pending.size() > kMaximumLineBytes) {
            overlong = true;
            pending.clear();
        }
    });
    return QApplication::exec();
}
