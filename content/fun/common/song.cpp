// SPDX-License-Identifier: GPL-3.0-or-later
#include "song.h"

#include <kit/sing.h>
#include <kit/voice.h>
#include <algorithm>

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

#include "text.h"

namespace ylzhs {

namespace {

constexpr int kScale[] = {0, 0, 2, 4, 5, 7, 9, 11};

struct Token {
    int pitch = 0;
    double beats = 1;
    bool tie = false;
    bool ok = false;
};

// "5,_." -> G below the key's do, a dotted eighth.
Token parseToken(const QString& text, int key) {
    static const QRegularExpression re(QStringLiteral("^(~?)([#b]?)([0-7])([',]*)(_*)(-*)(\\.?)$"));
    Token t;
    const auto m = re.match(text);
    if (!m.hasMatch()) return t;
    t.tie = !m.captured(1).isEmpty();
    const int degree = m.captured(3).toInt();
    int octave = 0;
    for (QChar c : m.captured(4)) octave += c == QLatin1Char('\'') ? 1 : -1;
    const int accidental = m.captured(2) == QLatin1String("#")   ? 1
                           : m.captured(2) == QLatin1String("b") ? -1
                                                                 : 0;
    t.pitch = degree == 0 ? 0 : key + kScale[degree] + 12 * octave + accidental;
    t.beats = std::pow(0.5, m.captured(5).size()) + m.captured(6).size();
    if (!m.captured(7).isEmpty()) t.beats *= 1.5;
    t.ok = true;
    return t;
}

void readLyrics(Song& song, const QString& lyrics, const QString& pinyin) {
    song.chinese = false;
    for (QChar c : lyrics) song.chinese |= isHan(QString(c));
    if (song.chinese) {
        const auto gs = glyphs(lyrics, pinyin);
        int lineStart = 0;
        for (const Glyph& g : gs) {
            if (g.ch == QStringLiteral("/")) {
                song.lines.push_back({lineStart, static_cast<int>(song.units.size())});
                lineStart = static_cast<int>(song.units.size());
            } else if (g.han >= 0) {
                song.units << g.ch;
                song.tails << QString();
                song.unitPinyin << g.py;
            } else if (!song.tails.isEmpty()) {
                song.tails.last() += g.ch;
            }
        }
        song.lines.push_back({lineStart, static_cast<int>(song.units.size())});
        return;
    }
    for (const QString& line : lyrics.split(QLatin1Char('/'))) {
        const int lineStart = static_cast<int>(song.units.size());
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = word.split(QLatin1Char('-'), Qt::SkipEmptyParts);
            for (int i = 0; i < parts.size(); ++i) {
                song.units << parts[i];
                song.tails << (i + 1 < parts.size() ? QString() : QStringLiteral(" "));
                song.unitPinyin << QString();
            }
        }
        song.lines.push_back({lineStart, static_cast<int>(song.units.size())});
    }
}

}  // namespace

double Song::beats() const {
    double b = 0;
    for (const auto& n : tune.melody) b += n.beats;
    return b;
}

std::optional<Song> parseSong(const QJsonObject& o, QString* error) {
    Song song;
    song.title = o.value(QStringLiteral("title")).toString();
    song.titlePinyin = o.value(QStringLiteral("titlePy")).toString();
    song.picture = o.value(QStringLiteral("picture")).toString();
    song.meter = o.value(QStringLiteral("meter")).toInt(4);
    song.pickup = o.value(QStringLiteral("pickup")).toDouble(0);
    song.tune.tempo = o.value(QStringLiteral("tempo")).toInt(100);
    song.tune.program = o.value(QStringLiteral("program")).toInt(0);
    const int key = o.value(QStringLiteral("key")).toInt(60);
    const QString notes = o.value(QStringLiteral("notes")).toString();
    if (song.title.isEmpty() || notes.isEmpty()) {
        if (error) *error = QStringLiteral("a song without a title or notes");
        return std::nullopt;
    }
    readLyrics(song, o.value(QStringLiteral("lyrics")).toString(),
               o.value(QStringLiteral("lyricsPy")).toString());

    int unit = 0;
    for (const QString& bar : notes.split(QLatin1Char('|'))) {
        double length = 0;
        for (const QString& text : bar.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const Token t = parseToken(text, key);
            if (!t.ok) {
                if (error) *error = QStringLiteral("%1: cannot read the note \"%2\"").arg(song.title, text);
                return std::nullopt;
            }
            kit::Note note{t.pitch, t.beats, -1};
            if (t.pitch > 0 && !t.tie) note.lyric = unit++;
            song.tune.melody.push_back(note);
            length += t.beats;
        }
        song.barBeats.push_back(length);
    }

    // The bass: one root a bar (or two, "4/1"), an octave below the melody's do, after the pickup.
    if (song.pickup > 0) song.tune.bass.push_back({0, song.pickup, -1});
    for (const QString& chord :
         o.value(QStringLiteral("chords")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList halves = chord.split(QLatin1Char('/'));
        for (const QString& root : halves) {
            const Token t = parseToken(root, key - 12);
            if (!t.ok) {
                if (error) *error = QStringLiteral("%1: cannot read the chord \"%2\"").arg(song.title, chord);
                return std::nullopt;
            }
            song.tune.bass.push_back({t.pitch, double(song.meter) / halves.size(), -1});
        }
    }
    return song;
}

QStringList scoreProblems(const Song& song) {
    QStringList problems;
    const int bars = static_cast<int>(song.barBeats.size());
    for (int i = 0; i < bars; ++i) {
        const double want = i == 0 && song.pickup > 0 ? song.pickup : song.meter;
        const double got = song.barBeats[i];
        const bool lastShort =
            i == bars - 1 && song.pickup > 0 && std::abs(got - (song.meter - song.pickup)) < 1e-9;
        if (std::abs(got - want) > 1e-9 && !lastShort)
            problems << QStringLiteral("bar %1 lasts %2 beats, not %3").arg(i + 1).arg(got).arg(want);
    }
    int sung = 0;
    for (const auto& n : song.tune.melody) sung += n.lyric >= 0;
    if (sung != song.units.size())
        problems << QStringLiteral("%1 sung notes for %2 lyric units").arg(sung).arg(song.units.size());
    double bassBeats = 0;
    for (const auto& n : song.tune.bass) bassBeats += n.beats;
    if (std::abs(bassBeats - song.beats()) > song.meter + 1e-9)
        problems << QStringLiteral("the bass lasts %1 beats, the melody %2").arg(bassBeats).arg(song.beats());
    for (int i = 0; i < song.unitPinyin.size() && song.chinese; ++i)
        if (song.unitPinyin[i].isEmpty()) problems << QStringLiteral("no pinyin for %1").arg(song.units[i]);
    return problems;
}

std::vector<std::vector<std::int16_t>> splitWord(const std::vector<std::int16_t>& whole, int sampleRate,
                                                 const QStringList& parts) {
    const int count = static_cast<int>(parts.size());
    std::vector<std::vector<std::int16_t>> out(static_cast<size_t>(std::max(count, 0)));
    if (count == 0) return out;
    // The word itself, without the quiet before and after it.
    constexpr int kQuiet = 300;
    int a = 0, b = static_cast<int>(whole.size());
    while (a < b && std::abs(whole[size_t(a)]) < kQuiet) ++a;
    while (b > a && std::abs(whole[size_t(b - 1)]) < kQuiet) --b;
    if (b - a < count) return out;
    // Loudness in short overlapping frames.
    const int hop = std::max(1, sampleRate / 200), frame = 2 * hop;
    std::vector<double> loud;
    for (int at = a; at + frame <= b; at += hop) {
        double sum = 0;
        for (int i = at; i < at + frame; ++i) sum += double(whole[size_t(i)]) * whole[size_t(i)];
        loud.push_back(sum / frame);
    }
    int letters = 0;
    for (const QString& part : parts) letters += std::max<int>(1, static_cast<int>(part.size()));
    const int length = b - a, shortest = std::max(hop, length / (count * 4));
    std::vector<int> cuts{a};
    int before = 0;
    for (int k = 0; k + 1 < count; ++k) {
        before += std::max<int>(1, static_cast<int>(parts[k].size()));
        const int expected = a + static_cast<int>(double(length) * before / letters);
        // Letters are a rough guide to where a syllable ends ("twin" has more letters than it has
        // sound): the dip is looked for a quarter of the word either side.
        const int lo = std::max(cuts.back() + shortest, expected - length / 4),
                  hi = std::min(b - shortest * (count - 1 - k), expected + length / 4);
        int best = std::clamp(expected, std::min(lo, hi), std::max(lo, hi));
        double quietest = -1;
        for (size_t f = 0; f < loud.size(); ++f) {
            const int centre = a + static_cast<int>(f) * hop + hop;
            if (centre < lo || centre > hi) continue;
            if (quietest < 0 || loud[f] < quietest) {
                quietest = loud[f];
                best = centre;
            }
        }
        cuts.push_back(best);
    }
    cuts.push_back(b);
    for (int k = 0; k < count; ++k)
        out[size_t(k)].assign(whole.begin() + cuts[size_t(k)], whole.begin() + cuts[size_t(k + 1)]);
    return out;
}

kit::Pcm singSong(const Song& song) {
    // An English word sung over several notes is said once, whole, and cut into its syllables.
    std::vector<kit::Pcm> cut(static_cast<size_t>(song.units.size()));
    if (!song.chinese) {
        for (int first = 0; first < song.units.size();) {
            int last = first;
            while (last + 1 < song.units.size() && song.tails.value(last).isEmpty()) ++last;
            if (last > first) {
                const QStringList parts = song.units.mid(first, last - first + 1);
                const kit::Pcm whole = kit::voice().synthesize({kit::en(parts.join(QString()).toLower())});
                const auto pieces = splitWord(whole.samples, whole.sampleRate, parts);
                for (int k = 0; k <= last - first; ++k) {
                    cut[size_t(first + k)].sampleRate = whole.sampleRate;
                    cut[size_t(first + k)].samples = pieces[size_t(k)];
                }
            }
            first = last + 1;
        }
    }
    return kit::singTune(song.tune, kSingTranspose, [&song, &cut](int unit) -> kit::Pcm {
        if (unit < 0 || unit >= song.units.size()) return {};
        if (!cut[size_t(unit)].samples.empty()) return cut[size_t(unit)];
        const QString& text = song.units[unit];
        if (song.chinese) return kit::voice().synthesize({kit::zh(text, song.unitPinyin.value(unit))});
        return kit::voice().synthesize({kit::en(text.toLower())});
    });
}

}  // namespace ylzhs
