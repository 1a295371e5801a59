/*
 * Paints the frames of a list as rows of equal height and keeps scroll bars, selection and screen
 * in step with it. List signals, resizes and font changes end in relayout(), which drops ids that
 * left the list, settles the top row and, unless all must be repainted, hands the new range to
 * moveDrawn(); that shifts the pixels already there and asks for the rest. Scrolling by the
 * operator comes in through scrollContentsBy() and ends the same way. Rows are remembered by id
 * and numbered against firstRowId() when used.
 */
#include "FrameView.h"

#include "FrameList.h"
#include "FrameRow.h"
#include "SteadyScrollBar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>

namespace vt {

namespace {

constexpr int kTextMargin = 3;  // between a cell's edge and its text, as in the item views

// A grid line in the pen's colour. Where a pixel of the view is a pixel of
// the device it is filled as a rectangle: the pixels the pen would set,
// without stepping along a vertical line one pixel at a time. Scaled, the
// pen draws it, as wide as the scale makes it.
void gridLine(QPainter& p, const QLine& line) {
  if (p.deviceTransform().type() <= QTransform::TxTranslate)
    p.fillRect(QRect(line.p1(), line.p2()), p.pen().color());
  else
    p.drawLine(line);
}

// The colour a brush fills with, or none (transparent) for a gradient or a pattern.
QColor solidColour(const QBrush& brush) { return brush.style() == Qt::SolidPattern ? brush.color() : QColor(Qt::transparent); }

}  // namespace

FrameView::FrameView(FrameList& list, QWidget* parent)
    : QAbstractScrollArea(parent), list_(list), header_(new QHeaderView(Qt::Horizontal, this)),
      titles_(new QStandardItemModel(0, ColCount, this)) {
  setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal, this));
  verticalScrollBar()->setSingleStep(1);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // The header reads its titles from a model of its own: the rows coming and
  // going in the frame list are nothing to it.
  for (int c = 0; c < ColCount; ++c) titles_->setHeaderData(c, Qt::Horizontal, columnTitle(c));
  header_->setModel(titles_);
  header_->setSectionsClickable(false);
  header_->setHighlightSections(false);
  connect(header_, &QHeaderView::sectionResized, this, [this] {
    updateHorizontal();
    viewport()->update();
  });
  connect(&list_, &QAbstractItemModel::rowsInserted, this, [this] { changed(Change::Rows); });
  connect(&list_, &QAbstractItemModel::modelReset, this, [this] { changed(Change::Reset); });
  // Rows go from the top just before new ones come at the bottom: both are
  // laid out at once, when the new ones come (or soon, should none come).
  connect(&list_, &QAbstractItemModel::rowsRemoved, this, [this] {
    if (relayoutQueued_) return;
    relayoutQueued_ = true;
    // Should rowsInserted come first, its relayout() clears the flag and this queued call does
    // nothing.
    QMetaObject::invokeMethod(
        this, [this] { if (relayoutQueued_) relayout(); }, Qt::QueuedConnection);
  });
  // Measured before anything is laid out: fullRows() and drawnRows() divide by rowHeight_, which
  // starts at 0.
  measureFont();
  placeHeader();
}

// The last pixel line of a row belongs to the grid, and the text is centred in what remains. A
// font 16 high with an ascent of 13 gives rows of 20 and a baseline at (20 - 1 - 16) / 2 + 13 =
// 14.
void FrameView::measureFont() {
  const QFontMetrics fm = fontMetrics();
  rowHeight_ = fm.height() + 4;
  baseline_ = (rowHeight_ - 1 - fm.height()) / 2 + fm.ascent();
  charWidth_ = fm.horizontalAdvance(QLatin1Char('0'));
  glyphs_ = FixedGlyphs(font());
  // The kept pictures are told apart by text, size and colours but not by font, so old ones would
  // go on showing.
  cells_.clear();
}

// Rows wholly in view against rows touched at all: 205 pixels at 10 a row give 20 and 21. At least
// one counts as full, so that paging and scrollTo() still move in a very low window.
int FrameView::fullRows() const { return std::max(1, viewport()->height() / rowHeight_); }
int FrameView::drawnRows() const { return viewport()->height() / rowHeight_ + 1; }

// Signed, because the ring may have dropped the top row already: with topId_ 100 and a first id of
// 103 the answer is row 0, not a huge number.
int FrameView::topRow() const {
  return int(std::max<qint64>(0, qint64(topId_) - qint64(list_.firstRowId())));
}

int FrameView::rowAt(int y) const {
  if (y < 0) return -1;
  const int row = topRow() + y / rowHeight_;
  return row < list_.rowCount() ? row : -1;
}

void FrameView::changed(Change change) {
  if (change == Change::Reset) resetPending_ = true;
  if (change == Change::Geometry) geometryPending_ = true;
  relayout();
}

// Works in a fixed order: forget ids that are gone, choose the top row, set the bars, then move or
// repaint the screen. The top is a row number only within this call; topId_ carries it on to the
// next.
void FrameView::relayout() {
  relayoutQueued_ = false;
  const quint64 first = list_.firstRowId();
  const int count = list_.rowCount();
  if (resetPending_) {
    selection_.clear();
    current_.reset();
    anchor_.reset();
    topId_ = 0;
  }
  // What has gone from the ring is no longer selected.
  selection_.erase(selection_.begin(), selection_.lower_bound(first));
  if (current_ && *current_ < first) current_.reset();
  if (anchor_ && *anchor_ < first) anchor_ = first;

  const int page = fullRows();
  const int maxTop = std::max(0, count - page);
  // Every row in view is the view at the bottom: rows that come next are followed.
  if (maxTop == 0) following_ = true;
  // When not following, the row known by topId_ stays on top for as long as it exists; the limit
  // keeps the page full when rows disappear.
  const int top = following_ ? maxTop : std::min(topRow(), maxTop);
  topId_ = first + quint64(top);
  setBars(count, page, top);
  const quint64 end = first + quint64(std::min(count, top + drawnRows()));
  if (resetPending_ || geometryPending_) {
    viewport()->update();
    drawnTop_ = topId_;
    drawnEnd_ = end;
  } else {
    moveDrawn(topId_, end);
  }
  resetPending_ = geometryPending_ = false;
}

// A changed value would come back through scrollContentsBy(), which settingBars_ silences:
// otherwise a new range would count as the operator scrolling and could change following_. The
// cast holds because the constructor installs this kind of bar.
void FrameView::setBars(int count, int page, int top) {
  settingBars_ = true;
  auto* bar = static_cast<SteadyScrollBar*>(verticalScrollBar());
  bar->hold();
  bar->setRange(0, std::max(0, count - page));
  bar->setPageStep(page);
  bar->setValue(top);
  bar->settle();
  settingBars_ = false;
}

void FrameView::updateHorizontal() {
  QScrollBar* bar = horizontalScrollBar();
  settingBars_ = true;
  bar->setRange(0, std::max(0, header_->length() - viewport()->width()));
  bar->setPageStep(viewport()->width());
  bar->setSingleStep(charWidth_ * 2);
  settingBars_ = false;
  // A narrower range can have pushed the value down while scrollContentsBy() was silenced, so the
  // header is moved here.
  if (header_->offset() != bar->value()) {
    header_->setOffset(bar->value());
    viewport()->update();
  }
}

// The rows drawn from drawnTop_ are now to be shown from top: what is on
// screen moves by the difference and only rows not drawn yet are painted.
void FrameView::moveDrawn(quint64 top, quint64 end) {
  const qint64 shift = qint64(top) - qint64(drawnTop_);
  if (std::abs(shift) >= drawnRows()) {
    viewport()->update();
  } else {
    // Example with 20 full rows of 10 pixels: rows 100 to 119 are drawn and three come in. Top
    // goes from 100 to 103, the picture moves up 30 pixels, and ids 120 to 122 are painted at 170,
    // 30 high. Scrolling back brings no new end; the strip opened at the top is repainted by
    // scroll() itself.
    if (shift != 0) viewport()->scroll(0, int(-shift) * rowHeight_);
    const quint64 from = std::max(drawnEnd_, top);
    if (end > from)
      viewport()->update(0, int(from - top) * rowHeight_, viewport()->width(), int(end - from) * rowHeight_);
  }
  drawnTop_ = top;
  drawnEnd_ = end;
}

void FrameView::scrollContentsBy(int dx, int dy) {
  if (settingBars_) return;
  if (dx != 0) {
    header_->setOffset(horizontalScrollBar()->value());
    viewport()->scroll(dx, 0);
  }
  if (dy != 0) {
    const QScrollBar* bar = verticalScrollBar();
    // Reaching the bottom switches following on, leaving it switches it off. The bar counts rows,
    // so its value is read instead of dy.
    following_ = bar->value() >= bar->maximum();
    topId_ = list_.firstRowId() + quint64(bar->value());
    moveDrawn(topId_, list_.firstRowId() + quint64(std::min(list_.rowCount(), bar->value() + drawnRows())));
  }
}

void FrameView::placeHeader() {
  const int h = std::max(header_->minimumHeight(), header_->sizeHint().height());
  setViewportMargins(0, h, 0, 0);
  const QRect vg = viewport()->geometry();
  header_->setGeometry(vg.left(), vg.top() - h, vg.width(), h);
}

void FrameView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  placeHeader();
  updateHorizontal();
  changed(Change::Geometry);
}

void FrameView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    measureFont();
    placeHeader();
    changed(Change::Geometry);
  } else if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange) {
    viewport()->update();  // the selection's colours
  }
}

bool FrameView::selected(int row) const { return selection_.count(list_.rowId(row)) > 0; }

void FrameView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect area = event->rect();
  // Rows can be gone from the list before relayout() has run. With drawnTop_ at 100 and a first id
  // of 103, skipped is 3 and top 0: positions 0 to 2 stay without text, and position 3 shows row
  // 0, where that frame already stood.
  const int top = int(std::max<qint64>(0, qint64(drawnTop_) - qint64(list_.firstRowId())));
  const int skipped = int(std::max<qint64>(0, qint64(list_.firstRowId()) - qint64(drawnTop_)));
  const int firstPos = std::max(area.top() / rowHeight_, skipped);
  const int lastPos = area.bottom() / rowHeight_;
  int pos = firstPos;
  for (; pos <= lastPos && top + pos - skipped < list_.rowCount(); ++pos)
    paintRow(p, top + pos - skipped, pos * rowHeight_, area);
  paintGrid(p, area, pos);
}

void FrameView::paintRow(QPainter& p, int row, int y, const QRect& area) {
  const FrameEvent& e = list_.frame(row);
  const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  const bool on = selected(row);
  const QBrush highlight = palette().brush(group, QPalette::Highlight);
  if (on) p.fillRect(QRect(0, y, viewport()->width(), rowHeight_), highlight);
  // A transparent background tells CellPictures that there is no single colour to copy over, and
  // the cell is then drawn directly.
  const QColor background = solidColour(on ? highlight : viewport()->palette().brush(viewport()->backgroundRole()));
  p.setPen(palette().color(group, on ? QPalette::HighlightedText : QPalette::Text));
  const int baseline = y + baseline_;
  for (int c = 0; c < ColCount; ++c) {
    const int x = header_->sectionViewportPosition(c);
    const int w = header_->sectionSize(c);
    if (x + w <= area.left() || x > area.right()) continue;
    const QRect box(x + kTextMargin, y, w - 2 * kTextMargin, rowHeight_ - 1);
    const auto [text, left] = placeText(columnText(e, c), box, columnRightAligned(c));
    cells_.paint(p, c, QRect(x, y, w, rowHeight_ - 1), background, text,
                 [&](QPainter& q) { glyphs_.draw(q, QPointF(left, baseline), text); });
  }
}

// A cell's text cut to its box, and where it starts: drawn at a point, not
// laid out in a rectangle, as it is one line of known width.
std::pair<QString, qreal> FrameView::placeText(const QString& text, const QRect& box, bool right) const {
  // QRect::right() is the last pixel inside, hence the + 1. A box 70 wide starting at 13 holds 10
  // characters of 7 pixels; a text of 4 set to the right starts at 83 - 28 = 55.
  if (glyphs_.advance() > 0) {
    QString fitted = FixedGlyphs::elided(text, int(box.width() / glyphs_.advance()));
    const qreal width = qreal(fitted.size()) * glyphs_.advance();
    return {fitted, right ? box.right() + 1 - width : box.left()};
  }
  const QFontMetrics fm = fontMetrics();
  const int width = fm.horizontalAdvance(text);
  QString fitted = width > box.width() ? fm.elidedText(text, Qt::ElideRight, box.width()) : text;
  return {fitted, qreal(right ? box.right() + 1 - std::min(width, box.width()) : box.left())};
}

// Drawn over the finished rows. The lines end with the last row painted, so the space below a
// short list stays empty.
void FrameView::paintGrid(QPainter& p, const QRect& area, int rows) const {
  if (rows <= 0) return;
  QStyleOptionViewItem opt;
  opt.initFrom(this);
  p.setPen(QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, this))));
  const int bottom = std::min(area.bottom(), rows * rowHeight_ - 1);
  const int firstPos = area.top() / rowHeight_;
  for (int pos = firstPos; pos < rows; ++pos) {
    const int y = pos * rowHeight_ + rowHeight_ - 1;
    gridLine(p, QLine(area.left(), y, area.right(), y));
  }
  for (int c = 0; c < ColCount; ++c) {
    const int x = header_->sectionViewportPosition(c) + header_->sectionSize(c) - 1;
    if (x >= area.left() && x <= area.right()) gridLine(p, QLine(x, area.top(), x, bottom));
  }
}

int FrameView::currentRow() const {
  if (!current_) return -1;
  const qint64 row = qint64(*current_) - qint64(list_.firstRowId());
  return row >= 0 && row < list_.rowCount() ? int(row) : -1;
}

// Ids no longer in the list are passed over, as relayout() may still be due. The set is sorted, so
// rows come out in display order.
QList<int> FrameView::selectedRows() const {
  QList<int> rows;
  const quint64 first = list_.firstRowId();
  for (quint64 id : selection_)
    if (id >= first && id < first + quint64(list_.rowCount())) rows << int(id - first);
  return rows;
}

void FrameView::selectRow(int row) { moveCurrent(row, Qt::NoModifier); }

void FrameView::selectAll() {
  selection_.clear();
  for (int row = 0; row < list_.rowCount(); ++row) selection_.insert(selection_.end(), list_.rowId(row));
  viewport()->update();
}

void FrameView::clearSelection() {
  selection_.clear();
  viewport()->update();
}

QString FrameView::selectedText() const {
  QString text;
  for (int row : selectedRows()) text += rowLine(frameRow(list_.frame(row))) + QLatin1Char('\n');
  return text;
}

// A click: the row alone, Ctrl adds or takes it away, Shift selects from the
// anchor to it.
void FrameView::pick(int row, Qt::KeyboardModifiers mods) {
  const quint64 id = list_.rowId(row);
  // The anchor stays put while Shift is held: from anchor 10, a click on 14 selects 10 to 14 and
  // the next on 8 selects 8 to 10. With Ctrl as well, the range is added to what was selected.
  if (mods & Qt::ShiftModifier && anchor_) {
    if (!(mods & Qt::ControlModifier)) selection_.clear();
    const auto [lo, hi] = std::minmax(*anchor_, id);
    for (quint64 i = lo; i <= hi; ++i) selection_.insert(i);
  } else if (mods & Qt::ControlModifier) {
    if (!selection_.erase(id)) selection_.insert(id);
    anchor_ = id;
  } else {
    selection_ = {id};
    anchor_ = id;
  }
  current_ = id;
  viewport()->update();
}

void FrameView::moveCurrent(int row, Qt::KeyboardModifiers mods) {
  if (list_.rowCount() == 0) return;
  // The keys pass rows beyond either end and rely on this.
  row = std::clamp(row, 0, list_.rowCount() - 1);
  // Ctrl is taken out, or a key press would toggle the row instead of moving to it.
  pick(row, mods & Qt::ShiftModifier);
  scrollTo(row);
}

// Scrolls no farther than needed. With 20 full rows and row 100 on top, row 120 sets the bar to
// 101 and becomes the last full row.
void FrameView::scrollTo(int row) {
  const int top = topRow();
  if (row < top)
    verticalScrollBar()->setValue(row);
  else if (row >= top + fullRows())
    verticalScrollBar()->setValue(row - fullRows() + 1);
}

void FrameView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const int row = rowAt(int(event->position().y()));
  if (row < 0)
    clearSelection();
  else
    pick(row, event->modifiers());
}

void FrameView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !anchor_) return QAbstractScrollArea::mouseMoveEvent(event);
  // A drag beyond the edge counts as the row nearest to it, and below a short list as the last
  // one. Shift makes pick() extend from the anchor; a pointer still within the current row
  // repaints nothing.
  const int y = std::clamp(int(event->position().y()), 0, viewport()->height() - 1);
  const int row = rowAt(y) >= 0 ? rowAt(y) : list_.rowCount() - 1;
  if (row >= 0 && list_.rowId(row) != current_) pick(row, event->modifiers() | Qt::ShiftModifier);
}

void FrameView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) return event->accept();
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void FrameView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    if (!selection_.empty()) QGuiApplication::clipboard()->setText(selectedText());
    return;
  }
  if (event == QKeySequence::SelectAll) return selectAll();
  const int current = currentRow();
  const Qt::KeyboardModifiers mods = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Up:
      return moveCurrent(current < 0 ? 0 : current - 1, mods);
    case Qt::Key_Down:
      return moveCurrent(current + 1, mods);
    case Qt::Key_PageUp:
      return moveCurrent(current < 0 ? 0 : current - fullRows(), mods);
    case Qt::Key_PageDown:
      return moveCurrent(current + fullRows(), mods);
    case Qt::Key_Home:
      return moveCurrent(0, mods);
    case Qt::Key_End:
      return moveCurrent(list_.rowCount() - 1, mods);
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

bool FrameView::showTip(const QPoint& pos, const QPoint& global) {
  const int row = rowAt(pos.y());
  const int column = header_->logicalIndexAt(pos.x());
  // The fields in full, where the column is too narrow for them.
  if (row < 0 || column != ColFields) {
    QToolTip::hideText();
    return false;
  }
  QToolTip::showText(global, columnText(list_.frame(row), ColFields), viewport());
  return true;
}

bool FrameView::viewportEvent(QEvent* event) {
  // Answered here even when no tip is shown, so the base class does not handle it.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    showTip(help->pos(), help->globalPos());
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace vt
