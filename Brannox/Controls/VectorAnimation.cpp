/*
 * Parses a Lottie-style JSON animation into an immutable tree of layers, groups, shapes and
 * paints, and draws any frame of it with QPainter. fromJson checks the header, then a Parser walks
 * the shape layers, spending one shared budget, clamping every number and turning keyframe lists
 * into time-sorted segments. render visits layers from last to first, maps the frame into each
 * layer's time, applies its transform and opacity, and drawItems recurses through groups, each
 * paint filling or stroking the shapes listed before it.
 */
#include "Brannox/Controls/VectorAnimation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace Brannox {

namespace {

// Bounds that keep a hostile file from costing more than a real one ever would.
constexpr int maxValueLength = 16;
constexpr int maxElements = 200000; // keyframes, points and items of the whole document
// A group found at this depth is dropped with all it contains; the top-level shapes of a layer are
// at depth 0.
constexpr int maxDepth = 32;
// Parser::number clamps every finite number into this range, so 5e9 reads as 1e6 and -5e9 as -1e6.
constexpr double maxMagnitude = 1e6;

using Values = QVarLengthArray<double, 4>;

// A path's vertices with their in and out tangents, stored relative to each vertex; the parser
// fills the three lists to the same length.
struct Bezier
{
    bool closed = false;
    QList<QPointF> vertices, in, out;
};

// Timing curve of one keyframe span: a cubic Bézier from (0,0) to (1,1) with control points out
// and in; the default is linear.
struct Easing
{
    QPointF out, in;
    bool linear = true;

    // Forty halvings pin t to within 2^-40 of where x(t) equals progress, then y is read at that
    // t; the y control values are not clamped, so an easing can overshoot below 0 or above 1.
    double at(double progress) const
    {
        if (linear)
            return progress;
        // The control points' x stay within 0..1, so x(t) rises and bisection finds t.
        const double x1 = std::clamp(out.x(), 0.0, 1.0), x2 = std::clamp(in.x(), 0.0, 1.0);
        const auto curve = [](double a, double b, double t) {
            const double u = 1 - t;
            return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
        };
        double low = 0, high = 1;
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2;
            (curve(x1, x2, middle) < progress ? low : high) = middle;
        }
        return curve(out.y(), in.y(), (low + high) / 2);
    }
};

// Blends entry by entry over the shorter list; extra entries of from stay and those of to are
// ignored: {0,0,0} to {10,20} at 0.5 gives {5,10,0}.
Values lerp(const Values& from, const Values& to, double progress)
{
    Values result = from;
    for (qsizetype k = 0; k < std::min(from.size(), to.size()); ++k)
        result[k] = from[k] + (to[k] - from[k]) * progress;
    return result;
}

// Walks from's points and reads to at the same index, so to needs at least as many; the Bezier
// overload calls it only with equal vertex counts.
QList<QPointF> lerp(const QList<QPointF>& from, const QList<QPointF>& to, double progress)
{
    QList<QPointF> result = from;
    for (qsizetype k = 0; k < result.size(); ++k)
        result[k] = from[k] + (to[k] - from[k]) * progress;
    return result;
}

// Paths with different vertex counts cannot be blended point by point, so the value jumps: from
// until progress reaches 1, then to.
Bezier lerp(const Bezier& from, const Bezier& to, double progress)
{
    if (from.vertices.size() != to.vertices.size())
        return progress < 1 ? from : to;
    return {from.closed, lerp(from.vertices, to.vertices, progress), lerp(from.in, to.in, progress),
            lerp(from.out, to.out, progress)};
}

template<class T>
struct Animated
{
    struct Segment
    {
        double start, end;
        T from, to;
        bool hold;
        Easing easing;
    };
    T still;                       // the value when not animated, and after the last key
    std::vector<Segment> segments; // by start time

    // With spans [0,10) and [20,30): frame -5 gives the first span's from, frame 15 falls after
    // the first span and gives the second's from, frame 25 blends the second, and frame 35 gives
    // still.
    T at(double frame) const
    {
        if (segments.empty())
            return still;
        if (frame < segments.front().start)
            return segments.front().from;
        const auto after = std::upper_bound(segments.begin(), segments.end(), frame,
                                            [](double f, const Segment& s) { return f < s.start; });
        const Segment& segment = *(after - 1);
        if (frame >= segment.end)
            return after == segments.end() ? still : after->from;
        if (segment.hold)
            return segment.from;
        const double span = segment.end - segment.start;
        return lerp(segment.from, segment.to, segment.easing.at((frame - segment.start) / span));
    }
    bool isAnimated() const { return !segments.empty(); }
};

struct Transform
{
    // Scale and opacity are percentages and rotation is in degrees; a missing component reads as
    // 0, except that scale and opacity fall back to 100.
    Animated<Values> anchor, position, scale, rotation, opacity;

    // Opacity 0..1; the matrix maps the item's units to its parent's.
    QTransform matrix(double frame) const
    {
        const Values a = anchor.at(frame), p = position.at(frame), s = scale.at(frame);
        const Values r = rotation.at(frame);
        QTransform result;
        result.translate(p.value(0), p.value(1));
        result.rotate(r.value(0));
        result.scale(s.value(0, 100) / 100, s.value(1, 100) / 100);
        result.translate(-a.value(0), -a.value(1));
        return result;
    }
    double opacityAt(double frame) const
    {
        return std::clamp(opacity.at(frame).value(0, 100) / 100, 0.0, 1.0);
    }
};

struct Shape
{
    enum Kind
    {
        Ellipse,
        Rectangle,
        Path
    } kind;
    Animated<Values> position, size, roundness;
    Animated<Bezier> bezier;
    std::optional<QPainterPath> fixed; // when nothing of it is animated

    // Each vertex joins the next by a cubic whose controls are the vertex plus its out tangent and
    // the next vertex plus its in tangent; three vertices give 0-1 and 1-2, plus 2-0 when closed.
    QPainterPath pathAt(double frame) const
    {
        if (fixed)
            return *fixed;
        QPainterPath path;
        if (kind == Path) {
            const Bezier b = bezier.at(frame);
            const qsizetype count = b.vertices.size();
            if (count == 0)
                return path;
            path.moveTo(b.vertices[0]);
            for (qsizetype k = 0; k < (b.closed ? count : count - 1); ++k) {
                const qsizetype next = (k + 1) % count;
                path.cubicTo(b.vertices[k] + b.out[k], b.vertices[next] + b.in[next],
                             b.vertices[next]);
            }
            if (b.closed)
                path.closeSubpath();
            return path;
        }
        const Values p = position.at(frame), s = size.at(frame);
        const QPointF centre(p.value(0), p.value(1));
        // Negative sizes draw at their absolute size, centred on the same point.
        const double w = std::abs(s.value(0)), h = std::abs(s.value(1));
        const QRectF rect(centre.x() - w / 2, centre.y() - h / 2, w, h);
        if (kind == Ellipse) {
            path.addEllipse(rect);
        } else {
            // Roundness cannot exceed half the shorter side: w=40, h=20 and roundness 50 draw
            // corners of radius 10.
            const double r = std::clamp(roundness.at(frame).value(0), 0.0, std::min(w, h) / 2);
            path.addRoundedRect(rect, r, r);
        }
        return path;
    }
};

struct Paint
{
    bool stroke = false;
    Animated<Values> colour, opacity, width;
    Qt::FillRule rule = Qt::WindingFill;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double miterLimit = 4;

    // Colour channels are 0..1 and a missing alpha counts as 1; alpha is multiplied by the opacity
    // percentage, so {1,0,0,0.5} at opacity 50 gives red with alpha 0.25.
    QColor colourAt(double frame) const
    {
        const Values c = colour.at(frame);
        const auto channel = [&](int k, double fallback) {
            return std::clamp(c.value(k, fallback), 0.0, 1.0);
        };
        const double alpha =
            channel(3, 1) * std::clamp(opacity.at(frame).value(0, 100) / 100, 0.0, 1.0);
        return QColor::fromRgbF(float(channel(0, 0)), float(channel(1, 0)), float(channel(2, 0)),
                                float(alpha));
    }

    // Takes the path by value because the fill rule is set on it; a fully transparent colour draws
    // nothing, and a stroke draws only with a positive width.
    void draw(QPainter& painter, QPainterPath path, double frame) const
    {
        const QColor c = colourAt(frame);
        if (c.alpha() == 0)
            return;
        if (!stroke) {
            path.setFillRule(rule);
            painter.fillPath(path, c);
            return;
        }
        const double w = width.at(frame).value(0);
        if (!(w > 0))
            return;
        QPen pen(c, w, Qt::SolidLine, cap, join);
        pen.setMiterLimit(miterLimit);
        painter.strokePath(path, pen);
    }
};

struct Item;

struct Group
{
    std::vector<Item> items;
    Transform transform;
};

struct Item
{
    std::variant<Shape, Paint, Group> value;
};

// in and out are document frames that bound when the layer shows; start is subtracted from the
// frame to give the layer's own time.
struct Layer
{
    double in = 0, out = 0, start = 0;
    Transform transform;
    std::vector<Item> items;
};

// Lottie's order: earlier items lie on top, so a list draws from its end; a paint covers each
// shape before it in its list, one shape at a time.
void drawItems(QPainter& painter, const std::vector<Item>& items, double frame)
{
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        // A group at zero opacity is skipped whole; otherwise its matrix is combined onto the
        // painter's and its opacity multiplied in, both undone by restore.
        if (const auto* group = std::get_if<Group>(&item->value)) {
            const double opacity = group->transform.opacityAt(frame);
            if (opacity <= 0)
                continue;
            painter.save();
            painter.setTransform(group->transform.matrix(frame), true);
            painter.setOpacity(painter.opacity() * opacity);
            drawItems(painter, group->items, frame);
            painter.restore();
        } else if (const auto* paint = std::get_if<Paint>(&item->value)) {
            // Only shapes that are siblings in this list are painted; shapes inside a nested group
            // take only that group's paints.
            for (auto shape = item + 1; shape != items.rend(); ++shape) {
                if (const auto* s = std::get_if<Shape>(&shape->value))
                    paint->draw(painter, s->pathAt(frame), frame);
            }
        }
    }
}

// Holds the element budget of one fromJson call and the first error met; the static helpers read
// values without touching the budget.
class Parser
{
public:
    QString error;

    // Takes count units and returns false once the budget is overdrawn; the budget stays negative,
    // so every later call fails too, and only the first message is kept.
    bool spend(qsizetype count = 1)
    {
        m_budget -= count;
        if (m_budget < 0 && error.isEmpty())
            error = QStringLiteral("the animation has too many elements");
        return m_budget >= 0;
    }

    static double number(const QJsonValue& value, double fallback)
    {
        if (!value.isDouble())
            return fallback;
        const double d = value.toDouble();
        return std::isfinite(d) ? std::clamp(d, -maxMagnitude, maxMagnitude) : fallback;
    }

    // A number gives one value and an array its first 16 entries, non-numbers among them reading
    // as 0; any other JSON gives an empty list, which callers meet through value()'s defaults.
    static Values values(const QJsonValue& value)
    {
        Values result;
        if (value.isDouble()) {
            result.append(number(value, 0));
        } else if (value.isArray()) {
            const QJsonArray array = value.toArray();
            for (qsizetype k = 0; k < std::min<qsizetype>(array.size(), maxValueLength); ++k)
                result.append(number(array.at(k), 0));
        }
        return result;
    }

    // Spends one unit per vertex before reading any; a missing tangent is read past the end of its
    // array, which gives an undefined value and so a zero tangent.
    Bezier bezier(QJsonValue value)
    {
        // Key values of paths come wrapped in a one-element list.
        if (value.isArray())
            value = value.toArray().at(0);
        const QJsonObject object = value.toObject();
        Bezier result;
        result.closed = object.value(QLatin1String("c")).toBool();
        const QJsonArray vertices = object.value(QLatin1String("v")).toArray();
        if (!spend(vertices.size()))
            return result;
        const QJsonArray in = object.value(QLatin1String("i")).toArray();
        const QJsonArray out = object.value(QLatin1String("o")).toArray();
        const auto point = [](const QJsonValue& v) {
            const Values p = values(v);
            return QPointF(p.value(0), p.value(1));
        };
        for (qsizetype k = 0; k < vertices.size(); ++k) {
            result.vertices.append(point(vertices.at(k)));
            result.in.append(point(in.at(k)));
            result.out.append(point(out.at(k)));
        }
        return result;
    }

    // Both o and i must be objects for a curve, otherwise the key eases linearly; x and y may be a
    // number or a list, of which the first entry is used.
    static Easing easing(const QJsonObject& key)
    {
        const auto point = [](const QJsonValue& v) {
            const QJsonObject o = v.toObject();
            return QPointF(values(o.value(QLatin1String("x"))).value(0),
                           values(o.value(QLatin1String("y"))).value(0));
        };
        const QJsonValue out = key.value(QLatin1String("o")), in = key.value(QLatin1String("i"));
        if (!out.isObject() || !in.isObject())
            return {};
        return {point(out), point(in), false};
    }

    // A missing k keeps fallback; a k that is not keyframed (neither a == 1 nor a list whose first
    // entry is an object with t) is one fixed value for all time.
    template<class T, class Read>
    Animated<T> animated(const QJsonValue& property, const T& fallback, Read read)
    {
        Animated<T> result{fallback, {}};
        const QJsonObject object = property.toObject();
        const QJsonValue k = object.value(QLatin1String("k"));
        if (k.isUndefined())
            return result;
        const QJsonArray keys = k.toArray();
        const bool keyframed = object.value(QLatin1String("a")).toInt() == 1 ||
                               (!keys.isEmpty() && keys.first().isObject() &&
                                keys.first().toObject().contains(QLatin1String("t")));
        if (!keyframed) {
            result.still = read(k);
            return result;
        }
        if (!spend(keys.size()))
            return result;
        struct Key
        {
            double time;
            std::optional<T> start, end;
            bool hold;
            Easing easing;
        };
        std::vector<Key> parsed;
        for (const QJsonValue& entry : keys) {
            const QJsonObject key = entry.toObject();
            const QJsonValue s = key.value(QLatin1String("s")), e = key.value(QLatin1String("e"));
            parsed.push_back({number(key.value(QLatin1String("t")), 0),
                              s.isUndefined() ? std::nullopt : std::optional<T>(read(s)),
                              e.isUndefined() ? std::nullopt : std::optional<T>(read(e)),
                              number(key.value(QLatin1String("h")), 0) == 1, easing(key)});
        }
        std::stable_sort(parsed.begin(), parsed.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        // Each key with s opens a span to the next key's time, ending at its e, else at the next
        // key's s, else at its own s; the last key opens none.
        for (std::size_t index = 0; index + 1 < parsed.size(); ++index) {
            const Key& key = parsed[index];
            if (!key.start)
                continue;
            // Without an end, a key runs to the start of the next.
            const Key& next = parsed[index + 1];
            const T to = key.end ? *key.end : next.start ? *next.start : *key.start;
            result.segments.push_back({key.time, next.time, *key.start, to, key.hold, key.easing});
        }
        // After the last key: its own s, else the last span's end value, else the first key's s,
        // else fallback; keys {t 0, s A, e B} and {t 10} give still B.
        if (!parsed.empty() && parsed.back().start)
            result.still = *parsed.back().start;
        else if (!result.segments.empty())
            result.still = result.segments.back().to;
        else if (!parsed.empty() && parsed.front().start)
            result.still = *parsed.front().start;
        return result;
    }

    Animated<Values> animated(const QJsonObject& owner, const char* key, Values fallback = {})
    {
        return animated(owner.value(QLatin1String(key)), fallback,
                        [](const QJsonValue& v) { return values(v); });
    }

    Transform transform(const QJsonObject& object)
    {
        Transform t;
        t.anchor = animated(object, "a", {0, 0});
        t.position = animated(object, "p", {0, 0});
        t.scale = animated(object, "s", {100, 100});
        t.rotation = animated(object, object.contains(QLatin1String("r")) ? "r" : "rz", {0});
        t.opacity = animated(object, "o", {100});
        return t;
    }

    // Each item costs one unit; hidden ones (hd) and kinds not drawn are left out. In a group, a
    // tr entry sets the group's transform, the last one winning, and is not an item.
    std::optional<Item> item(const QJsonObject& object, int depth)
    {
        if (!spend() || object.value(QLatin1String("hd")).toBool())
            return std::nullopt;
        const QString type = object.value(QLatin1String("ty")).toString();
        if (type == QLatin1String("gr")) {
            if (depth >= maxDepth)
                return std::nullopt;
            Group group;
            const QJsonArray items = object.value(QLatin1String("it")).toArray();
            for (const QJsonValue& entry : items) {
                const QJsonObject child = entry.toObject();
                if (child.value(QLatin1String("ty")) == QLatin1String("tr"))
                    group.transform = transform(child);
                else if (auto parsed = item(child, depth + 1))
                    group.items.push_back(std::move(*parsed));
            }
            return Item{std::move(group)};
        }
        if (type == QLatin1String("el") || type == QLatin1String("rc") ||
            type == QLatin1String("sh")) {
            Shape shape{type == QLatin1String("el")   ? Shape::Ellipse
                        : type == QLatin1String("rc") ? Shape::Rectangle
                                                      : Shape::Path,
                        {},
                        {},
                        {},
                        {},
                        std::nullopt};
            // A path reads its keyed Bezier from ks; the other kinds read centre, size and
            // roundness and leave bezier at its empty default.
            if (shape.kind == Shape::Path) {
                shape.bezier = animated(object.value(QLatin1String("ks")), Bezier{},
                                        [this](const QJsonValue& v) { return bezier(v); });
            } else {
                shape.position = animated(object, "p", {0, 0});
                shape.size = animated(object, "s", {0, 0});
                shape.roundness = animated(object, "r", {0});
            }
            if (!shape.bezier.isAnimated() && !shape.position.isAnimated() &&
                !shape.size.isAnimated() && !shape.roundness.isAnimated())
                shape.fixed = shape.pathAt(0);
            return Item{std::move(shape)};
        }
        if (type == QLatin1String("fl") || type == QLatin1String("st")) {
            Paint paint;
            paint.stroke = type == QLatin1String("st");
            paint.colour = animated(object, "c", {0, 0, 0, 1});
            paint.opacity = animated(object, "o", {100});
            paint.width = animated(object, "w", {0});
            paint.rule =
                object.value(QLatin1String("r")).toInt() == 2 ? Qt::OddEvenFill : Qt::WindingFill;
            // Cap and join codes default to 1: 1 and unknown codes give flat caps and miter joins,
            // 2 round, and 3 square caps or bevel joins.
            const int cap = object.value(QLatin1String("lc")).toInt(1);
            paint.cap = cap == 2 ? Qt::RoundCap : cap == 3 ? Qt::SquareCap : Qt::FlatCap;
            const int join = object.value(QLatin1String("lj")).toInt(1);
            paint.join = join == 2 ? Qt::RoundJoin : join == 3 ? Qt::BevelJoin : Qt::MiterJoin;
            paint.miterLimit = std::clamp(number(object.value(QLatin1String("ml")), 4), 0.0, 100.0);
            return Item{std::move(paint)};
        }
        return std::nullopt; // a kind this player does not draw
    }

private:
    qsizetype m_budget = maxElements;
};

} // namespace

struct VectorAnimation::Document
{
    double frameRate = 0, in = 0, out = 0;
    QSizeF size;
    std::vector<Layer> layers;
};

// Rejects non-JSON text, a missing layers array, a frame rate or size not above zero, and an out
// frame not after in; only visible shape layers (ty 4) are kept, and an overdrawn budget rejects
// everything.
std::shared_ptr<const VectorAnimation> VectorAnimation::fromJson(const QByteArray& json,
                                                                 QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON: ") + parseError.errorString());
    const QJsonObject root = document.object();
    const QJsonValue layers = root.value(QLatin1String("layers"));
    if (!layers.isArray())
        return fail(QStringLiteral("no layers"));
    auto result = std::make_unique<Document>();
    result->frameRate = Parser::number(root.value(QLatin1String("fr")), 0);
    result->size = QSizeF(Parser::number(root.value(QLatin1String("w")), 0),
                          Parser::number(root.value(QLatin1String("h")), 0));
    if (!(result->frameRate > 0))
        return fail(QStringLiteral("no positive frame rate"));
    if (!(result->size.width() > 0 && result->size.height() > 0))
        return fail(QStringLiteral("no positive size"));
    result->in = Parser::number(root.value(QLatin1String("ip")), 0);
    result->out = Parser::number(root.value(QLatin1String("op")), 0);
    if (!(result->out > result->in))
        return fail(QStringLiteral("no frames"));

    Parser parser;
    for (const QJsonValue& entry : layers.toArray()) {
        const QJsonObject object = entry.toObject();
        // Each layer entry costs one unit, so even a long list of skipped layers ends the loop.
        if (!parser.spend())
            break;
        if (object.value(QLatin1String("ty")).toInt(-1) != 4 ||
            object.value(QLatin1String("hd")).toBool())
            continue;
        Layer layer;
        layer.in = Parser::number(object.value(QLatin1String("ip")), result->in);
        layer.out = Parser::number(object.value(QLatin1String("op")), result->out);
        layer.start = Parser::number(object.value(QLatin1String("st")), 0);
        layer.transform = parser.transform(object.value(QLatin1String("ks")).toObject());
        for (const QJsonValue& shape : object.value(QLatin1String("shapes")).toArray()) {
            if (auto item = parser.item(shape.toObject(), 0))
                layer.items.push_back(std::move(*item));
        }
        result->layers.push_back(std::move(layer));
    }
    if (!parser.error.isEmpty())
        return fail(parser.error);
    return std::shared_ptr<const VectorAnimation>(new VectorAnimation(std::move(result)));
}

VectorAnimation::VectorAnimation(std::unique_ptr<Document> document)
    : m_document(std::move(document))
{}

VectorAnimation::~VectorAnimation() = default;

double VectorAnimation::frameRate() const
{
    return m_document->frameRate;
}

double VectorAnimation::startFrame() const
{
    return m_document->in;
}

double VectorAnimation::endFrame() const
{
    return m_document->out;
}

QSizeF VectorAnimation::size() const
{
    return m_document->size;
}

// A non-finite frame draws nothing. Layers draw from last to first, so the first ends on top; a
// layer shows while in <= frame < out and its contents run on local time, so with st 10 frame 25
// draws local frame 15.
void VectorAnimation::render(QPainter& painter, double frame) const
{
    if (!std::isfinite(frame))
        return;
    painter.save();
    for (auto layer = m_document->layers.rbegin(); layer != m_document->layers.rend(); ++layer) {
        if (frame < layer->in || frame >= layer->out)
            continue;
        const double local = frame - layer->start;
        const double opacity = layer->transform.opacityAt(local);
        if (opacity <= 0)
            continue;
        painter.save();
        painter.setTransform(layer->transform.matrix(local), true);
        painter.setOpacity(painter.opacity() * opacity);
        drawItems(painter, layer->items, local);
        painter.restore();
    }
    painter.restore();
}

} // namespace Brannox
