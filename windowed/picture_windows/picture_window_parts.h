// What the picture windows share: the gallery and viewer are handed these by
// whoever opens them (the application object, or the main dialog it made),
// and hand them on to the windows they open in turn.
#pragma once

#include <string>

class FavouriteStars;
struct HelpCommands;
class Prompts;
struct SaveChoices;
struct LastVideoChoices;
class ThumbnailCache;
class WrittenMaps;

/// The application's objects a gallery or viewer works with; none is owned
/// here, and each outlives every window handed it.
struct PictureWindowParts {
  /// What asks the user: a colormap to open, where to save a picture.
  Prompts& prompts;
  /// The exact maps of the pictures this program wrote, which a bitmap's
  /// name only rounds; null: none known.
  const WrittenMaps* writtenMaps = nullptr;
  /// Where galleries keep the thumbnails they made, so that a gallery opened
  /// again shows them at once; null: each gallery reads its files anew.
  ThumbnailCache* thumbnails = nullptr;
  /// What the last picture saved chose, offered at the next save; null:
  /// each save starts from the defaults.
  SaveChoices* saveChoices = nullptr;
  /// What the last video made chose, offered at the next; null: each video
  /// starts from the defaults.
  LastVideoChoices* videoChoices = nullptr;
  /// What the windows' Help menus show; null: they have none.
  const HelpCommands* help = nullptr;
  /// The user's starred pictures, shared by every gallery and its viewers;
  /// null: each gallery keeps its own of the user's favourites file.
  FavouriteStars* favourites = nullptr;
  /// The settings file the windows' choices are kept in between sessions
  /// (AppSettingsPath()); empty: none is kept.
  std::string settingsPath;
};
