#pragma once
// The character and paragraph properties a group of an RTF document carries.

#include <QList>
#include <QString>
#include <QTextOption>

namespace vt::rtf {

struct CharProps {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int vertical = 0;     // 1 superscript, -1 subscript
  int halfPoints = 24;  // \fs: font size in half-points
  int font = -1;        // index into the font table; -1 for the document's default
  int colour = 0;       // index into the colour table; 0 for the automatic colour
  int background = 0;   // \highlight, \cb: colour table index, 0 for none
  bool operator==(const CharProps&) const = default;
};

enum class ListKind { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct ListProps {
  ListKind kind = ListKind::None;
  bool continuation = false;  // \pnlvlcont: a paragraph of the list without its own number
  QString before, after;      // \pntxtb, \pntxta
  bool operator==(const ListProps&) const = default;
};

struct ParaProps {
  Qt::Alignment alignment = Qt::AlignLeft;
  int leftTwips = 0, rightTwips = 0, firstTwips = 0;
  int beforeTwips = 0, afterTwips = 0;
  QList<QTextOption::Tab> tabs;
  QTextOption::TabType nextTabType = QTextOption::LeftTab;  // set by \tqr, \tqc, \tqdec for the next \tx
  ListProps list;
};

}  // namespace vt::rtf
