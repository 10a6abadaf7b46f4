// Pictures the engine has finished, told to the user-interface thread: the
// engine's hook runs on the run's worker, and the gallery listens here.
#pragma once

#include <QObject>
#include <QString>

class PictureNotices : public QObject {
  Q_OBJECT

 public:
  /// The one instance; first made on the user-interface thread (the hooks'
  /// installation does it), where its signal is emitted.
  static PictureNotices& Instance();

  /// From any thread: name (as the engine wrote it, relative to the working
  /// folder) is complete on disk. The signal follows on the instance's thread.
  void Announce(const char* name);

 signals:
  /// A picture file is complete; its absolute path.
  void PictureWritten(const QString& path);
};
