// Mnemonics that several controls of a form share. Pressing one moves the
// focus to the next control after the focused one that has it, round the
// form, as dialog managers do. Qt on its own takes the sharers in a fixed
// turn whatever has the focus, so a user in one field could land in another
// that shares its letter without noticing.
#pragma once

#include <QObject>

class QKeySequence;
class QWidget;

class MnemonicCycle : public QObject {
  Q_OBJECT

 public:
  /// Watches the mnemonics of the form's direct children: those of labels,
  /// which lead to their buddies, and those of buttons. Made after the
  /// controls; owned by the form.
  explicit MnemonicCycle(QWidget* form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The control that key leads to: the first after the focused control, in
  /// the order of the Tab key, whose mnemonic key is, else the first of all;
  /// only enabled controls that can be seen count. Null when there is none.
  QWidget* NextFor(const QKeySequence& key) const;

  QWidget* form_;
};
