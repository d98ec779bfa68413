// SPDX-License-Identifier: GPL-3.0-or-later
#include "song_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <kit/data.h>
#include <kit/pictures.h>
#include <kit/sound.h>
#include <kit/style.h>

#include "list_page.h"
#include "text.h"

namespace ylzhs {

namespace {

void paintPlay(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(r.width(), r.height()) * 0.55;
    QPainterPath tri;
    tri.moveTo(r.center() + QPointF(s * 0.5, 0));
    tri.lineTo(r.center() + QPointF(-s * 0.35, -s * 0.5));
    tri.lineTo(r.center() + QPointF(-s * 0.35, s * 0.5));
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kit::style::kGood);
    p.drawPath(tri);
    p.restore();
}

void paintStop(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(r.width(), r.height()) * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawRoundedRect(QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), s * 0.15, s * 0.15);
    p.restore();
}

}  // namespace

std::vector<Song> loadSongs(const QString& file, QString* error) {
    std::vector<Song> songs;
    const auto doc = kit::data::readJson(file, error);
    if (!doc) return songs;
    for (const auto& v : doc->object().value(QStringLiteral("songs")).toArray()) {
        QString why;
        auto song = parseSong(v.toObject(), &why);
        if (!song) {
            if (error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
            return {};
        }
        songs.push_back(*song);
    }
    if (songs.empty() && error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
    return songs;
}

SongPage::SongPage(const Song& song, QWidget* parent) : QWidget(parent), m_song(song) {
    resize(kit::kStageSize);
    m_play = new kit::PictureButton(QString(),
                                    m_song.chinese ? QStringLiteral("唱一遍") : QStringLiteral("Sing"), this);
    m_play->setPainter(paintPlay);
    m_stop = new kit::PictureButton(QString(),
                                    m_song.chinese ? QStringLiteral("停一停") : QStringLiteral("Stop"), this);
    m_stop->setPainter(paintStop);
    connect(m_play, &kit::PictureButton::clicked, this, &SongPage::play);
    connect(m_stop, &kit::PictureButton::clicked, this, [this] {
        kit::tunePlayer().stop();
        m_playing = false;
        m_lit = -1;
        update();
    });
    auto& player = kit::tunePlayer();
    connect(&player, &kit::TunePlayer::noteStarted, this, [this](int index) {
        if (!m_playing || index < 0 || index >= static_cast<int>(m_song.tune.melody.size())) return;
        const int unit = m_song.tune.melody[index].lyric;
        if (unit >= 0 && unit != m_lit) {
            m_lit = unit;
            update();
        }
    });
    connect(&player, &kit::TunePlayer::finished, this, [this] {
        if (!m_playing) return;
        m_playing = false;
        m_lit = -1;
        update();
    });
    resizeEvent(nullptr);
}

SongPage::~SongPage() {
    // Leaving the song (back, exit) ends it, and with it the pause of the menu music.
    if (m_playing) kit::tunePlayer().stop();
}

void SongPage::play() {
    m_playing = true;
    m_lit = -1;
    // The melody with the voice singing the words on it (made on the player's thread).
    kit::tunePlayer().play(m_song.tune, [song = m_song] { return singSong(song); });
    update();
}

void SongPage::resizeEvent(QResizeEvent*) {
    m_play->setGeometry(width() / 2 - 190, height() - 104, 180, 84);
    m_stop->setGeometry(width() / 2 + 10, height() - 104, 180, 84);
}

void SongPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kit::style::kPaper);
    // The song's picture and title.
    const QPixmap picture = kit::picture(m_song.picture, 84, devicePixelRatioF());
    p.drawPixmap(QPointF(40, 14), picture);
    if (m_song.chinese) {
        const auto title = glyphs(m_song.title, m_song.titlePinyin);
        const auto layout = layoutRuby(title, 34, true, 600);
        drawRubyText(p, QRectF(140, 20, 600, 90), title, layout, 34, true);
    } else {
        p.setFont(kit::style::latinFont(34, true));
        p.setPen(kit::style::kInk);
        p.drawText(QRectF(140, 14, width() - 180, 84), Qt::AlignVCenter | Qt::AlignLeft, m_song.title);
    }
    const QRectF box(30, 112, width() - 60, height() - 112 - 116);
    kit::style::drawPanel(p, box, Qt::white, 24);
    const QRectF inner = box.adjusted(24, 14, -24, -14);
    if (m_song.chinese)
        paintChinese(p, inner);
    else
        paintEnglish(p, inner);
}

void SongPage::paintChinese(QPainter& p, const QRectF& box) {
    // Each line of the lyrics as ruby text; the biggest size at which every line fits the box.
    std::vector<std::vector<Glyph>> lines;
    std::vector<std::vector<int>> unitOf;  // glyph -> unit
    for (const auto& [from, to] : m_song.lines) {
        std::vector<Glyph> line;
        std::vector<int> units;
        for (int u = from; u < to; ++u) {
            line.push_back({m_song.units[u], m_song.unitPinyin[u], u});
            units.push_back(u);
            for (QChar c : m_song.tails[u]) {
                line.push_back({QString(c), QString(), -1});
                units.push_back(-1);
            }
        }
        lines.push_back(line);
        unitOf.push_back(units);
    }
    int size = 32;
    std::vector<RubyLayout> layouts;
    for (; size >= 16; size -= 2) {
        layouts.clear();
        qreal total = 0;
        for (const auto& line : lines) {
            layouts.push_back(layoutRuby(line, size, true, box.width()));
            total += layouts.back().height + size * 0.35;
        }
        if (total <= box.height()) break;
    }
    qreal total = 0;
    for (const auto& l : layouts) total += l.height + size * 0.35;
    qreal y = box.top() + std::max<qreal>(0, (box.height() - total) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        int lit = -1;
        for (size_t g = 0; g < unitOf[i].size(); ++g)
            if (unitOf[i][g] == m_lit && m_lit >= 0) lit = static_cast<int>(g);
        drawRubyText(p, QRectF(box.left(), y, box.width(), layouts[i].height), lines[i], layouts[i], size,
                     true, lit, lit + 1, {}, true);
        y += layouts[i].height + size * 0.35;
    }
}

void SongPage::paintEnglish(QPainter& p, const QRectF& box) {
    // Words flow in each lyric line; the syllable being sung is lit.
    int size = 34;
    struct Piece {
        int unit;
        QString text;
        qreal x, w;
        int row;
    };
    std::vector<Piece> pieces;
    int rows = 0;
    for (; size >= 16; size -= 2) {
        pieces.clear();
        const QFontMetricsF fm(kit::style::latinFont(size, true));
        int row = 0;
        for (const auto& [from, to] : m_song.lines) {
            qreal x = 0;
            for (int u = from; u < to; ++u) {
                const QString text = m_song.units[u];
                const qreal w = fm.horizontalAdvance(text);
                // A word wraps whole: measure to its end.
                if (u == from || m_song.tails[u - 1] == QStringLiteral(" ")) {
                    qreal word = 0;
                    for (int k = u; k < to; ++k) {
                        word += fm.horizontalAdvance(m_song.units[k]);
                        if (!m_song.tails[k].isEmpty()) break;
                    }
                    if (x > 0 && x + word > box.width()) {
                        ++row;
                        x = 0;
                    }
                }
                pieces.push_back({u, text, x, w, row});
                x += w + fm.horizontalAdvance(m_song.tails[u]);
            }
            ++row;
        }
        rows = row;
        if (rows * size * 1.45 <= box.height()) break;
    }
    const qreal lineHeight = size * 1.45;
    const qreal top = box.top() + std::max<qreal>(0, (box.height() - rows * lineHeight) / 2);
    // Centre each row.
    std::vector<qreal> rowWidth(rows, 0);
    for (const auto& pc : pieces) rowWidth[pc.row] = std::max(rowWidth[pc.row], pc.x + pc.w);
    p.setFont(kit::style::latinFont(size, true));
    for (const auto& pc : pieces) {
        const QRectF r(box.left() + (box.width() - rowWidth[pc.row]) / 2 + pc.x, top + pc.row * lineHeight,
                       pc.w, lineHeight);
        if (pc.unit == m_lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xE0, 0x82));
            p.drawRoundedRect(r.adjusted(-3, 4, 3, -4), 8, 8);
            p.setPen(QColor(0xD8, 0x43, 0x15));
        } else {
            p.setPen(kit::style::kInk);
        }
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, pc.text);
    }
}

void runSongs(kit::Activity& a, const QString& file) {
    QString error;
    auto songs = std::make_shared<std::vector<Song>>(loadSongs(file, &error));
    if (songs->empty()) {
        a.fail(error);
        return;
    }
    const bool chinese = songs->front().chinese;
    auto showList = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = showList;
    *showList = [&a, songs, chinese, weak] {
        std::vector<ListItem> items;
        for (const auto& s : *songs) items.push_back({s.picture, s.title, {}});
        a.setBackAction(nullptr);
        a.setPage(new ListPage(items, [&a, songs, weak](int i) {
            auto* page = new SongPage((*songs)[i]);
            a.setPage(page);
            a.setBackAction([weak] {
                if (auto list = weak.lock()) (*list)();
            });
            page->play();
        }));
        a.instruct({chinese ? kit::zh(QStringLiteral("选一首儿歌，我们一起唱吧！"),
                                      QStringLiteral("xuǎn yī shǒu ér gē wǒ men yī qǐ chàng ba"))
                            : kit::en(QStringLiteral("Pick a song, and let's sing together!"))});
    };
    keepAlive(&a, showList);
    (*showList)();
}

}  // namespace ylzhs
