/*
 * Fills a rich-text message box with the version and two escaped settings paths, then opens it and
 * returns while it still shows.
 */
#include "AboutBox.h"

#include "PortSettings.h"

#include <QFileInfo>
#include <QMessageBox>

namespace vt {

namespace {

QString shown(const QString& path) { return QFileInfo(path).absoluteFilePath().toHtmlEscaped(); }

}  // namespace

void showAbout(QWidget* parent, const QString& portSettingsPath, const QString& configPath) {
  // One arg call fills all three places in a single pass, so a path containing "%3" is not
  // substituted again.
  const QString text =
      QStringLiteral(
          "<p><b>Dual Camera Remote Control Emulator</b><br>Version %1</p>"
          "<p>Free software under the GNU General Public License, version 3 or (at your option) any later "
          "version (GPL-3.0-or-later). There is no warranty.</p>"
          "<p>Settings files:<br>%2<br>%3</p>")
          .arg(progVersionText(), shown(portSettingsPath), shown(configPath));
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("About"), text, QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setTextFormat(Qt::RichText);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // No pointer to the box is kept after open() returns, so it must delete itself on closing.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace vt
