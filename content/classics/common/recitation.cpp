// SPDX-License-Identifier: GPL-3.0-or-later
#include "recitation.h"

#include <kit/voice.h>

namespace jdsds {

namespace {
// Recitation is slower than talk and breathes between lines, as a teacher reads to a class.
constexpr double kRate = 0.85;
constexpr int kLinePauseMs = 450;
}  // namespace

Recitation::Recitation(QObject* parent) : QObject(parent) {
    m_turn.setSingleShot(true);
    m_turn.setTimerType(Qt::PreciseTimer);  // the child's turn is as long as it says
    connect(&m_turn, &QTimer::timeout, this, [this] {
        if (m_mode != Mode::FollowMe) return;
        const int next = m_from + 1;
        if (next >= m_to) {
            m_mode = Mode::Idle;
            setLit(-1, -1);
            emit finished();
            return;
        }
        speak(next, next + 1);
    });
}

Recitation::~Recitation() { stop(); }

void Recitation::setLines(const std::vector<Line>& lines) {
    stop();
    m_lines = lines;
}

int Recitation::turnMs(int syllables) {
    // A young child says about two syllables a second when reciting; a little extra to start.
    return 1500 + syllables * 450;
}

void Recitation::read(int from, int to) {
    stop();
    if (to < 0 || to > int(m_lines.size())) to = int(m_lines.size());
    if (from < 0 || from >= to) return;
    m_mode = Mode::Reading;
    m_to = to;
    speak(from, to);
}

void Recitation::followMe(int from, int to) {
    stop();
    if (to < 0 || to > int(m_lines.size())) to = int(m_lines.size());
    if (from < 0 || from >= to) return;
    m_mode = Mode::FollowMe;
    m_to = to;
    speak(from, from + 1);
}

void Recitation::stop() {
    m_turn.stop();
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    if (m_mode != Mode::Idle && m_job) m_job->cancel();
    m_mode = Mode::Idle;
    setLit(-1, -1);
}

void Recitation::speak(int from, int to) {
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    m_from = from;
    kit::Speech speech;
    for (int i = from; i < to; ++i) {
        kit::Utterance u = kit::zh(m_lines[i].text, m_lines[i].reading());
        u.rate = kRate;
        u.pauseAfterMs = kLinePauseMs;
        speech.push_back(u);
    }
    setLit(from, m_lines[from].charOfSyllable(0));
    // Its own job: another page's speech or the kit's praise ending moves nothing here.
    kit::SpeechJob* job = kit::voice().say(speech, this);
    m_connections << connect(job, &kit::SpeechJob::unitStarted, this, &Recitation::onUnit);
    m_connections << connect(job, &kit::SpeechJob::finished, this, &Recitation::onVoiceFinished);
    m_job = job;
}

void Recitation::onUnit(int utterance, int unit) {
    const int line = m_from + utterance;
    if (line < 0 || line >= int(m_lines.size())) return;
    const int ch = m_lines[line].charOfSyllable(unit);
    if (ch >= 0) setLit(line, ch);
}

void Recitation::onVoiceFinished() {
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    if (m_mode == Mode::FollowMe) {
        const int line = m_from;
        setLit(line, -1);
        const int ms = turnMs(m_lines[line].syllableCount());
        emit yourTurn(line, ms);
        m_turn.start(ms);
        return;
    }
    m_mode = Mode::Idle;
    setLit(-1, -1);
    emit finished();
}

void Recitation::setLit(int line, int ch) {
    if (line == m_line && ch == m_char) return;
    m_line = line;
    m_char = ch;
    emit lit(line, ch);
}

}  // namespace jdsds
