// The page recorder: a paint engine that keeps the painter's calls with their state, to be
// made again on the printer's painter when the page goes out.
#include "foundation/win/print_qt.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>

namespace {

// The painter state a page needs, with the clip kept in device pixels.
struct RecordedState {
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QBrush background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    QFont font;
    QTransform transform;
    // Tells which of clipRegion and clipPath is current; the other may hold an older shape and is
    // not read.
    enum class Clip { None, Region, Path } clip = Clip::None;
    bool clipEnabled = false;
    QRegion clipRegion;
    QPainterPath clipPath;
    QPainter::RenderHints hints;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    qreal opacity = 1.0;
};

// Relies on the order of Qt's enum, where the raster operations stand together after the
// Porter-Duff and blend modes, starting with this one.
bool IsRasterOp(QPainter::CompositionMode mode)
{
    return mode >= QPainter::RasterOp_SourceOrDestination;
}

// Sets every recorded field, not just the changed ones, so the result does not depend on what
// earlier commands left on the painter.
void StateApply(const RecordedState& s, QPainter& p)
{
    // The clip is already in device pixels, so it must be set under the identity transform. Under
    // s.transform it would be mapped twice: with a scale of 2, an edge set at 10 is recorded as 20
    // and would land at 40.
    p.setTransform(QTransform());
    if (!s.clipEnabled || s.clip == RecordedState::Clip::None)
        p.setClipping(false);
    else if (s.clip == RecordedState::Clip::Region)
        p.setClipRegion(s.clipRegion);
    else
        p.setClipPath(s.clipPath);
    p.setTransform(s.transform);
    p.setPen(s.pen);
    p.setBrush(s.brush);
    p.setBrushOrigin(s.brushOrigin);
    p.setBackground(s.background);
    p.setBackgroundMode(s.backgroundMode);
    p.setFont(s.font);
    // Turning hints on only adds to those in force, so the painter's present ones are cleared
    // first.
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHints(s.hints, true);
    // A printer has no pixels to combine with: modes it cannot do are left out, not warned of.
    const QPaintEngine* engine = p.paintEngine();
    // SourceOver needs no check. Other modes need the engine's feature for their group: an
    // exclusive-or raster operation asks for RasterOpModes, CompositionMode_Clear for PorterDuff.
    // Without it the shape is still drawn, but with SourceOver.
    const bool canDo =
        s.composition == QPainter::CompositionMode_SourceOver ||
        (engine && engine->hasFeature(IsRasterOp(s.composition) ? QPaintEngine::RasterOpModes
                                                                : QPaintEngine::PorterDuff));
    p.setCompositionMode(canDo ? s.composition : QPainter::CompositionMode_SourceOver);
    p.setOpacity(s.opacity);
}

}  // namespace

// Turns each drawing call into a command appended to the current page. QPainter reports state
// changes through updateState, which gathers them in state_ and marks it dirty; the next drawing
// call then puts one full state command ahead of itself. Commands own copies of their data, since
// they run after the call that made them has returned.
class PageRecordEngine : public QPaintEngine {
public:
    // QPainter works around features an engine lacks by changing the calls it makes. Claiming them
    // all brings the calls here as they were meant, with their state apart.
    PageRecordEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // The page is not owned and must stay alive while it is set; null stops the recording. A new
    // page holds no state command yet, so the state is marked dirty even if nothing in it has
    // changed.
    void setPage(PageRecording* page)
    {
        page_ = page;
        dirty_ = true;
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;

    void drawRects(const QRectF* rects, int count) override
    {
        // The array belongs to the caller and is only good during this call, so the command takes
        // its own copy. Lines, points and polygons do the same.
        add([v = std::vector<QRectF>(rects, rects + count)](QPainter& p) {
            p.drawRects(v.data(), int(v.size()));
        });
    }
    void drawLines(const QLineF* lines, int count) override
    {
        add([v = std::vector<QLineF>(lines, lines + count)](QPainter& p) {
            p.drawLines(v.data(), int(v.size()));
        });
    }
    void drawEllipse(const QRectF& r) override
    {
        add([r](QPainter& p) { p.drawEllipse(r); });
    }
    void drawPath(const QPainterPath& path) override
    {
        add([path](QPainter& p) { p.drawPath(path); });
    }
    void drawPoints(const QPointF* points, int count) override
    {
        add([v = std::vector<QPointF>(points, points + count)](QPainter& p) {
            p.drawPoints(v.data(), int(v.size()));
        });
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        add([v = std::vector<QPointF>(points, points + count), mode](QPainter& p) {
            const int n = int(v.size());
            // Closed shapes carry their fill rule into the replay. A polyline stays open and is
            // not filled, so it needs its own call.
            switch (mode) {
            case OddEvenMode: p.drawPolygon(v.data(), n, Qt::OddEvenFill); break;
            case WindingMode: p.drawPolygon(v.data(), n, Qt::WindingFill); break;
            case ConvexMode: p.drawConvexPolygon(v.data(), n); break;
            case PolylineMode: p.drawPolyline(v.data(), n); break;
            }
        });
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        // Qt shares pixmap data until one side is changed, so the capture is cheap, and painting
        // on the original later does not alter the recorded picture.
        add([=](QPainter& p) { p.drawPixmap(r, pixmap, source); });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& at) override
    {
        add([=](QPainter& p) { p.drawTiledPixmap(r, pixmap, at); });
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        add([=](QPainter& p) { p.drawImage(r, image, source, flags); });
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        add([at, text = item.text(), font = item.font()](QPainter& p) {
            // The item carries its own font, which is set over the one from the state command. It
            // stays on the painter afterwards, but every recorded text sets its font again.
            p.setFont(font);
            p.drawText(at, text);
        });
    }

private:
    void add(PageCommand draw)
    {
        // Drawing without a page is dropped. dirty_ is left as it is, so no pending state is lost.
        if (!page_)
            return;
        if (dirty_) {
            // Takes a copy, as state_ goes on changing while the page is recorded. Changing pen
            // and brush and then drawing two lines gives three commands: one state and two lines.
            page_->push_back([s = state_](QPainter& p) { StateApply(s, p); });
            dirty_ = false;
        }
        page_->push_back(std::move(draw));
    }
    void updateClip(const QPaintEngineState& state, QPaintEngine::DirtyFlags flags);

    PageRecording* page_ = nullptr;
    RecordedState state_;
    bool dirty_ = true;
};

// Clips arrive in the coordinates of the transform in force when they were set.
void PageRecordEngine::updateClip(const QPaintEngineState& state, QPaintEngine::DirtyFlags flags)
{
    using Clip = RecordedState::Clip;
    RecordedState& s = state_;
    const QTransform& t = state.transform();
    if (flags & (DirtyClipRegion | DirtyClipPath)) {
        const Qt::ClipOperation op = state.clipOperation();
        const bool isRegion = (flags & DirtyClipRegion) != 0;
        if (op == Qt::NoClip) {
            s.clip = Clip::None;
        } else if (op == Qt::ReplaceClip || s.clip == Clip::None) {
            // With no earlier clip there is nothing to intersect with, so the new shape becomes
            // the whole clip, as it does on a replace.
            s.clip = isRegion ? Clip::Region : Clip::Path;
            if (isRegion)
                s.clipRegion = t.map(state.clipRegion());
            else
                s.clipPath = t.map(state.clipPath());
        } else if (isRegion && s.clip == Clip::Region) {
            // Both regions are in device pixels, so they can be intersected directly and the clip
            // stays a region.
            s.clipRegion &= t.map(state.clipRegion());
        } else {
            // Once a path is involved both sides are turned into paths, as a region cannot keep a
            // curved outline exactly. The clip then stays a path until it is replaced or removed.
            QPainterPath current = s.clip == Clip::Path ? s.clipPath : QPainterPath();
            if (s.clip == Clip::Region)
                current.addRegion(s.clipRegion);
            QPainterPath added;
            if (isRegion)
                added.addRegion(t.map(state.clipRegion()));
            else
                added = t.map(state.clipPath());
            // Changed only now, because the lines above still read the old kind to build the
            // current shape.
            s.clip = Clip::Path;
            s.clipPath = current.intersected(added);
        }
        s.clipEnabled = op != Qt::NoClip;
    }
    // Comes last so that an explicit switch in the same update wins. Switching off leaves the
    // shape in place, and switching on again brings it back.
    if (flags & DirtyClipEnabled)
        s.clipEnabled = state.isClipEnabled();
}

// Copies just the fields flagged as changed. The others keep their earlier values, so state_ is
// complete at any time and can be recorded whole.
void PageRecordEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    RecordedState& s = state_;
    if (flags & DirtyPen)
        s.pen = state.pen();
    if (flags & DirtyBrush)
        s.brush = state.brush();
    if (flags & DirtyBrushOrigin)
        s.brushOrigin = state.brushOrigin();
    if (flags & DirtyBackground)
        s.background = state.backgroundBrush();
    if (flags & DirtyBackgroundMode)
        s.backgroundMode = state.backgroundMode();
    if (flags & DirtyFont)
        s.font = state.font();
    if (flags & DirtyTransform)
        s.transform = state.transform();
    updateClip(state, flags);
    if (flags & DirtyHints)
        s.hints = state.renderHints();
    if (flags & DirtyCompositionMode)
        s.composition = state.compositionMode();
    if (flags & DirtyOpacity)
        s.opacity = state.opacity();
    dirty_ = true;
}

// metrics is kept as a plain pointer and read on every metric query, so that device must outlive
// the recorder.
PageRecorder::PageRecorder(const QPaintDevice* metrics)
    : metrics_(metrics), engine_(std::make_unique<PageRecordEngine>())
{}

// Defined here, where PageRecordEngine is a complete type, as the unique_ptr needs that to delete
// it.
PageRecorder::~PageRecorder() = default;

void PageRecorder::setPage(PageRecording* page) { engine_->setPage(page); }

QPaintEngine* PageRecorder::paintEngine() const { return engine_.get(); }

// Answers with the measures of the metrics device, so that sizes and font metrics worked out while
// recording fit the device the page is meant for.
int PageRecorder::metric(PaintDeviceMetric metric) const
{
    const QPaintDevice* d = metrics_;
    switch (metric) {
    case PdmWidth: return d->width();
    case PdmHeight: return d->height();
    case PdmWidthMM: return d->widthMM();
    case PdmHeightMM: return d->heightMM();
    case PdmNumColors: return d->colorCount();
    case PdmDepth: return d->depth();
    case PdmDpiX: return d->logicalDpiX();
    case PdmDpiY: return d->logicalDpiY();
    case PdmPhysicalDpiX: return d->physicalDpiX();
    case PdmPhysicalDpiY: return d->physicalDpiY();
    case PdmDevicePixelRatio: return 1;
    // The same ratio of 1 in Qt's fixed-point form, ratio times devicePixelRatioFScale(); the two
    // answers must agree.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}
