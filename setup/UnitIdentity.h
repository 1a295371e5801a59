#pragma once
// The unit's address on the line: which unit the station talks to (UnitID,
// chosen with CurrIDScroll on the status panel), the broadcast get ID, and
// giving the unit a new ID by broadcast or at its present address (IDScroll).

#include "LinkEngine.h"
#include "ScrollSetting.h"

#include <QObject>

namespace vt {

inline constexpr int kMaxUnitId = 99;
inline constexpr int kBroadcastId = 0;

class UnitIdentity : public QObject {
  Q_OBJECT
 public:
  explicit UnitIdentity(LinkEngine& link, QObject* parent = nullptr);

  // CurrIDScroll and Label22: the address every later poll and command goes to.
  int currentId() const { return link_.UnitID; }
  void selectUnit(int id);

  // IDScroll and Label20: the ID to give the unit, or the one it reported.
  const ScrollSetting& newId() const { return newId_; }
  void setNewId(int id);

  void getId();  // GetIDBut: 9F 80 to the broadcast address
  // Neither sends while IDScroll holds an ID the unit reported above 99.
  void setIdBroadcast();  // BSetIDBut: 9F id to the broadcast address
  void setIdAddressed();  // SetIDBut: 9F id to UnitID

 signals:
  void currentIdChanged(int id);
  void newIdChanged();

 private:
  void send(std::uint8_t byte1, int address);
  void setId(int address);
  LinkEngine& link_;
  ScrollSetting newId_ = ScrollSetting::make(0, kMaxUnitId, 0);
};

}  // namespace vt
