// SPDX-License-Identifier: GPL-3.0-or-later
// 少儿涂色: 33 colouring pages (OpenMoji outlines), a palette of big paint pots, fill by touch (the
// fill keeps inside the lines and does not leak through small gaps), undo, and saving the picture
// into the pictures folder. Each page keeps its colours between visits.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QTimer>

#include "activity_info.h"
#include "common.h"
#include "floodfill.h"
#include "keys.h"
#include "painting.h"

namespace zlkfs {
namespace {

struct Page {
    QString picture, hanzi, pinyin;
};

const QColor kPots[] = {QColor(0xE5, 0x39, 0x35), QColor(0xFF, 0x8A, 0x3D), QColor(0xFF, 0xD5, 0x4F),
                        QColor(0x8B, 0xC3, 0x4A), QColor(0x2E, 0x7D, 0x32), QColor(0x4F, 0xC3, 0xF7),
                        QColor(0x1E, 0x63, 0xD6), QColor(0x9C, 0x5B, 0xD6), QColor(0xF4, 0x8F, 0xB1),
                        QColor(0x8D, 0x5B, 0x3F), QColor(0xBD, 0xBD, 0xBD), QColor(0xFF, 0xFF, 0xFF)};
constexpr double kCanvas = 540;

QString keptFile(const QString& picture) {
    return QDir::cleanPath(kit::Progress::directory() + QStringLiteral("/../colouring/%1.png").arg(picture));
}

QImage renderOutline(const QString& picture, int pixels, QString* error) {
    const QString name = QStringLiteral("openmoji/%1.svg").arg(picture);
    const auto bytes = kit::data::read(name, error);
    if (!bytes) return {};
    QSvgRenderer svg(*bytes);
    if (!svg.isValid()) {
        *error = QStringLiteral("内容文件损坏：%1").arg(name);
        return {};
    }
    QImage art(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole 72-unit box: its margin keeps paint free to flow all around the picture.
    svg.setViewBox(QRectF(0, 0, 72, 72));
    svg.render(&p, QRectF(0, 0, pixels, pixels));
    return art;
}

void showPages(kit::Activity& a, const std::vector<Page>& pages);

class ColouringPage : public ChoicePage {
public:
    ColouringPage(kit::Activity& a, const Page& page) : ChoicePage(&a), m_a(a), m_page(page) {
        setAccessibleName(QStringLiteral("涂色"));
        m_undo = new kit::PictureButton(QStringLiteral("counterclockwise-arrows-button"),
                                        QStringLiteral("撤销"), this);
        m_save = new kit::PictureButton(QStringLiteral("floppy-disk"), QStringLiteral("保存"), this);
        connect(m_undo, &kit::PictureButton::clicked, this, [this] {
            if (m_history.undo(m_colour)) {
                keep();
                update();
            }
        });
        connect(m_save, &kit::PictureButton::clicked, this, [this] { save(); });
        m_keep.setSingleShot(true);
        m_keep.setInterval(800);
        connect(&m_keep, &QTimer::timeout, this, [this] { writeKept(); });
        QTimer::singleShot(0, this, [this] { load(); });
    }
    ~ColouringPage() override {
        if (m_keep.isActive()) writeKept();
    }

private:
    kit::Activity& m_a;
    Page m_page;
    QImage m_art, m_lines, m_colour;
    painting::History m_history;
    int m_pot = 0;
    QString m_message;
    QTimer m_keep;
    kit::PictureButton *m_undo, *m_save;

    QRectF canvasRect() const { return QRectF(20, (height() - kCanvas) / 2, kCanvas, kCanvas); }
    QRectF potRect(int i) const { return QRectF(590 + (i % 3) * 96, 14 + (i / 3) * 92, 84, 84); }

    void resizeEvent(QResizeEvent*) override {
        m_undo->setGeometry(590, height() - 176, 130, 120);
        m_save->setGeometry(738, height() - 176, 130, 120);
    }

    void load() {
        const int pixels = static_cast<int>(kCanvas * devicePixelRatioF());
        QString error;
        m_art = renderOutline(m_page.picture, pixels, &error);
        if (m_art.isNull()) {
            m_a.fail(error);
            return;
        }
        m_lines = fill::lineMask(m_art);
        // Opaque paint: drawn to the screen without a conversion each frame.
        m_colour = QImage(pixels, pixels, QImage::Format_RGB32);
        m_colour.fill(Qt::white);
        // Bounded, regular files only: the kept page is an outside file like any other.
        const QImage kept = painting::loadPicture(keptFile(m_page.picture));
        if (kept.size() == m_colour.size()) m_colour = kept.convertToFormat(QImage::Format_RGB32);
        m_a.instruct(say({{"选一种颜色，", "xuǎn yì zhǒng yán sè"},
                          {QStringLiteral("点一点%1，").arg(m_page.hanzi).toUtf8().constData(),
                           ("diǎn yi diǎn " + m_page.pinyin).toUtf8().constData()},
                          {"给它涂上漂亮的颜色吧。", "gěi tā tú shang piào liang de yán sè ba"}}));
        update();
    }

    void mousePressEvent(QMouseEvent* e) override {
        for (int i = 0; i < 12; ++i)
            if (potRect(i).contains(e->position())) {
                choosePot(i);
                return;
            }
        pourAt(e->position());
    }

    void choosePot(int i) {
        m_pot = i;
        kit::playCue(kit::Cue::Tap);
        update();
    }

    // The keys: the twelve pots, then the picture in a grid of squares; Space on a square pours
    // the paint there (on the part of the square nearest its middle that is not a line).
    static constexpr int kKeyGrid = 8;
    QRectF keyCell(int k) const {
        const QRectF c = canvasRect();
        const double side = c.width() / kKeyGrid;
        return QRectF(c.left() + (k % kKeyGrid) * side, c.top() + (k / kKeyGrid) * side, side, side);
    }
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < 12; ++i) out.push_back(potRect(i));
        for (int k = 0; k < kKeyGrid * kKeyGrid; ++k) out.push_back(keyCell(k).adjusted(2, 2, -2, -2));
        return out;
    }
    void takeChoice(int i) override {
        if (i < 12) {
            choosePot(i);
            return;
        }
        const QRectF cell = keyCell(i - 12);
        const double scale = m_lines.isNull() ? 1.0 : m_lines.width() / kCanvas;
        for (double r = 0; r < cell.width() / 2; r += 3)
            for (int a = 0; a < (r > 0 ? 12 : 1); ++a) {
                const QPointF at =
                    cell.center() + QPointF(r * std::cos(a * M_PI / 6), r * std::sin(a * M_PI / 6));
                const QPoint px = ((at - canvasRect().topLeft()) * scale).toPoint();
                if (m_lines.isNull() || !m_lines.rect().contains(px) || m_lines.constScanLine(px.y())[px.x()])
                    continue;
                pourAt(at);
                return;
            }
    }
    QString choiceName(int i) const override {
        return i < 12 ? QStringLiteral("颜色%1").arg(i + 1) : QString();
    }

    void pourAt(QPointF where) {
        const QRectF c = canvasRect();
        if (m_colour.isNull() || !c.contains(where)) return;
        const QPointF local = (where - c.topLeft()) * (m_colour.width() / kCanvas);
        // Small openings in the outline stay closed; a narrow stripe between two lines (thinner than
        // what closes them) is filled on its own.
        QImage region = fill::region(m_lines, local.toPoint(), fill::gapFor(m_lines.width()));
        if (region.isNull()) region = fill::region(m_lines, local.toPoint(), 1);
        if (region.isNull()) return;
        m_history.remember(m_colour);
        fill::paint(m_colour, region, kPots[m_pot]);
        kit::playCue(kit::Cue::Pop);
        m_message.clear();
        keep();
        update();
    }

    void keep() { m_keep.start(); }

    // The page as the child left it, for the next visit: replaced whole, and never written through a
    // link planted in its place (the picture would land wherever the link points).
    void writeKept() {
        const QString file = keptFile(m_page.picture);
        QDir().mkpath(QFileInfo(file).absolutePath());
        painting::replacePicture(m_colour, file);
    }

    QImage finished() const {
        QImage out = m_colour.convertToFormat(QImage::Format_RGB32);
        QPainter p(&out);
        p.drawImage(0, 0, m_art);
        return out;
    }

    void save() {
        const QString folder = painting::picturesFolder();
        const painting::Saved saved =
            painting::save(finished(), folder, QStringLiteral("涂色-%1").arg(m_page.hanzi));
        if (!saved.ok) {
            m_message = saved.message;
            kit::playCue(kit::Cue::Wrong);
            update();
            return;
        }
        m_message = QStringLiteral("已保存：%1").arg(saved.path);
        m_a.addStars(1);
        m_a.celebrate(m_save);
        update();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawTable(p, rect());
        const QRectF c = canvasRect();
        kit::style::drawPanel(p, c.adjusted(-8, -8, 8, 8), Qt::white, 14);
        if (!m_colour.isNull()) {
            p.drawImage(c, m_colour);
            p.drawImage(c, m_art);
        }
        for (int i = 0; i < 12; ++i) {
            const QRectF r = potRect(i);
            // A paint pot: a round tin with its colour on top; the chosen one is lifted and ringed.
            const QRectF pot = r.adjusted(8, i == m_pot ? 2 : 10, -8, i == m_pot ? -8 : 0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x90, 0xA4, 0xAE));
            p.drawRoundedRect(pot.adjusted(4, pot.height() * 0.3, -4, 0), 10, 10);
            p.setBrush(kPots[i]);
            p.setPen(QPen(QColor(0, 0, 0, 60), 1.5));
            p.drawEllipse(QRectF(pot.left(), pot.top(), pot.width(), pot.height() * 0.62));
            if (i == m_pot) {
                p.setPen(QPen(kit::style::kAccent, 5));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(r, 14, 14);
            }
        }
        if (!m_message.isEmpty()) {
            const QRectF box(c.left(), height() - 56, width() - 40, 44);
            kit::style::drawPanel(p, box, QColor(0xFF, 0xF3, 0xE0), 12);
            p.setPen(kit::style::kInk);
            p.setFont(kit::style::font(17));
            p.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                       m_message);
        }
        paintKeyRing(p, 10);
    }
};

// The page chooser: every outline as a small picture, tinted where the child already coloured.
class PagesGrid : public ChoicePage {
public:
    PagesGrid(kit::Activity& a, std::vector<Page> pages) : ChoicePage(&a), m_a(a), m_pages(std::move(pages)) {
        setAccessibleName(QStringLiteral("选一张画"));
        QTimer::singleShot(0, this, [this] { render(); });
    }

private:
    kit::Activity& m_a;
    std::vector<Page> m_pages;
    std::vector<QImage> m_thumbs;
    QPixmap m_drawn;  // the whole chooser: it changes only when the thumbnails are made

    QRectF cell(int i) const {
        const int cols = 9;
        const double side = 92;
        const double left = (width() - cols * side) / 2;
        return QRectF(left + (i % cols) * side, 16 + (i / cols) * (side + 4), side, side)
            .adjusted(5, 5, -5, -5);
    }

    void render() {
        const int px = static_cast<int>(82 * devicePixelRatioF());
        for (const Page& page : m_pages) {
            QString error;
            QImage art = renderOutline(page.picture, px, &error);
            if (art.isNull()) {
                m_a.fail(error);
                return;
            }
            QImage thumb(px, px, QImage::Format_ARGB32_Premultiplied);
            thumb.fill(Qt::white);
            QPainter p(&thumb);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QImage kept = painting::loadPicture(keptFile(page.picture));
            if (!kept.isNull()) p.drawImage(QRect(0, 0, px, px), kept);
            p.drawImage(0, 0, art);
            p.end();
            thumb.setDevicePixelRatio(devicePixelRatioF());
            m_thumbs.push_back(thumb);
        }
        m_drawn = QPixmap();
        update();
    }

    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) out.push_back(cell(i));
        return out;
    }
    void takeChoice(int i) override { choose(i); }
    QString choiceName(int i) const override { return m_pages[static_cast<size_t>(i)].hanzi; }

    void mousePressEvent(QMouseEvent* e) override {
        for (int i = 0; i < static_cast<int>(m_pages.size()); ++i)
            if (cell(i).contains(e->position())) {
                choose(i);
                return;
            }
    }

    void choose(int i) {
        kit::playCue(kit::Cue::Tap);
        m_a.progress().extra()[QStringLiteral("last")] = i;
        m_a.progress().save();
        kit::Activity& a = m_a;
        const std::vector<Page> pages = m_pages;
        a.setBackAction([&a, pages] { showPages(a, pages); });
        a.setPage(new ColouringPage(a, pages[static_cast<size_t>(i)]));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter out(this);
        if (!m_drawn.isNull() && m_drawn.deviceIndependentSize() == QSizeF(size())) {
            out.drawPixmap(0, 0, m_drawn);
            paintKeyRing(out, 10);
            return;
        }
        const qreal dpr = devicePixelRatioF();
        m_drawn = QPixmap((QSizeF(size()) * dpr).toSize());
        m_drawn.setDevicePixelRatio(dpr);
        QPainter p(&m_drawn);
        p.setRenderHint(QPainter::Antialiasing);
        drawTable(p, rect());
        for (int i = 0; i < static_cast<int>(m_thumbs.size()); ++i) {
            const QRectF r = cell(i);
            kit::style::drawPanel(p, r, Qt::white, 10);
            p.drawImage(QRectF(r.center() - QPointF(41, 41), QSizeF(82, 82)),
                        m_thumbs[static_cast<size_t>(i)]);
        }
        // The line drawings' credit and licence are in the help's table of sources and the package's
        // copyright file, where a parent reads them, not on the child's page.
        p.end();
        out.drawPixmap(0, 0, m_drawn);
        paintKeyRing(out, 10);
        if (m_thumbs.size() < m_pages.size()) m_drawn = QPixmap();  // not finished yet
    }
};

void showPages(kit::Activity& a, const std::vector<Page>& pages) {
    a.setBackAction({});
    a.setPage(new PagesGrid(a, pages));
    a.instruct(say({{"选一幅画，", "xuǎn yì fú huà"}, {"我们来涂颜色。", "wǒ men lái tú yán sè"}}));
}

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_sets) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        const auto doc = kit::data::readJson(QString::fromUtf8(activity::kDataFiles[0]), &error);
        if (!doc) {
            a.fail(error);
            return;
        }
        std::vector<zlkfs::Page> pages;
        for (const QJsonValue& v : doc->object().value(QStringLiteral("pages")).toArray()) {
            const QJsonObject o = v.toObject();
            pages.push_back({o.value(QStringLiteral("picture")).toString(),
                             o.value(QStringLiteral("hanzi")).toString(),
                             o.value(QStringLiteral("pinyin")).toString()});
        }
        if (pages.size() < 24) {
            a.fail(QStringLiteral("内容文件损坏：zlkfs/pages.json"));
            return;
        }
        zlkfs::showPages(a, pages);
    });
}
