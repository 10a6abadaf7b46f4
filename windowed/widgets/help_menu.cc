#include "windowed/widgets/help_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>

#include "windowed/widgets/manual_page.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/window_placement.h"

namespace {

/// The manual window's size in characters of its font: a man page's lines
/// are set for 80 columns.
constexpr int kManualColumns = 90;
constexpr int kManualLines = 40;
/// Pixels around the text.
constexpr int kManualMargin = 12;

}  // namespace

QMenu* AddHelpMenu(QMainWindow* window, const HelpCommands& help, const char* title) {
  QMenu* menu = window->menuBar()->addMenu(QString::fromLatin1(title));
  QAction* manual = menu->addAction(QStringLiteral("&Manual"), window,
                                    [window, page = help.manualPage] { ShowManual(window, page); });
  manual->setObjectName(QStringLiteral("helpManual"));
  manual->setShortcut(QKeySequence(Qt::Key_F1));
  if (help.about) {
    QAction* about = menu->addAction(QStringLiteral("&About Drovik..."), window,
                                     [window, about = help.about] { about(window); });
    about->setObjectName(QStringLiteral("helpAbout"));
  }
  return menu;
}

QTextBrowser* ShowManual(QWidget* owner, const std::string& page) {
  auto* browser = new QTextBrowser(owner);
  browser->setWindowFlag(Qt::Window);
  browser->setAttribute(Qt::WA_DeleteOnClose);
  browser->setWindowTitle(QString::fromLatin1(kManualTitle));
  browser->setWindowIcon(ProgramIcon());
  browser->setObjectName(QStringLiteral("manual"));
  browser->setOpenLinks(false);
  browser->document()->setDocumentMargin(kManualMargin);
  browser->setHtml(QString::fromStdString(ManualPageHtml(page).html));
  const QFontMetrics metrics = browser->fontMetrics();
  browser->resize(metrics.horizontalAdvance(QLatin1Char('n')) * kManualColumns,
                  metrics.lineSpacing() * kManualLines);
  FitOnScreen(browser);
  browser->show();
  return browser;
}
