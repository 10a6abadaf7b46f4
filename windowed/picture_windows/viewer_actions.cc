/*
 * Builds a viewer window's menus and tool bar and hands their actions back as a struct of bare
 * pointers. In must run first, since the other methods use those pointers unchecked; Qt's menus
 * own the actions, so a copy of the struct is good only while the window lives. Apart from Close,
 * the actions made here are left for the caller to connect. Enable and EnableTrail then share the
 * greying between them, and AddToPicture puts in actions made elsewhere.
 */
#include "windowed/picture_windows/viewer_actions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

#include "windowed/widgets/help_menu.h"

ViewerActions ViewerActions::In(QMainWindow* window, QAction* panel, bool form, const HelpCommands* help) {
  ViewerActions a;
  QMenu* picture = window->menuBar()->addMenu(QStringLiteral("&Picture"));
  a.pictureMenu = picture;
  a.save = picture->addAction(QStringLiteral("&Save Picture..."));
  a.save->setShortcut(QKeySequence::Save);
  a.video = picture->addAction(QStringLiteral("Make &Video..."));
  a.animate = picture->addAction(QStringLiteral("Animate &Trail..."));
  a.animate->setToolTip(QStringLiteral("A morph video through the views of the history"));
  a.saveKeyframes = picture->addAction(QStringLiteral("Save &Keyframes..."));
  a.saveKeyframes->setToolTip(QStringLiteral("The views of the history as a keyframe file for ombrith"));
  a.form = picture->addAction(QStringLiteral("&Use in Form"));
  // Made even when it is not offered, and only hidden, so that Enable and the tool bar below can
  // use the pointer without a null test.
  a.form->setVisible(form);
  picture->addSeparator();
  picture->addAction(QStringLiteral("&Close"), QKeySequence::Close, window, &QWidget::close);
  QMenu* view = window->menuBar()->addMenu(QStringLiteral("&View"));
  a.back = view->addAction(QStringLiteral("&Back"));
  a.back->setShortcut(QKeySequence(Qt::Key_Backspace));
  a.forward = view->addAction(QStringLiteral("For&ward"));
  a.forward->setObjectName(QStringLiteral("forward"));
  a.forward->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Backspace), QKeySequence::Forward});
  a.zoomIn = view->addAction(QStringLiteral("Zoom &In"));
  // "=" is "+" without Shift on many keyboards.
  a.zoomIn->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
  a.zoomOut = view->addAction(QStringLiteral("Zoom &Out"));
  a.zoomOut->setShortcut(QKeySequence(Qt::Key_Minus));
  view->addSeparator();
  a.frame = view->addAction(QStringLiteral("&Frame"));
  a.frame->setShortcut(QKeySequence(Qt::Key_F));
  a.home = view->addAction(QStringLiteral("&Home"));
  a.home->setShortcut(QKeySequence(Qt::Key_H));
  a.neighbours = view->addAction(QStringLiteral("&Neighbours"));
  a.neighbours->setShortcut(QKeySequence(Qt::Key_N));
  QMenu* colours = window->menuBar()->addMenu(QStringLiteral("&Colours"));
  a.colormap = colours->addAction(QStringLiteral("&Colormap File..."));
  a.builtin = colours->addAction(QStringLiteral("&Built-in Palette"));
  colours->addSeparator();
  panel->setText(QStringLiteral("Colour &Panel"));
  // The menu takes no ownership of an action made elsewhere: the toggle still belongs to its
  // maker.
  colours->addAction(panel);
  a.colourFile = colours->addAction(QStringLiteral("Colormap or &GIMP Palette..."));
  a.reverse = colours->addAction(QStringLiteral("&Reverse Palette"));
  a.reverse->setCheckable(true);
  a.cycling = colours->addAction(QStringLiteral("Colour C&ycling"));
  a.cycling->setCheckable(true);
  a.cycling->setShortcut(QKeySequence(Qt::Key_Space));
  colours->addSeparator();
  a.savePalette = colours->addAction(QStringLiteral("Save Pa&lette..."));
  QToolBar* tools = window->addToolBar(QStringLiteral("Viewer"));
  tools->setMovable(false);
  // The tool bar shows the very actions of the menus, so text, enabled state and check marks are
  // set once for both. Buttons come in the order added: orbit, made further down, is added after
  // this loop and so stands last.
  for (QAction* action : {a.back, a.forward, a.save, a.form, a.colormap, a.builtin}) tools->addAction(action);
  view->addSeparator();
  a.orbit = view->addAction(QStringLiteral("O&rbit"));
  a.orbit->setCheckable(true);
  a.orbit->setToolTip(QStringLiteral("Orbit: a click shows the orbit of the point (Ctrl+click always does)"));
  tools->addAction(a.orbit);
  if (help != nullptr) AddHelpMenu(window, *help);
  return a;
}

void ViewerActions::Enable(bool map, bool canGoBack, bool canGoForward, bool canUseInForm) const {
  // animate and saveKeyframes are not here because EnableTrail sets them. The zooms, Frame, Home
  // and Neighbours are not touched either and stay enabled.
  for (QAction* action : {orbit, save, video, colormap, builtin, colourFile, reverse, cycling, savePalette})
    action->setEnabled(map);
  back->setEnabled(map && canGoBack);
  forward->setEnabled(map && canGoForward);
  form->setEnabled(map && canUseInForm);
}

void ViewerActions::EnableTrail(bool trail) const {
  animate->setEnabled(trail);
  saveKeyframes->setEnabled(trail);
}

void ViewerActions::AddToPicture(QAction* action) const {
  const QList<QAction*> actions = pictureMenu->actions();
  const auto separator =
      std::find_if(actions.begin(), actions.end(), [](const QAction* item) { return item->isSeparator(); });
  // Inserting before the first separator puts repeated additions after Use in Form, in the order
  // of the calls. With no separator, inserting before null appends.
  pictureMenu->insertAction(separator == actions.end() ? nullptr : *separator, action);
}
