// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic quiz of 初级算数 and 高级算数: the question as numbers and as pictures (or, within a
// hundred, as column arithmetic worked place by place), read aloud, answered on the number pad.
#include "arith.h"
#include "page.h"

namespace sxxxs {

class ArithQuizPage : public QuizPage {
    Q_OBJECT
public:
    ArithQuizPage(kit::Activity& a, const std::vector<ArithLevel>& levels, int level,
                  std::function<void()> back);
    const Arith& question() const { return m_q; }
    // In column arithmetic: the place being worked on (0 ones), or -1 outside column arithmetic.
    int currentPlace() const;

protected:
    void ask() override;
    void padEntered(int value) override;

private:
    void speakStep();
    void paintArt(QPainter& p, const QRectF& r);
    void paintColumns(QPainter& p, const QRectF& r);

    const ArithLevel& m_level;
    Arith m_q;
    std::vector<Arith> m_asked;  // this round's questions so far
    QStringList m_known;         // the sums the record holds for this activity
    static constexpr int kFreshCandidates = 6;
    std::vector<ColumnStep> m_steps;
    int m_step = 0;  // steps written so far
    QString m_thing;
    Canvas* m_prompt;
    Canvas* m_art;
};

}  // namespace sxxxs
