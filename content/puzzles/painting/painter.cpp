// SPDX-License-Identifier: GPL-3.0-or-later
#include "painter.h"

#include "floodfill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>
#include <thread>

#include "common.h"

namespace zlkfs {
namespace {

constexpr double kCanvasW = 520, kCanvasH = 520;
const QColor kColours[] = {QColor(0xE5, 0x39, 0x35), QColor(0xFF, 0x8A, 0x3D), QColor(0xFF, 0xD5, 0x4F),
                           QColor(0x8B, 0xC3, 0x4A), QColor(0x2E, 0x7D, 0x32), QColor(0x4F, 0xC3, 0xF7),
                           QColor(0x1E, 0x63, 0xD6), QColor(0x9C, 0x5B, 0xD6), QColor(0xF4, 0x8F, 0xB1),
                           QColor(0x8D, 0x5B, 0x3F), QColor(0x21, 0x21, 0x21), QColor(0xFF, 0xFF, 0xFF)};
constexpr double kSizes[] = {6, 14, 30, 52};
constexpr int kSizeCount = static_cast<int>(std::size(kSizes));
const char* const kStamps[] = {"star",      "red-heart", "sun-with-face", "butterfly", "tropical-fish",
                               "cat-face",  "dog-face",  "blossom",       "red-apple", "automobile",
                               "balloon",   "rainbow",   "rabbit-face",   "panda",     "lion",
                               "frog-face", "sunflower", "tulip",         "rocket",    "crescent-moon"};
constexpr int kStampCount = static_cast<int>(std::size(kStamps));
// The stamp panel's twelve places: the name first, ten pictures, and the last turns the page.
constexpr int kStampsPerPage = 10;
constexpr int kStampPages = (kStampCount + kStampsPerPage - 1) / kStampsPerPage;
constexpr int kNameLength = 8;  // a name, not a sentence: it must fit the canvas in big letters

// Decodes the gallery's thumbnails on a thread of its own, so that a large or slow file never holds the
// child's screen; each arrives on the GUI thread as it is ready. Owned by the gallery: destroying it
// stops and waits for the thread, so no result reaches a gallery that has gone.
class ThumbnailLoader : public QObject {
public:
    ThumbnailLoader(QStringList files, std::function<void(int, const QImage&)> ready, QObject* parent)
        : QObject(parent), m_ready(std::move(ready)) {
        m_thread = std::thread([this, files = std::move(files)] {
            for (int i = 0; i < files.size() && !m_stop; ++i) {
                const QImage thumb = painting::loadPicture(files[i], QSize(200, 200));
                QMetaObject::invokeMethod(
                    this, [this, i, thumb] { m_ready(i, thumb); }, Qt::QueuedConnection);
            }
        });
    }
    ~ThumbnailLoader() override {
        m_stop = true;
        m_thread.join();
    }

private:
    std::function<void(int, const QImage&)> m_ready;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The name box's line: Esc leaves it without keeping what was typed.
class NameEdit : public QLineEdit {
public:
    NameEdit(const QString& text, std::function<void()> cancel, QWidget* parent)
        : QLineEdit(text, parent), m_cancel(std::move(cancel)) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            m_cancel();
            return;
        }
        QLineEdit::keyPressEvent(e);
        // The line edit lets Enter go on to its parent; here that is the painting page, which would
        // take the ringed choice with it (the name stamp, opening this box again).
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) e->accept();
    }

private:
    std::function<void()> m_cancel;
};

QPainterPath shapePath(PaintingPage::Shape shape, const QRectF& r) {
    QPainterPath path;
    switch (shape) {
        case PaintingPage::Shape::Circle:
            path.addEllipse(r);
            break;
        case PaintingPage::Shape::Square:
            path.addRoundedRect(r, r.width() * 0.08, r.height() * 0.08);
            break;
        case PaintingPage::Shape::Star: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5, k = i % 2 ? 0.42 : 1.0;
                star << r.center() +
                            QPointF(std::cos(a) * r.width() / 2 * k, std::sin(a) * r.height() / 2 * k);
            }
            path.addPolygon(star);
            path.closeSubpath();
            break;
        }
        case PaintingPage::Shape::Heart: {
            const double w = r.width(), h = r.height();
            const QPointF o = r.topLeft();
            path.moveTo(o + QPointF(w / 2, h * 0.3));
            path.cubicTo(o + QPointF(w / 2, 0), o + QPointF(0, 0), o + QPointF(0, h * 0.32));
            path.cubicTo(o + QPointF(0, h * 0.62), o + QPointF(w * 0.4, h * 0.8), o + QPointF(w / 2, h));
            path.cubicTo(o + QPointF(w * 0.6, h * 0.8), o + QPointF(w, h * 0.62), o + QPointF(w, h * 0.32));
            path.cubicTo(o + QPointF(w, 0), o + QPointF(w / 2, 0), o + QPointF(w / 2, h * 0.3));
            break;
        }
    }
    return path;
}

}  // namespace

PaintingPage::PaintingPage(kit::Activity& activity) : ChoicePage(&activity), m_a(activity) {
    setAccessibleName(QStringLiteral("画画"));
    m_folder = painting::picturesFolder();
    const qreal dpr = activity.devicePixelRatioF();
    m_canvas = QImage((QSizeF(kCanvasW, kCanvasH) * dpr).toSize(), QImage::Format_RGB32);
    m_canvas.fill(Qt::white);
    m_name = m_a.progress().extra().value(QStringLiteral("name")).toString().left(kNameLength);
    buildSpots();
    m_a.instruct(say(
        {{"拿起画笔，", "ná qǐ huà bǐ"}, {"想画什么就画什么吧！", "xiǎng huà shén me jiù huà shén me ba"}}));
}

void PaintingPage::keepDrawingIn(const QString& file) {
    m_draft = file;
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    // Through the bounded reader: a FIFO or a giant put in its place must not hold the page.
    const QImage kept = painting::loadPicture(file);
    if (kept.isNull()) return;
    m_history.remember(m_canvas);
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_canvas.size())), kept);
    p.end();
    m_a.instruct(
        say({{"上次的画还在这里，", "shàng cì de huà hái zài zhè lǐ"}, {"接着画吧！", "jiē zhe huà ba"}}));
    update();
}

PaintingPage::~PaintingPage() {
    if (m_draft.isEmpty()) return;
    QDir().mkpath(QFileInfo(m_draft).absolutePath());
    // Whole or not at all, and never through a link planted at its name or beside it.
    painting::replacePicture(m_canvas, m_draft);
}

QRectF PaintingPage::canvasRect() const { return QRectF(118, (height() - kCanvasH) / 2, kCanvasW, kCanvasH); }

QRectF PaintingPage::keyCell(int k) const {
    const QRectF c = canvasRect();
    const double w = c.width() / kKeyGrid, h = c.height() / kKeyGrid;
    return QRectF(c.left() + (k % kKeyGrid) * w, c.top() + (k / kKeyGrid) * h, w, h);
}

std::vector<QRectF> PaintingPage::choices() const {
    std::vector<QRectF> out;
    for (const Spot& s : m_spots) out.push_back(s.rect);
    for (int k = 0; k < kKeyGrid * kKeyGrid; ++k) out.push_back(keyCell(k).adjusted(1, 1, -1, -1));
    return out;
}

void PaintingPage::takeChoice(int index) {
    if (index < static_cast<int>(m_spots.size())) {
        m_penDown = false;
        m_spots[static_cast<size_t>(index)].action();
        invalidate();
        return;
    }
    const QPointF at = toCanvas(keyCell(index - static_cast<int>(m_spots.size())).center());
    if (needsName()) {
        editName();
        return;
    }
    const bool pen =
        m_tool == Tool::Brush || m_tool == Tool::Rainbow || m_tool == Tool::Eraser || m_tool == Tool::Line;
    if (pen && m_penDown) {  // the pen comes up
        if (m_tool == Tool::Line) placeLine(m_shapeFrom, at);
        m_penDown = false;
        kit::playCue(kit::Cue::Pop);
        update();
        return;
    }
    m_history.remember(m_canvas);
    m_message.clear();
    if (pen) {
        m_penDown = true;
        m_penAt = at;
        m_shapeFrom = at;
        if (m_tool != Tool::Line) paintSegment(at, at);
    } else if (m_tool == Tool::Stamp) {
        placeStamp(at);
    } else if (m_tool == Tool::Fill) {
        pour(at);
    } else {
        const double side = keyCell(0).width() * 1.6 * m_canvas.width() / kCanvasW;
        placeShape(QRectF(at - QPointF(side / 2, side / 2), QSizeF(side, side)));
    }
    kit::playCue(kit::Cue::Pop);
    update();
}

void PaintingPage::keyPressEvent(QKeyEvent* e) {
    ChoicePage::keyPressEvent(e);
    if (!m_penDown) return;
    const int spots = static_cast<int>(m_spots.size());
    const int k = keys().current();
    if (k < spots) {  // the ring left the canvas: the pen comes up
        m_penDown = false;
        return;
    }
    const QPointF at = toCanvas(keyCell(k - spots).center());
    if (at == m_penAt) return;
    if (m_tool != Tool::Line) paintSegment(m_penAt, at);
    m_penAt = at;
    m_lineTo = at;
    update();
}

QPointF PaintingPage::toCanvas(QPointF p) const {
    return (p - canvasRect().topLeft()) * (m_canvas.width() / kCanvasW);
}

void PaintingPage::buildSpots() {
    m_spots.clear();
    // The tools down the left side.
    struct ToolRow {
        Tool tool;
        const char* picture;
    };
    const ToolRow tools[] = {{Tool::Brush, "paintbrush"},    {Tool::Rainbow, "rainbow"},
                             {Tool::Line, "straight-ruler"}, {Tool::Fill, "droplet"},
                             {Tool::Eraser, "eraser"},       {Tool::Stamp, "star-struck"},
                             {Tool::Shape, "red-circle"}};
    for (int i = 0; i < 7; ++i) {
        const Tool tool = tools[i].tool;
        const QString picture = QString::fromLatin1(tools[i].picture);
        m_spots.push_back({QRectF(14, 6 + i * 81, 92, 76), [this, tool] { setTool(tool); },
                           [picture](QPainter& p, const QRectF& r) {
                               p.drawPixmap(r.center() - QPointF(28, 28), kit::picture(picture, 56));
                           },
                           [this, tool] { return m_tool == tool; }});
    }
    // On the right: colours, or stamps while stamping (the name, ten pictures, the next page).
    for (int i = 0; i < 12; ++i) {
        const QRectF r(650 + (i % 3) * 80, 10 + (i / 3) * 76, 72, 70);
        const auto stampAt = [this, i] { return m_stampPage * kStampsPerPage + i - 1; };
        m_spots.push_back(
            {r,
             [this, i, stampAt] {
                 if (m_tool != Tool::Stamp) {
                     setColour(i);
                 } else if (i == 0) {
                     // Touched again once chosen: the name is changed.
                     if (m_nameStamp && !m_name.isEmpty())
                         editName();
                     else
                         useNameStamp();
                 } else if (i == 11) {
                     m_stampPage = (m_stampPage + 1) % kStampPages;
                     kit::playCue(kit::Cue::Whoosh);
                     invalidate();
                 } else if (stampAt() < kStampCount) {
                     setStamp(stampAt());
                 }
             },
             [this, i, stampAt](QPainter& p, const QRectF& r) {
                 if (m_tool != Tool::Stamp) {
                     p.setPen(QPen(QColor(0, 0, 0, 50), 2));
                     p.setBrush(kColours[i]);
                     p.drawEllipse(r.center(), 25, 25);
                 } else if (i == 0 || i == 11) {
                     p.drawPixmap(QPointF(r.center().x() - 20, r.top() + 4),
                                  kit::picture(QString::fromLatin1(i == 0 ? "memo" : "right-arrow"), 40));
                     p.setPen(kit::style::kInk);
                     p.setFont(kit::style::font(15, true));
                     p.drawText(QRectF(r.left(), r.bottom() - 26, r.width(), 24), Qt::AlignCenter,
                                i == 0 ? QStringLiteral("名字") : QStringLiteral("换一页"));
                 } else if (stampAt() < kStampCount) {
                     p.drawPixmap(r.center() - QPointF(26, 26),
                                  kit::picture(QString::fromLatin1(kStamps[stampAt()]), 52));
                 }
             },
             [this, i, stampAt] {
                 if (m_tool != Tool::Stamp) return m_colour == i;
                 if (i == 0) return m_nameStamp;
                 return !m_nameStamp && i != 11 && m_stamp == stampAt();
             }});
    }
    // Sizes (or shapes while drawing shapes).
    for (int i = 0; i < 4; ++i) {
        const QRectF r(650 + i * 60, 322, 56, 64);
        m_spots.push_back(
            {r,
             [this, i] {
                 if (m_tool == Tool::Shape)
                     setShape(static_cast<Shape>(i));
                 else if (i < kSizeCount)
                     setSize(i);
             },
             [this, i](QPainter& p, const QRectF& r) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(m_tool == Tool::Eraser ? QColor(0x90, 0xA4, 0xAE) : kColours[m_colour]);
                 if (m_tool == Tool::Shape) {
                     p.setPen(QPen(QColor(0, 0, 0, 60), 1.5));
                     p.drawPath(shapePath(static_cast<Shape>(i),
                                          QRectF(r.center() - QPointF(20, 20), QSizeF(40, 40))));
                 } else if (i < kSizeCount) {
                     // The biggest dot may not fill its button: a brush wider than the button shows as
                     // much of itself as fits.
                     const double radius =
                         std::min(kSizes[i] / 2 + 1, std::min(r.width(), r.height()) / 2 - 2);
                     p.drawEllipse(r.center(), radius, radius);
                 }
             },
             [this, i] { return m_tool == Tool::Shape ? static_cast<int>(m_shape) == i : m_size == i; }});
    }
    // Actions: undo, redo, new page, save, open.
    struct ActionRow {
        const char* picture;
        const char* caption;
        std::function<void()> action;
    };
    const ActionRow actions[] = {{"left-arrow", "撤销", [this] { undo(); }},
                                 {"right-arrow", "重做", [this] { redo(); }},
                                 {"page-facing-up", "新画纸", [this] { newPage(); }},
                                 {"floppy-disk", "保存", [this] { save(); }},
                                 {"open-file-folder", "打开", [this] { showGallery(); }}};
    for (int i = 0; i < 5; ++i) {
        const QRectF r(650 + (i % 3) * 80, 398 + (i / 3) * 88, 72, 82);
        const QString picture = QString::fromLatin1(actions[i].picture),
                      caption = QString::fromUtf8(actions[i].caption);
        m_spots.push_back(
            {r,
             actions[i].action,
             [picture, caption](QPainter& p, const QRectF& r) {
                 p.drawPixmap(QPointF(r.center().x() - 22, r.top() + 6), kit::picture(picture, 44));
                 p.setPen(kit::style::kInk);
                 p.setFont(kit::style::font(15, true));
                 p.drawText(QRectF(r.left(), r.bottom() - 28, r.width(), 24), Qt::AlignCenter, caption);
             },
             {}});
    }
}

void PaintingPage::setTool(Tool tool) {
    m_tool = tool;
    kit::playCue(kit::Cue::Tap);
    invalidate();
}
void PaintingPage::setColour(int index) {
    m_colour = index;
    if (m_tool == Tool::Eraser || m_tool == Tool::Rainbow) m_tool = Tool::Brush;
    kit::playCue(kit::Cue::Tap);
    invalidate();
}
void PaintingPage::setSize(int index) {
    m_size = index;
    invalidate();
}
int PaintingPage::stampCount() { return kStampCount; }

void PaintingPage::setStamp(int index) {
    m_stamp = std::clamp(index, 0, kStampCount - 1);
    m_stampPage = m_stamp / kStampsPerPage;
    m_nameStamp = false;
    invalidate();
}

void PaintingPage::useNameStamp() {
    m_nameStamp = true;
    kit::playCue(kit::Cue::Tap);
    invalidate();
    if (m_name.isEmpty()) editName();
}

void PaintingPage::setChildName(const QString& name) {
    m_name = name.simplified().left(kNameLength);
    QJsonObject& extra = m_a.progress().extra();
    if (m_name.isEmpty())
        extra.remove(QStringLiteral("name"));
    else
        extra.insert(QStringLiteral("name"), m_name);
    m_a.progress().save();
    invalidate();
}

void PaintingPage::closeNameBox() {
    if (!m_nameBox) return;
    // Hidden at once (the page under it is drawn again now), deleted once its own key event is over.
    m_nameBox->hide();
    m_nameBox->deleteLater();
    m_nameBox = nullptr;
    update();
    m_a.setBackAction({});
    setFocus();
}

void PaintingPage::editName() {
    if (m_nameBox) return;
    auto* box = new QWidget(this);
    m_nameBox = box;
    box->setObjectName(QStringLiteral("nameBox"));
    box->setGeometry(rect());
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(0xF3, 0xE0, 0xBE));
    box->setPalette(pal);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(160, 80, 160, 80);
    column->setSpacing(24);
    auto* prompt = new QLabel(QStringLiteral("写上你的名字"), box);
    prompt->setFont(kit::style::font(30, true));
    prompt->setAlignment(Qt::AlignCenter);
    auto* edit = new NameEdit(
        m_name, [this] { closeNameBox(); }, box);
    edit->setObjectName(QStringLiteral("nameEdit"));
    edit->setAccessibleName(QStringLiteral("名字"));
    edit->setMaxLength(kNameLength);
    edit->setFont(kit::style::font(40, true));
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumHeight(90);
    auto* done = new kit::PictureButton(QStringLiteral("check-mark-button"), QStringLiteral("好了"), box);
    done->setObjectName(QStringLiteral("nameDone"));
    done->setFixedSize(160, 130);
    column->addStretch();
    column->addWidget(prompt);
    column->addWidget(edit);
    column->addWidget(done, 0, Qt::AlignHCenter);
    column->addStretch();
    const auto keep = [this, edit] {
        if (!m_nameBox) return;
        const QString typed = edit->text().simplified();
        closeNameBox();
        if (typed.isEmpty()) return;  // nothing typed: the old name (if any) stays
        setChildName(typed);
        m_nameStamp = true;
        m_a.instruct(say({{"点一下画纸，", "diǎn yí xià huà zhǐ"},
                          {"就能印上你的名字！", "jiù néng yìn shàng nǐ de míng zi"}}));
        invalidate();
    };
    connect(edit, &QLineEdit::returnPressed, this, keep);
    connect(done, &kit::PictureButton::clicked, this, keep);
    m_a.setBackAction([this] { closeNameBox(); });
    m_a.instruct(say({{"写上你的名字吧，", "xiě shàng nǐ de míng zi ba"},
                      {"爸爸妈妈可以帮你。", "bà ba mā ma kě yǐ bāng nǐ"}}));
    box->show();
    box->raise();
    edit->setFocus();
}

void PaintingPage::setShape(Shape shape) {
    m_shape = shape;
    invalidate();
}

void PaintingPage::paintSegment(QPointF a, QPointF b) {
    const double scale = m_canvas.width() / kCanvasW;
    QColor colour = m_tool == Tool::Eraser ? QColor(Qt::white) : kColours[m_colour];
    if (m_tool == Tool::Rainbow) {
        m_hue = std::fmod(m_hue + std::hypot(b.x() - a.x(), b.y() - a.y()) / scale * 0.6, 360.0);
        colour = QColor::fromHsv(static_cast<int>(m_hue), 210, 245);
    }
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const double width = kSizes[m_size] * scale * (m_tool == Tool::Eraser ? 1.6 : 1.0);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

void PaintingPage::placeStamp(QPointF at) {
    const double scale = m_canvas.width() / kCanvasW;
    if (m_nameStamp) {
        if (m_name.isEmpty()) return;
        // Big round letters in the colour chosen, with a white rim so they read on any colour (a dark
        // rim for white letters). A long name is made smaller to stay on the page.
        QFont font = kit::style::font(60, true);
        font.setPixelSize(static_cast<int>(80 * scale));
        QPainterPath path;
        path.addText(0, 0, font, m_name);
        QRectF box = path.boundingRect();
        const double fit = std::min(1.0, m_canvas.width() * 0.9 / box.width());
        QTransform t;
        t.translate(at.x(), at.y());
        t.scale(fit, fit);
        t.translate(-box.center().x(), -box.center().y());
        path = t.map(path);
        QPainter p(&m_canvas);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = kColours[m_colour];
        p.setPen(QPen(m_colour == 11 ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white), 8 * scale * fit,
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(path);
        return;
    }
    const int side = static_cast<int>(90 * scale);
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(at - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)),
                 kit::picture(QString::fromLatin1(kStamps[m_stamp]), 90, scale), QRectF(0, 0, side, side));
}

void PaintingPage::placeLine(QPointF a, QPointF b) {
    const double scale = m_canvas.width() / kCanvasW;
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kColours[m_colour], kSizes[m_size] * scale, Qt::SolidLine, Qt::RoundCap));
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

// The paint pot: the area of one colour under the touch (joined edge to edge, its soft rim of a
// slightly different shade included, up to the next clear change of colour) takes the colour chosen.
void PaintingPage::pour(QPointF at) {
    const QPoint seed = at.toPoint();
    if (!m_canvas.rect().contains(seed)) return;
    const QColor under = m_canvas.pixelColor(seed);
    QImage walls(m_canvas.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < m_canvas.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y));
        uchar* out = walls.scanLine(y);
        for (int x = 0; x < m_canvas.width(); ++x) {
            const int d = std::abs(qRed(in[x]) - under.red()) + std::abs(qGreen(in[x]) - under.green()) +
                          std::abs(qBlue(in[x]) - under.blue());
            out[x] = d > 96 ? 255 : 0;
        }
    }
    fill::paint(m_canvas, fill::region(walls, seed, 0), kColours[m_colour]);
}

void PaintingPage::placeShape(const QRectF& r) {
    if (r.width() < 4 || r.height() < 4) return;
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kColours[m_colour].darker(130), 3 * m_canvas.width() / kCanvasW));
    p.setBrush(kColours[m_colour]);
    p.drawPath(shapePath(m_shape, r));
}

void PaintingPage::stroke(const std::vector<QPointF>& points) {
    if (points.empty()) return;
    if (needsName()) {
        editName();
        return;
    }
    m_history.remember(m_canvas);
    if (m_tool == Tool::Stamp) {
        placeStamp(points.back());
    } else if (m_tool == Tool::Shape) {
        placeShape(QRectF(points.front(), points.back()).normalized());
    } else if (m_tool == Tool::Line) {
        placeLine(points.front(), points.back());
    } else if (m_tool == Tool::Fill) {
        pour(points.back());
    } else {
        for (size_t i = 0; i < points.size(); ++i) paintSegment(points[i ? i - 1 : 0], points[i]);
    }
    m_message.clear();
    update();
}

void PaintingPage::mousePressEvent(QMouseEvent* e) {
    m_penDown = false;
    for (const Spot& s : m_spots)
        if (s.rect.contains(e->position())) {
            s.action();
            invalidate();
            return;
        }
    if (!canvasRect().contains(e->position())) return;
    if (needsName()) {
        editName();
        return;
    }
    m_history.remember(m_canvas);
    m_message.clear();
    const QPointF c = toCanvas(e->position());
    if (m_tool == Tool::Stamp || m_tool == Tool::Fill) {
        if (m_tool == Tool::Stamp)
            placeStamp(c);
        else
            pour(c);
        kit::playCue(kit::Cue::Pop);
        update();
        return;
    }
    m_dragging = true;
    m_last = c;
    m_shapeFrom = c;
    m_lineTo = c;
    if (m_tool != Tool::Shape && m_tool != Tool::Line) paintSegment(c, c);
    update();
}

void PaintingPage::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging) return;
    const QPointF c = toCanvas(e->position());
    if (m_tool == Tool::Shape) {
        m_preview = QRectF(m_shapeFrom, c).normalized();
        update();
        return;
    }
    if (m_tool == Tool::Line) {
        m_lineTo = c;
        update();
        return;
    }
    paintSegment(m_last, c);
    // Only the stretch just painted is redrawn: the line keeps up with the pointer.
    const double scale = m_canvas.width() / kCanvasW;
    const QRectF dirty =
        QRectF(m_last, c).normalized().adjusted(-40 * scale, -40 * scale, 40 * scale, 40 * scale);
    m_last = c;
    update(QRectF(canvasRect().topLeft() + dirty.topLeft() / scale, dirty.size() / scale).toAlignedRect());
}

void PaintingPage::mouseReleaseEvent(QMouseEvent*) {
    if (!m_dragging) return;
    m_dragging = false;
    if (m_tool == Tool::Shape) {
        placeShape(m_preview);
        m_preview = {};
        kit::playCue(kit::Cue::Pop);
        update();
    }
    if (m_tool == Tool::Line) {
        placeLine(m_shapeFrom, m_lineTo);
        kit::playCue(kit::Cue::Pop);
        update();
    }
}

void PaintingPage::undo() {
    if (m_history.undo(m_canvas)) update();
}
void PaintingPage::redo() {
    if (m_history.redo(m_canvas)) update();
}

void PaintingPage::newPage() {
    m_history.remember(m_canvas);
    m_canvas.fill(Qt::white);
    kit::playCue(kit::Cue::Whoosh);
    update();
}

bool PaintingPage::save() {
    const painting::Saved saved = painting::save(m_canvas, m_folder, QStringLiteral("画画"));
    if (!saved.ok) {
        // The picture stays on the canvas; the parent reads why it was not saved.
        m_message = saved.message;
        kit::playCue(kit::Cue::Wrong);
        update();
        return false;
    }
    // The child sees a picture and hears it; the file's place is the parents' business (the gallery).
    m_message = QStringLiteral("已保存");
    m_a.addStars(1);
    m_a.celebrate(this);
    m_a.instruct(say({{"画好了，保存好了，", "huà hǎo le bǎo cún hǎo le"},
                      {"下次还可以打开它。", "xià cì hái kě yǐ dǎ kāi tā"}}));
    update();
    return true;
}

bool PaintingPage::open(const QString& path) {
    const QImage picture = painting::loadPicture(path);
    if (picture.isNull()) {
        m_message = QStringLiteral("这幅图画打不开：%1").arg(path);
        update();
        return false;
    }
    m_history.remember(m_canvas);
    m_canvas.fill(Qt::white);
    QPainter p(&m_canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (picture.size() == m_canvas.size())
        p.drawImage(0, 0, picture);
    else
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_canvas.size())), picture);
    m_message.clear();
    update();
    return true;
}

// The saved pictures as big thumbnails; a touch opens one on the canvas.
void PaintingPage::showGallery(int first) {
    const QStringList files = painting::savedPictures(m_folder);
    if (files.isEmpty()) {
        m_message = QStringLiteral("还没有保存过图画（文件夹：%1）").arg(m_folder);
        update();
        return;
    }
    auto* gallery = new QWidget(this);
    gallery->setObjectName(QStringLiteral("gallery"));
    gallery->setGeometry(rect());
    gallery->setAutoFillBackground(true);
    QPalette pal = gallery->palette();
    pal.setColor(QPalette::Window, QColor(0xF3, 0xE0, 0xBE));
    gallery->setPalette(pal);
    std::vector<QPointer<kit::PictureButton>> buttons;
    // Twelve places: all twelve hold pictures when they are all there are; otherwise the last two
    // are the arrows back and on.
    const int count = static_cast<int>(files.size());
    const int perPage = count <= 12 ? 12 : 10;
    first = std::clamp(first, 0, (count - 1) / perPage * perPage);
    const int shown = std::min(perPage, count - first);
    const auto place = [](int slot) { return QRect(30 + (slot % 4) * 210, 20 + (slot / 4) * 180, 196, 170); };
    for (int slot = 0; slot < shown; ++slot) {
        const int i = first + slot;
        auto* b = new kit::PictureButton(
            QString(), QFileInfo(files[i]).lastModified().toString(QStringLiteral("M月d日 HH:mm")), gallery);
        buttons.push_back(b);
        b->setGeometry(place(slot));
        const QString file = files[i];
        connect(b, &kit::PictureButton::clicked, this, [this, gallery, file] {
            open(file);
            gallery->deleteLater();
            m_a.setBackAction({});
        });
    }
    // Each thumbnail is drawn as it arrives; one that cannot be read stays an empty card.
    new ThumbnailLoader(
        files.mid(first, shown),
        [buttons](int i, const QImage& thumb) {
            kit::PictureButton* b = buttons[static_cast<size_t>(i)];
            if (!b || thumb.isNull()) return;
            b->setPainter([thumb](QPainter& p, const QRectF& r) {
                const QSizeF s = thumb.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), thumb);
            });
            b->update();
        },
        gallery);
    if (perPage < 12) {
        const auto arrow = [&](int slot, const char* picture, const char* caption, int to, bool on) {
            auto* b = new kit::PictureButton(QString::fromUtf8(picture), QString::fromUtf8(caption), gallery);
            b->setGeometry(place(slot));
            b->setEnabled(on);
            b->setObjectName(QString::fromUtf8(picture));
            connect(b, &kit::PictureButton::clicked, this, [this, gallery, to] {
                gallery->deleteLater();
                showGallery(to);
            });
        };
        arrow(10, "left-arrow", "上一页", first - perPage, first > 0);
        arrow(11, "right-arrow", "下一页", first + perPage, first + perPage < count);
    }
    m_a.setBackAction([this, gallery] {
        gallery->deleteLater();
        m_a.setBackAction({});
    });
    gallery->show();
    gallery->raise();
}

void PaintingPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF c = canvasRect();
    if (m_chrome.isNull() || m_chrome.deviceIndependentSize() != QSizeF(size())) {
        const qreal dpr = devicePixelRatioF();
        m_chrome = QPixmap((QSizeF(size()) * dpr).toSize());
        m_chrome.setDevicePixelRatio(dpr);
        QPainter q(&m_chrome);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        drawTable(q, rect());
        kit::style::drawPanel(q, c.adjusted(-6, -6, 6, 6), Qt::white, 10);
        for (const Spot& s : m_spots) {
            const bool selected = s.selected && s.selected();
            kit::style::drawPanel(q, s.rect, selected ? QColor(0xFF, 0xE0, 0x82) : QColor(255, 255, 255), 14);
            s.draw(q, s.rect);
        }
    }
    p.drawPixmap(0, 0, m_chrome);
    p.drawImage(c, m_canvas);
    if (!m_preview.isNull()) {
        const double scale = m_canvas.width() / kCanvasW;
        const QRectF r(c.topLeft() + m_preview.topLeft() / scale, m_preview.size() / scale);
        p.setOpacity(0.6);
        p.setPen(QPen(kColours[m_colour].darker(130), 3, Qt::DashLine));
        p.setBrush(kColours[m_colour]);
        p.drawPath(shapePath(m_shape, r));
        p.setOpacity(1.0);
    }
    if ((m_dragging || m_penDown) && m_tool == Tool::Line) {
        const double scale = m_canvas.width() / kCanvasW;
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(0.6);
        p.setPen(QPen(kColours[m_colour], std::max(2.0, kSizes[m_size]), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c.topLeft() + m_shapeFrom / scale, c.topLeft() + m_lineTo / scale);
        p.setOpacity(1.0);
    }
    if (!m_message.isEmpty()) {
        const QRectF box(c.left(), c.bottom() - 70, c.width(), 64);
        kit::style::drawPanel(p, box, QColor(0xFF, 0xF3, 0xE0), 12);
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::font(16));
        p.drawText(box.adjusted(12, 4, -12, -4), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                   m_message);
    }
    paintKeyRing(p, 14);
}

}  // namespace zlkfs
