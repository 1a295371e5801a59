#pragma once
// The address selector of the status panel: the caption Label2(37) "ID",
// CurrIDScroll (0-99), Label22 and CurrIDUseBut. Offline, moving the bar
// makes the station talk to that address from the next frame on. Online the
// move is only a choice, shown in Label22 as "7 ?", and takes effect with
// CurrIDUseBut, so that a stray click on the bar cannot silence the link.

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;

namespace vt {

class SettingBar;
class UnitIdentity;

class UnitIdSelector : public QWidget {
  Q_OBJECT
 public:
  // online: whether the link is up, so that a new address needs the button.
  UnitIdSelector(UnitIdentity& identity, std::function<bool()> online, QWidget* parent = nullptr);
  ~UnitIdSelector() override;

 private:
  void moved(int id);
  void use();
  void render();

  UnitIdentity& identity_;
  std::function<bool()> online_;
  std::unique_ptr<SettingBar> bar_;
  QPushButton* use_ = nullptr;
  int chosen_ = -1;  // the address moved to and not yet used; -1 when none
};

}  // namespace vt
