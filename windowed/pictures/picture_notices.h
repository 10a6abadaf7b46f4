// Pictures the engine has finished, told to the user-interface thread: the
// engine's hook runs on the run's worker, and the gallery listens here.
#pragma once

#include <QObject>
#include <QString>

#include "engine/picture_text.h"

class PictureNotices : public QObject {
  Q_OBJECT

 public:
  /// The one instance; first made on the user-interface thread (the hooks'
  /// installation does it), where its signal is emitted.
  static PictureNotices& Instance();

  /// From any thread: name (as the engine wrote it, relative to the working
  /// folder) is complete on disk and shows text's map, which is remembered
  /// for it (see written_maps.h). The signal follows on the instance's
  /// thread.
  void Announce(const char* name, const PictureText& text);

 signals:
  /// A picture file is complete; its absolute path.
  void PictureWritten(const QString& path);
};
