// SPDX-License-Identifier: GPL-3.0-or-later
#include "twisters.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>
#include <memory>

#include <kit/data.h>
#include <kit/pictures.h>
#include <kit/style.h>
#include <kit/voice.h>
#include <kit/widgets.h>

#include "kit/remembered.h"
#include "list_page.h"

namespace ylzhs {

std::vector<Twister> loadTwisters(const QString& file, QString* error) {
    std::vector<Twister> out;
    const auto doc = kit::data::readJson(file, error);
    if (!doc) return out;
    for (const auto& v : doc->object().value(QStringLiteral("twisters")).toArray()) {
        const QJsonObject o = v.toObject();
        Twister t;
        t.title = o.value(QStringLiteral("title")).toString();
        t.titlePinyin = o.value(QStringLiteral("titlePy")).toString();
        t.text = o.value(QStringLiteral("text")).toString();
        t.textPinyin = o.value(QStringLiteral("textPy")).toString();
        t.picture = o.value(QStringLiteral("picture")).toString();
        for (const auto& s : o.value(QStringLiteral("tricky")).toArray()) t.tricky << s.toString();
        if (t.text.isEmpty() || t.tricky.isEmpty()) {
            if (error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
            return {};
        }
        out.push_back(t);
    }
    if (out.empty() && error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
    return out;
}

QString initialOf(const QString& syllable) {
    static const QStringList initials = {
        QStringLiteral("zh"), QStringLiteral("ch"), QStringLiteral("sh"), QStringLiteral("b"),
        QStringLiteral("p"),  QStringLiteral("m"),  QStringLiteral("f"),  QStringLiteral("d"),
        QStringLiteral("t"),  QStringLiteral("n"),  QStringLiteral("l"),  QStringLiteral("g"),
        QStringLiteral("k"),  QStringLiteral("h"),  QStringLiteral("j"),  QStringLiteral("q"),
        QStringLiteral("x"),  QStringLiteral("r"),  QStringLiteral("z"),  QStringLiteral("c"),
        QStringLiteral("s"),  QStringLiteral("y"),  QStringLiteral("w")};
    for (const QString& i : initials)
        if (syllable.startsWith(i)) return i;
    return QString();
}

int trickyIndex(const Glyph& g, const QStringList& tricky) {
    if (g.py.isEmpty()) return -1;
    return static_cast<int>(tricky.indexOf(initialOf(g.py)));
}

namespace {

// The colours of the tricky sounds: one for each sound the twister plays with.
QColor trickyColour(int index) {
    static const QColor colours[] = {QColor(0xD8, 0x1B, 0x60), QColor(0x1E, 0x88, 0xE5),
                                     QColor(0x2E, 0x7D, 0x32)};
    return colours[index % 3];
}

void paintIcon(QPainter& p, const QRectF& r, const QString& picture) {
    const qreal s = std::min(r.width(), r.height());
    p.drawPixmap(QPointF(r.center().x() - s / 2, r.center().y() - s / 2),
                 kit::picture(picture, qRound(s), p.device()->devicePixelRatioF()));
}

class TwisterPage : public QWidget {
public:
    TwisterPage(kit::Activity& a, std::shared_ptr<std::vector<Twister>> all, int index)
        : m_a(a), m_all(std::move(all)) {
        resize(kit::kStageSize);
        const struct {
            const char* picture;
            const char* caption;
            double rate;
        } speeds[] = {
            {"turtle", "慢慢读", 0.6}, {"person-walking", "正常读", 1.0}, {"rabbit", "快快读", 1.45}};
        int x = 40;
        for (const auto& s : speeds) {
            auto* b =
                new kit::PictureButton(QString::fromUtf8(s.picture), QString::fromUtf8(s.caption), this);
            b->setGeometry(x, height() - 118, 150, 104);
            const double rate = s.rate;
            connect(b, &kit::PictureButton::clicked, this, [this, rate] { readOnce(rate); });
            x += 160;
        }
        auto* together =
            new kit::PictureButton(QStringLiteral("speaking-head"), QStringLiteral("跟我读"), this);
        together->setGeometry(x, height() - 118, 150, 104);
        connect(together, &kit::PictureButton::clicked, this, [this] { readThree(); });
        m_prev = new kit::PictureButton(QString(), QString(), this);
        m_prev->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, false); });
        m_next = new kit::PictureButton(QString(), QString(), this);
        m_next->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, true); });
        m_prev->setGeometry(width() - 226, height() - 110, 88, 90);
        m_next->setGeometry(width() - 130, height() - 110, 88, 90);
        connect(m_prev, &kit::PictureButton::clicked, this, [this] { show(m_index - 1); });
        connect(m_next, &kit::PictureButton::clicked, this, [this] { show(m_index + 1); });
        show(index);
    }

    // Follows only this page's own speech: praise or another page's speech ending moves nothing here.
    void follow(kit::SpeechJob* job) {
        connect(job, &kit::SpeechJob::unitStarted, this, [this](int utterance, int unit) {
            if (!m_reading || utterance < 0 || utterance >= static_cast<int>(m_units.size())) return;
            const auto& units = m_units[utterance];
            if (unit >= 0 && unit < static_cast<int>(units.size())) {
                m_lit = units[unit];
                update();
            }
        });
        connect(job, &kit::SpeechJob::finished, this, [this] {
            if (!m_reading) return;
            m_reading = false;
            m_lit = -1;
            update();
            if (!m_queue.empty()) {
                // The child's turn: as long as the reading took, then the next speed.
                const double rate = m_queue.front();
                m_queue.erase(m_queue.begin());
                m_turn = true;
                update();
                QTimer::singleShot(m_childMs, this, [this, rate] {
                    if (!m_turn) return;
                    m_turn = false;
                    readOnce(rate, false);
                });
            }
        });
        connect(job, &kit::SpeechJob::cut, this, [this] {
            if (!m_reading) return;
            m_reading = false;
            m_lit = -1;
            update();
        });
    }

    void show(int index) {
        const int n = static_cast<int>(m_all->size());
        // Wide arithmetic: one step back from 0 or on from the last must not overflow.
        m_index = static_cast<int>(((static_cast<long long>(index) % n) + n) % n);
        m_a.progress().extra().insert(QStringLiteral("twister"), m_index);
        m_a.progress().save();
        const Twister& t = (*m_all)[m_index];
        m_glyphs = glyphs(t.text, t.textPinyin);
        m_pieces = pieces(m_glyphs, true);
        m_units.clear();
        for (const auto& piece : m_pieces) m_units.push_back(hanGlyphs(m_glyphs, piece));
        m_queue.clear();
        m_turn = false;
        m_reading = false;
        m_lit = -1;
        update();
        readThree();
    }

    void readOnce(double rate, bool clearQueue = true) {
        if (clearQueue) {
            m_queue.clear();
            m_turn = false;
        }
        m_lit = -1;
        // Saying it cuts the page's reading before (which clears m_reading); this one reads now.
        kit::SpeechJob* job = kit::voice().say(speechOf(m_glyphs, m_pieces, rate,
                                                        rate < 0.8   ? 450
                                                        : rate > 1.2 ? 120
                                                                     : 250),
                                               this);
        m_reading = true;
        follow(job);
        // The child gets about as long as the voice took, plus a little.
        int syllables = 0;
        for (const auto& u : m_units) syllables += static_cast<int>(u.size());
        m_childMs = static_cast<int>(syllables * 330 / rate) + 1500;
        update();
    }

    void readThree() {
        m_queue = {1.0, 1.45};
        m_turn = false;
        readOnce(0.6, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), kit::style::kPaper);
        const Twister& t = (*m_all)[m_index];
        // Title with its picture, and which sounds are tricky today.
        paintIcon(p, QRectF(36, 12, 60, 60), t.picture);
        const auto title = glyphs(t.title, t.titlePinyin);
        const auto tl = layoutRuby(title, 30, true, 420);
        drawRubyText(p, QRectF(108, 16, 420, tl.height), title, tl, 30, true);
        qreal x = width() - 50;
        p.setFont(kit::style::latinFont(30, true));
        for (int i = static_cast<int>(t.tricky.size()) - 1; i >= 0; --i) {
            const QString sound = t.tricky[i];
            const qreal w = QFontMetricsF(p.font()).horizontalAdvance(sound) + 28;
            x -= w;
            const QRectF chip(x, 22, w, 48);
            p.setPen(Qt::NoPen);
            p.setBrush(trickyColour(i));
            p.drawRoundedRect(chip, 14, 14);
            p.setPen(Qt::white);
            p.drawText(chip, Qt::AlignCenter, sound);
            x -= 10;
        }
        const QRectF panel(30, 86, width() - 60, height() - 86 - 132);
        kit::style::drawPanel(p, panel, m_turn ? QColor(0xE8, 0xF5, 0xE9) : QColor(Qt::white), 24);
        const QRectF box = panel.adjusted(22, 14, -22, -14);
        int size = 40;
        RubyLayout layout;
        for (; size > 20; size -= 2) {
            layout = layoutRuby(m_glyphs, size, true, box.width());
            if (layout.height <= box.height()) break;
        }
        const QStringList tricky = t.tricky;
        const auto glyphsCopy = m_glyphs;
        drawRubyText(
            p, QRectF(box.left(), box.top() + (box.height() - layout.height) / 2, box.width(), layout.height),
            m_glyphs, layout, size, true, m_lit, m_lit >= 0 ? m_lit + 1 : -1,
            [&](int i) {
                const int k = trickyIndex(glyphsCopy[i], tricky);
                return k >= 0 ? trickyColour(k) : kit::style::kInk;
            },
            true);
        if (m_turn) {
            // The child's turn to say it: a speaking head in the corner of the panel.
            p.drawPixmap(QPointF(panel.right() - 70, panel.bottom() - 70),
                         kit::picture(QStringLiteral("speaking-head"), 56, devicePixelRatioF()));
        }
    }

private:
    kit::Activity& m_a;
    std::shared_ptr<std::vector<Twister>> m_all;
    int m_index = 0;
    std::vector<Glyph> m_glyphs;
    std::vector<std::pair<int, int>> m_pieces;
    std::vector<std::vector<int>> m_units;
    std::vector<double> m_queue;
    bool m_reading = false;
    bool m_turn = false;
    int m_lit = -1;
    int m_childMs = 3000;
    kit::PictureButton* m_prev = nullptr;
    kit::PictureButton* m_next = nullptr;
};

}  // namespace

void runTwisters(kit::Activity& a, const QString& file) {
    QString error;
    auto all = std::make_shared<std::vector<Twister>>(loadTwisters(file, &error));
    if (all->empty()) {
        a.fail(error);
        return;
    }
    const int start = kit::rememberedIndex(a.progress().extra().value(QStringLiteral("twister")),
                                           static_cast<int>(all->size()));
    a.instruct({kit::zh(QStringLiteral("听一听，再跟着读一读。"),
                        QStringLiteral("tīng yi tīng zài gēn zhe dú yi dú"))});
    a.setPage(new TwisterPage(a, all, start));
}

}  // namespace ylzhs
