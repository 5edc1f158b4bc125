#pragma once

#include <QObject>

#include <memory>

class QMenu;

namespace Tirvelle {

class StatusItem;

/// The application's entry object: brings the shell up once the event loop runs, and answers
/// reopening and termination.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(std::unique_ptr<StatusItem> statusItem, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    /// Another launch of the application, or the desktop asking to show it again.
    void applicationShouldHandleReopen();

    StatusItem* statusItem() const { return m_statusItem.get(); }

Q_SIGNALS:
    void reopened();

private:
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<QMenu> m_statusMenu;
};

} // namespace Tirvelle
