// The texts a widget draws, read back as it paints: each one with whether it shows whole, or is
// cut by the clipping it is drawn under. A paint device whose engine keeps the texts and draws
// nothing, at the widget's own resolution, so that fonts are measured as on its screen.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QTextItem>
#include <QWidget>
#include <vector>

namespace impressao {

struct TextoDesenhado {
    QString texto;
    bool inteiro = true;
};

class TextosDesenhados : public QPaintDevice {
public:
    // What `w` draws when it paints itself whole.
    static std::vector<TextoDesenhado> de(QWidget &w)
    {
        TextosDesenhados d(w);
        w.render(&d, QPoint(), QRegion(), QWidget::DrawChildren);
        return d.motor_.textos;
    }

    QPaintEngine *paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return tamanho_.width();
        case PdmHeight: return tamanho_.height();
        case PdmDpiX:
        case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY: return dpiY_;
        case PdmWidthMM: return tamanho_.width() * 254 / (10 * dpiX_);
        case PdmHeightMM: return tamanho_.height() * 254 / (10 * dpiY_);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    explicit TextosDesenhados(const QWidget &w) : tamanho_(w.size()), dpiX_(w.logicalDpiX()), dpiY_(w.logicalDpiY()) {}

    class Motor : public QPaintEngine {
    public:
        Motor() : QPaintEngine(QPaintEngine::AllFeatures) {}
        std::vector<TextoDesenhado> textos;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        Type type() const override { return User; }
        // Whole: the text's run across lies within the clipping, in the painter's coordinates.
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            bool inteiro = true;
            if (painter()->hasClipping()) {
                const QRectF clip = painter()->clipBoundingRect();
                const double folga = 0.01 * item.width();
                inteiro = p.x() >= clip.left() - folga && p.x() + item.width() <= clip.right() + folga;
            }
            textos.push_back({item.text(), inteiro});
        }
    };

    mutable Motor motor_;
    QSize tamanho_;
    int dpiX_, dpiY_;
};

} // namespace impressao
