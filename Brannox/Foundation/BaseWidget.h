#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/WidgetSizeType.h"
#include "Brannox/Foundation/WidgetWindow.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace Brannox {

/// Base of every widget model. What the application may ask of any widget without knowing its
/// kind: its gallery texts and sizes, its window settings, its components and the constructors
/// that rebuild it, its colour, and its view.
///
/// A kind derives from it, is declared as a `WidgetKind` row by its family (its stored type, its
/// class, its constructors, its titles, its view, its sizes) and gives two constructors:
/// `Kind(bool forPreview)` and `Kind(const Components&)`, which never fails; both start from the
/// kind's `StoredProperties` table. Every published change ends with
/// one `changed()`: what saving listens to. A kind's own published properties call `publish()`.
class BaseWidget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(Brannox::WidgetWindow window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isDeleted READ isDeleted WRITE setDeleted NOTIFY isDeletedChanged)
    Q_PROPERTY(bool isPreview READ isPreview WRITE setPreview NOTIFY isPreviewChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString shortSubtitle READ shortSubtitle NOTIFY changed)
    Q_PROPERTY(bool hasSonomaSupport READ hasSonomaSupport CONSTANT)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(Brannox::WidgetSizeType sizeType READ sizeType NOTIFY windowChanged)
    // The size's stored text, for object and asset names; compare `sizeType`.
    Q_PROPERTY(QString sizeTypeName READ sizeTypeText NOTIFY windowChanged)
    Q_PROPERTY(bool isCompactWidth READ isCompactWidth NOTIFY windowChanged)
    Q_PROPERTY(bool isCompactHeight READ isCompactHeight NOTIFY windowChanged)
    // The footprint in grid cells, for views that lay out by shape.
    Q_PROPERTY(int columns READ columns NOTIFY windowChanged)
    Q_PROPERTY(int rows READ rows NOTIFY windowChanged)
    Q_PROPERTY(QUrl viewUrl READ viewUrl CONSTANT)
    Q_PROPERTY(int colorAnimationDuration READ colorAnimationMilliseconds CONSTANT)
    // Whether a view shows the widget now (`WidgetFrame` counts its content views).
    Q_PROPERTY(bool isShown READ isShown NOTIFY isShownChanged)

public:
    /// Seconds.
    static constexpr double colorAnimationDuration = 1.0;
    static constexpr double sizeAnimationDuration = 0.4;
    static constexpr double fastSizeAnimationDuration = 0.2;

    /// Small, medium, large: what a kind supports unless it says otherwise.
    static const QList<WidgetSizeType>& defaultSizeTypes();
    /// Small, medium, large, xLarge.
    static const QList<WidgetSizeType>& sizeTypesUpToXLarge();
    /// All five sizes.
    static const QList<WidgetSizeType>& allSizeTypes();

    ~BaseWidget() override;

    const WidgetWindow& window() const { return m_window; }
    void setWindow(WidgetWindow window);
    /// Changes the window in place and publishes the result once.
    template<typename Edit>
    void editWindow(Edit&& edit)
    {
        WidgetWindow window = m_window;
        std::forward<Edit>(edit)(window);
        setWindow(std::move(window));
    }
    bool isDeleted() const { return m_isDeleted; }
    void setDeleted(bool deleted);
    bool isPreview() const { return m_isPreview; }
    void setPreview(bool preview);

    /// The kind's display title: its `WidgetRegistry` row's unless the class says otherwise.
    virtual QString title() const;
    /// The kind's gallery description: its row's unless the class says otherwise.
    virtual QString subtitle() const;
    virtual QString shortSubtitle() const { return subtitle(); }
    virtual bool hasSonomaSupport() const { return false; }
    /// The sizes of the kind's `WidgetRegistry` row; small, medium, large without a row.
    virtual QList<WidgetSizeType> supportedSizeTypes() const;

    /// The persisted form: the window's components, to which a kind adds its own keys with
    /// `appending` (the window's keys win on a clash).
    virtual Components components() const;

    /// The window's colour, or `WidgetsContext`'s default colour when the window has none.
    QColor color() const;
    bool isCompactWidth() const;
    bool isCompactHeight() const;
    int columns() const { return int(m_window.gridSize().columns); }
    int rows() const { return int(m_window.gridSize().rows); }
    WidgetSizeType sizeType() const { return m_window.sizeType(); }
    QString sizeTypeText() const { return toRaw(m_window.sizeType()); }

    /// A new model of the same kind made for real use (`Kind(false)`) with a copy of this
    /// window; none for a class without a `WidgetRegistry` row.
    virtual std::unique_ptr<BaseWidget> realCopy() const;

    /// The kind's content view: its `WidgetRegistry` row's view unless the class says otherwise.
    virtual QUrl viewUrl() const;
    /// The content view, not yet created (and not ready when the kind has no view).
    std::unique_ptr<QQmlComponent> makeView(QQmlEngine& engine) const;
    /// What a widget window hosts: the content view inside a `WidgetFrame` of its own (its own
    /// background picture, so every window of the widget fetches its own). Null when it cannot
    /// be made; the reason is logged.
    std::unique_ptr<QQuickItem> makeWidgetView(QQmlEngine& engine);

    static QUrl widgetFrameUrl();

    /// A view came on screen or went away. The widget is shown while at least one is: models
    /// that tick or refresh do so only then (`onShownChanged`).
    Q_INVOKABLE void viewShown();
    Q_INVOKABLE void viewHidden();
    bool isShown() const { return m_shownViews > 0; }

Q_SIGNALS:
    void windowChanged();
    void isDeletedChanged();
    void isPreviewChanged();
    void colorChanged();
    /// After any published change of the model.
    void changed();
    void isShownChanged();

protected:
    /// Every initialiser leaves `isPreview` true; the base ignores the Bool.
    explicit BaseWidget(bool forPreview, QObject* parent = nullptr);
    explicit BaseWidget(WidgetWindow window, QObject* parent = nullptr);
    /// The window read from the whole dictionary; never fails.
    explicit BaseWidget(const Components& components, QObject* parent = nullptr);

    /// A kind's published property changed.
    void publish() { Q_EMIT changed(); }
    /// `isShown` turned, before `isShownChanged`.
    virtual void onShownChanged() {}
    /// Assigns, then emits the property's own signal and `changed()`, when the value differs:
    /// `setPublished(this, m_label, label, &TimerWidget::labelChanged)`.
    template<typename Kind, typename T>
    bool setPublished(Kind* self, T& member, T value, void (Kind::*changedSignal)())
    {
        if (member == value)
            return false;
        member = std::move(value);
        // An observer may drop the widget on its flag (a removed widget); then no more news.
        const QPointer<BaseWidget> alive(this);
        Q_EMIT(self->*changedSignal)();
        if (alive)
            publish();
        return true;
    }

private:
    void updateColor();
    int colorAnimationMilliseconds() const { return int(colorAnimationDuration * 1000); }

    WidgetWindow m_window = WidgetWindow::defaultWindow();
    bool m_isDeleted = false;
    bool m_isPreview = true;
    QColor m_color;
    int m_shownViews = 0;
};

} // namespace Brannox
