// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity window every content module shows: 900x675 (logical pixels), borderless, rounded like
// Kalindo's other windows, centred and modal over the subject window that opened it.
//
//   +--------------------------------------------------------------------------------------+
//   | [listen again]   认识动物  rèn shi dòng wù   ●●○○○   level 2  ★★☆   [back]  [exit X]  |  header,
//   kHeaderHeight
//   +--------------------------------------------------------------------------------------+
//   |                                                                                      |
//   |                      the stage: one page at a time (setPage)                         |  kStageSize
//   |                                                                                      |
//   +--------------------------------------------------------------------------------------+
//
// The header's buttons (listen again, back, exit) take the keyboard too: Tab goes through the page's
// choices first, then listen, back and exit, with the kit's focus ring; Space or Enter presses them.
// Exit (and Escape) closes the activity from any page. The dots are the round's progress
// (showRound): one per question, filled for each one answered. The window draws with vector painting and
// renders pictures at the screen's device pixel ratio, so it stays crisp at QT_SCALE_FACTOR=2.
//
// The first window of a run also sets the voice's synthesiser warming and reads the picture index and
// the pinyin dictionary on a thread of its own, so that neither its first paint nor the child's first
// press waits for them. Modules need do nothing for it.
#include <QDialog>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "kit/mastery.h"
#include "kit/progress.h"
#include "kit/voice.h"

namespace kit {

inline constexpr int kWindowWidth = 900;
inline constexpr int kWindowHeight = 675;
inline constexpr int kHeaderHeight = 96;
// The stage's usable size. Its two bottom corners are rounded away (radius 29): keep targets 40 px
// clear of them.
inline constexpr QSize kStageSize{kWindowWidth, kWindowHeight - kHeaderHeight};

struct ActivityInfo {
    const char* id;           // stable key for the remembered progress, e.g. "ktrws_rsdw"
    const char* title;        // the button's caption, e.g. "认识动物"
    const char* titlePinyin;  // proofread, tone-marked: "rèn shi dòng wù"
    // False where the activity has no levels at all ("levels": "none" in its activity.json): its header
    // then shows the stars alone, no "第1关".
    bool hasLevels = true;
};

class ActivityWindowPrivate;

class Activity : public QDialog {
    Q_OBJECT
public:
    explicit Activity(const ActivityInfo& info, QWidget* parent = nullptr);
    ~Activity() override;

    const ActivityInfo& info() const;

    // Shows `page` on the stage (resized to kStageSize) and takes ownership of it. The previous page
    // is deleted once control returns to the event loop, so a page may call setPage from its own
    // click handler.
    void setPage(QWidget* page);
    QWidget* page() const;

    // A "back" arrow beside the exit button: shown while an action is set, hidden for nullptr.
    // Typical use: a game page sets it to return to the activity's first screen. With an `owner`, the
    // arrow goes away with the owner, so it never calls into a page that is gone.
    void setBackAction(std::function<void()> back, QObject* owner = nullptr);

    // The round's progress as dots in the header: `asked` of `questions` answered (0 questions: no
    // dots). The back arrow clears them. Games that draw their own progress need not call it.
    void showRound(int asked, int questions);

    // Speaks the instruction (after any praise still being said) and keeps it for "listen again".
    SpeechJob* instruct(const Speech& speech);
    // The listen-again button: the child's own press, so it cuts whatever is being said.
    void listenAgain();

    // The header's level and stars; they mirror progress() (setLevel/addStars also update it and save).
    // A level higher than before is announced ("升级啦！第三关！") and celebrated.
    Progress& progress();
    // The game now played, in an activity of several that keeps each game's level apart (the game's
    // name as the activity's declaration lists it, the key its Progress takes): the rounds from here
    // on are recorded under it, so the parents see the games inside the activity. "" (the default
    // at opening) is the activity as a whole.
    // It also sets the level the coming rounds are recorded at to the game's own level.
    void setGame(const QString& game);
    // The level a round is recorded at is the level it was played at: the header's level when the
    // round began (the window opened, or the last round finished), so a level earned at the end of a
    // round goes with the next one. Where the round is played at another level (one the child chose
    // from a menu, a game's own level), say so as the round begins.
    void playLevel(int level);
    int playedLevel() const;
    void setLevel(int level);
    void addStars(int stars);
    void refreshHeader();
    // The items this activity asks (characters, cards, sums): what the child knows and what to ask
    // next (mastery.h). Made on first use; results are written with the round. An activity with
    // several games may keep each game's items apart by its game key (the key Progress takes).
    Mastery& mastery(const QString& game = {});

    // Success: a short burst of stars over the window, a cheerful sound and a spoken praise picked
    // from a few ("真棒！", "太好了！", …), said whole: the next question a game says waits for it.
    // `around` (may be null) is where the burst centres.
    void celebrate(QWidget* around = nullptr);
    // A wrong choice: a soft sound, `item` wiggles and a short kind hint is said ("再想一想。", …);
    // nothing is taken away.
    void encourage(QWidget* item = nullptr);
    // End of a round: stars earned this round drawn big, the star phrase said whole after any praise,
    // then `then` runs (if any) when the child touches "再玩一次" / the window, or after a few
    // seconds — but only while `owner` lives: a page that has gone is never called.
    void roundFinished(int starsEarned, QObject* owner, std::function<void()> then = {});

    // A content file could not be used, or a handler of the activity threw (caught by the kit, see
    // runActivity): shows `message` (e.g. "内容文件缺失：cards/animals.json")
    // on the stage with a big button back; the activity then closes and the subject window answers.
    void fail(const QString& message);

    // An activity's handler threw: logs `what` and shows the failure page (once).
    void handlerFailed(const char* what);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<ActivityWindowPrivate> d;
};

// Builds the window, says the activity's name, lets `setup` fill it, and runs it modally until the
// child closes it. Parent is the active window (the subject window). Every exception is caught and
// logged; one thrown by any event handler of the activity's widgets (a click, a timer, a key) shows
// the failure page instead of ending the program. The call always returns normally.
void runActivity(const ActivityInfo& info, const std::function<void(Activity&)>& setup) noexcept;

}  // namespace kit
