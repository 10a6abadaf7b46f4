// The About box, the ids that open it, the context menu that offers it and
// the gallery, and
// the program icon on the windows.
#include "windowed/form/about_dialog.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "windowed/app/windowed_app.h"
#include "windowed/form/main_dialog.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/run/status_window.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/widgets/program_icon.h"

namespace {

QAction* Entry(QMenu* menu, const char* text) {
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String(text)) return action;
  qFatal("no menu entry %s", text);
}

AboutDialog* OpenAboutBox() { return qobject_cast<AboutDialog*>(QApplication::activeModalWidget()); }

}  // namespace

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CancelPendingActions(); }

  void AboutBoxShowsTheTitleAndCloses() {
    MainDialog owner(TestRuns(), TestPictureParts(), {});
    AboutDialog about(&owner);
    QCOMPARE(about.versionText, QString());
    QStringList texts;
    When([] { return OpenAboutBox() != nullptr; },
         [&] {
           for (QLabel* label : about.findChildren<QLabel*>())
             if (!label->text().isEmpty()) texts << label->text();
           QTest::mouseClick(about.findChild<QPushButton*>(), Qt::LeftButton);
         });
    QCOMPARE(about.DoModal(), int(QDialog::Accepted));
    QCOMPARE(about.windowTitle(), QString("About Drovik"));
    QCOMPARE(texts, QStringList({"Drovik: GUI for", "Durediv Ededovovu 1.6"}));
    QCOMPARE(about.findChild<QLabel*>(ControlName(kIdVersionText))->text(), QString("Durediv Ededovovu 1.6"));
  }

  void SysCommandIdsOpenTheAboutBox_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<bool>("opens");
    QTest::newRow("16, the menu's own") << 16u << true;
    QTest::newRow("17") << 17u << true;
    QTest::newRow("31") << 31u << true;
    QTest::newRow("32") << 32u << false;
    QTest::newRow("15") << 15u << false;
    QTest::newRow("close, 0xF060") << 0xF060u << false;
  }

  void SysCommandIdsOpenTheAboutBox() {
    QFETCH(uint, id);
    QFETCH(bool, opens);
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.show();
    bool opened = false;
    When([] { return OpenAboutBox() != nullptr; },
         [&] {
           opened = true;
           OpenAboutBox()->accept();
         });
    dialog.OnSysCommand(id, 0);
    QCOMPARE(opened, opens);
  }

  void ContextMenuOffersTheAboutEntry() {
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.show();
    QStringList entries;
    bool opened = false;
    When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [&] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           for (QAction* action : menu->actions())
             if (!action->isSeparator()) entries << action->text();
           When([] { return OpenAboutBox() != nullptr; },
                [&] {
                  opened = true;
                  OpenAboutBox()->accept();
                });
           menu->setActiveAction(Entry(menu, "&About Drovik..."));
           QTest::keyClick(menu, Qt::Key_Return);
         });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dialog, &click);
    QCOMPARE(entries, (QStringList{"&About Drovik...", "&Pictures..."}));
    QVERIFY(opened);
    QVERIFY(dialog.Gallery() == nullptr);
  }

  void ContextMenuAndButtonOpenOneGalleryOfTheWorkingFolder() {
    TestFolder folder;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.show();
    When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           menu->setActiveAction(Entry(menu, "&Pictures..."));
           QTest::keyClick(menu, Qt::Key_Return);
         });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&dialog, &click);
    QVERIFY(dialog.Gallery() != nullptr);
    QCOMPARE(dialog.Gallery()->Folder(), QDir::currentPath());
    QVERIFY(dialog.Gallery()->isVisible());
    GalleryWindow* first = dialog.Gallery();
    dialog.findChild<QPushButton*>(ControlName(kIdPictures))->click();
    QCOMPARE(dialog.Gallery(), first);  // brought forward, not opened twice
  }

  void BothWindowsCarryTheSixteenColourIcon() {
    const QImage image = ProgramIconPixmap().toImage();
    QCOMPARE(image.size(), QSize(kIconSize, kIconSize));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() <= 16);
    QVERIFY(colours.size() > 2);
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    StatusWindow status(&dialog);
    for (QWidget* window : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&status)}) {
      const QImage shown = window->windowIcon().pixmap(kIconSize).toImage();
      QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    }
  }
};

DROVIK_GUI_TEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
