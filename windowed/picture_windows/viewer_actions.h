// The viewer's commands as its menus (Picture, View, Colours, then Help)
// and its tool bar show them: their texts, keys and order, and which of
// them a picture allows. The viewer connects each to what it does.
#pragma once

class QAction;
class QMainWindow;
class QMenu;
struct HelpCommands;

struct ViewerActions {
  /// Adds the menus and the tool bar to window, and connects Close.
  /// panel: the colour panel's dock's toggle, in the Colours menu; form:
  /// whether "Use in Form" is offered; help: the Help menu's commands
  /// (null: no Help menu).
  static ViewerActions In(QMainWindow* window, QAction* panel, bool form, const HelpCommands* help);

  /// Enables what the picture allows: map: a map is shown (not an image);
  /// the history has views to go back or forward to; the view can be used
  /// in the form.
  void Enable(bool map, bool canGoBack, bool canGoForward, bool canUseInForm) const;
  /// Enables Animate Trail and Save Keyframes: the history walks through
  /// two views or more.
  void EnableTrail(bool trail) const;
  /// Adds action to the Picture menu, above Close.
  void AddToPicture(QAction* action) const;

  QMenu* pictureMenu = nullptr;
  QAction *save = nullptr, *video = nullptr, *animate = nullptr, *saveKeyframes = nullptr, *form = nullptr;
  QAction *back = nullptr, *forward = nullptr, *zoomIn = nullptr, *zoomOut = nullptr;
  QAction *frame = nullptr, *home = nullptr, *neighbours = nullptr, *orbit = nullptr;
  QAction *colormap = nullptr, *builtin = nullptr, *colourFile = nullptr;
  QAction *reverse = nullptr, *cycling = nullptr, *savePalette = nullptr;
};
