// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/round.h"

#include <cstdlib>

namespace kit {

namespace {

int shortenedTo(int questions) {
    const char* value = std::getenv("KALINDO_ROUND_LENGTH");
    if (!value || !*value) return questions;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != '\0' || n < 1 || n >= questions) return questions;
    return int(n);
}

}  // namespace

Round::Round(int questions) : m_questions(shortenedTo(questions)) {}

bool Round::answer(bool right) {
    if (done()) return right;
    if (!right) {
        m_missedCurrent = true;
        return false;
    }
    if (!m_missedCurrent) ++m_firstTry;
    m_missedCurrent = false;
    ++m_asked;
    return true;
}

int Round::stars() const {
    if (m_questions <= 0 || m_asked == 0) return 0;
    const int percent = m_firstTry * 100 / m_questions;
    int stars = percent >= 90 ? 3 : percent >= 70 ? 2 : percent >= 40 ? 1 : 0;
    // Finishing a round is always worth a star: a child who kept trying is not sent away empty.
    if (done() && stars == 0) stars = 1;
    return stars;
}

int NoRepeat::pick(int count) {
    if (count <= 0) return -1;
    if (count == 1) return m_last = 0;
    std::uniform_int_distribution<int> dist(0, count - 1);
    int value = dist(m_rng);
    while (value == m_last) value = dist(m_rng);
    return m_last = value;
}

}  // namespace kit
