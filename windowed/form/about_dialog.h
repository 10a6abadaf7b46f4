// The About box: the program's icon, "Drovik: GUI for" and the version text.
#pragma once

#include <QDialog>
#include <QString>

class DataExchange;
class QLabel;

/// Id of the version text's control.
constexpr int kIdVersionText = 1030;

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  ~AboutDialog() override;

  /// Initialises the box and runs it modally; the result code.
  int DoModal();
  void DoDataExchange(DataExchange& dx);
  bool UpdateData(bool saveAndValidate);
  /// Puts the program's title into the version text.
  bool OnInitDialog();

  QString versionText;  ///< bound to control 1030, empty until initialised

 private:
  QLabel* versionLabel_;
};
