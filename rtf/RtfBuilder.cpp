#include "RtfBuilder.h"

#include <QTextList>

#include <algorithm>

namespace vt::rtf {

namespace {

// Twips (1/1440 inch) to the document's pixels (1/96 inch).
qreal pixels(int twips) { return std::clamp(twips, -144000, 144000) / 15.0; }

QTextListFormat::Style listStyle(ListKind kind) {
  switch (kind) {
    case ListKind::Bullet:
      return QTextListFormat::ListDisc;
    case ListKind::LowerAlpha:
      return QTextListFormat::ListLowerAlpha;
    case ListKind::UpperAlpha:
      return QTextListFormat::ListUpperAlpha;
    case ListKind::LowerRoman:
      return QTextListFormat::ListLowerRoman;
    case ListKind::UpperRoman:
      return QTextListFormat::ListUpperRoman;
    default:
      return QTextListFormat::ListDecimal;
  }
}

}  // namespace

Builder::Builder() : doc_(std::make_unique<QTextDocument>()), cursor_(doc_.get()) {
  // One edit for the whole document: outside an edit block every insertion
  // costs time in proportion to the block it lands in.
  doc_->setUndoRedoEnabled(false);
  cursor_.beginEditBlock();
}

void Builder::text(const QString& text, const CharProps& props) {
  if (text.isEmpty()) return;
  if (!(props == pendingProps_)) flush();
  pendingProps_ = props;
  pending_ += text;
}

void Builder::flush() {
  if (pending_.isEmpty()) return;
  cursor_.insertText(pending_, charFormat(pendingProps_));
  pending_.clear();
}

QTextCharFormat Builder::charFormat(const CharProps& p) const {
  QTextCharFormat f;
  f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(p.italic);
  f.setFontUnderline(p.underline);
  f.setFontStrikeOut(p.strike);
  f.setFontPointSize(std::clamp(p.halfPoints, 2, 2000) / 2.0);
  if (p.vertical != 0)
    f.setVerticalAlignment(p.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
  const auto font = fonts_.constFind(p.font < 0 ? defaultFont_ : p.font);
  if (font != fonts_.cend() && !font->name.isEmpty()) f.setFontFamilies({font->name});
  if (p.colour > 0 && p.colour < colours_.size() && colours_[p.colour].isValid()) f.setForeground(colours_[p.colour]);
  if (p.background > 0 && p.background < colours_.size() && colours_[p.background].isValid())
    f.setBackground(colours_[p.background]);
  return f;
}

QTextBlockFormat Builder::blockFormat(const ParaProps& p) const {
  QTextBlockFormat f;
  f.setAlignment(p.alignment);
  f.setTopMargin(std::max(0.0, pixels(p.beforeTwips)));
  f.setBottomMargin(std::max(0.0, pixels(p.afterTwips)));
  f.setRightMargin(std::max(0.0, pixels(p.rightTwips)));
  // A list indents its items itself; its paragraphs' own indents would add to it.
  if (p.list.kind == ListKind::None) {
    f.setLeftMargin(std::max(0.0, pixels(p.leftTwips)));
    f.setTextIndent(pixels(p.firstTwips));
  }
  f.setTabPositions(p.tabs);
  return f;
}

void Builder::placeInList(const ListProps& list) {
  if (list.kind == ListKind::None) {
    list_ = nullptr;
    return;
  }
  // A continuation paragraph stands in the list's indent without a number of its own.
  if (list.continuation) {
    QTextBlockFormat f = cursor_.blockFormat();
    f.setIndent(1);
    cursor_.setBlockFormat(f);
    return;
  }
  // The number or bullet is drawn in the block's own character format: that of the item's text.
  cursor_.setBlockCharFormat(charFormat(pendingProps_));
  if (list_ && listProps_ == list) {
    list_->add(cursor_.block());
    return;
  }
  QTextListFormat f;
  f.setStyle(listStyle(list.kind));
  f.setIndent(1);
  if (list.kind != ListKind::Bullet) {
    f.setNumberPrefix(list.before);
    f.setNumberSuffix(list.after.isEmpty() ? QStringLiteral(".") : list.after);
  }
  list_ = cursor_.createList(f);
  listProps_ = list;
}

void Builder::endParagraph(const ParaProps& props) {
  flush();
  cursor_.setBlockFormat(blockFormat(props));
  placeInList(props.list);
  // The new block takes the character format in effect, which also draws its list number.
  cursor_.insertBlock(QTextBlockFormat(), charFormat(pendingProps_));
}

std::unique_ptr<QTextDocument> Builder::finish(const ParaProps& props) {
  flush();
  // The paragraph after the last \par is empty in well-formed documents; it is dropped.
  if (cursor_.block().length() <= 1 && cursor_.block().previous().isValid()) {
    cursor_.deletePreviousChar();
  } else {
    cursor_.setBlockFormat(blockFormat(props));
    placeInList(props.list);
  }
  cursor_.endEditBlock();
  return std::move(doc_);
}

}  // namespace vt::rtf
