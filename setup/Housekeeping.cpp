/*
 * Handles the communication timeout, heater mode, firmware revision and centre position. Requests
 * go out through the link, and the handlers registered in the constructor store the replies and
 * emit the matching change signal. Choosing a heater mode also sends it, if armed, while a timeout
 * waits for sendCommTimeout().
 */
#include "Housekeeping.h"

#include "Opcodes.h"
#include "ReplyBytes.h"
#include "SetupReads.h"

namespace vt {

Housekeeping::Housekeeping(LinkEngine& link, std::function<bool()> armed, QObject* parent)
    : QObject(parent), link_(link), armed_(std::move(armed)) {
  DispatchTable& d = link_.dispatch();
  d.add(op::kCommTimeout, [this](const RxBuffer& rx, int n) {
    if (!replyHas(n, 2)) return;
    // A timeout the bar cannot take shows as its end, 120.
    commTimeout_.set(rx[1]);
    emit commTimeoutChanged();
  });
  d.add(op::kHeaterMode, [this](const RxBuffer& rx, int n) {
    if (!replyHas(n, 2)) return;
    // Showing the reply selects an option without counting as a click.
    heaterMode_ = rx[1] & 0x03;
    emit heaterChanged();
  });
  d.add(op::kFirmware, [this](const RxBuffer& rx, int n) {
    if (!replyHas(n, 6)) return;
    // The bytes follow the field order of FirmwareRev: 2, 15, 14, 3, 23 is revision 2.15 of 14
    // March 2023.
    revText_ = firmwareRevText(FirmwareRev{rx[1], rx[2], rx[3], rx[4], rx[5]});
    emit revChanged();
  });
  // Getting and setting the centre are answered alike, so a set also refreshes the position shown.
  d.add(op::kGetCentre, op::kSetCentre, [this](const RxBuffer& rx, int n) {
    if (replyHas(n, 5)) onCentreReply(rx);
  });
}

void Housekeeping::setCommTimeout(int seconds) {
  commTimeout_.set(seconds);
  emit commTimeoutChanged();
}

void Housekeeping::getCommTimeout() { link_.command(GetCommTimeoutCommand()); }

void Housekeeping::sendCommTimeout() {
  Payload p{0x96, static_cast<std::uint8_t>(commTimeout_.value)};
  link_.command(std::move(p));
}

void Housekeeping::chooseHeater(int mode) {
  // The last mode, kHeaterModes - 1, cannot be chosen here.
  if (mode < 0 || mode >= kHeaterModes - 1) return;
  heaterMode_ = mode;
  emit heaterChanged();
  // The choice is already stored and signalled; unarmed, or without an armed_ callback, it just
  // stays local.
  if (!armed_ || !armed_()) return;
  Payload p{0x97, static_cast<std::uint8_t>(mode)};
  link_.command(std::move(p));
}

void Housekeeping::getHeater() { link_.command(GetHeaterModeCommand()); }
void Housekeeping::getRev() { link_.command(GetFirmwareRevCommand()); }
void Housekeeping::getCentre() { link_.command(GetCenterPosCommand()); }
void Housekeeping::setCentre() { link_.command(Payload{0x91}); }

void Housekeeping::onCentreReply(const RxBuffer& rx) {
  centre_[0] = signedField(rx, 1);
  centre_[1] = signedField(rx, 3);
  emit centreChanged();
}

}  // namespace vt
