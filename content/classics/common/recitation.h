// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads lines aloud with the voice and says which character is being heard, so the page can light the
// line and the character as the voice goes. Two ways: straight through, or "read after me", which
// stops after every line and leaves the child time to say it before the next one.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "classic.h"
#include "kit/voice.h"

namespace jdsds {

class Recitation : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Reading, FollowMe };

    explicit Recitation(QObject* parent = nullptr);
    ~Recitation() override;

    void setLines(const std::vector<Line>& lines);
    const std::vector<Line>& lines() const { return m_lines; }

    // Lines [from, to) in one go; to = -1 means to the end.
    void read(int from, int to = -1);
    // Lines [from, to) one at a time, each followed by the child's turn.
    void followMe(int from, int to = -1);
    void stop();

    Mode mode() const { return m_mode; }
    int litLine() const { return m_line; }
    int litChar() const { return m_char; }

    // How long the child's turn lasts after a line of `syllables` syllables, in milliseconds.
    static int turnMs(int syllables);

signals:
    // Line `line`, character index `ch` of its text, is being heard; (-1, -1) when nothing is lit.
    void lit(int line, int ch);
    // Read after me: the voice finished line `line`; the child has `ms` milliseconds to say it.
    void yourTurn(int line, int ms);
    // Everything asked for was read (not emitted after stop()).
    void finished();

private:
    void speak(int from, int to);
    void onUnit(int utterance, int unit);
    void onVoiceFinished();
    void setLit(int line, int ch);

    std::vector<Line> m_lines;
    Mode m_mode = Mode::Idle;
    int m_from = 0;  // first line of the speech now playing
    int m_to = 0;    // end of the whole request
    int m_line = -1;
    int m_char = -1;
    QTimer m_turn;
    QList<QMetaObject::Connection> m_connections;
    QPointer<kit::SpeechJob> m_job;
};

}  // namespace jdsds
