// The neighbours window: the maps one letter step from a centre map and
// random mutations of it, each as a small picture at one view (the viewer's
// or the picture's own) in the centre's colours, with its code and score
// under it, best first as they come in. "More" adds eight mutations; "Go"
// (or Enter) makes the selected map the centre, "Back" returns along the
// trail of centres; a double click opens a map in a viewer at the view. The
// list and the trail are NeighbourList's; the pictures render on every core
// (NeighbourRenderer), and a new centre, or closing, stops them.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>
#include <set>

#include "engine/map/palette_entries.h"
#include "engine/picture/picture_text.h"
#include "windowed/picture_windows/morph_preview.h"
#include "windowed/picture_windows/neighbour_renderer.h"
#include "windowed/pictures/neighbour_list.h"
#include "windowed/pictures/trail_keyframes.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Prompts;
struct LastVideoChoices;

/// The seed of a centre's first mutations: the same maps each time it is
/// shown; More draws with the seeds after it.
inline constexpr uint32_t kFirstMutationSeed = 1;

/// Opens a window of text's map at its view, which owner owns: what a double
/// click on a map does (ViewerWindow::MapOpener, a viewer). Returns it.
using OpenMap = std::function<QWidget*(const PictureText& text, QWidget* owner)>;

class NeighboursWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// The maps near view.set over view.frame's view, coloured as view is;
  /// each picture is that view at the engine's thumbnail size. openMap
  /// opens the maps double-clicked.
  NeighboursWindow(const PictureText& view, OpenMap openMap, QWidget* parent = nullptr);
  ~NeighboursWindow() override;

  const NeighbourList& List() const { return list_; }
  /// The view each map is rendered at: the view asked for at the thumbnail
  /// size.
  const PictureFrame& ThumbnailFrame() const { return look_.frame; }
  /// The maps shown, in the order shown: their number, code, score, picture
  /// and the text under it.
  int Count() const;
  QString Code(int row) const;
  double Score(int row) const;
  QImage Image(int row) const;
  QString Label(int row) const;
  /// How many of the centre's maps are still being rendered.
  int Pending() const;
  /// The text at the top: the centre's code, its score once known, the trail.
  QString CentreText() const;
  /// The list the pictures are shown in, and the buttons.
  QListWidget* Thumbnails() const { return thumbnails_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* GoButton() const { return go_; }
  QPushButton* MoreButton() const { return more_; }
  QPushButton* AnimateButton() const { return animate_; }
  QPushButton* SaveKeyframesButton() const { return saveKeyframes_; }

  /// What "Animate Trail..." and "Save Keyframes..." work with: prompts ask
  /// for the files, last holds the last video's choices (null: none), and
  /// screen plays the preview (null: the centre's picture does). Until
  /// given, the two buttons are hidden.
  void UseForAnimation(Prompts& prompts, LastVideoChoices* last, MorphPreview::Screen screen = {});
  /// The trail as a walk: each centre left, then the centre, at the view.
  std::vector<WalkStop> TrailStopsShown() const;
  /// "Animate Trail...": a morph video through the trail's maps.
  void AnimateTrail();
  /// "Save Keyframes...": the trail as a keyframe file for ombrith.
  void SaveTrailKeyframes();

  /// Makes the map shown at row the selected one.
  void Select(int row);
  /// Makes the selected map the centre; false when none is selected.
  bool Go();
  /// The centre before the last Go again; false when there is none.
  bool Back();
  /// Adds eight new mutations of the centre.
  void More();
  /// Opens the map shown at row at the view, in the window openMap makes,
  /// which this window owns; null for a row out of range.
  QWidget* OpenViewer(int row);

 signals:
  /// A map's picture is shown (or could not be rendered); Pending() says
  /// how many are to come.
  void ThumbnailShown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Shows the list's centre and renders its maps, stopping those of the
  /// centre before.
  void ShowCentre();
  void Take(quint64 batch, int id, double score, const QImage& image);
  void Fail(quint64 batch, int id);
  /// The centre's text and picture, the buttons and the status bar.
  void ShowState();
  /// The index in the list of the map shown at row.
  std::optional<size_t> IndexAt(int row) const;

  const OpenMap openMap_;
  /// The view asked for, at its own size: the viewers open at it.
  const PictureText view_;
  /// view_ at the thumbnail size, unsmoothed: how each map is rendered.
  PictureText look_;
  Palette palette_;
  NeighbourList list_;
  quint64 batch_ = 0;
  /// The maps of this centre that could not be rendered.
  std::set<size_t> failed_;
  QImage centreImage_;
  QLabel* centrePicture_;
  QLabel* centreText_;
  QPushButton* back_;
  QPushButton* go_;
  QPushButton* more_;
  QPushButton* animate_;
  QPushButton* saveKeyframes_;
  Prompts* prompts_ = nullptr;
  LastVideoChoices* lastVideo_ = nullptr;
  MorphPreview::Screen previewScreen_;
  /// A preview frame shown in the centre's place; null: none.
  QImage previewImage_;
  QListWidget* thumbnails_;
  NeighbourRenderer renderer_;  // last: ended first, while the window still takes its results
};
