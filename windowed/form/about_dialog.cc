#include "windowed/form/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "windowed/form/data_exchange.h"
#include "windowed/widgets/control_ids.h"
#include "windowed/widgets/dialog_units.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/prompts.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Drovik"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  const DialogUnits units(font());
  using Growth = DialogUnits::Growth;

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIconPixmap());
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The icon keeps its own 32 x 32 pixels at the template's corner.
  const QRect iconPlace = units.ToPixels(11, 17, 20, 20);
  icon->setGeometry(iconPlace.left(), iconPlace.top(), kIconSize, kIconSize);

  auto* title = new QLabel(QStringLiteral("Drovik: GUI for"), this);
  title->setTextFormat(Qt::PlainText);
  units.Place(title, 40, 10, 64, 8, Growth::kRight);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(ControlName(kIdGenerate));
  ok->setDefault(true);
  units.Place(ok, 225, 5, 32, 14, Growth::kBothSides);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  versionLabel_ = new QLabel(this);
  versionLabel_->setObjectName(ControlName(kIdVersionText));
  versionLabel_->setTextFormat(Qt::PlainText);
  // Sized for the title it will show, which is known only after creation.
  versionLabel_->setText(MessageCaption());
  units.Place(versionLabel_, 40, 20, 150, 8, Growth::kRight);
  versionLabel_->clear();

  QSize size = units.ToPixels(0, 0, 262, 54).size();
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    size = size.expandedTo(QSize(child->geometry().right() + 8, child->geometry().bottom() + 8));
  setFixedSize(size);
}

AboutDialog::~AboutDialog() = default;

int AboutDialog::DoModal() {
  OnInitDialog();
  return exec();
}

void AboutDialog::DoDataExchange(DataExchange& dx) { ExchangeText(dx, versionLabel_, versionText); }

bool AboutDialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(saveAndValidate);
  DoDataExchange(dx);
  return !dx.Failed();
}

bool AboutDialog::OnInitDialog() {
  UpdateData(true);
  versionText = MessageCaption();
  UpdateData(false);
  return true;
}
