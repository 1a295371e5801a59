#pragma once
// The camera control lists of the two cameras. Each camera's drop-down list
// is disabled and empty at first; its "Set Cam CCL" button fills it with the
// list files found; choosing a file loads its commands into the list; choosing
// a command puts its format and text into that camera's transmit box.

#include "CclFiles.h"
#include "CclParser.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace vt {

class CameraTransmit;

class CameraLists : public QObject {
  Q_OBJECT
 public:
  // folders: where list files are looked for, in the order they are shown;
  // labels: a short name of each, shown beside a file name that an earlier folder also holds.
  CameraLists(CameraTransmit& transmit, QStringList folders, QStringList labels, QObject* parent = nullptr);

  // --- what the page shows, per camera 0 or 1 ---
  QString label(int cam) const { return cams_[idx(cam)].label; }      // Label26(i)
  QString labelTip(int cam) const { return cams_[idx(cam)].why; }     // why a file could not be read; else empty
  QStringList items(int cam) const { return cams_[idx(cam)].items; }  // CamTypeCombo(i) entries
  int currentItem(int cam) const { return cams_[idx(cam)].current; }  // -1: none shown
  bool comboEnabled(int cam) const { return cams_[idx(cam)].enabled; }
  bool listingFiles(int cam) const { return cams_[idx(cam)].listingFiles; }  // CclListingFiles(i)
  const std::vector<CclCommand>& commands(int cam) const { return cams_[idx(cam)].commands; }
  QStringList folders() const { return folders_; }

  // --- operations behind the controls ---
  void listFiles(int cam);          // CamTypeBut(i)
  void choose(int cam, int index);  // CamTypeCombo(i): load that file, or put that command into the box

 signals:
  void changed(int cam);

 private:
  struct Cam {
    bool listingFiles = false;
    bool enabled = false;
    QString label;
    QString why;
    QStringList items;
    int current = -1;
    std::vector<CclFile> files;
    std::vector<CclCommand> commands;
  };
  static std::size_t idx(int cam) { return cam ? 1 : 0; }
  void loadFile(int cam, const CclFile& file);
  void putCommand(int cam, int index);

  CameraTransmit& transmit_;
  QStringList folders_, labels_;
  std::array<Cam, 2> cams_;
};

// The label after a list was loaded: its title, and what was left out.
QString cclLoadedLabel(const CclList& list);

}  // namespace vt
