#include "windowed/form/mnemonic_cycle.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QShortcutEvent>

namespace {

/// A control's mnemonic and the control it gives the focus to.
struct Mnemonic {
  QKeySequence key;
  QWidget* target = nullptr;
};

Mnemonic MnemonicOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control))
    return {QKeySequence::mnemonic(label->text()), label->buddy()};
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    return {QKeySequence::mnemonic(button->text()), button};
  return {};
}

}  // namespace

MnemonicCycle::MnemonicCycle(QWidget* form) : QObject(form), form_(form) {
  for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (MnemonicOf(child).target != nullptr) child->installEventFilter(this);
  }
}

bool MnemonicCycle::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  const auto* shortcut = static_cast<QShortcutEvent*>(event);
  // Qt marks a key that several controls share; one of its own (a button
  // that is pressed, a label that hands over the focus) keeps Qt's handling.
  if (!shortcut->isAmbiguous()) return false;
  if (QWidget* next = NextFor(shortcut->key())) {
    next->setFocus(Qt::ShortcutFocusReason);
    // Shows the focus frame, as a move by the keyboard does.
    form_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  }
  return true;
}

QWidget* MnemonicCycle::NextFor(const QKeySequence& key) const {
  QWidget* focus = form_->focusWidget();
  while (focus != nullptr && focus->parentWidget() != form_) focus = focus->parentWidget();
  // The focus chain is the order of the Tab key; a label stands just before
  // the control it leads to.
  QWidget* first = nullptr;
  bool pastFocus = focus == nullptr;
  for (QWidget* w = form_->nextInFocusChain(); w != nullptr && w != form_; w = w->nextInFocusChain()) {
    if (w == focus) pastFocus = true;
    if (w == focus || w->parentWidget() != form_) continue;
    const Mnemonic mnemonic = MnemonicOf(w);
    if (mnemonic.target == nullptr || mnemonic.key != key || !mnemonic.target->isEnabled() ||
        !mnemonic.target->isVisibleTo(form_))
      continue;
    if (pastFocus) return mnemonic.target;
    if (first == nullptr) first = mnemonic.target;
  }
  return first;
}
