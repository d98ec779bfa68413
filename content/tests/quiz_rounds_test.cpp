// SPDX-License-Identifier: GPL-3.0-or-later
// One whole round of each kind of quiz the activities ask, played through the activity's real entry
// the way a child plays it: the test listens until the voice is quiet, then presses a choice; a wrong
// one is met with a kind hint and the next choice is tried, a right one with praise. The voice's own
// job log (Voice::said and each job's finished/cut) is kept, and the sound goes to SDL's disk audio
// driver as it would to a speaker. Since every press falls in silence, nothing the activity says may
// be cut: not the praise, not the answer's name, not the star phrase, not the next question. After
// the last answer the praise, the star phrase and the next question are each heard whole, in order.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "kit/activity.h"
#include "kit/voice.h"
#include "kit/widgets.h"
#include "ui/feedback.h"

namespace {

// What the voice was asked to say, and what became of it.
struct Heard {
    QString text;
    kit::Voice::Turn turn;
    qint64 saidMs = -1, startedMs = -1, endedMs = -1;
    bool whole = false, cut = false;
    bool ended() const { return endedMs >= 0; }
};

QString textOf(const kit::Speech& speech) {
    // A copy of its own: a module's literals go when the module is unloaded.
    QString text;
    text.reserve(64);
    for (const kit::Utterance& u : speech) text += u.text.isEmpty() ? u.pinyin : u.text;
    return text;
}

// The kit's words at a round's end (Activity::roundFinished), one for each count of stars.
bool isStarPhrase(const QString& text) {
    static const QStringList kPhrases{QStringLiteral("太棒了！三颗星！"), QStringLiteral("真不错！两颗星！"),
                                      QStringLiteral("很好！一颗星！"), QStringLiteral("我们再试一次吧！")};
    return kPhrases.contains(text);
}

class JobLog;
// The log of the test that runs now: quietFor() also waits for what it holds but has not yet been heard.
JobLog* g_log = nullptr;

class JobLog : public QObject {
public:
    ~JobLog() override { g_log = nullptr; }
    JobLog() {
        g_log = this;
        m_clock.start();
        connect(&kit::voice(), &kit::Voice::said, this,
                [this](kit::SpeechJob* job, const kit::Speech& speech, kit::Voice::Turn turn) {
                    if (closing) return;
                    const std::size_t i = jobs.size();
                    jobs.push_back({textOf(speech), turn, m_clock.elapsed()});
                    connect(job, &kit::SpeechJob::started, this, [this, i] { jobs[i].startedMs = now(); });
                    connect(job, &kit::SpeechJob::finished, this, [this, i] {
                        jobs[i].endedMs = now();
                        jobs[i].whole = true;
                    });
                    // Closing the window ends what is still said: not a cut heard in the round.
                    connect(job, &kit::SpeechJob::cut, this, [this, i] {
                        if (closing) return;
                        jobs[i].endedMs = now();
                        jobs[i].cut = true;
                    });
                });
    }
    qint64 now() const { return m_clock.elapsed(); }
    // The first job said from `from` on that `test` accepts; -1 if none.
    int find(std::size_t from, const std::function<bool(const Heard&)>& test) const {
        for (std::size_t i = from; i < jobs.size(); ++i)
            if (test(jobs[i])) return int(i);
        return -1;
    }
    std::string dump() const {
        std::string out;
        for (const Heard& h : jobs) {
            out += "  " + std::to_string(h.saidMs) + " said, " + std::to_string(h.startedMs) + " started, " +
                   std::to_string(h.endedMs) +
                   (h.whole ? " whole"
                    : h.cut ? " CUT"
                            : " not ended") +
                   (h.turn == kit::Voice::Turn::Whole ? " [whole turn] " : " ") + h.text.toStdString() + "\n";
        }
        return out;
    }
    // Something asked for in the last three seconds that has not begun yet (its sound still being
    // made, or said after a short pause). Older ones are not waited for: a job dropped with its page
    // tells nothing more.
    bool pending() const {
        for (const Heard& h : jobs)
            if (!h.whole && !h.cut && h.startedMs < 0 && now() - h.saidMs < 3000) return true;
        return false;
    }
    std::vector<Heard> jobs;
    bool closing = false;

private:
    QElapsedTimer m_clock;
};

kit::Activity* openActivity() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<kit::Activity*>(w); a && a->isVisible()) return a;
    return nullptr;
}

bool under(const QWidget* w, const char* className) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (QByteArray(p->metaObject()->className()).endsWith(className)) return true;
    return false;
}

// The page's visible buttons (the header's are the window's, not the page's).
std::vector<kit::PictureButton*> pageButtons(kit::Activity* a) {
    std::vector<kit::PictureButton*> found;
    if (!a || !a->page()) return found;
    for (kit::PictureButton* b : a->page()->findChildren<kit::PictureButton*>())
        if (b->isVisibleTo(a) && b->isEnabled()) found.push_back(b);
    return found;
}

std::string names(const std::vector<kit::PictureButton*>& buttons) {
    std::string out;
    for (auto* b : buttons) out += "[" + b->spokenName().toStdString() + "] ";
    return out;
}

// Presses a button with the pointer, as a child does.
void press(kit::PictureButton* button) {
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

// Reaches `target` with Tab, as a child without a mouse does, through the window's own key handling.
// False when Tab never comes to it.
bool tabTo(QWidget* target) {
    QWindow* window = target->window()->windowHandle();
    for (int i = 0; i < 80; ++i) {
        if (QApplication::focusWidget() == target) return true;
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::qWait(10);
    }
    return QApplication::focusWidget() == target;
}

// Presses a button with Tab and Space.
bool pressByKeys(kit::PictureButton* button) {
    if (!tabTo(button)) return false;
    QTest::keyClick(button->window()->windowHandle(), Qt::Key_Space);
    return true;
}

// The voice has been silent, with nothing queued, for `ms` on end.
bool quietFor(int ms, int timeoutMs = 30000) {
    QElapsedTimer t, silent;
    t.start();
    silent.start();
    while (silent.elapsed() < ms) {
        if (t.elapsed() > timeoutMs) return false;
        // Not speaking is not enough: a job asked for may not have begun yet (on a busy machine its
        // sound is still being made), and a press then would cut it before a word is heard.
        if (kit::voice().speaking() || (g_log && g_log->pending())) silent.restart();
        QTest::qWait(20);
    }
    return true;
}

// How a quiz's choices are found on its page.
enum class Choices {
    Grid,   // the buttons of a kit::ChoiceGrid or a tile grid
    Pad,    // a number pad: values entered and confirmed
    Spell,  // letter tiles put in the order of the word asked
    Cards,  // a painted board of cards turned two at a time (memory), played with the keys
    Links,  // a painted board of pictures joined in pairs (连连看), played with the keys
    Spots,  // two painted scenes whose differences are touched (找不同), played with the keys
};

struct Case {
    const char* name;               // the kind of quiz, for the test's name
    const char* file;               // module in the run directory
    const char* entry;              // its entry
    std::vector<const char*> path;  // buttons pressed from the first page to the quiz, by spoken name
    Choices choices = Choices::Grid;
    const char* next = nullptr;  // a button that goes on to the next question, where the child moves on
    // Played with the keyboard alone, as a child without a mouse plays: every button is reached with
    // Tab and pressed with Space, the clock's hands and the tray's things are moved with the arrows.
    bool keys = false;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"picture_find", "rsdw.dll", "ktrws_rsdw", {"找一找"}},
        {"initials_listen", "cxsm.dll", "ywxxs_cxsm", {"听一听"}},
        {"finals_tones", "cxym.dll", "ywxxs_cxym", {"声调游戏"}},
        {"character_pictures", "qwyw.dll", "ywxxs_qwyw", {"看图选字"}},
        {"pinyin_build", "klpy.dll", "ywxxs_klpy", {"看图拼音"}},
        {"sums_pad", "cjss.dll", "sxxxs_cjss", {"10以内加法"}, Choices::Pad},
        {"chant_quiz", "jfkj.dll", "sxxxs_jfkj", {"考一考", "5以内的口诀"}, Choices::Pad},
        {"letters_find", "ywzm.dll", "yyxxs_ywzm", {"找字母"}},
        {"phonetics_listen", "xxyb.dll", "yyxxs_xxyb", {"听音游戏"}},
        {"english_words", "yyly.dll", "yyxxs_yyly", {"听音选图", "动物 Animals"}},
        {"classics_gaps", "szj.dll", "jdsds_szj", {"填一填"}},
        {"riddles", "yemy.dll", "ylzhs_yemy", {}, Choices::Grid, "下一个"},
        {"missing_stroke", "qwyw.dll", "ywxxs_qwyw", {"找笔画"}},
        {"character_pinyin", "qwyw.dll", "ywxxs_qwyw", {"字音配对"}},
        {"compare_numbers", "sbsz.dll", "sxxxs_sbsz", {"比大小"}},
        {"clock", "sxly.dll", "sxxxs_sxly", {"认钟表", "整点"}},
        {"word_problems", "qwsx.dll", "sxxxs_qwsx", {"10以内"}, Choices::Pad},
        {"phrases_play", "qwyy.dll", "yyxxs_qwyy", {"玩一玩"}},
        {"more_fewer", "sbsz.dll", "sxxxs_sbsz", {"哪边多"}},
        {"odd_even", "sbsz.dll", "sxxxs_sbsz", {"单数双数"}},
        {"missing_number", "sbsz.dll", "sxxxs_sbsz", {"缺了几"}, Choices::Pad},
        {"coins", "sxly.dll", "sxxxs_sxly", {"认识钱币", "几元几角"}},
        {"patterns", "sxly.dll", "sxxxs_sxly", {"找规律", "ABAB"}},
        {"numbers_quiz", "rssz.dll", "sxxxs_rssz", {"考一考", "10以内"}},
        {"sums_columns", "gjss.dll", "sxxxs_gjss", {"不进位加法"}, Choices::Pad},
        {"times_quiz", "cfkj.dll", "sxxxs_cfkj", {"考一考", "1到3的口诀"}, Choices::Pad},
        {"surnames_gaps", "bjx.dll", "jdsds_bjx", {"填一填"}},
        {"rules_gaps", "dzg.dll", "jdsds_dzg", {"填一填"}},
        {"deck_english", "rsdw.dll", "ktrws_rsdw", {"听英语"}},
        {"deck_know", "rsdw.dll", "ktrws_rsdw", {"认一认"}},
        {"strokes_know", "rsbh.dll", "ywxxs_rsbh", {"认一认"}},
        {"characters_listen", "xhzs.dll", "ywxxs_xhzs", {"玩一玩"}},
        {"word_spelling", "yyly.dll", "yyxxs_yyly", {"看图拼词", "动物 Animals"}, Choices::Spell},
        {"memory_keys", "yzyx.dll", "zlkfs_yzyx", {"图画配对"}, Choices::Cards, nullptr, true},
        {"link_pairs_keys", "llk.dll", "zlkfs_llk", {}, Choices::Links, nullptr, true},
        {"spot_difference_keys", "zcbt.dll", "zlkfs_zcbt", {}, Choices::Spots, nullptr, true},
        {"characters_listen_2", "xhzx.dll", "ywxxs_xhzx", {"玩一玩"}},
        // The acting questions with the keys alone: the clock's hands, coins onto a tray, things into
        // a basket.
        {"clock_keys", "sxly.dll", "sxxxs_sxly", {"认钟表", "整点"}, Choices::Grid, nullptr, true},
        {"coins_keys", "sxly.dll", "sxxxs_sxly", {"认识钱币", "几元几角"}, Choices::Grid, nullptr, true},
        {"basket_keys", "rssz.dll", "sxxxs_rssz", {"考一考", "10以内"}, Choices::Grid, nullptr, true},

    };
    return all;
}

class QuizRound : public ::testing::TestWithParam<std::size_t> {};

// A number written in hanzi, 0-99 ("十二", "二十", "七"); -1 if `text` is not one.
int hanziNumber(const QString& written) {
    static const QString kDigits = QStringLiteral("零一二三四五六七八九");
    // 两 is 二 before a measure word (两元, 两个).
    const QString text = QString(written).replace(u'两', u'二');
    if (text.isEmpty()) return -1;
    const int ten = text.indexOf(u'十');
    auto digit = [&](QStringView d) { return d.size() == 1 ? int(kDigits.indexOf(d[0])) : -1; };
    if (ten < 0) return text.size() == 1 ? digit(text) : -1;
    const int tens = ten == 0 ? 1 : digit(QStringView(text).left(ten));
    const int ones = ten + 1 == text.size() ? 0 : digit(QStringView(text).mid(ten + 1));
    return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

// The answer to a sum the voice asked ("七加五等于几？"); -1 where the words are not such a sum.
// A hint may end in one too ("每个数都比前面的多一。七加一是几？"): its last clause is read.
int sumAsked(const QString& question) {
    QString text = question.section(QStringLiteral("等于"), 0, 0);
    if (text.endsWith(QString::fromUtf8("是几？"))) text.chop(3);
    text = text.section(QRegularExpression(QString::fromUtf8("[。，！：]")), -1);
    for (const QChar op : {u'加', u'减', u'乘', u'除'}) {
        const int at = text.indexOf(op);
        if (at <= 0) continue;
        const int a = hanziNumber(text.left(at)), b = hanziNumber(text.mid(at + 1));
        if (a < 0 || b < 0) return -1;
        if (op == u'加') return a + b;
        if (op == u'减') return a - b;
        if (op == u'乘') return a * b;
        return b > 0 ? a / b : -1;
    }
    return -1;
}

// The number written in hanzi right after `marker` in `text` ("往篮子里放七个苹果" after "放": 7); -1 if
// none.
int numberAfter(const QString& text, const QString& marker) {
    static const QString kNumerals = QStringLiteral("零一二两三四五六七八九十");
    const int at = text.indexOf(marker);
    if (at < 0) return -1;
    int end = at + int(marker.size());
    while (end < text.size() && kNumerals.contains(text[end])) ++end;
    const int from = at + int(marker.size());
    return hanziNumber(text.mid(from, end - from));
}

// An amount of money in 角 as the voice says it right after `marker` ("要付三元五角" after "要付":
// 35, "要付两角": 2); -1 if none.
int moneyAfter(const QString& text, const QString& marker) {
    const int at = text.indexOf(marker);
    if (at < 0) return -1;
    const QString rest = text.mid(at + int(marker.size()));
    const int yuan = rest.indexOf(u'元'), jiao = rest.indexOf(u'角');
    int total = 0;
    int from = 0;
    if (yuan > 0) {
        const int n = hanziNumber(rest.left(yuan));
        if (n < 0) return -1;
        total += 10 * n;
        from = yuan + 1;
    }
    if (jiao > from) {
        const int n = hanziNumber(rest.mid(from, jiao - from));
        if (n >= 0)
            total += n;
        else if (yuan < 0)
            return -1;
    }
    return yuan > 0 || jiao > 0 ? total : -1;
}

// What one of a tray's kinds is worth in 角 by its name ("五元": 50, "两角": 2); a thing not money
// counts one.
int worth(const QString& name) {
    const int money = moneyAfter(name, QString());
    return money > 0 ? money : 1;
}

TEST(QuizRoundOracle, ReadsTheAmountsTheVoiceAsksFor) {
    const struct {
        const char* words;
        const char* marker;
        int number, money;
    } table[] = {{"往篮子里放七个苹果。", "放", 7, -1},
                 {"往篮子里放十二朵花。", "放", 12, -1},
                 {"往篮子里放两根胡萝卜。", "放", 2, -1},
                 {"要付三元五角，把钱放到托盘上。", "要付", 3, 35},
                 {"要付两角，把钱放到托盘上。", "要付", 2, 2},
                 {"要付十元，把钱放到托盘上。", "要付", 10, 100},
                 {"要付一元二角，把钱放到托盘上。", "要付", 1, 12},
                 {"小狗在哪里？", "放", -1, -1}};
    for (const auto& row : table) {
        const QString words = QString::fromUtf8(row.words), marker = QString::fromUtf8(row.marker);
        EXPECT_EQ(numberAfter(words, marker), row.number) << row.words;
        EXPECT_EQ(moneyAfter(words, marker), row.money) << row.words;
    }
    EXPECT_EQ(worth(QString::fromUtf8("五元")), 50);
    EXPECT_EQ(worth(QString::fromUtf8("一角")), 1);
    EXPECT_EQ(worth(QString::fromUtf8("苹果")), 1);
}

// The digit a step of column arithmetic asks for ("个位：七加五，写几？": 2; "十位：三加四，再加进上来
// 的一，写几？": 8; "个位：三减四不够减，向前一位借一，十三减四，写几？": 9); -1 if `text` asks no such step.
int columnDigit(const QString& text) {
    const int ask = text.lastIndexOf(QString::fromUtf8("写几"));
    if (ask < 0) return -1;
    QString step = text.left(ask).section(u'：', -1);
    if (step.endsWith(u'，')) step.chop(1);
    if (step == QString::fromUtf8("只有进上来的一")) return 1;
    const QString carry = QString::fromUtf8("，再加进上来的一");
    const bool carried = step.endsWith(carry);
    if (carried) step.chop(carry.size());
    step = step.section(u'，', -1);
    int value = hanziNumber(step);
    if (value < 0) value = sumAsked(step);
    return value < 0 ? -1 : (value + (carried ? 1 : 0)) % 10;
}

TEST(QuizRoundOracle, ReadsTheColumnStepsTheVoiceAsks) {
    const struct {
        const char* words;
        int digit;
    } table[] = {{"三十七加二十五等于几？个位：七加五，写几？", 2},
                 {"满十，向前一位进一。十位：三加二，再加进上来的一，写几？", 6},
                 {"个位：三减四不够减，向前一位借一，十三减四，写几？", 9},
                 {"十位：五被借走一，还剩四，四减二，写几？", 2},
                 {"百位：只有进上来的一，写几？", 1},
                 {"十位：五，写几？", 5},
                 {"再算一算。个位：六加三，写几？", 9},
                 {"七加五等于几？", -1}};
    for (const auto& row : table)
        EXPECT_EQ(columnDigit(QString::fromUtf8(row.words)), row.digit) << row.words;
}

TEST(QuizRoundOracle, ReadsTheSumsTheVoiceAsks) {
    const struct {
        const char* words;
        int answer;
    } table[] = {{"七加五等于几？", 12},
                 {"十二减五等于几？", 7},
                 {"二十减十等于几？", 10},
                 {"三乘四等于几？", 12},
                 {"十加零等于几？", 10},
                 {"小狗在哪里？", -1},
                 {"每个数都比前面的多一。七加一是几？", 8},
                 {"每个数都比前面的少一。十二减一是几？", 11}};
    for (const auto& row : table) EXPECT_EQ(sumAsked(QString::fromUtf8(row.words)), row.answer) << row.words;
}

kit::PictureButton* buttonNamed(kit::Activity* a, const QString& name) {
    for (auto* b : pageButtons(a))
        if (b->spokenName() == name) return b;
    return nullptr;
}

std::vector<kit::PictureButton*> choiceButtons(kit::Activity* a) {
    std::vector<kit::PictureButton*> found;
    for (auto* b : pageButtons(a))
        if (under(b, "ChoiceGrid") || under(b, "TileGrid")) found.push_back(b);
    return found;
}

// The clock the child sets by turning its hands (every other question of 认钟表), if one is shown.
QWidget* clockSetter(kit::Activity* a) {
    if (!a->page()) return nullptr;
    for (auto* w : a->page()->findChildren<QWidget*>())
        if (w->isVisible() && QByteArray(w->metaObject()->className()).endsWith("ClockSetter")) return w;
    return nullptr;
}

// The tray (coins) or basket (things) the child fills, if one is shown.
QWidget* tokenTray(kit::Activity* a) {
    if (!a->page()) return nullptr;
    for (auto* w : a->page()->findChildren<QWidget*>())
        if (w->isVisible() && QByteArray(w->metaObject()->className()).endsWith("TokenTray")) return w;
    return nullptr;
}

// The tray's kind chosen now, by its name for a screen reader ("五角（拿着），托盘里有2个").
QString trayKind(const QWidget* tray) {
    QString name = tray->accessibleName().section(u'，', 0, 0);
    return name.section(u'（', 0, 0);
}

// Fills `tray` with the keys alone to `wanted` (角 for money, a count for things): the arrows choose a
// kind, Space picks it up, Up carries it over the tray, Space puts it down. The biggest kinds first.
void fillTray(QWidget* tray, int wanted) {
    QWindow* window = tray->window()->windowHandle();
    auto key = [&](Qt::Key k) {
        QTest::keyClick(window, k);
        QTest::qWait(15);
    };
    // The kinds, left to right, learnt by walking along the row.
    for (int i = 0; i < 12; ++i) key(Qt::Key_Left);
    std::vector<int> values;
    for (int i = 0; i < 12; ++i) {
        values.push_back(worth(trayKind(tray)));
        const QString before = tray->accessibleName();
        key(Qt::Key_Right);
        if (tray->accessibleName() == before) break;  // the last kind: Right goes no further
    }
    int at = int(values.size()) - 1;
    int left = wanted;
    std::vector<int> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&](int x, int y) { return values[std::size_t(x)] > values[std::size_t(y)]; });
    for (int kind : order) {
        const int value = values[std::size_t(kind)];
        while (value > 0 && left >= value) {
            for (; at > kind; --at) key(Qt::Key_Left);
            for (; at < kind; ++at) key(Qt::Key_Right);
            key(Qt::Key_Space);
            key(Qt::Key_Up);
            key(Qt::Key_Space);
            left -= value;
        }
    }
}

// True when `asking` asks for the clock to be set to exactly the time the setter names (钟面，三点，…):
// "拨到一点" must not match a question for 十一点 or 一点半.
bool asksForTime(const QString& asking, const QWidget* setter) {
    const QString name = setter->accessibleName();
    const int from = name.indexOf(u'，'), to = name.indexOf(u'，', from + 1);
    if (from < 0 || to < 0) return false;
    const QString wanted = QString::fromUtf8("拨到") + name.mid(from + 1, to - from - 1);
    const int at = asking.indexOf(wanted);
    if (at < 0) return false;
    const int after = at + int(wanted.size());
    return after >= asking.size() ||
           !QString::fromUtf8("半刻分零一二三四五六七八九十").contains(asking[after]);
}

// A painted board played with the keys: Tab steps through its choices in order (the ring's choice is
// given to a screen reader as the page's description), Space takes the one ringed.
class Board {
public:
    explicit Board(QWidget* page) : m_page(page), m_window(page->window()->windowHandle()) {}
    // Rings the `k`-th choice still on the board: the focus goes round once (out to the buttons and
    // back, which rings the first), then Tab k times.
    bool ring(int k) {
        for (int i = 0; i < 200 && QApplication::focusWidget() == m_page; ++i) key(Qt::Key_Tab);
        for (int i = 0; i < 60 && QApplication::focusWidget() != m_page; ++i) key(Qt::Key_Tab);
        if (QApplication::focusWidget() != m_page) return false;
        for (int i = 0; i < k; ++i) key(Qt::Key_Tab);
        return QApplication::focusWidget() == m_page;
    }
    bool take(int k) {
        if (!ring(k)) return false;
        key(Qt::Key_Space);
        return true;
    }
    // The names of the choices on the board, in Tab's order.
    QStringList names() {
        QStringList out;
        if (!ring(0)) return out;
        // The first is named once the ring moves onto it.
        key(Qt::Key_Tab);
        const bool more = QApplication::focusWidget() == m_page;
        if (more) key(Qt::Key_Backtab);
        out << m_page->accessibleDescription();
        if (!more) return out;
        for (int i = 0; i < 200; ++i) {
            key(Qt::Key_Tab);
            if (QApplication::focusWidget() != m_page) break;
            out << m_page->accessibleDescription();
        }
        return out;
    }

private:
    void key(Qt::Key k) {
        QTest::keyClick(m_window, k);
        QTest::qWait(5);
    }
    QWidget* m_page;
    QWindow* m_window;
};

// Memory with the keys alone: each card turned says its name; a card whose twin was seen is turned
// with it. Returns when every pair is found.
void playCards(kit::Activity* a, JobLog& log) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->page() && QApplication::focusWidget() == a->page(); }, 10000))
        << "the board never took the keys";
    Board board(a->page());
    const int cards = int(board.names().size());
    ASSERT_GE(cards, 4) << "no cards";
    std::vector<QString> seen(static_cast<std::size_t>(cards));
    std::vector<bool> found(std::size_t(cards), false);
    auto turn = [&](int k) {
        const std::size_t before = log.jobs.size();
        EXPECT_TRUE(board.take(k)) << "Tab never reaches card " << k;
        QTest::qWaitFor([&] { return log.jobs.size() > before; }, 2000);
        EXPECT_GT(log.jobs.size(), before) << "card " << k << " said nothing\n" << log.dump();
        if (log.jobs.size() > before) seen[std::size_t(k)] = log.jobs[before].text;
        EXPECT_TRUE(quietFor(400));
    };
    auto twinOf = [&](int k) {
        for (int j = 0; j < cards; ++j)
            if (j != k && !found[std::size_t(j)] && !seen[std::size_t(j)].isEmpty() &&
                seen[std::size_t(j)] == seen[std::size_t(k)])
                return j;
        return -1;
    };
    for (int moves = 0; moves < 4 * cards; ++moves) {
        if (std::all_of(found.begin(), found.end(), [](bool f) { return f; })) return;
        int first = -1;
        for (int k = 0; k < cards && first < 0; ++k)
            if (!found[std::size_t(k)] && !seen[std::size_t(k)].isEmpty() && twinOf(k) >= 0) first = k;
        for (int k = 0; k < cards && first < 0; ++k)
            if (!found[std::size_t(k)] && seen[std::size_t(k)].isEmpty()) first = k;
        ASSERT_GE(first, 0) << "no card left to turn\n" << log.dump();
        turn(first);
        int second = twinOf(first);
        for (int k = 0; k < cards && second < 0; ++k)
            if (k != first && !found[std::size_t(k)] && seen[std::size_t(k)].isEmpty()) second = k;
        ASSERT_GE(second, 0) << "no second card\n" << log.dump();
        turn(second);
        if (seen[std::size_t(first)] == seen[std::size_t(second)]) {
            found[std::size_t(first)] = found[std::size_t(second)] = true;
        } else {
            // Both stay up a moment, then turn back by themselves.
            QTest::qWait(1600);
        }
    }
    FAIL() << "the pairs were never all found\n" << log.dump();
}

// 连连看 with the keys alone: two pictures with the same name are taken one after the other; where
// the line between them is blocked the next pair is tried.
void playLinks(kit::Activity* a, JobLog& log) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->page() && QApplication::focusWidget() == a->page(); }, 10000))
        << "the board never took the keys";
    Board board(a->page());
    for (int moves = 0; moves < 80; ++moves) {
        if (log.find(0, [](const Heard& h) { return kit::feedback::isPraise(h.text); }) >= 0) return;
        const QStringList names = board.names();
        if (names.isEmpty()) return;
        bool joined = false;
        for (int p = 0; p < names.size() && !joined; ++p)
            for (int q = p + 1; q < names.size() && !joined; ++q) {
                if (names[p] != names[q]) continue;
                ASSERT_TRUE(board.take(p));
                QTest::qWait(50);
                const std::size_t before = log.jobs.size();
                ASSERT_TRUE(board.take(q));
                QTest::qWaitFor([&] { return log.jobs.size() > before; }, 1500);
                ASSERT_TRUE(quietFor(400)) << log.dump();
                QTest::qWait(450);  // the joined pair vanishes
                joined = log.find(before, [&](const Heard& h) { return h.text == names[p]; }) >= 0;
                if (!joined) {
                    ASSERT_TRUE(board.take(q));  // chosen instead: let go of it
                    QTest::qWait(50);
                }
            }
        // The board is remade when nothing can be joined; the names are read again.
        if (!joined) ASSERT_TRUE(quietFor(600));
    }
    FAIL() << "the board was never cleared\n" << log.dump();
}

// 找不同 with the keys alone: every picture of both scenes is touched in Tab's order until the five
// differences are found (a touch that finds nothing is only a soft sound; a few and the game hints).
void playSpots(kit::Activity* a, JobLog& log) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->page() && QApplication::focusWidget() == a->page(); }, 10000))
        << "the board never took the keys";
    Board board(a->page());
    const int pictures = int(board.names().size());
    ASSERT_GE(pictures, 10) << "no pictures";
    QWindow* window = a->windowHandle();
    auto praised = [&] {
        return log.find(0, [](const Heard& h) { return kit::feedback::isPraise(h.text); }) >= 0;
    };
    ASSERT_TRUE(board.take(0));
    for (int k = 1; k < pictures && !praised(); ++k) {
        ASSERT_TRUE(quietFor(300)) << log.dump();
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::qWait(40);
    }
    QTest::qWaitFor(praised, 3000);
}

// Plays the round of `c` in the open activity. Returns the index of the last praise in the log.
void playRound(const Case& c, JobLog& log, int& lastPraise) {
    kit::Activity* a = openActivity();
    ASSERT_NE(a, nullptr);
    // A press with the pointer, or with Tab and Space where the round is played by keys.
    auto push = [&](kit::PictureButton* b) {
        if (!c.keys) return press(b);
        EXPECT_TRUE(pressByKeys(b)) << "Tab never reaches " << b->spokenName().toStdString();
    };
    for (const char* step : c.path) {
        kit::PictureButton* b = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (b = buttonNamed(a, QString::fromUtf8(step))) != nullptr; }, 10000))
            << "no button " << step << " among " << names(pageButtons(a));
        ASSERT_TRUE(quietFor(400));
        push(b);
    }
    auto saidPraise = [&](std::size_t from) {
        return log.find(from, [](const Heard& h) { return kit::feedback::isPraise(h.text); });
    };
    if (c.choices == Choices::Cards || c.choices == Choices::Links || c.choices == Choices::Spots) {
        // One round is one board: the praise comes when the last pair is found.
        ASSERT_TRUE(quietFor(600)) << "the voice never fell quiet\n" << log.dump();
        const std::size_t from = log.jobs.size();
        if (c.choices == Choices::Cards)
            playCards(a, log);
        else if (c.choices == Choices::Links)
            playLinks(a, log);
        else
            playSpots(a, log);
        if (::testing::Test::HasFatalFailure()) return;
        QTest::qWaitFor([&] { return saidPraise(from) >= 0; }, 5000);
        lastPraise = saidPraise(from);
        ASSERT_GE(lastPraise, 0) << "no praise for the cleared board\n" << log.dump();
        return;
    }
    for (int question = 0; question < 40; ++question) {
        // The question is asked (said, and heard out) before the child answers.
        ASSERT_TRUE(quietFor(600)) << "the voice never fell quiet\n" << log.dump();
        if (log.find(0, [](const Heard& h) { return isStarPhrase(h.text); }) >= 0) return;
        bool right = false;
        std::vector<kit::PictureButton*> tried;
        std::vector<int> typed;
        QString step;
        for (int attempt = 0; attempt < 60 && !right; ++attempt) {
            const std::size_t before = log.jobs.size();
            // The words of the question now asked: a choice named in them is tried first.
            const int asked = [&] {
                for (int i = int(log.jobs.size()) - 1; i >= 0; --i)
                    if (log.jobs[std::size_t(i)].turn != kit::Voice::Turn::Whole) return i;
                return -1;
            }();
            const QString asking = asked >= 0 ? log.jobs[std::size_t(asked)].text : QString();
            if (c.choices == Choices::Pad) {
                auto* pad = a->page() ? a->page()->findChild<kit::NumberPad*>() : nullptr;
                ASSERT_NE(pad, nullptr) << "no number pad";
                pad->clear();
                // The sum asked (or the one a hint ends in) first, then each number not yet tried.
                // A step of column arithmetic asks one digit; the next step starts the tries anew.
                // A step is known by its place too: 11 + 66 asks "一加六" for the ones and for the tens.
                const int digit = columnDigit(asking);
                const int place = asking.lastIndexOf(QString::fromUtf8("位："));
                const QString thisStep = place > 0 ? asking.mid(place - 1) : asking.section(u'：', -1);
                if (digit >= 0 && thisStep != step) {
                    step = thisStep;
                    typed.clear();
                }
                int sum = digit >= 0 ? digit : sumAsked(asking);
                if (sum < 0 || std::find(typed.begin(), typed.end(), sum) != typed.end()) {
                    sum = 0;
                    while (std::find(typed.begin(), typed.end(), sum) != typed.end()) ++sum;
                }
                typed.push_back(sum);
                const QString value = QString::number(sum);
                for (QChar digit : value) {
                    auto* key = buttonNamed(a, QString(digit));
                    ASSERT_NE(key, nullptr)
                        << "no key " << digit.toLatin1() << " among " << names(pageButtons(a));
                    push(key);
                }
                auto* ok = buttonNamed(a, QStringLiteral("好了"));
                ASSERT_NE(ok, nullptr) << "no OK key among " << names(pageButtons(a));
                push(ok);
            } else if (c.choices == Choices::Spell) {
                // The word asked is the last one in letters ("拼一拼：dog"); its tiles are pressed in
                // its order, each tile once.
                static const QRegularExpression kWord(QStringLiteral("[A-Za-z][A-Za-z' -]*"));
                QString word;
                for (auto it = kWord.globalMatch(asking); it.hasNext();)
                    word = it.next().captured().trimmed();
                ASSERT_FALSE(word.isEmpty()) << "no word in " << asking.toStdString() << "\n" << log.dump();
                std::vector<kit::PictureButton*> used;
                for (const QChar letter : word) {
                    if (!letter.isLetter()) continue;
                    kit::PictureButton* tile = nullptr;
                    for (auto* b : pageButtons(a))
                        if (b->spokenName().compare(QString(letter), Qt::CaseInsensitive) == 0 &&
                            std::find(used.begin(), used.end(), b) == used.end()) {
                            tile = b;
                            break;
                        }
                    ASSERT_NE(tile, nullptr)
                        << "no tile " << letter.toLatin1() << " among " << names(pageButtons(a));
                    used.push_back(tile);
                    push(tile);
                    QTest::qWait(60);
                }
            } else if (QWidget* setter = choiceButtons(a).empty() ? clockSetter(a) : nullptr) {
                // Turned a step at a time by the keys, as a child without a mouse would, until it
                // shows the time asked; then 拨好了. (A time never reached is answered as it stands.)
                if (c.keys)
                    ASSERT_TRUE(tabTo(setter)) << "Tab never reaches the clock";
                else
                    setter->setFocus(Qt::TabFocusReason);
                for (int step = 0; step < 48 && !asksForTime(asking, setter); ++step) {
                    QTest::keyClick(setter->window()->windowHandle(), Qt::Key_Up);
                    QTest::qWait(20);
                }
                auto* done = buttonNamed(a, QString::fromUtf8("拨好了"));
                ASSERT_NE(done, nullptr) << "no 拨好了 among " << names(pageButtons(a));
                push(done);
            } else if (QWidget* tray = choiceButtons(a).empty() ? tokenTray(a) : nullptr) {
                // Coins onto the tray for the price asked, or things into the basket for the count.
                // Asked in the question, not in a hint said since.
                const QString pay = QString::fromUtf8("要付"), put = QString::fromUtf8("往篮子里放");
                const int question = [&] {
                    for (int i = int(log.jobs.size()) - 1; i >= 0; --i)
                        if (log.jobs[std::size_t(i)].text.contains(pay) ||
                            log.jobs[std::size_t(i)].text.contains(put))
                            return i;
                    return -1;
                }();
                ASSERT_GE(question, 0) << "no amount asked\n" << log.dump();
                const QString& words = log.jobs[std::size_t(question)].text;
                const int wanted = words.contains(pay) ? moneyAfter(words, pay) : numberAfter(words, put);
                ASSERT_GE(wanted, 0) << "no amount in " << words.toStdString();
                if (c.keys)
                    ASSERT_TRUE(tabTo(tray)) << "Tab never reaches the tray";
                else
                    tray->setFocus(Qt::TabFocusReason);
                // A first try left the tray as it was: it is emptied and filled again.
                for (int i = 0; i < 30; ++i)
                    QTest::keyClick(tray->window()->windowHandle(), Qt::Key_Backspace);
                fillTray(tray, wanted);
                kit::PictureButton* done = nullptr;
                for (const char* name : {"付好了", "放好了"})
                    if (!done) done = buttonNamed(a, QString::fromUtf8(name));
                ASSERT_NE(done, nullptr) << "no 付好了 or 放好了 among " << names(pageButtons(a));
                push(done);
            } else {
                kit::PictureButton* choice = nullptr;
                for (auto* b : choiceButtons(a)) {
                    if (std::find(tried.begin(), tried.end(), b) != tried.end()) continue;
                    const QString name = b->spokenName();
                    const bool named = !name.isEmpty() && asking.contains(name, Qt::CaseInsensitive);
                    if (!choice || named) choice = b;
                    if (named) break;
                }
                ASSERT_NE(choice, nullptr) << "question " << question << ": no choice left to try among "
                                           << names(pageButtons(a)) << "\n"
                                           << log.dump();
                tried.push_back(choice);
                push(choice);
            }
            // Praise, a hint, or (a step of a longer answer taken) nothing said.
            QTest::qWaitFor([&] { return log.jobs.size() > before; }, 1500);
            right = saidPraise(before) >= 0;
            ASSERT_TRUE(quietFor(400)) << log.dump();
        }
        ASSERT_TRUE(right) << "question " << question << " was never answered\n" << log.dump();
        lastPraise = saidPraise(std::size_t(std::max(0, lastPraise + 1)));
        // The page goes on by itself: something more is said (the next question, the answer in
        // words, the round's end) before the child looks again, so that no press lands on a page
        // about to change.
        QTest::qWaitFor(
            [&] {
                return log.find(std::size_t(lastPraise + 1), [](const Heard& h) {
                    return h.turn != kit::Voice::Turn::Whole || isStarPhrase(h.text);
                }) >= 0;
            },
            8000);
        if (c.next) {
            ASSERT_TRUE(quietFor(600));
            if (log.find(0, [](const Heard& h) { return isStarPhrase(h.text); }) >= 0) return;
            kit::PictureButton* b = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (b = buttonNamed(a, QString::fromUtf8(c.next))) != nullptr; }, 5000))
                << "no button " << c.next << " among " << names(pageButtons(a));
            push(b);
        }
    }
    FAIL() << "no round ended in 40 questions\n" << log.dump();
}

// Every choice of the quiz has a name a screen reader can say (and a child who cannot see the painted
// face can hear): painted tiles too, not only buttons with a caption.
TEST_P(QuizRound, EveryChoiceOfTheQuizHasAName) {
    const Case& c = cases()[GetParam()];
    if (c.choices != Choices::Grid)
        GTEST_SKIP() << "answered on the number pad, by spelling or on a painted board";
    const QString path = qEnvironmentVariable("KALINDO_RUN_DIR") + QLatin1Char('/') + QLatin1String(c.file);
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, c.entry));
    ASSERT_NE(entry, nullptr) << c.entry;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        kit::Activity* a = openActivity();
        for (const char* step : c.path) {
            kit::PictureButton* b = nullptr;
            if (!QTest::qWaitFor([&] { return (b = buttonNamed(a, QString::fromUtf8(step))) != nullptr; },
                                 10000)) {
                ADD_FAILURE() << "no button " << step << " among " << names(pageButtons(a));
                break;
            }
            press(b);
        }
        std::vector<kit::PictureButton*> choices;
        QTest::qWaitFor([&] { return !(choices = choiceButtons(a)).empty(); }, 10000);
        EXPECT_FALSE(choices.empty()) << "no choices among " << names(pageButtons(a));
        for (kit::PictureButton* b : choices)
            EXPECT_FALSE(b->spokenName().trimmed().isEmpty()) << names(choices);
        looked = true;
        if (a) a->reject();
    });
    entry();
    EXPECT_TRUE(looked);
}

TEST_P(QuizRound, PraiseStarPhraseAndNextQuestionAreHeardWhole) {
    const Case& c = cases()[GetParam()];
    const QString path = qEnvironmentVariable("KALINDO_RUN_DIR") + QLatin1Char('/') + QLatin1String(c.file);
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, c.entry));
    ASSERT_NE(entry, nullptr) << c.entry;

    JobLog log;
    int lastPraise = -1;
    int starPhrase = -1, nextQuestion = -1;
    bool played = false;
    // The round is played from inside the activity's own modal loop, as the child's presses are.
    QTimer::singleShot(0, [&] {
        playRound(c, log, lastPraise);
        starPhrase = log.find(0, [](const Heard& h) { return isStarPhrase(h.text); });
        if (starPhrase >= 0) {
            // What comes after the round board: the next question, heard out. Where the game goes
            // back to its first page without a word, the child starts it again.
            auto nextAsked = [&] {
                nextQuestion = log.find(std::size_t(starPhrase + 1), [](const Heard& h) {
                    return h.turn != kit::Voice::Turn::Whole && !isStarPhrase(h.text);
                });
                return nextQuestion >= 0 && log.jobs[std::size_t(nextQuestion)].ended();
            };
            if (!QTest::qWaitFor(nextAsked, 10000) && quietFor(600)) {
                for (const char* step : c.path) {
                    kit::PictureButton* b = nullptr;
                    if (QTest::qWaitFor(
                            [&] { return (b = buttonNamed(openActivity(), QString::fromUtf8(step))); }, 3000))
                        c.keys ? void(pressByKeys(b)) : press(b);
                }
                QTest::qWaitFor(nextAsked, 20000);
            }
        }
        played = true;
        log.closing = true;
        if (kit::Activity* a = openActivity()) a->reject();
    });
    entry();
    // The module stays loaded: what it made may still be deleted later, and its code with it.
    ASSERT_TRUE(played);
    if (HasFatalFailure()) return;

    SCOPED_TRACE(log.dump());
    // Every press fell in silence: nothing said in the round may have been cut.
    for (const Heard& h : log.jobs) EXPECT_FALSE(h.cut) << "cut: " << h.text.toStdString();
    ASSERT_GE(lastPraise, 0);
    ASSERT_GE(starPhrase, 0) << "no star phrase";
    ASSERT_GE(nextQuestion, 0) << "nothing said after the star phrase";
    const Heard& praise = log.jobs[std::size_t(lastPraise)];
    const Heard& stars = log.jobs[std::size_t(starPhrase)];
    const Heard& next = log.jobs[std::size_t(nextQuestion)];
    EXPECT_TRUE(praise.whole) << praise.text.toStdString();
    EXPECT_TRUE(stars.whole) << stars.text.toStdString();
    EXPECT_TRUE(next.whole) << next.text.toStdString();
    // In order, each after the one before has ended.
    EXPECT_GE(stars.startedMs, praise.endedMs);
    EXPECT_GE(next.startedMs, stars.endedMs);
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuizRound, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(cases()[info.param].name);
                         });

// --- writing and tracing ------------------------------------------------------------------------------

// A page where the child writes strokes with the pointer after being shown how: the test watches the
// demonstration as a child does (the page's pixels, frame by frame: where new ink appears is the pen),
// then draws each stroke it saw with the pointer.
struct TraceCase {
    const char* name;
    const char* file;
    const char* entry;
    std::vector<const char*> path;  // buttons pressed to the writing page, by spoken name
    const char* demo;               // the button that shows the strokes (null: shown on opening)
    const char* write;              // the button that starts the writing (null: writing at once)
    const char* area;               // the class the strokes are drawn in (null: the page)
};

const std::vector<TraceCase>& traceCases() {
    static const std::vector<TraceCase> all{
        {"digits", "rssz.dll", "sxxxs_rssz", {"写一写"}, "看一看", nullptr, nullptr},
        {"letters", "ywzm.dll", "yyxxs_ywzm", {"A a", "描一描"}, nullptr, nullptr, nullptr},
        {"characters", "xhzs.dll", "ywxxs_xhzs", {"天"}, nullptr, "写一写", "StrokeView"},
        {"strokes", "rsbh.dll", "ywxxs_rsbh", {"横"}, "看一看", "描一描", "StrokeView"},
    };
    return all;
}

// The pen's way through a demonstration in `area`: every few milliseconds the changed pixels (outside
// the page's buttons) are found, their centre is where the pen is; a jump starts a new stroke.
std::vector<std::vector<QPointF>> watchStrokes(QWidget* area, const std::vector<QRect>& buttons,
                                               const std::function<void()>& start) {
    auto frame = [&] { return area->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage before = frame();
    start();
    std::vector<std::vector<QPointF>> strokes;
    QElapsedTimer all, still;
    all.start();
    still.start();
    bool moving = false;
    while (all.elapsed() < 20000) {
        QTest::qWait(8);
        const QImage now = frame();
        if (now.size() != before.size()) {
            before = now;
            continue;
        }
        const qreal dpr = now.devicePixelRatio();
        double x = 0, y = 0;
        int n = 0;
        for (int row = 0; row < now.height(); ++row) {
            const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(row));
            const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(row));
            for (int col = 0; col < now.width(); ++col) {
                // New ink only: an edge drawn again a little differently (antialiasing) is not the pen.
                const int change = std::abs(qRed(a[col]) - qRed(b[col])) +
                                   std::abs(qGreen(a[col]) - qGreen(b[col])) +
                                   std::abs(qBlue(a[col]) - qBlue(b[col]));
                if (change < 90) continue;
                const QPoint at(int(col / dpr), int(row / dpr));
                if (std::any_of(buttons.begin(), buttons.end(),
                                [&](const QRect& r) { return r.contains(at); }))
                    continue;
                x += at.x();
                y += at.y();
                ++n;
            }
        }
        before = now;
        if (n < 4) {
            if (moving && still.elapsed() > 900) break;
            continue;
        }
        moving = true;
        still.restart();
        const QPointF pen(x / n, y / n);
        // A jump starts a new stroke: far, or much more than the pen's last steps (the next stroke may
        // start close to where the last one ended, as a's stem beside its bowl).
        bool jump = strokes.empty();
        if (!jump) {
            const auto& s = strokes.back();
            const double step = QLineF(pen, s.back()).length();
            double recent = 0;
            const std::size_t n = std::min<std::size_t>(3, s.size() - 1);
            for (std::size_t i = s.size() - n; i < s.size(); ++i) recent += QLineF(s[i], s[i - 1]).length();
            jump = step > 40 || (n == 3 && step > 18 && step > 2.2 * recent / 3);
        }
        if (jump) strokes.emplace_back();
        strokes.back().push_back(pen);
    }
    strokes.erase(std::remove_if(strokes.begin(), strokes.end(), [](const auto& s) { return s.size() < 3; }),
                  strokes.end());
    // Each centre lies halfway along the ink new in its frame: the stroke's ends lie half a step
    // beyond the first and the last.
    for (auto& s : strokes) {
        s.insert(s.begin(), s[0] - (s[1] - s[0]) / 2);
        const std::size_t n = s.size();
        s.push_back(s[n - 1] + (s[n - 1] - s[n - 2]) / 2);
    }
    return strokes;
}

// Draws `stroke` (in `area`'s coordinates) with the pointer, in small steps as a finger moves.
void drawStroke(QWidget* area, const std::vector<QPointF>& stroke) {
    QWidget* top = area->window();
    QWindow* window = top->windowHandle();
    auto at = [&](const QPointF& p) { return area->mapTo(top, p.toPoint()); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(stroke.front()));
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        const QPointF a = stroke[i - 1], b = stroke[i];
        const int steps = std::max(1, int(QLineF(a, b).length() / 5));
        for (int k = 1; k <= steps; ++k) {
            QTest::mouseMove(window, at(a + (b - a) * (double(k) / steps)));
            QTest::qWait(2);
        }
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(stroke.back()));
}

class TracingRound : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TracingRound, StrokesWrittenAsShownArePraisedAndNothingIsCut) {
    const TraceCase& c = traceCases()[GetParam()];
    const QString path = qEnvironmentVariable("KALINDO_RUN_DIR") + QLatin1Char('/') + QLatin1String(c.file);
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, c.entry));
    ASSERT_NE(entry, nullptr) << c.entry;

    JobLog log;
    bool played = false;
    int praise = -1;
    std::size_t strokes = 0;
    std::string seenText;
    QTimer::singleShot(0, [&] {
        auto run = [&] {
            kit::Activity* a = openActivity();
            ASSERT_NE(a, nullptr);
            std::vector<const char*> steps = c.path;
            // The last step opens the writing page; where the page shows the strokes by itself, the
            // watching starts with that press.
            const char* opener = c.demo ? nullptr : steps.back();
            if (opener) steps.pop_back();
            for (const char* step : steps) {
                kit::PictureButton* b = nullptr;
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return (b = buttonNamed(a, QString::fromUtf8(step))) != nullptr; }, 10000))
                    << "no button " << step << " among " << names(pageButtons(a));
                ASSERT_TRUE(quietFor(400));
                press(b);
            }
            kit::PictureButton* show = nullptr;
            const char* showName = opener ? opener : c.demo;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (show = buttonNamed(a, QString::fromUtf8(showName))) != nullptr; }, 10000))
                << "no button " << showName << " among " << names(pageButtons(a));
            ASSERT_TRUE(quietFor(600)) << log.dump();
            // Watched in the page as it is after the press (a new page when the press opens one).
            QWidget* area = nullptr;
            std::vector<std::vector<QPointF>> seen;
            auto findArea = [&] {
                area = a->page();
                if (c.area && area)
                    for (auto* w : area->findChildren<QWidget*>())
                        if (w->isVisible() && QByteArray(w->metaObject()->className()).endsWith(c.area))
                            area = w;
            };
            if (opener) {
                press(show);
                // The page opened shows the strokes a moment later: watched from its first frame.
                QTest::qWait(30);
                findArea();
                ASSERT_NE(area, nullptr);
                seen = watchStrokes(area, {}, [] {});
            } else {
                findArea();
                ASSERT_NE(area, nullptr);
                std::vector<QRect> buttons;
                for (auto* b : pageButtons(a))
                    buttons.push_back(QRect(area->mapFromGlobal(b->mapToGlobal(QPoint(0, 0))), b->size()));
                seen = watchStrokes(area, buttons, [&] { press(show); });
            }
            ASSERT_FALSE(seen.empty()) << "no stroke seen in the demonstration";
            strokes = seen.size();
            for (const auto& stroke : seen) {
                seenText += "(" + std::to_string(int(stroke.front().x())) + "," +
                            std::to_string(int(stroke.front().y())) + ")->(" +
                            std::to_string(int(stroke.back().x())) + "," +
                            std::to_string(int(stroke.back().y())) + ") in " + std::to_string(stroke.size()) +
                            " steps; ";
            }
            seenText += std::string("in ") + area->metaObject()->className();
            ASSERT_TRUE(quietFor(600)) << log.dump();
            if (c.write) {
                kit::PictureButton* b = buttonNamed(a, QString::fromUtf8(c.write));
                ASSERT_NE(b, nullptr) << "no button " << c.write << " among " << names(pageButtons(a));
                press(b);
                ASSERT_TRUE(quietFor(600)) << log.dump();
                findArea();
            }
            const std::size_t before = log.jobs.size();
            for (const auto& stroke : seen) {
                drawStroke(area, stroke);
                QTest::qWait(150);
                ASSERT_TRUE(quietFor(300)) << log.dump();
            }
            auto praised = [&] {
                return log.find(before, [](const Heard& h) { return kit::feedback::isPraise(h.text); });
            };
            QTest::qWaitFor([&] { return praised() >= 0; }, 4000);
            praise = praised();
            // What follows the praise (the digit, the letter, the character read) is heard out.
            ASSERT_TRUE(quietFor(2000)) << log.dump();
        };
        run();
        played = true;
        log.closing = true;
        if (kit::Activity* a = openActivity()) a->reject();
    });
    entry();
    ASSERT_TRUE(played);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(log.dump());
    ASSERT_GE(praise, 0) << "the " << strokes << " strokes drawn as shown were never praised: " << seenText;
    for (const Heard& h : log.jobs) EXPECT_FALSE(h.cut) << "cut: " << h.text.toStdString();
    for (std::size_t i = std::size_t(praise); i < log.jobs.size(); ++i)
        EXPECT_TRUE(log.jobs[i].whole) << "not heard whole: " << log.jobs[i].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, TracingRound, ::testing::Range<std::size_t>(0, traceCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(traceCases()[info.param].name);
                         });

// --- free play ------------------------------------------------------------------------------------------

// A page that asks nothing but answers every touch aloud (拼一拼: an initial, a final and a tone make a
// syllable, read at once). Each touch falls in silence, so everything said must be heard whole.
struct FreeCase {
    const char* name;
    const char* file;
    const char* entry;
    std::vector<const char*> path;     // buttons pressed to the page, by spoken name
    std::vector<const char*> touches;  // then touched one by one, each once the voice is quiet
    const char* last;                  // what the last touch must have made the voice say
};

const std::vector<FreeCase>& freeCases() {
    static const std::vector<FreeCase> all{
        {"pinyin_build_free", "klpy.dll", "ywxxs_klpy", {"拼一拼"}, {"m", "a", "第三声", "第一声"}, "mā"},
    };
    return all;
}

class FreePlay : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FreePlay, EveryTouchIsAnsweredAndHeardWhole) {
    const FreeCase& c = freeCases()[GetParam()];
    const QString path = qEnvironmentVariable("KALINDO_RUN_DIR") + QLatin1Char('/') + QLatin1String(c.file);
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, c.entry));
    ASSERT_NE(entry, nullptr) << c.entry;

    JobLog log;
    bool played = false;
    std::vector<std::size_t> answered;  // per touch: how many jobs it made
    QTimer::singleShot(0, [&] {
        auto run = [&] {
            kit::Activity* a = openActivity();
            ASSERT_NE(a, nullptr);
            std::vector<const char*> steps = c.path;
            steps.insert(steps.end(), c.touches.begin(), c.touches.end());
            for (std::size_t i = 0; i < steps.size(); ++i) {
                kit::PictureButton* b = nullptr;
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return (b = buttonNamed(a, QString::fromUtf8(steps[i]))) != nullptr; }, 10000))
                    << "no button " << steps[i] << " among " << names(pageButtons(a));
                ASSERT_TRUE(quietFor(500)) << log.dump();
                const std::size_t before = log.jobs.size();
                press(b);
                QTest::qWaitFor([&] { return log.jobs.size() > before; }, 2000);
                if (i >= c.path.size()) answered.push_back(log.jobs.size() - before);
            }
            ASSERT_TRUE(quietFor(800)) << log.dump();
        };
        run();
        played = true;
        log.closing = true;
        if (kit::Activity* a = openActivity()) a->reject();
    });
    entry();
    ASSERT_TRUE(played);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(log.dump());
    ASSERT_EQ(answered.size(), c.touches.size());
    for (std::size_t i = 0; i < answered.size(); ++i)
        EXPECT_GT(answered[i], 0u) << c.touches[i] << " said nothing";
    for (const Heard& h : log.jobs) {
        EXPECT_FALSE(h.cut) << "cut: " << h.text.toStdString();
        EXPECT_TRUE(h.whole) << "not heard whole: " << h.text.toStdString();
    }
    ASSERT_FALSE(log.jobs.empty());
    EXPECT_TRUE(log.jobs.back().text.contains(QString::fromUtf8(c.last)))
        << log.jobs.back().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, FreePlay, ::testing::Range<std::size_t>(0, freeCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(freeCases()[info.param].name);
                         });

}  // namespace

int main(int argc, char** argv) {
    // A home, a runtime folder and a sound file of its own: cases run side by side.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    for (const char* sub : {"data", "config", "state", "cache", "runtime"}) QDir(home.path()).mkpath(sub);
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(home.filePath(QStringLiteral("sound.raw"))));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // Each ctest entry names its case; a name the table no longer has would otherwise pass unplayed.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no case matches the filter\n");
        return 1;
    }
    return failed;
}
