// The Help menu of the picture windows: the manual (F1), shown in a window of
// its own from the page built into the program, and the About box. The
// application makes the commands, as it knows the page and the About box.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QMainWindow;
class QMenu;
class QTextBrowser;
class QWidget;

/// What a window's Help menu shows.
struct HelpCommands {
  /// The program's manual page, as troff text (the installed drovik.1).
  std::string manualPage;
  /// Shows the About box over window; empty: no About entry.
  std::function<void(QWidget* window)> about;
};

/// The title of the window that shows the manual.
constexpr const char* kManualTitle = "Drovik Manual";

/// The Help menu's title where no other control of the window takes Alt+H.
constexpr const char* kHelpMenuTitle = "&Help";

/// Adds a Help menu titled title, with "Manual" (F1) and "About Drovik...",
/// to window's menu bar.
QMenu* AddHelpMenu(QMainWindow* window, const HelpCommands& help, const char* title = kHelpMenuTitle);

/// Opens a window showing page (troff text) as formatted text, owned by
/// owner and deleted when closed. Its text browser is returned; its window()
/// is the window.
QTextBrowser* ShowManual(QWidget* owner, const std::string& page);
