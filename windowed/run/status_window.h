// The status window of a run: the engine's messages as list lines and one
// button, "Abort" while the run lasts and "OK" after it.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>

class MessageList;
class QPushButton;

/// Window-size types of OnSize.
constexpr int kSizeRestored = 0;
constexpr int kSizeMinimized = 1;

class StatusWindow : public QDialog {
  Q_OBJECT

 public:
  /// owner: the main dialog, which the window blocks while it is modal;
  /// other windows of the program stay usable.
  explicit StatusWindow(QWidget* owner);
  ~StatusWindow() override;

  /// Adds a message to the list. Called from the worker, it waits until the
  /// user-interface thread has added it.
  void AppendMessage(const char* text);
  /// On the worker, after the summary: the run is over. The button becomes
  /// "OK", or the window closes when the run came from the command line.
  void RunFinished(bool fromCommandLine);
  /// The button, Esc, Enter and the close box: while the run lasts a request
  /// to stop, afterwards the window closes.
  void OnCancel();
  /// Minimizing the window hides it and tells its owner (Minimized), which
  /// the main dialog takes as its own minimizing.
  void OnSize(int type);

  MessageList* List() const { return list_; }
  QPushButton* Button() const { return button_; }

  std::atomic<bool> running{true};          ///< the run is in progress
  std::atomic<bool> abortRequested{false};  ///< the user asked the run to stop

 signals:
  /// The window was minimized and has hidden itself.
  void Minimized();

 protected:
  void accept() override { OnCancel(); }
  void reject() override { OnCancel(); }
  void changeEvent(QEvent* event) override;

 private:
  /// Runs work on the user-interface thread and waits until it is done.
  void OnUiThread(const std::function<void()>& work);

  MessageList* list_;
  QPushButton* button_;
  bool lineOpen_ = false;  ///< the list's last line is unfinished
};
