#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QtTest>
#include <memory>

namespace Tirvelle::Test {

/// A window showing one QML item made from source text that imports QtQuick and Brannox, for
/// tests of the framework's QML controls.
class QmlScene
{
public:
    /// `body` is the item's QML, without the imports. Fails the test when it does not build.
    explicit QmlScene(const QByteArray& body, QSize size = {400, 300})
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Brannox\n" + body,
                          QUrl(QStringLiteral("file:///scene/Scene.qml")));
        if (!component.isReady()) {
            QTest::qFail(qPrintable(component.errorString()), __FILE__, __LINE__);
            return;
        }
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_root) {
            QTest::qFail("the scene's root is not an item", __FILE__, __LINE__);
            return;
        }
        m_window.resize(size);
        m_root->setParentItem(m_window.contentItem());
        m_window.show();
        m_window.requestActivate();
        m_ready = QTest::qWaitForWindowExposed(&m_window);
    }

    ~QmlScene()
    {
        // Items before their window, as QML would.
        m_root.reset();
    }

    bool isReady() const { return m_ready && m_root; }
    QQuickWindow& window() { return m_window; }
    QQuickItem* root() const { return m_root.get(); }
    template<typename T = QQuickItem>
    T* find(const QString& objectName) const
    {
        return m_root ? m_root->findChild<T*>(objectName) : nullptr;
    }
    QVariant property(const char* name) const { return m_root->property(name); }
    /// The centre of `item` in window coordinates.
    static QPoint centreOf(const QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    bool m_ready = false;
};

} // namespace Tirvelle::Test
