#pragma once
// The address selector of the status panel: the caption Label2(37) "ID",
// CurrIDScroll (0-99) and Label22. Moving the bar makes the station talk to
// that address from the next frame on.

#include <QWidget>

#include <memory>

namespace vt {

class SettingBar;
class UnitIdentity;

class UnitIdSelector : public QWidget {
  Q_OBJECT
 public:
  explicit UnitIdSelector(UnitIdentity& identity, QWidget* parent = nullptr);
  ~UnitIdSelector() override;

 private:
  void render();
  UnitIdentity& identity_;
  std::unique_ptr<SettingBar> bar_;
};

}  // namespace vt
