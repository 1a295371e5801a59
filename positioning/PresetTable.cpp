#include "PresetTable.h"

#include "MoveCommands.h"
#include "Opcodes.h"
#include "PresetCommands.h"
#include "UnitRead.h"

namespace vt {

namespace {
constexpr int kClearReplyTimeoutMs = 3000;  // the unit takes about 3 s to clear its presets
constexpr std::size_t kRecordLength = 10;   // opcode, n, pan, tilt, four lens bytes
const QString kGroup = QStringLiteral("Presets");

QString item(int n) { return QString::number(n); }
}  // namespace

PresetTable::PresetTable(LinkEngine& link, TaskScope& tasks, QObject* parent)
    : QObject(parent), link_(link), tasks_(tasks) {
  for (int n = 0; n < kPresetCount; ++n) table_[std::size_t(n)].number = n;
  link_.dispatch().add(op::kReadPreset, op::kStoreLensPreset,
                       [this](const RxBuffer& rx, int length) { onPresetReply(rx, length); });
  link_.readGaps().define(kGroup, [this](SlotLease& lease) { return LoadPresets(lease); });
}

bool PresetTable::unread(int n) const { return link_.readGaps().isMissing(kGroup, kGroup, item(n)); }

void PresetTable::onPresetReply(const RxBuffer& rx, int length) {
  const auto record = decodePresetReply(rx, length);
  // A preset beyond the table, or beyond the next row of the list, has no place in either.
  if (!record || record->number >= kPresetCount || record->number > rowCount()) return;
  const int n = record->number;
  table_[std::size_t(n)] = *record;
  link_.readGaps().found(kGroup, kGroup, item(n));  // a late reply fills its own row
  const QString text = formatPresetRow(*record);
  if (n < rowCount())
    rows_[n] = text;
  else
    rows_.append(text);
  emit rowsChanged();
  selectRow(n);
}

void PresetTable::selectRow(int n) {
  if (n < -1 || n >= rowCount()) return;
  selected_ = n;
  if (n >= 0) {
    const PresetRecord& p = table_[std::size_t(n)];
    editor_.set(p.pan / 100.0, p.tilt / 100.0);
    emit editorChanged();
  }
  emit selectionChanged();
}

void PresetTable::spinEditor(int axis, int digit, bool up) {
  if (editor_.spin(axis, digit, up, limits_)) emit editorChanged();
}

QString PresetTable::clearCaption() const {
  return clearing_ ? QStringLiteral("Clearing And Reloading Presets")
                   : QStringLiteral("Clear All Preset Entries To 0/0");
}

void PresetTable::setClearing(bool on) {
  clearing_ = on;
  emit clearingChanged();
}

bool PresetTable::recallPreset(int n) {
  if (n < 0 || n >= kPresetCount) return false;
  return link_.command(MoveToPresetCommand(n));
}

void PresetTable::storeCoordinates() {
  if (canActOnSelection()) link_.command(StoreCoordinatesCommand(selected_, panEntry(), tiltEntry()));
}

void PresetTable::addZoomFocus() {
  if (canActOnSelection()) link_.command(AddZoomFocusCommand(selected_));
}

void PresetTable::storeCurrentPosition() {
  if (canActOnSelection()) tasks_.spawn(storeCurrentSequence(selected_));
}

void PresetTable::clearAll() {
  if (!clearing_) tasks_.spawn(clearSequence());
}

Task PresetTable::storeCurrentSequence(int n) {
  SlotLease lease = co_await link_.acquireSlot();
  Payload store = StoreCurrentPositionCommand(n);
  const bool sent = co_await lease.send(std::move(store));
  // The answer, a preset reply, takes the slot's next frame; the wait is bounded by the reply timeout.
  if (sent) co_await link_.nextFrame();
}

Task PresetTable::clearSequence() {
  setClearing(true);
  {
    SlotLease lease = co_await link_.acquireSlot();
    const int normalTimeout = link_.replyTimeout();
    link_.setReplyTimeout(kClearReplyTimeoutMs);
    Payload clear = ClearPresetsCommand();
    const bool sent = co_await lease.send(std::move(clear));
    if (sent) co_await link_.nextFrame();  // the unit's answer, up to 3 s
    link_.setReplyTimeout(normalTimeout);
    if (sent) co_await link_.nextFrame();  // one more frame, at the normal timeout
    co_await LoadPresets(lease);
  }
  setClearing(false);
}

Task PresetTable::LoadPresets(SlotLease& lease) {
  rows_.clear();
  selectRow(-1);
  emit rowsChanged();
  ReadGaps& gaps = link_.readGaps();
  gaps.restart(kGroup);
  lease.holdPending(true);
  bool silent = false;
  for (int n = 0; n < kPresetCount; ++n) {
    ReadOutcome read;
    if (!silent) {
      UnitRead ask{ReadPresetCommand(n), replyNaming(0x40, {std::uint8_t(n)}, kRecordLength)};
      co_await readFromUnit(lease, std::move(ask), read);
      if (read.result == ReadResult::Refused) break;
      silent = read.result == ReadResult::Silent;
    }
    // The reply placed row n; a preset not read keeps its place, so that every later row stays at its number.
    if (rowCount() == n) {
      rows_.append(formatUnreadPresetRow(n));
      gaps.missing(kGroup, kGroup, item(n));
      emit rowsChanged();
    }
  }
  co_await lease.idleTick();
  lease.holdPending(false);
  if (rowCount() > 0) selectRow(0);
}

}  // namespace vt
