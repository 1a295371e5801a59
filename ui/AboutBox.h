#pragma once
// Help > About: the program's name and version, its licence and where its
// settings files are, in a box that does not wait.

class QWidget;

namespace vt {

class Station;

void showAbout(QWidget* parent, Station& station);

}  // namespace vt
