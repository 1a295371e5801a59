#pragma once
// The analyzer's table of frames: one row a frame of a FrameList, the
// decoded columns under a header whose sections the operator can resize,
// rows selected by mouse and keys (Ctrl+C copies them as text), a tooltip
// with the fields in full. While scrolled to the bottom it follows the newest
// frames.
//
// It keeps what it has drawn: when rows come in while following, the drawn
// rows are moved up on screen and only the new ones are painted, and a row
// that is not on screen costs nothing. Rows are known by their ids, so that
// a view scrolled back shows the same frames while the ring drops old ones.

#include "FixedGlyphs.h"
#include "FrameViewCells.h"

#include <QAbstractScrollArea>

#include <optional>
#include <set>
#include <utility>

class QHeaderView;
class QStandardItemModel;

namespace vt {

class FrameList;

class FrameView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit FrameView(FrameList& list, QWidget* parent = nullptr);

  FrameList* model() const { return &list_; }
  QHeaderView* horizontalHeader() const { return header_; }
  int rowHeight() const { return rowHeight_; }
  // The row at a point of the viewport; -1 below the last row.
  int rowAt(int y) const;
  int topRow() const;
  bool following() const { return following_; }

  QList<int> selectedRows() const;
  void selectRow(int row);
  void selectAll();
  void clearSelection();
  // The selected rows, one line each with the columns lined up, as copied.
  QString selectedText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  enum class Change { Rows, Reset, Geometry };
  void changed(Change change);
  void relayout();
  void setBars(int count, int page, int top);
  void updateHorizontal();
  void measureFont();
  void moveDrawn(quint64 top, quint64 end);
  int fullRows() const;
  int drawnRows() const;
  void paintRow(QPainter& p, int row, int y, const QRect& area);
  std::pair<QString, qreal> placeText(const QString& text, const QRect& box, bool right) const;
  void paintGrid(QPainter& p, const QRect& area, int rows) const;
  void placeHeader();
  void pick(int row, Qt::KeyboardModifiers mods);
  void moveCurrent(int row, Qt::KeyboardModifiers mods);
  void scrollTo(int row);
  int currentRow() const;
  bool selected(int row) const;
  bool showTip(const QPoint& pos, const QPoint& global);

  FrameList& list_;
  QHeaderView* header_;
  QStandardItemModel* titles_;
  int rowHeight_ = 0;
  int baseline_ = 0;  // from a row's top
  int charWidth_ = 0;
  FixedGlyphs glyphs_;
  CellPictures cells_;
  bool following_ = true;
  bool settingBars_ = false;
  bool relayoutQueued_ = false;
  bool resetPending_ = false;
  bool geometryPending_ = false;
  quint64 topId_ = 0;     // the row shown first when not following
  quint64 drawnTop_ = 0;  // the id of the row drawn first on screen
  quint64 drawnEnd_ = 0;  // one past the id of the last row drawn with its frame
  std::set<quint64> selection_;
  std::optional<quint64> current_, anchor_;
};

}  // namespace vt
