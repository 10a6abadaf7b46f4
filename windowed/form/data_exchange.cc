#include "windowed/form/data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "windowed/parameters/field_text.h"

namespace {

/// Reads or shows one numeric member through its edit.
template <typename T, typename Read, typename Show>
void ExchangeNumber(DataExchange& dx, QLineEdit* edit, T& value, Read read, Show show, const char* failure) {
  if (dx.Failed()) return;
  if (!dx.SaveAndValidate()) {
    edit->setText(QString::fromStdString(show(value)));
    // A number wider than its field shows its start: the sign and leading
    // digits say what it is, its last digits little.
    edit->setCursorPosition(0);
    return;
  }
  const std::optional<T> read_value = read(edit->text().toStdString());
  if (read_value) {
    value = *read_value;
  } else {
    dx.Fail(edit, QString::fromLatin1(failure));
  }
}

}  // namespace

void DataExchange::Fail(QWidget* control, const QString& text) {
  if (failedControl_ != nullptr) return;
  failedControl_ = control;
  failureText_ = text;
}

void ExchangeDouble(DataExchange& dx, QLineEdit* edit, double& value) {
  ExchangeNumber(dx, edit, value, ReadDoubleField, ShowDoubleField, "Enter a number in this field.");
}

void ExchangeSigned(DataExchange& dx, QLineEdit* edit, int32_t& value) {
  ExchangeNumber(
      dx, edit, value, ReadSignedField, [](int32_t v) { return std::to_string(v); },
      "Enter a whole number in this field.");
}

void ExchangeUnsigned(DataExchange& dx, QLineEdit* edit, uint32_t& value) {
  ExchangeNumber(
      dx, edit, value, ReadUnsignedField, [](uint32_t v) { return std::to_string(v); },
      "Enter a whole number of 0 or more in this field.");
}

void ExchangeText(DataExchange& dx, QLineEdit* edit, std::string& value) {
  if (dx.Failed()) return;
  if (dx.SaveAndValidate()) {
    value = edit->text().toStdString();
  } else {
    edit->setText(QString::fromStdString(value));
  }
}

void ExchangeText(DataExchange& dx, QLabel* label, QString& value) {
  if (dx.Failed()) return;
  if (dx.SaveAndValidate()) {
    value = label->text();
  } else {
    label->setText(value);
  }
}

void ExchangeCheck(DataExchange& dx, QCheckBox* box, int32_t& value) {
  if (dx.Failed()) return;
  if (dx.SaveAndValidate()) {
    value = box->isChecked() ? 1 : 0;
  } else {
    box->setChecked(value != 0);
  }
}

void ExchangeListIndex(DataExchange& dx, QComboBox* list, int32_t& value) {
  if (dx.Failed()) return;
  if (dx.SaveAndValidate()) {
    value = list->currentIndex();
  } else {
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
  }
}
