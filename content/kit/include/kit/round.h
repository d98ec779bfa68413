// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A round of questions: counts first-try answers and turns them into 0–3 stars. Plain logic, no
// widgets, so games and tests share it.
#include <random>
#include <vector>

namespace kit {

class Round {
public:
    // KALINDO_ROUND_LENGTH=N in the environment makes every round at most N questions long: for
    // content authors who want to see a round's end, and for the tests that play whole rounds
    // through the real activities with the sound on. It never lengthens a round.
    explicit Round(int questions = 10);

    // Records the answer to the current question. A wrong answer does not end the question: the
    // child tries again, but only a first-try answer counts toward the stars.
    // Returns true when the answer was right (the question is over).
    bool answer(bool right);
    int asked() const { return m_asked; }  // questions finished
    int questions() const { return m_questions; }
    int firstTry() const { return m_firstTry; }
    bool done() const { return m_asked >= m_questions; }
    // 3 stars for 90 % first-try answers, 2 for 70 %, 1 for 40 %, else 0 (never below 1 when the
    // round was finished with at least one right answer: a finished round is always rewarded).
    int stars() const;
    // The level rises after a round of 2 or 3 stars.
    bool levelUp() const { return done() && stars() >= 2; }

private:
    int m_questions;
    int m_asked = 0;
    int m_firstTry = 0;
    bool m_missedCurrent = false;
};

// A random pick that never repeats the previous pick back to back (when there is a choice).
class NoRepeat {
public:
    explicit NoRepeat(unsigned seed = std::random_device{}()) : m_rng(seed) {}
    int pick(int count);
    std::mt19937& rng() { return m_rng; }

private:
    std::mt19937 m_rng;
    int m_last = -1;
};

}  // namespace kit
