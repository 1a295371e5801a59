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
  int currentId() const { return link_.UnitID(); }
  void selectUnit(int id);

  // IDScroll and Label20: the ID to give the unit, or the one it reported.
  const ScrollSetting& newId() const { return newId_; }
  void setNewId(int id);

  void getId();  // GetIDBut: 9F 80 to the broadcast address
  // Neither sends while IDScroll holds an ID the unit reported above 99.
  void setIdBroadcast();  // BSetIDBut: 9F id to the broadcast address
  void setIdAddressed();  // SetIDBut: 9F id to UnitID

  // After a Set ID the unit answered with: the station talks to that ID from
  // now on. Nothing when no Set ID has been answered since the last follow.
  void followSetId();
  // The ID a Set ID gave the unit, while the station still talks to another; -1 when none.
  int unfollowedId() const { return unfollowed_; }

 signals:
  void currentIdChanged(int id);
  void newIdChanged();
  // A Set ID was answered with the ID asked for, which is not the one the station talks to.
  void unitIdSet(int id);

 private:
  void send(std::uint8_t byte1, int address);
  void setId(int address);
  void onIdReply(int id);
  LinkEngine& link_;
  ScrollSetting newId_ = ScrollSetting::make(0, kMaxUnitId, 0);
  int asked_ = -1;       // the ID the last Set ID sent, until its answer
  int unfollowed_ = -1;  // the ID the unit took, until followed
};

}  // namespace vt
