#include "TourEditor.h"

#include "UnitRead.h"

#include <algorithm>

namespace vt {

namespace {

constexpr std::uint8_t kClear = 0x50, kRead = 0x51, kAppend = 0x52, kInsert = 0x53, kDelete = 0x54, kReplace = 0x55,
                       kCount = 0x56;

// The reply (as dispatched: payload, LRC, ETX) carries n payload bytes, the opcode included.
constexpr bool carries(int length, int n) { return length - 2 >= n; }

std::uint8_t byte(int v) { return static_cast<std::uint8_t>(v); }

constexpr int kPollEveryMs = 1000;  // a long tour load still lets the poll through this often
const QString kGroup = QStringLiteral("Tours");
// A gap is noted and later struck off by its text, so missing() and found() both take it from
// here. Tours count from 0 inside and from 1 in text: tour 0 gives "Tour 1 count".
QString countLabel(int tour) { return QStringLiteral("Tour %1 count").arg(tour + 1); }
QString entriesLabel(int tour) { return QStringLiteral("Tour %1 entries").arg(tour + 1); }

// The answer to 51 t i: that entry, or the unit's word that there is no such entry.
ReplyMatch entryReplyTo(std::uint8_t tour, std::uint8_t step) {
  return [tour, step](std::span<const std::uint8_t> r) {
    // Step 255 is accepted whatever step was asked, so a question past the end of the tour counts
    // as answered.
    return r.size() >= 5 && r[0] == kRead && r[1] == tour && (r[2] == step || r[2] == kNoStep);
  };
}

}  // namespace

TourEditor::TourEditor(LinkEngine& link, TaskScope& tasks, QObject* parent)
    : QObject(parent), link_(link), tasks_(tasks) {
  DispatchTable& d = link_.dispatch();
  d.add(kCount, [this](const RxBuffer& rx, int n) { onCountReply(rx, n); });
  d.add(kRead, kAppend, [this](const RxBuffer& rx, int n) { onEntryReply(rx, n); });
  d.add(kReplace, [this](const RxBuffer& rx, int n) { onEntryReply(rx, n); });
  d.add(kClear, [this](const RxBuffer& rx, int n) { onClearReply(rx, n); });
  // The tour is worked out when the reload runs, not when it is registered, so it follows later
  // changes of currTour_.
  link_.readGaps().define(kGroup, [this](SlotLease& lease) { return SelectTour(lease, reloadTour(currTour_)); });
}

// --- replies ------------------------------------------------------------------------

void TourEditor::onCountReply(const RxBuffer& rx, int length) {
  // Opcode, tour and count make three payload bytes, so with LRC and ETX the length must be at
  // least 5.
  if (!carries(length, 3)) return;
  currTour_ = rx[1];
  tourCount_ = rx[2];
  link_.readGaps().found(kGroup, countLabel(rx[1]));
  emit countChanged();
  emit tourChanged();
}

void TourEditor::onEntryReply(const RxBuffer& rx, int length) {
  // Opcode, tour, step, A and B must all be there, which takes a length of 7 or more, before rx[4]
  // may be read.
  if (!carries(length, 5)) return;
  // A read reply for a tour not shown is a late one: it has no row here, and
  // the tour the editor works on stays.
  if (rx[0] == kRead && rx[1] != checkedTour_) return;
  currTour_ = rx[1];
  const int step = rx[2];
  // Only a read reply fills a gap, and step 255 names no entry that could have been one.
  if (rx[0] == kRead && step != kNoStep) link_.readGaps().found(kGroup, entriesLabel(rx[1]), QString::number(step));
  const QString row = formatTourRow(step, EntryBytes{rx[3], rx[4]});
  const int preset = entryPreset(EntryBytes{rx[3], rx[4]});
  switch (placeEntry(int(rows_.size()), step, rx[0])) {
    case Placement::InPlace:
      rows_[step] = row;
      rowPresets_[step] = preset;
      emit rowsChanged();
      setSelected(step);
      break;
    case Placement::ReplaceLast:
      // The step is the last index here, so removing and appending lands on the same row: with 5
      // rows and step 4, 4 rows remain and the new one is row 4 again.
      rows_.removeAt(step);
      rowPresets_.removeAt(step);
      rows_.append(row);
      rowPresets_.append(preset);
      emit rowsChanged();
      setSelected(step);
      break;
    case Placement::Append:
      rows_.append(row);
      rowPresets_.append(preset);
      emit rowsChanged();
      break;
    case Placement::Ignore:
      break;
  }
  // Sent even when the row was ignored, because currTour_ has been set from the reply by then.
  emit tourChanged();
}

// A tour byte that names no tour has no option to select: the reply changes nothing.
void TourEditor::onClearReply(const RxBuffer& rx, int length) {
  if (!carries(length, 2) || rx[1] >= kTours) return;
  currTour_ = rx[1];
  checkedTour_ = currTour_;
  clearCaption_ = QStringLiteral("Clear Tour %1").arg(currTour_ + 1);
  rows_.clear();
  rowPresets_.clear();
  // Set directly rather than through setSelected, so that the fields are all in their cleared
  // state before the first signal lets a slot read them.
  selectedRow_ = -1;
  emit tourChanged();
  emit rowsChanged();
  emit selectionChanged();
}

// --- selection and loading ------------------------------------------------------------

void TourEditor::beginSelection(int tour) {
  rows_.clear();
  rowPresets_.clear();
  selectedRow_ = -1;
  currTour_ = tour;
  // This has to precede the first entry read: onEntryReply drops read replies for a tour other
  // than the checked one.
  checkedTour_ = tour;
  clearCaption_ = QStringLiteral("Clear Tour %1").arg(tour + 1);
  emit rowsChanged();
  emit selectionChanged();
  emit tourChanged();
  emit tourSelected(tour);
}

void TourEditor::markUnread(int tour, int step) {
  if (rows_.size() == step) {
    // An unread row goes to no preset, so the presets stay row by row.
    rows_.append(formatUnreadTourRow(step));
    rowPresets_.append(-1);
    emit rowsChanged();
  }
  link_.readGaps().missing(kGroup, entriesLabel(tour), QString::number(step));
}

// The lease is held by reference across suspensions, so the caller must keep it alive until the
// task ends. Refusal, silence and a count of 0 each end the load early, with the list as far as it
// got.
Task TourEditor::SelectTour(SlotLease& lease, int tour) {
  beginSelection(tour);
  link_.readGaps().restart(kGroup);
  const auto t = byte(tour);
  // Reads are built outside the co_await: GCC 12 cannot keep a braced list across a suspension.
  UnitRead askCount{Payload{kCount, t}, replyNaming(kCount, {t}, 3)};
  ReadOutcome count;
  co_await readFromUnit(lease, std::move(askCount), count);
  if (count.result == ReadResult::Refused) co_return;
  // Silence or another failed read notes the count as a gap. Silence then ends the load, while
  // other failures go on to the entries with no count to lean on.
  if (count.result != ReadResult::Read) link_.readGaps().missing(kGroup, countLabel(tour));
  if (count.result == ReadResult::Silent) co_return;
  const int reported = count.result == ReadResult::Read ? count.reply[2] : -1;
  if (reported == 0) co_return;
  // A count of 12 gives 12 reads. A count of 255, or -1 for one not read, gives up to 64, ended
  // sooner by step 255.
  const bool believed = reported > 0 && reported <= kMaxTourEntries;
  const int entries = believed ? reported : kMaxTourEntries;
  // Undone after the loop, which is why the loop is left by break and not by co_return.
  lease.holdPending(true, kPollEveryMs);
  for (int i = 0; i < entries; ++i) {
    UnitRead askEntry{Payload{kRead, t, byte(i)}, entryReplyTo(t, byte(i))};
    ReadOutcome entry;
    co_await readFromUnit(lease, std::move(askEntry), entry);
    if (entry.result == ReadResult::Refused) break;
    if (entry.result == ReadResult::Read) {
      if (entry.reply[2] == kNoStep) break;  // the tour ends here
      // Nothing to store here: the row comes from onEntryReply.
      continue;
    }
    markUnread(tour, i);
    if (entry.result == ReadResult::Silent) {
      // The unit no longer answers: the entries a believed count names keep their rows, unasked.
      for (int rest = i + 1; believed && rest < entries; ++rest) markUnread(tour, rest);
      break;
    }
  }
  lease.holdPending(false);
}

Task TourEditor::selectSequence(int tour) {
  const quint64 asked = ++selections_;
  SlotLease lease = co_await link_.acquireSlot();
  // Clicks on the tour options while the link is busy queue one load each;
  // only the last one asked for is still wanted.
  if (asked != selections_) co_return;
  co_await SelectTour(lease, tour);
}

void TourEditor::selectTour(int tour) {
  if (locked_ || tour < 0 || tour >= kTours || !link_.portIsOpen()) return;
  tasks_.spawn(selectSequence(tour));
}

// Insert and delete are answered without an entry: the tour is read again.
Task TourEditor::editAndReload(Payload command) {
  SlotLease lease = co_await link_.acquireSlot();
  // A command that was not sent leaves the list as it is, without a reload.
  if (!co_await lease.send(std::move(command))) co_return;
  co_await link_.nextFrame();
  // currTour_ is read only now, so a reply that arrived during the wait can make it differ from
  // the tour in the command.
  co_await SelectTour(lease, reloadTour(currTour_));
}

// --- editing ---------------------------------------------------------------------------

void TourEditor::addPreset() {
  if (locked_ || pickerSelected_ < 0) return;
  // The picker's row index is the preset number, so it goes into the entry unchanged.
  const EntryBytes e = packEntry(TourEntry{pickerSelected_, camera_, dwell_, blankFlag_ != 0});
  const auto t = byte(currTour_);
  switch (addMode_) {
    case AddMode::Append:
      link_.command({kAppend, t, e.a, e.b});
      break;
    case AddMode::Insert:
      if (selectedRow_ < 0) {
        emit message(QStringLiteral("Could Not Insert Into Tour"),
                     QStringLiteral("You must select a position in the tour list to insert."));
        return;
      }
      // The reply to an insert carries no entry, so the list has to be read again; append and
      // replace replies bring their row with them.
      if (link_.portIsOpen()) tasks_.spawn(editAndReload({kInsert, t, byte(selectedRow_), e.a, e.b}));
      break;
    case AddMode::Replace:
      if (selectedRow_ < 0) {
        emit message(QStringLiteral("Could Not Replace In The Tour"),
                     QStringLiteral("You must select a position in the tour list to replace."));
        return;
      }
      link_.command({kReplace, t, byte(selectedRow_), e.a, e.b});
      break;
    case AddMode::None:
      break;
  }
}

void TourEditor::deleteEntry() {
  if (locked_ || selectedRow_ < 0 || !link_.portIsOpen()) return;
  tasks_.spawn(editAndReload({kDelete, byte(currTour_), byte(selectedRow_)}));
}

void TourEditor::clearTour() {
  if (!locked_) link_.command({kClear, byte(currTour_)});
}

void TourEditor::requestCount() { link_.command({kCount, byte(currTour_)}); }

// Moves only the tour that commands name; the rows, the checked option and the clear caption stay.
void TourEditor::setCurrTour(int tour) {
  if (tour < 0 || tour >= kTours || tour == currTour_) return;
  currTour_ = tour;
  emit tourChanged();
}

// --- selections and settings ----------------------------------------------------------------

void TourEditor::setSelected(int row) {
  if (row == selectedRow_) return;
  selectedRow_ = row;
  emit selectionChanged();
}

void TourEditor::selectRow(int row) {
  if (locked_ || row < -1 || row >= rows_.size()) return;
  setSelected(row);
}

void TourEditor::selectFirstRow() {
  if (!rows_.isEmpty()) setSelected(0);
}

void TourEditor::selectPickerRow(int row) {
  if (locked_ || row < -1 || row >= pickerRows_.size() || row == pickerSelected_) return;
  pickerSelected_ = row;
  emit pickerSelectionChanged();
}

void TourEditor::refreshPicker(const QStringList& presetRows) {
  pickerRows_ = presetRows;
  // Each refresh drops the earlier pick for row 0, or -1 when there are no presets, and puts the
  // add mode back to Append.
  pickerSelected_ = pickerRows_.isEmpty() ? -1 : 0;
  emit pickerChanged();
  setAddMode(AddMode::Append);
}

void TourEditor::setAddMode(AddMode mode) {
  if (mode == addMode_) return;
  addMode_ = mode;
  emit settingsChanged();
}

void TourEditor::setDwell(int seconds) {
  // Clamped before the comparison: 120 becomes 99, and asking for it again at 99 signals nothing.
  seconds = std::clamp(seconds, 0, kMaxDwell);
  if (seconds == dwell_) return;
  dwell_ = seconds;
  emit settingsChanged();
}

void TourEditor::setCamera(TourCamera camera) {
  if (camera == camera_) return;
  camera_ = camera;
  emit settingsChanged();
}

void TourEditor::setBlank(bool on) {
  const int flag = on ? 255 : 0;
  if (flag == blankFlag_) return;
  blankFlag_ = flag;
  emit settingsChanged();
}

void TourEditor::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  emit lockChanged();
}

}  // namespace vt
