#pragma once
// Assembles a QTextDocument from runs of text and paragraph ends, turning the
// RTF properties and the font and colour tables into Qt's formats.

#include "RtfProps.h"

#include <QColor>
#include <QHash>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

class QTextList;

namespace vt::rtf {

struct Font {
  QString name;
  int codePage = 0;  // 0: the document's code page
};

class Builder {
 public:
  Builder();

  QHash<int, Font>& fonts() { return fonts_; }
  QList<QColor>& colours() { return colours_; }  // index 0 stands for the automatic colour
  void setDefaultFont(int index) { defaultFont_ = index; }
  int defaultFont() const { return defaultFont_; }

  void text(const QString& text, const CharProps& props);
  void endParagraph(const ParaProps& props);
  // Ends the last paragraph and hands the document over.
  std::unique_ptr<QTextDocument> finish(const ParaProps& props);

 private:
  void flush();
  QTextCharFormat charFormat(const CharProps& props) const;
  QTextBlockFormat blockFormat(const ParaProps& props) const;
  void placeInList(const ListProps& list);

  std::unique_ptr<QTextDocument> doc_;
  QTextCursor cursor_;
  QHash<int, Font> fonts_;
  QList<QColor> colours_;
  int defaultFont_ = -1;
  QString pending_;
  CharProps pendingProps_;
  QTextList* list_ = nullptr;  // the list the previous paragraph belonged to
  ListProps listProps_;
};

}  // namespace vt::rtf
