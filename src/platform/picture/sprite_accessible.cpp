// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite surface as assistive tools see it: its named items as push buttons over their sprites.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

#include "platform/picture/animation_box.h"

namespace platform {

namespace {

class SurfaceAccessible;

// One item of the surface: it has no object of its own, so the surface's interface makes and keeps it.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(AnimationBox* box, int index) : m_box(box), m_index(index) {}
    bool isValid() const override {
        return m_box && m_index < static_cast<int>(m_box->accessibleSprites().size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_box ? m_box->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_box.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return QString();
        return QString::fromStdString(m_box->accessibleSprites()[m_index].name);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        const std::int32_t id = m_box->accessibleSprites()[m_index].sprite;
        const QRect local(m_box->spriteLeft(id), m_box->spriteTop(id), m_box->spriteWidth(id),
                          m_box->spriteHeight(id));
        return QRect(m_box->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = m_box && m_box->accessibleFocus() == m_index;
        s.invisible = !m_box || !m_box->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !isValid()) return;
        // Later, from the event loop: the press may open a window with a loop of its own, and the
        // assistive tool waits for the answer to its call.
        QMetaObject::invokeMethod(
            m_box.data(),
            [box = m_box, index = m_index] {
                if (box && index < static_cast<int>(box->accessibleSprites().size()) &&
                    box->accessibleSprites()[index].press)
                    box->accessibleSprites()[index].press();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<AnimationBox> m_box;
    int m_index;
};

class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(AnimationBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}
    ~SurfaceAccessible() override {
        for (const auto& [index, id] : m_children) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return static_cast<int>(box()->accessibleSprites().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        auto found = m_children.find(index);
        if (found == m_children.end()) {
            auto* item = new ItemAccessible(box(), index);
            found = m_children.emplace(index, QAccessible::registerAccessibleInterface(item)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : m_children)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int focus = box()->accessibleFocus();
        return focus >= 0 ? child(focus) : nullptr;
    }

private:
    AnimationBox* box() const { return static_cast<AnimationBox*>(widget()); }
    mutable std::map<int, QAccessible::Id> m_children;
};

QAccessibleInterface* surfaceAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::AnimationBox") && object && object->isWidgetType())
        return new SurfaceAccessible(static_cast<AnimationBox*>(object));
    return nullptr;
}

}  // namespace

void AnimationBox::setAccessibleSprites(std::vector<AccessibleSprite> items) {
    static const bool installed = [] {
        QAccessible::installFactory(surfaceAccessible);
        return true;
    }();
    (void)installed;
    m_accessible = std::move(items);
    QAccessibleEvent changed(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}

void AnimationBox::setAccessibleFocus(int index) {
    if (index < -1 || index >= static_cast<int>(m_accessible.size())) index = -1;
    if (index == m_accessibleFocus) return;
    m_accessibleFocus = index;
    if (index < 0 || !QAccessible::isActive()) return;
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(this);
    if (!surface) return;
    if (QAccessibleInterface* item = surface->child(index)) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace platform
