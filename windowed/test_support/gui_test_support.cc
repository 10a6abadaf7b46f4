#include "windowed/test_support/gui_test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include "windowed/run/message_list.h"

#include "engine/map/letter_code.h"
#include "engine/picture/output_names.h"
#include "windowed/app/windowed_app.h"
#include "windowed/run/generation.h"
#include "windowed/run/status_window.h"

QMessageBox::StandardButton ScriptedPrompts::Message(QWidget*, const QString& text, QMessageBox::Icon icon,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton) {
  messages.push_back({text, icon, buttons, defaultButton});
  if (answers.empty()) return defaultButton;
  const QMessageBox::StandardButton answer = answers.front();
  answers.pop_front();
  return answer;
}

QString ScriptedPrompts::FilePath(QWidget*, const FileDialogKind& kind) {
  fileDialogs.push_back(&kind);
  if (paths.empty()) return {};
  const QString path = paths.front();
  paths.pop_front();
  return path;
}

namespace {

/// Parent of the timers of actions not yet taken.
QObject* PendingActions() {
  static QObject* pending = new QObject(qApp);
  return pending;
}

}  // namespace

void CancelPendingActions() {
  for (QTimer* timer : PendingActions()->findChildren<QTimer*>()) delete timer;
}

void When(std::function<bool()> condition, std::function<void()> action) {
  auto* timer = new QTimer(PendingActions());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, condition, action] {
    if (!condition()) return;
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start();
}

namespace {

WindowedApp& TestApp() { return *static_cast<WindowedApp*>(QCoreApplication::instance()); }

}  // namespace

QString RenderSmallPicture(const char* code, bool png, const PictureOrigin& origin) {
  EngineSettings settings;
  settings.output = png ? OutputKind::kPng : OutputKind::kBitmap;
  settings.width = 40;
  settings.height = 30;
  const CoefficientSet set = DecodeLetters(code, 12);
  if (!RenderPicture(settings, set, MessageSink{}, origin).written) qFatal("no picture of %s", code);
  return QDir::current().absoluteFilePath(QString::fromStdString(ImageFileName(set, settings)));
}

Generation& TestRuns() { return TestApp().Runs(); }

StatusWindow* TestStatusWindow() { return TestRuns().CurrentStatusWindow(); }

SwitchablePrompts& TestPrompts() { return TestApp().UserPrompts(); }

WrittenMaps& TestWrittenMaps() { return TestApp().PictureMaps(); }

PictureWindowParts TestPictureParts() {
  PictureWindowParts parts = TestApp().PictureParts();
  // Each test starts from the defaults: no choice of one test is kept for
  // another, and each gallery reads the favourites of XDG_DATA_HOME as the
  // test has it.
  parts.favourites = nullptr;
  parts.settingsPath.clear();
  return parts;
}

ScriptedPrompts::ScriptedPrompts() { TestPrompts().Use(this); }

ScriptedPrompts::~ScriptedPrompts() { TestPrompts().Use(nullptr); }

bool RunOver() {
  StatusWindow* window = TestStatusWindow();
  return window != nullptr && !window->running && window->Button()->text() == "OK";
}

void CloseWhenOver(QStringList* lines) {
  When(RunOver, [lines] {
    if (lines != nullptr) {
      lines->clear();
      MessageList* list = TestStatusWindow()->List();
      for (int i = 0; i < list->Count(); ++i) *lines << list->Line(i);
    }
    QTest::mouseClick(TestStatusWindow()->Button(), Qt::LeftButton);
  });
}

TestFolder::TestFolder() : previous_(QDir::currentPath()) {
  QDir::setCurrent(dir_.path());
  TestRuns().SetLogPath(Path("OmbrithLog.txt").toStdString());
}

TestFolder::~TestFolder() { QDir::setCurrent(previous_); }

QString TestFolder::Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

QStringList TestFolder::Pictures() const {
  QStringList files = QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
  files.removeAll("OmbrithLog.txt");
  return files.filter(QRegularExpression("^(?!.*\\.kvp$)"));
}

bool SpoilKeepingSizeAndTime(const QString& path) {
  QFile file(path);
  const QDateTime modified = QFileInfo(path).lastModified();
  if (!file.open(QIODevice::ReadWrite)) return false;
  // Written out before the time is set back: nothing is written after it.
  const bool written = file.write(QByteArray(file.size(), '\0')) == file.size() && file.flush();
  const bool timed = written && file.setFileTime(modified, QFileDevice::FileModificationTime);
  file.close();
  return timed && QFileInfo(path).lastModified() == modified;
}

CapturedStandardError::CapturedStandardError() {
  fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  const QByteArray path = QFile::encodeName(QDir(dir_.path()).filePath("stderr"));
  const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file >= 0) {
    dup2(file, STDERR_FILENO);
    close(file);
  }
}

CapturedStandardError::~CapturedStandardError() {
  fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

QString CapturedStandardError::Text() const {
  fflush(stderr);
  QFile file(QDir(dir_.path()).filePath("stderr"));
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

namespace {

char runtimeFolder[] = "/tmp/drovik-gui-test.XXXXXX";

void RemoveRuntimeFolder() { QDir(QString::fromLatin1(runtimeFolder)).removeRecursively(); }

}  // namespace

void PrepareGuiTestEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (mkdtemp(runtimeFolder) != nullptr) {
    setenv("XDG_RUNTIME_DIR", runtimeFolder, 1);
    // The user's own settings and favourites are never read or written.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
      setenv(variable, (std::string(runtimeFolder) + "/" + variable).c_str(), 1);
    atexit(RemoveRuntimeFolder);
  }
}
