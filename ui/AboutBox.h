#pragma once
// Help > About: the program's name and version, its licence and where its
// settings files are, in a box that does not wait.

class QString;
class QWidget;

namespace vt {

// The paths of the port settings file and of the station's own settings.
void showAbout(QWidget* parent, const QString& portSettingsPath, const QString& configPath);

}  // namespace vt
