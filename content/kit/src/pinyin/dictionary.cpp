// SPDX-License-Identifier: GPL-3.0-or-later
// Pinyin for running text: the phrase table (longest match), our corrections over it, then each
// character's default reading, with two rules of context a table cannot hold.
#include <QByteArrayView>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/data.h"
#include "kit/pinyin.h"
#include "platform/files/bounded_read.h"

namespace kit::pinyin {

namespace {

// About 82,000 keys and readings, kept while activities are played and let go of while the child is
// at the menu (the voice reads with it on its own thread). Held compactly, every key and reading as UTF-8 in
// one block with sorted rows over it: a table of separately allocated strings took ~7 MB of heap the launcher
// kept after every activity; this takes ~2.5 MB.
struct Row {
    quint32 key = 0;  // offset in `text`
    quint32 value = 0;
    quint16 keyLength = 0;  // in bytes
    quint16 valueLength = 0;
};

struct Dictionary {
    QByteArray text;           // every key and reading, back to back
    std::vector<Row> chars;    // default reading per character, by the character's UTF-8
    std::vector<Row> phrases;  // phrase -> syllables separated by spaces, by the phrase's UTF-8
    int longestPhrase = 1;     // in characters

    QByteArrayView key(const Row& row) const {
        return QByteArrayView(text.constData() + row.key, row.keyLength);
    }
    QByteArrayView value(const Row& row) const {
        return QByteArrayView(text.constData() + row.value, row.valueLength);
    }
    // The reading of `utf8` in `rows`, or null.
    const Row* find(const std::vector<Row>& rows, QByteArrayView utf8) const {
        const auto it = std::lower_bound(rows.begin(), rows.end(), utf8,
                                         [this](const Row& row, QByteArrayView k) { return key(row) < k; });
        return it != rows.end() && key(*it) == utf8 ? &*it : nullptr;
    }
};

// Reads "key TAB value" lines; '#' starts a comment line. A missing file reads as empty: the voice
// then says what it can and the rest of the program goes on.
template <typename Take>
void readTable(const QString& name, Take take) {
    // Bounded and non-blocking: a FIFO in place of a table is refused, never waited on.
    const QByteArray bytes =
        platform::readBounded(data::path(QStringLiteral("pinyin/") + name), data::kMaxBytes, true);
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype eol = bytes.indexOf('\n', at);
        if (eol < 0) eol = bytes.size();
        const QByteArrayView line(bytes.constData() + at, eol - at);
        at = eol + 1;
        if (line.startsWith('#')) continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0) continue;
        take(line.first(tab), line.sliced(tab + 1).trimmed());
    }
}

// Characters in UTF-8 bytes: every byte but the continuation bytes starts one.
int characters(QByteArrayView utf8) {
    return int(std::count_if(utf8.begin(), utf8.end(), [](char b) { return (uchar(b) & 0xC0) != 0x80; }));
}

// Sorts `rows` by key; of rows with the same key the one added last stays, as a later line of a table
// (and the corrections, read last) overrides an earlier one.
void settle(const Dictionary& dict, std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return dict.key(a) < dict.key(b); });
    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 1 < rows.size() && dict.key(rows[i + 1]) == dict.key(rows[i])) continue;
        kept.push_back(rows[i]);
    }
    kept.shrink_to_fit();
    rows.swap(kept);
}

// Read anew whenever it is asked for after release(): 9 ms on whichever thread asks first (the kit's
// warm-up reads it as an activity window opens). Each reader holds its own reference while it reads,
// so a release under its feet frees the table only once that reader is done.
std::shared_ptr<const Dictionary> load() {
    auto loaded = std::make_shared<Dictionary>();
    Dictionary& dict = *loaded;
    auto add = [&dict](std::vector<Row>& rows, QByteArrayView key, QByteArrayView value) {
        // Longer than any real key or reading: a damaged line, not read.
        if (key.size() > 0xFFFF || value.size() > 0xFFFF || dict.text.size() > 0x7FFFFFFF) return;
        Row row;
        row.key = quint32(dict.text.size());
        row.keyLength = quint16(key.size());
        dict.text.append(key);
        row.value = quint32(dict.text.size());
        row.valueLength = quint16(value.size());
        dict.text.append(value);
        rows.push_back(row);
    };
    auto addPhrase = [&](QByteArrayView key, QByteArrayView value) {
        add(dict.phrases, key, value);
        dict.longestPhrase = std::max(dict.longestPhrase, characters(key));
    };
    readTable(QStringLiteral("chars.tsv"), [&](QByteArrayView key, QByteArrayView value) {
        if (characters(key) != 1) return;
        const qsizetype comma = value.indexOf(',');
        add(dict.chars, key, comma < 0 ? value : value.first(comma));
    });
    readTable(QStringLiteral("phrases.tsv"), addPhrase);
    readTable(QStringLiteral("corrections.tsv"), [&](QByteArrayView key, QByteArrayView value) {
        if (characters(key) == 1)
            add(dict.chars, key, value);
        else
            addPhrase(key, value);
    });
    dict.text.squeeze();
    settle(dict, dict.chars);
    settle(dict, dict.phrases);
    return loaded;
}

// Never destroyed: the voice's thread may still read it while the process exits.
std::mutex& dictionaryMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::shared_ptr<const Dictionary>& held() {
    static auto* dict = new std::shared_ptr<const Dictionary>;
    return *dict;
}

std::shared_ptr<const Dictionary> dictionary() {
    std::lock_guard lock(dictionaryMutex());
    if (!held()) held() = load();
    return held();
}

// The default reading of one character, or empty.
QString charReading(const Dictionary& dict, char32_t cp) {
    const Row* row = dict.find(dict.chars, QString::fromUcs4(&cp, 1).toUtf8());
    return row ? QString::fromUtf8(dict.value(*row)) : QString();
}

bool isHan(char32_t cp) { return QChar::script(cp) == QChar::Script_Han && QChar::isLetter(cp); }

// "bà" -> "ba": the same syllable in the light tone.
QString toneless(const QString& syllable) {
    QString numberedSyllable = numbered(syllable);
    if (!numberedSyllable.isEmpty() && numberedSyllable.back().isDigit()) numberedSyllable.chop(1);
    return numberedSyllable;
}

template <std::size_t N>
bool among(const char32_t (&set)[N], char32_t cp) {
    return std::find(std::begin(set), std::end(set), cp) != std::end(set);
}

// Rules of context a phrase table cannot hold, because the words around them are open-ended. Most are
// applied only where no phrase of the table matched, so a listed word (子弹, 了解, 的确) wins; the few
// that a table's word must not hide (V一V, doubled words, 地 of manner, 干 "to do") say so.

// Particles that are always said light after another word: the plural 们, 么 of 什么/怎么, the
// structural 的, the aspect marks 着 and 了, and the sentence particles. (Where one of them heads a
// word, 的确 dí, 了解 liǎo, 着急 zháo, the phrase table has it.)
struct Light {
    char32_t hanzi;
    const char16_t* syllable;
};
constexpr Light kLightParticles[] = {{U'们', u"men"}, {U'么', u"me"}, {U'的', u"de"}, {U'着', u"zhe"},
                                     {U'了', u"le"},  {U'吗', u"ma"}, {U'呢', u"ne"}, {U'吧', u"ba"},
                                     {U'啊', u"a"},   {U'呀', u"ya"}, {U'啦', u"la"}, {U'哦', u"o"}};
// (呀 is yā only where it starts a sentence: "呀，下雪了！")
// 头 is the light noun suffix after these (木头, 里头, 前头); elsewhere it is tóu (头发, 牛头, 点头).
constexpr char32_t kBeforeSuffixTou[] = {U'木', U'石', U'舌', U'骨', U'枕', U'馒', U'码',
                                         U'苦', U'甜', U'念', U'里', U'外', U'前', U'后',
                                         U'上', U'下', U'锄', U'斧', U'罐', U'指'};
// Doubled kinship and baby words: the second of the pair is light (爸爸 bà ba, 奶奶 nǎi nai).
constexpr char32_t kDoubledLight[] = {U'爸', U'妈', U'哥', U'姐', U'弟', U'妹', U'爷', U'奶', U'姥', U'叔',
                                      U'婶', U'舅', U'姑', U'伯', U'宝', U'星', U'娃', U'谢', U'猩', U'蝈',
                                      // … and a doubled action said lightly, "try it" (看看, 想想).
                                      U'看', U'试', U'帮', U'听', U'想', U'说', U'走', U'坐', U'找', U'玩',
                                      U'问', U'等', U'尝', U'摸', U'闻', U'猜', U'歇', U'洗', U'擦', U'摇',
                                      U'挠', U'伸', U'动', U'毛', U'婆', U'量', U'公',
                                      // … and the pet names of the stories (豆豆, 兜兜).
                                      U'豆', U'兜'};
// 过 after a verb marks an experience and is light (去过, 吃过, 看过); before 来/去 it is a verb itself.
constexpr char32_t kVerbsBeforeGuo[] = {U'去', U'吃', U'看', U'见', U'听', U'来', U'做', U'玩', U'到', U'说',
                                        U'学', U'想', U'坐', U'用', U'住', U'写', U'唱', U'读', U'画', U'试'};
// Characters that stand in a count, where 一 between them is the number yī (一五一十, 十一), not the
// light 一 of a tried action (看一看 kàn yi kàn).
constexpr char32_t kNumerals[] = {U'零', U'〇', U'一', U'二', U'三', U'四', U'五', U'六', U'七',
                                  U'八', U'九', U'十', U'百', U'千', U'万', U'两', U'第'};
// Words that count or point at one of something: after them 只 and 种 are measure words (三只 zhī,
// 这种 zhǒng); elsewhere 只 is "only" (zhǐ) and 种 is "to plant" (zhòng).
constexpr char32_t kCounters[] = {U'零', U'一', U'二', U'三', U'四', U'五', U'六', U'七', U'八', U'九',
                                  U'十', U'百', U'千', U'万', U'两', U'几', U'这', U'那', U'每', U'哪',
                                  U'半', U'各', U'多', U'只', U'某', U'整', U'单', U'好'};
// 地 after these ends a word of manner and is the particle de (高兴地, 生气地, 悄悄地); elsewhere it is
// the ground, dì (草地, 地上).
constexpr char32_t kBeforeParticleDi[] = {
    U'意', U'气', U'过', U'悔', U'热', U'兴', U'真', U'声', U'静', U'细', U'奇', U'停', U'悄', U'紧',
    U'急', U'怕', U'喜', U'笑', U'默', U'渐', U'然', U'般', U'乐', U'劲', U'忙', U'慌', U'切', U'巧',
    U'狠', U'猛', U'稳', U'柔', U'勇', U'耐', U'貌', U'暖', U'痛', U'力', U'心', U'快', U'轻', U'慢',
    U'口', U'去', U'摆', U'下', U'动', U'怪', U'回', U'命', U'思', U'利', U'语'};
// 干 before these is the verb "to do", gàn (干活, 干不动, 干最累的活), even where the table has read
// the character before it into a word (每天干活, not the 天干 of the calendar).
constexpr char32_t kAfterGan[] = {U'活', U'事', U'不', U'最', U'完', U'吗', U'嘛', U'什', U'啥'};
// 儿 is said as an -r on the syllable before it in these words (哪儿 nǎr, 一点儿 yī diǎnr); in 儿子,
// 女儿, 儿童 and after words like 花/鸟 in songs it stays a syllable of its own.
constexpr char32_t kBeforeErhua[] = {U'哪', U'这', U'那', U'点', U'玩', U'会', U'块', U'事', U'活', U'空',
                                     U'边', U'味', U'劲', U'样', U'圈', U'份', U'伴', U'馅', U'孩', U'个'};

// Syllables for one run of Han characters (as code points). `afterNumber`: digits come just before
// the run ("3只"), so its first character follows a count.
QStringList readRun(const QList<uint>& run, bool afterNumber) {
    const std::shared_ptr<const Dictionary> reading = dictionary();
    const Dictionary& dict = *reading;
    const int n = int(run.size());
    QStringList out(n);
    std::vector<bool> fromPhrase(n, false);
    std::vector<int> phraseLength(n, 0);
    int i = 0;
    while (i < n) {
        int matched = 0;
        for (int len = std::min<int>(dict.longestPhrase, n - i); len >= 2; --len) {
            const QByteArray key =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(run.constData() + i), len).toUtf8();
            const Row* phrase = dict.find(dict.phrases, key);
            if (!phrase) continue;
            const QStringList syllables =
                QString::fromUtf8(dict.value(*phrase)).split(u' ', Qt::SkipEmptyParts);
            // A phrase may end a syllable in -r for a 儿 that has none of its own (哪儿 nǎr).
            QStringList aligned;
            for (int k = 0, s = 0; k < len; ++k) {
                const bool erhua = run[i + k] == U'儿' && k > 0 && aligned.back().endsWith(u'r') &&
                                   (s >= syllables.size() ||
                                    !(syllables[s].startsWith(u'e') || syllables[s].startsWith(u'é')));
                if (erhua) {
                    aligned << QString();
                } else if (s < syllables.size()) {
                    aligned << syllables[s++];
                }
                if (k + 1 == len && s != syllables.size()) aligned.clear();
            }
            if (aligned.size() != len) continue;
            for (int k = 0; k < len; ++k) {
                out[i + k] = aligned[k];
                fromPhrase[i + k] = true;
                phraseLength[i + k] = len;
            }
            matched = len;
            break;
        }
        if (matched) {
            i += matched;
            continue;
        }
        out[i] = charReading(dict, run[i]);
        ++i;
    }
    // Rules of context over the characters no phrase covered.
    for (i = 0; i < n; ++i) {
        const char32_t c = run[i];
        const char32_t prev = i > 0 ? run[i - 1] : 0;
        const char32_t next = i + 1 < n ? run[i + 1] : 0;
        // V一V and V不V: the middle of a doubled action is light (看一看 kàn yi kàn, 是不是 shì bu shì);
        // between numerals it is counting (一五一十 keeps yī).
        // (一颗一颗 is counting one by one, and keeps its numbers.)
        if ((c == U'一' || c == U'不') && prev && prev == next && !among(kNumerals, prev) &&
            (i < 2 || run[i - 2] != U'一'))
            out[i] = c == U'一' ? QStringLiteral("yi") : QStringLiteral("bu");
        // A doubled kinship word or action: the second is light, unless a third follows (呱呱呱), even
        // where the phrase table has the pair with both tones.
        // (Not in AABB words, 摇摇摆摆, where every syllable keeps its tone.)
        const bool aabb = (i + 2 < n && run[i + 1] == run[i + 2]) || (i >= 3 && run[i - 2] == run[i - 3]);
        if (prev == c && among(kDoubledLight, c) && (i < 2 || run[i - 2] != c) && next != c && !aabb &&
            !out[i].isEmpty())
            out[i] = toneless(out[i - 1]);
        // 地 closing a word of manner is the particle, even where the table knows the pair as a word
        // (用心地 yòng xīn de, not the 心地 xīn dì of a kind heart).
        // Longer phrases (欢天喜地, 心地善良) keep their 地.
        if (c == U'地' && phraseLength[i] <= 2 &&
            (among(kBeforeParticleDi, prev) || (i >= 3 && prev == run[i - 3] && run[i - 2] == U'一')))
            out[i] = QStringLiteral("de");
        if (c == U'干' && among(kAfterGan, next) &&
            !(i + 1 < n && phraseLength[i + 1] > 0 && fromPhrase[i] &&
              phraseLength[i] == phraseLength[i + 1]))
            out[i] = QStringLiteral("gàn");
        if (fromPhrase[i]) continue;
        // 子 after another character is the light noun suffix (桌子, 孩子); first in a word it keeps
        // its tone (子弹, and the 子 of the classics, which the phrase table knows).
        if (c == U'子' && prev) out[i] = QStringLiteral("zi");
        // 地 after a doubled word is the particle of manner (慢慢地, 高高兴兴地).
        if (c == U'地' && i >= 2 && prev == run[i - 2]) out[i] = QStringLiteral("de");
        for (const Light& light : kLightParticles) {
            if (c == light.hanzi && prev) out[i] = QString::fromUtf16(light.syllable);
        }
        const bool counted = prev ? among(kCounters, prev) : afterNumber;
        if (c == U'只' && (prev || next)) out[i] = counted ? QStringLiteral("zhī") : QStringLiteral("zhǐ");
        if (c == U'种' && (prev || next))
            out[i] =
                counted || next == U'子' || next == U'类' ? QStringLiteral("zhǒng") : QStringLiteral("zhòng");
        // 睡不着, 睡得着: 着 is the verb "to manage to", zháo.
        if (c == U'着' && (prev == U'不' || prev == U'得')) out[i] = QStringLiteral("zháo");
        if (c == U'头' && among(kBeforeSuffixTou, prev)) out[i] = QStringLiteral("tou");
        if (c == U'过' && among(kVerbsBeforeGuo, prev) && next != U'来' && next != U'去')
            out[i] = QStringLiteral("guo");
        // 儿化: the -r joins the syllable before, and 儿 itself is not a syllable of its own.
        if (c == U'儿' && among(kBeforeErhua, prev) && !out[i - 1].isEmpty() && !out[i - 1].endsWith(u'r')) {
            out[i - 1] += u'r';
            out[i] = QString();
        }
    }
    return out;
}

}  // namespace

void release() {
    std::lock_guard lock(dictionaryMutex());
    held().reset();
}

QStringList perCharacter(const QString& text) {
    QStringList out(text.size());
    // Positions (in QChar units) of each code point, so the result lines up with the string.
    QList<uint> run;
    QList<int> runPositions;
    QChar before;  // the character before the run
    auto flush = [&] {
        if (run.isEmpty()) return;
        const QStringList syllables = readRun(run, before.isDigit());
        for (int k = 0; k < run.size(); ++k) out[runPositions[k]] = syllables[k];
        run.clear();
        runPositions.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        const int start = i;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (isHan(cp)) {
            run << cp;
            runPositions << start;
        } else {
            flush();
            before = text[start];
        }
    }
    flush();
    return out;
}

QString of(const QString& text) {
    QStringList syllables;
    for (const QString& s : perCharacter(text)) {
        if (!s.isEmpty()) syllables << s;
    }
    return syllables.join(u' ');
}

bool covers(const QString& text) {
    const QStringList readings = perCharacter(text);
    for (int i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
        // A 儿 said as the -r of the syllable before has no syllable of its own.
        const bool erhua = cp == U'儿' && i > 0 && readings[i - 1].endsWith(u'r');
        if (isHan(cp) && readings[i].isEmpty() && !erhua) return false;
    }
    return true;
}

}  // namespace kit::pinyin
