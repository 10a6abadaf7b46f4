// The exchange between a dialog's members and its controls. Showing writes
// each member into its control; reading stores each control into its member,
// in the order the dialog binds them, and stops at the first field whose text
// does not read: the members before it hold the new values, that one and all
// after it keep theirs.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class DataExchange {
 public:
  /// saveAndValidate: true reads the controls into the members, false shows
  /// the members in the controls.
  explicit DataExchange(bool saveAndValidate) : saveAndValidate_(saveAndValidate) {}

  bool SaveAndValidate() const { return saveAndValidate_; }
  /// True once a field did not read; every later binding is then skipped.
  bool Failed() const { return failedControl_ != nullptr; }
  QWidget* FailedControl() const { return failedControl_; }
  const QString& FailureText() const { return failureText_; }

  /// Records the first field that does not read.
  void Fail(QWidget* control, const QString& text);

 private:
  bool saveAndValidate_;
  QWidget* failedControl_ = nullptr;
  QString failureText_;
};

/// Bindings, one per kind of member. Each does nothing once the exchange failed.
void ExchangeDouble(DataExchange& dx, QLineEdit* edit, double& value);
void ExchangeSigned(DataExchange& dx, QLineEdit* edit, int32_t& value);
void ExchangeUnsigned(DataExchange& dx, QLineEdit* edit, uint32_t& value);
void ExchangeText(DataExchange& dx, QLineEdit* edit, std::string& value);
void ExchangeText(DataExchange& dx, QLabel* label, QString& value);
/// Check state: 1 checked, 0 cleared; any non-zero member shows checked.
void ExchangeCheck(DataExchange& dx, QCheckBox* box, int32_t& value);
/// Index of the selected list item, -1 for none; an index outside the list
/// shows no selection.
void ExchangeListIndex(DataExchange& dx, QComboBox* list, int32_t& value);
