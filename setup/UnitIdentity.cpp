#include "UnitIdentity.h"

#include "Opcodes.h"
#include "ReplyBytes.h"

namespace vt {

UnitIdentity::UnitIdentity(LinkEngine& link, QObject* parent) : QObject(parent), link_(link) {
  link_.dispatch().add(op::kUnitId, [this](const RxBuffer& rx, int n) {
    if (!replyHas(n, 2)) return;
    // An ID above 99 leaves the bar at its end and holds it: the label shows
    // what the unit said, marked, and no Set ID goes out until the bar is moved.
    newId_.receive(rx[1]);
    emit newIdChanged();
    onIdReply(rx[1]);
  });
}

void UnitIdentity::selectUnit(int id) {
  const auto unit = static_cast<std::uint8_t>(std::clamp(id, 0, kMaxUnitId));
  if (unit == link_.UnitID()) return;
  link_.setUnitID(unit);
  emit currentIdChanged(unit);
}

void UnitIdentity::setNewId(int id) {
  newId_.set(id);
  emit newIdChanged();
}

void UnitIdentity::send(std::uint8_t byte1, int address) {
  Payload p{0x9F, byte1};
  link_.command(std::move(p), address);
}

void UnitIdentity::getId() { send(0x80, kBroadcastId); }
void UnitIdentity::setId(int address) {
  if (newId_.held()) return;
  asked_ = newId_.value;
  send(static_cast<std::uint8_t>(newId_.value), address);
}

void UnitIdentity::onIdReply(int id) {
  // Only the answer that names the ID asked for shows the set took; a Get ID answer does not.
  if (asked_ < 0 || id != asked_) return;
  asked_ = -1;
  if (id == link_.UnitID()) return;
  unfollowed_ = id;
  emit unitIdSet(id);
}

void UnitIdentity::followSetId() {
  if (unfollowed_ < 0) return;
  const int id = unfollowed_;
  unfollowed_ = -1;
  selectUnit(id);
}

void UnitIdentity::setIdBroadcast() { setId(kBroadcastId); }
void UnitIdentity::setIdAddressed() { setId(kNoNextTxId); }

}  // namespace vt
