#pragma once

#include "Tirvelle/Platform/CompanionProgram.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QProcess;

namespace Tirvelle {

/// Where the colour panel lives: it shows at a colour, reports the colours the user sets and its
/// closing by the user. One for the whole application (`shared`).
class ColorPanelHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The one the application uses: the `tirvelle-color-panel` program unless one is set.
    static ColorPanelHost& shared();
    /// Not owned; null puts the program back.
    static void setShared(ColorPanelHost* host);

    virtual bool isShown() const = 0;
    /// Shows it at `initial`, beside the first of `keepClear` (global: the window it is opened
    /// from, then that window's opener) and clear of them where the screen has room; none leaves
    /// the place to the window manager.
    virtual void show(const QColor& initial, const QList<QRect>& keepClear) = 0;
    virtual void hide() = 0;

Q_SIGNALS:
    void colorSet(const QColor& color);
    /// Closed by the user, or gone.
    void closed();
};

/// The panel in the `tirvelle-color-panel` program, started at the first show and ended when
/// hidden, so that neither QtWidgets nor the panel's process stays between uses. Nothing waits
/// on it: what is sent before it runs is buffered.
class ProcessColorPanelHost : public ColorPanelHost
{
public:
    /// `program` is an absolute path: nothing is looked up in PATH.
    explicit ProcessColorPanelHost(
        QString program = companionProgramPath(QStringLiteral("tirvelle-color-panel")),
        QObject* parent = nullptr);
    ~ProcessColorPanelHost() override;

    bool isShown() const override;
    void show(const QColor& initial, const QList<QRect>& keepClear) override;
    void hide() override;

private:
    void readLines();
    void lose();

    QString m_program;
    QPointer<QProcess> m_process;
    QByteArray m_pending;
    bool m_overlong = false;
    bool m_shown = false;
};

} // namespace Tirvelle
