// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace platform {

// One question of the parent gate: the text shown and the number that answers it.
struct ParentGateQuestion {
    std::string text;
    int answer = 0;
};

// What the gate window says; the program chooses the words.
struct ParentGateTexts {
    std::string title;    // the heading, also the window's name to the window system
    std::string prompt;   // the line above the question
    std::string wrong;    // shown with the next question after a wrong answer
    std::string confirm;  // the button that checks the answer (Enter does the same)
    std::string cancel;   // the button that gives up (Escape does the same)
    std::string erase;    // the pad key that takes back the last digit (Backspace does the same)
};

// Asks a grown-up to answer a question before something goes ahead. A frameless rounded window opens
// modal over the program's topmost window, centred on it, with the keyboard in it; the answer is typed
// on its number pad or with the digit keys, at most four digits. A right answer closes it and returns
// true. A wrong one takes a fresh question from `nextQuestion` and shows `texts.wrong`; after `tries`
// wrong answers in a row the window closes and returns false, as cancel, Escape and a close through
// the window system do. `nextQuestion` gives the first question too.
bool askParentGate(const ParentGateTexts& texts, const std::function<ParentGateQuestion()>& nextQuestion,
                   int tries);

}  // namespace platform
