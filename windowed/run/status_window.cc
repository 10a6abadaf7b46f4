/*
 * Brings a run's messages from the worker thread into a list on screen and carries the user's wish
 * to stop back to the run as a flag. AppendMessage and RunFinished hand their widget work to
 * OnUiThread, which calls it directly or makes the worker wait for the user-interface thread. The
 * button, Esc, Enter and the close box meet in OnCancel, where running decides between setting
 * abortRequested and closing the dialog. RunFinished therefore clears running before anything
 * else.
 */
#include "windowed/run/status_window.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPushButton>
#include <QThread>
#include <string>

#include "windowed/run/message_lines.h"
#include "windowed/run/message_list.h"
#include "windowed/widgets/control_ids.h"
#include "windowed/widgets/dialog_units.h"
#include "windowed/widgets/program_icon.h"

namespace {

constexpr int kStatusFontPoints = 10;
constexpr int kListId = 1023;

/// The line rules' view of the list widget.
class ListLines : public LineList {
 public:
  explicit ListLines(MessageList* list) : list_(list) {}
  int Count() const override { return list_->Count(); }
  std::string Line(int index) const override { return list_->Line(index).toStdString(); }
  void Delete(int index) override { list_->Delete(index); }
  void Add(const std::string& line) override { list_->Add(QString::fromStdString(line)); }
  void SelectLast() override { list_->SetCurrentRow(list_->Count() - 1); }

 private:
  MessageList* list_;
};

}  // namespace

StatusWindow::StatusWindow(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Ombrith Status"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(kStatusFontPoints);
  setFont(fixed);
  // The units are worked out from this font, so its point size must be set before this.
  const DialogUnits units(fixed);

  list_ = new MessageList(this);
  list_->setObjectName(ControlName(kListId));
  list_->setGeometry(units.ToPixels(7, 7, 298, 112));

  button_ = new QPushButton(QStringLiteral("Abort"), this);
  button_->setObjectName(ControlName(kIdQuit));
  units.Place(button_, 255, 128, 50, 14, DialogUnits::Growth::kBothSides);
  connect(button_, &QPushButton::clicked, this, &StatusWindow::OnCancel);
  setFixedSize(units.ToPixels(0, 0, 312, 150).size());
}

StatusWindow::~StatusWindow() = default;

void StatusWindow::OnUiThread(const std::function<void()>& work) {
  // A blocking queued call to the caller's own thread would deadlock, hence the direct call.
  // Because the worker waits, the work may capture its locals by reference.
  if (QThread::currentThread() == thread()) {
    work();
  } else {
    QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
  }
}

/// The list is changed by the user-interface thread while the caller waits,
/// so lineOpen_ is only ever touched by one thread at a time. A text of line
/// ends alone changes nothing but lineOpen_ and needs no call at all.
void StatusWindow::AppendMessage(const char* text) {
  const std::string_view view(text);
  if (view.find_first_not_of('\n') == std::string_view::npos) {
    if (!view.empty()) lineOpen_ = false;
    return;
  }
  OnUiThread([&] {
    ListLines lines(list_);
    AddMessageText(lines, lineOpen_, view);
  });
}

void StatusWindow::RunFinished(bool fromCommandLine) {
  // Cleared before OnCancel is called below; otherwise a command-line run would only request an
  // abort and its window would stay open.
  running = false;
  if (fromCommandLine) {
    OnUiThread([this] { OnCancel(); });
  } else {
    OnUiThread([this] { button_->setText(QStringLiteral("OK")); });
  }
}

void StatusWindow::OnCancel() {
  if (running) {
    abortRequested = true;
    return;
  }
  // Named with its class because this window's own reject() calls OnCancel and would recurse
  // without end.
  QDialog::reject();
}

void StatusWindow::OnSize(int type) {
  if (type != kSizeMinimized) return;
  hide();
  emit Minimized();
  hide();
}

void StatusWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) OnSize(isMinimized() ? kSizeMinimized : kSizeRestored);
}
