// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/window/controls.h"

namespace platform {

struct EditBox::Impl {
    QLineEdit* line = nullptr;
    std::function<void()> changed;
};

EditBox::EditBox(QWidget* parent, int x, int y, int width, int height)
    : QWidget(parent), d(std::make_unique<Impl>()) {
    setGeometry(x, y, width, height);
    d->line = new QLineEdit(this);
    d->line->setGeometry(0, 0, width, height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->line);
    // Only the user's edits come from the line edit's signal; a programmatic set raises the event
    // itself, so that it fires exactly once even when the text is unchanged.
    connect(d->line, &QLineEdit::textEdited, this, [this] {
        if (d->changed) d->changed();
    });
    show();
}

EditBox::~EditBox() = default;

void EditBox::setText(const std::string& text) {
    {
        const QSignalBlocker quiet(d->line);
        d->line->setText(QString::fromStdString(text));
    }
    if (d->changed) d->changed();
}

std::string EditBox::text() const { return d->line->text().toStdString(); }

void EditBox::setTextChangedHandler(std::function<void()> handler) { d->changed = std::move(handler); }

}  // namespace platform
