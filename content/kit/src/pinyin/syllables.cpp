// SPDX-License-Identifier: GPL-3.0-or-later
// Tone marks and the syllable inventory: pure string work, no data files.
#include <QSet>
#include <QStringList>

#include "kit/pinyin.h"

namespace kit::pinyin {

namespace {

// Every syllable of standard Mandarin, toneless, ü written "v". Interjections (hm, ng, ê) and the
// rarest spoken-only syllables are left out: no text for children needs them.
constexpr const char* kInventory =
    "a ai an ang ao "
    "ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu "
    "ca cai can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai "
    "chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo "
    "da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo "
    "e ei en eng er "
    "fa fan fang fei fen feng fo fou fu "
    "ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo "
    "ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo "
    "ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun "
    "ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo "
    "la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu luan lun luo lv "
    "lve "
    "ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu "
    "na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nv nve "
    "o ou "
    "pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu "
    "qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun "
    "ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo "
    "sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi shou shu shua shuai "
    "shuan shuang shui shun shuo si song sou su suan sui sun suo "
    "ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo "
    "wa wai wan wang wei wen weng wo wu "
    "xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun "
    "ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun "
    "za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu "
    "zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo";

const QSet<QString>& inventory() {
    // Never destroyed: the voice's worker may still be reading syllables while the program's statics
    // are torn down at exit.
    static const QSet<QString>* const set = [] {
        const QStringList list = QString::fromLatin1(kInventory).split(' ', Qt::SkipEmptyParts);
        return new QSet<QString>(list.begin(), list.end());
    }();
    return *set;
}

// The marked vowels, one row per plain vowel, tones 1 to 4.
struct MarkedVowel {
    QChar plain;
    const char16_t* marks;
};
constexpr MarkedVowel kMarks[] = {
    {u'a', u"āáǎà"}, {u'o', u"ōóǒò"}, {u'e', u"ēéěè"}, {u'i', u"īíǐì"}, {u'u', u"ūúǔù"}, {u'ü', u"ǖǘǚǜ"},
    {u'A', u"ĀÁǍÀ"}, {u'O', u"ŌÓǑÒ"}, {u'E', u"ĒÉĚÈ"}, {u'I', u"ĪÍǏÌ"}, {u'U', u"ŪÚǓÙ"}, {u'Ü', u"ǕǗǙǛ"},
};

// The plain vowel and tone of a marked vowel; tone 0 when `c` carries no mark.
QChar unmark(QChar c, int* tone) {
    for (const MarkedVowel& row : kMarks) {
        for (int t = 0; t < 4; ++t) {
            if (row.marks[t] == c.unicode()) {
                *tone = t + 1;
                return row.plain;
            }
        }
    }
    *tone = 0;
    return c;
}

QChar mark(QChar plain, int tone) {
    for (const MarkedVowel& row : kMarks) {
        if (row.plain == plain) return QChar(row.marks[tone - 1]);
    }
    return plain;
}

bool isVowel(QChar c) {
    const QChar l = c.toLower();
    return l == u'a' || l == u'o' || l == u'e' || l == u'i' || l == u'u' || l == u'ü';
}

// Where the mark goes: on a or e when there is one, on the o of "ou", else on the last vowel (which
// makes it the second of iu and ui).
int markPosition(const QString& plain) {
    const QString lower = plain.toLower();
    int at = lower.indexOf(u'a');
    if (at < 0) at = lower.indexOf(u'e');
    if (at < 0) {
        const int ou = lower.indexOf(QStringLiteral("ou"));
        if (ou >= 0) at = ou;
    }
    if (at < 0) {
        for (int i = plain.size() - 1; i >= 0; --i) {
            if (isVowel(plain[i])) return i;
        }
    }
    return at;
}

// One syllable in any spelling ("lv4", "lu:4", "lü4", "lǜ", "ma") as plain letters with ü and a tone
// (0 when it has none). Returns false when it has two marks or a digit in the wrong place.
bool split(const QString& syllable, QString* plain, int* tone) {
    QString s = syllable;
    s.replace(QStringLiteral("u:"), QStringLiteral("ü")).replace(QStringLiteral("U:"), QStringLiteral("Ü"));
    *tone = 0;
    plain->clear();
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit()) {
            if (i != s.size() - 1 || *tone != 0) return false;
            const int digit = c.digitValue();
            if (digit > 5) return false;
            *tone = digit == 0 ? 5 : digit;
            continue;
        }
        int t = 0;
        QChar base = unmark(c, &t);
        if (t != 0) {
            if (*tone != 0) return false;
            *tone = t;
        }
        if (base == u'v') base = u'ü';
        if (base == u'V') base = u'Ü';
        plain->append(base);
    }
    return !plain->isEmpty();
}

QString markOne(const QString& syllable) {
    QString plain;
    int t = 0;
    if (!split(syllable, &plain, &t)) return syllable;
    if (t < 1 || t > 4) return plain;
    const int at = markPosition(plain);
    if (at < 0) return plain;
    plain[at] = mark(plain[at], t);
    return plain;
}

// Inventory spelling: lower case, ü as v.
QString inventoryKey(const QString& plain) {
    QString key = plain.toLower();
    key.replace(u'ü', u'v');
    return key;
}

// A syllable of the inventory, or one with the r of erhua after it (huār, wánr).
bool known(const QString& plain) {
    const QString key = inventoryKey(plain);
    if (inventory().contains(key)) return true;
    return key.size() > 2 && key.endsWith(u'r') && inventory().contains(key.chopped(1));
}

}  // namespace

QString marked(const QString& numbered) {
    const QStringList parts = numbered.split(' ', Qt::SkipEmptyParts);
    QStringList out;
    out.reserve(parts.size());
    for (const QString& part : parts) out << markOne(part);
    return out.join(' ');
}

QString numbered(const QString& markedText) {
    const QStringList parts = markedText.split(' ', Qt::SkipEmptyParts);
    QStringList out;
    out.reserve(parts.size());
    for (const QString& part : parts) {
        QString plain;
        int t = 0;
        if (!split(part, &plain, &t)) {
            out << part;
            continue;
        }
        out << plain + QString::number(t == 0 ? 5 : t);
    }
    return out.join(' ');
}

int tone(const QString& syllable) {
    QString plain;
    int t = 0;
    if (!split(syllable.trimmed(), &plain, &t)) return 0;
    if (!known(plain)) return 0;
    return t == 0 ? 5 : t;
}

bool wellFormed(const QString& syllable) {
    QString plain;
    int t = 0;
    if (!split(syllable, &plain, &t)) return false;
    for (const QChar c : syllable) {
        if (c.isDigit()) return false;  // tone-marked spelling only
    }
    if (!known(plain)) return false;
    // ü is written with its dots only where it must be (after n and l); "u:" or "v" is no spelling
    // for print.
    if (syllable.contains(u'v') || syllable.contains(u':')) return false;
    // The mark must sit where the rules put it.
    return markOne(plain + QString::number(t == 0 ? 5 : t)) == syllable;
}

}  // namespace kit::pinyin
