// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "儿童折纸": the models as buttons showing the finished figure; a model as a sequence of diagrams with
// the fold line and arrow of the next fold, the fold animated when the child goes on, each step spoken.
#include <QWidget>

#include <kit/activity.h>
#include <kit/widgets.h>

#include "origami.h"
#include "text.h"

class QVariantAnimation;

namespace ylzhs {

class FoldingPage : public QWidget {
    Q_OBJECT
public:
    FoldingPage(kit::Activity& a, const origami::Model& model, QWidget* parent = nullptr);
    int current() const { return m_current; }
    void next();
    void previous();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void say();
    kit::Activity& m_a;
    origami::Model m_model;
    std::vector<origami::Paper> m_states;
    int m_current = 0;  // the paper after this many steps; the next step is steps[m_current]
    double m_t = 0;     // part way through steps[m_current] while it is animated
    QVariantAnimation* m_animation = nullptr;
    kit::PictureButton* m_prev = nullptr;
    kit::PictureButton* m_next = nullptr;
};

void runFolding(kit::Activity& a, const QString& file);

}  // namespace ylzhs
