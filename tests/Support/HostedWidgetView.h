#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "tests/Support/ItemTree.h"

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

namespace Tirvelle::Test {

/// A widget's view in a window of its own, hosted the way a widget window hosts it: the frame
/// with the content view (`makeWidgetView()`) filling a shown window of the widget's footprint
/// (155 points a cell, 20 between) or of `size`. `windowFilter` goes on the window before the
/// view comes, so the view's own filters see events first.
class HostedWidgetView
{
public:
    HostedWidgetView(QQmlEngine& engine, Brannox::BaseWidget& widget, QSize size = {},
                     QObject* windowFilter = nullptr)
    {
        if (windowFilter)
            m_window.installEventFilter(windowFilter);
        if (size.isEmpty())
            size = footprint(widget);
        m_item = widget.makeWidgetView(engine);
        if (!m_item)
            return;
        m_window.resize(size);
        m_item->setParentItem(m_window.contentItem());
        m_item->setSize(size);
        m_window.show();
        m_ready = QTest::qWaitForWindowExposed(&m_window);
    }
    // Items before their window, as QML would.
    ~HostedWidgetView() { m_item.reset(); }

    static QSize footprint(const Brannox::BaseWidget& widget)
    {
        const auto side = [](int cells) { return cells * 155 + std::max(0, cells - 1) * 20; };
        return {side(widget.columns()), side(widget.rows())};
    }

    bool isReady() const { return m_ready && m_item; }
    QQuickWindow& window() { return m_window; }
    QQuickItem* item() const { return m_item.get(); }
    QQuickItem* find(const QString& name) const { return findItem(m_item.get(), name); }
    bool shows(const QString& name) const
    {
        const QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const QString& name) const
    {
        const QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    /// The texts of the shown items of that name, top to bottom.
    QStringList texts(const QString& name) const
    {
        QList<std::pair<double, QString>> rows;
        for (QQuickItem* item : findItems(m_item.get(), name)) {
            if (item->isVisible())
                rows.append({item->mapToScene(QPointF()).y(), item->property("text").toString()});
        }
        std::sort(rows.begin(), rows.end());
        QStringList result;
        for (const auto& row : rows)
            result.append(row.second);
        return result;
    }
    /// The named item's rectangle in the window; empty when there is none.
    QRectF place(const QString& name) const
    {
        const QQuickItem* item = find(name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }
    /// Clicks the named item's centre; false when there is none.
    bool click(const QString& name)
    {
        if (!find(name))
            return false;
        QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier,
                          place(name).center().toPoint());
        return true;
    }
    /// The colour drawn at `point` of the named item, in the item's coordinates.
    QColor colorAt(const QString& name, QPointF point)
    {
        const QQuickItem* item = find(name);
        return item ? QColor(m_window.grabWindow().pixel(item->mapToScene(point).toPoint()))
                    : QColor();
    }

private:
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_item;
    bool m_ready = false;
};

} // namespace Tirvelle::Test
