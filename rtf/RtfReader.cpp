/*
 * Turns RTF bytes into a QTextDocument in one pass over the tokens. A stack of groups carries the
 * formatting: an opening brace copies the top group and a closing one drops the copy, so changes
 * end with their group. The group's destination decides whether text goes to the Builder, into the
 * font or colour table, into a list's number text, or nowhere. Raw bytes gather in pendingBytes_
 * until a control word, a brace or another code page arrives, because one multi-byte character may
 * come in several tokens.
 */
#include "RtfReader.h"

#include "RtfBuilder.h"
#include "RtfCodePage.h"
#include "RtfTokenizer.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace vt::rtf {

namespace {

// Where the text of a group goes.
enum class Dest {
  Text,         // the document
  Skip,         // nowhere: a destination without text to show, or one this reader does not know
  FontTable,    // font names
  ColourTable,  // colours, ended by ';'
  NumberText,   // \pntext, \listtext: a paragraph's number as plain text, for readers without lists
  Pn,           // \pn: the list properties of the paragraph
  PnBefore,     // \pntxtb: the text before the number
  PnAfter,      // \pntxta: the text after the number
};

struct Group {
  Dest dest = Dest::Text;
  CharProps chr;
  ParaProps para;
  ListProps pn;  // being built inside \pn
  int uc = 1;    // fallback characters after \uN
  // Set by \* and cleared in each new group. While it is set, a word that no handler knows turns
  // the group's destination to Skip.
  bool ignorable = false;
};

// Destinations known to hold nothing the reader of a help text needs.
const QHash<QByteArrayView, Dest>& destinations() {
  // The keys are views of string literals, which live as long as the program, so the table can
  // hold them without copies.
  static const QHash<QByteArrayView, Dest> table = [] {
    QHash<QByteArrayView, Dest> t{{"fonttbl", Dest::FontTable},
                                  {"colortbl", Dest::ColourTable},
                                  {"pntext", Dest::NumberText},
                                  {"listtext", Dest::NumberText},
                                  {"pn", Dest::Pn},
                                  {"pntxtb", Dest::PnBefore},
                                  {"pntxta", Dest::PnAfter}};
    for (const char* skipped : {"stylesheet",
                                "info",
                                "pict",
                                "object",
                                "header",
                                "headerl",
                                "headerr",
                                "headerf",
                                "footer",
                                "footerl",
                                "footerr",
                                "footerf",
                                "footnote",
                                "fldinst",
                                "listtable",
                                "listoverridetable",
                                "revtbl",
                                "rsidtbl",
                                "generator",
                                "xmlnstbl",
                                "themedata",
                                "colorschememapping",
                                "latentstyles",
                                "datastore",
                                "mmathPr",
                                "pgdsctbl",
                                "filetbl",
                                "template",
                                "bkmkstart",
                                "bkmkend",
                                "xe",
                                "tc",
                                "panose",
                                "falt",
                                "fname",
                                "userprops",
                                "docvar",
                                "shppict",
                                "nonshppict",
                                "blipuid",
                                "ftnsep",
                                "ftnsepc",
                                "aftnsep",
                                "aftnsepc",
                                "annotation",
                                "atnid",
                                "atnauthor",
                                "wgrffmtfilter",
                                "pnseclvl",
                                "listpicture",
                                "nesttableprops"})
      t.insert(QByteArrayView(skipped), Dest::Skip);
    return t;
  }();
  return table;
}

class Reader {
 public:
  explicit Reader(QByteArrayView data) : tok_(data) {}
  ReadResult run();

 private:
  // Needs an open group. ReadRtf() admits only data that begins with a brace, and closeGroup()
  // leaves the outermost group on the stack. The reference must not be kept across openGroup(),
  // which may move the vector.
  Group& g() { return stack_.back(); }
  void openGroup();
  void closeGroup();
  void word(QByteArrayView name, bool hasParam, int param);
  bool charWord(QByteArrayView name, bool hasParam, int param);
  bool paraWord(QByteArrayView name, bool hasParam, int param);
  bool listWord(QByteArrayView name);
  bool specialWord(QByteArrayView name);
  bool documentWord(QByteArrayView name, bool hasParam, int param);
  void tableWord(QByteArrayView name, int param);
  void symbol(char c);
  void textBytes(QByteArrayView bytes);
  void tableBytes(QByteArrayView bytes);
  void flushBytes();
  void put(const QString& text);
  void paragraph();
  void startParagraphText();
  int codePage();
  void finishFont();
  void finishColour();

  Tokenizer tok_;
  std::vector<Group> stack_;
  Builder out_;
  int docCodePage_ = kDefaultCodePage;
  // Bytes not yet decoded, all of them in pendingCodePage_; textBytes() flushes before it switches
  // to another page.
  QByteArray pendingBytes_;
  int pendingCodePage_ = kDefaultCodePage;
  int skipChars_ = 0;
  // Held until the paragraph's first text or its end, when startParagraphText() either shows it or
  // drops it.
  QString numberText_;
  CharProps numberProps_;
  bool paraStarted_ = false;
  // The font table entry being read: its index, its code page (0 for the document's) and the bytes
  // of its name. finishFont() stores it and clears the last two.
  int fontIndex_ = 0;
  int fontCodePage_ = 0;
  QByteArray fontBytes_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourGiven_ = false;
  QStringList skipped_;
  QString error_;
  bool ended_ = false;  // the document's last brace has been read
  ParaProps lastPara_;  // properties of the last paragraph once the document has ended
};

ReadResult Reader::run() {
  for (Token t = tok_.next(); t.kind != Token::End && !ended_ && error_.isEmpty(); t = tok_.next()) {
    if (skipChars_ > 0) {
      // The fallback of \uN: text bytes and \'hh count, anything else ends it.
      if (t.kind == Token::HexByte) {
        --skipChars_;
        continue;
      }
      if (t.kind == Token::Text) {
        // With two characters left to skip, the text "abcd" loses "ab" and goes on as "cd". A text
        // shorter than the count leaves the rest to be taken from the next token.
        const qsizetype n = std::min<qsizetype>(skipChars_, t.word.size());
        skipChars_ -= int(n);
        t.word = t.word.sliced(n);
      } else {
        skipChars_ = 0;
      }
    }
    switch (t.kind) {
      case Token::GroupOpen:
        openGroup();
        break;
      case Token::GroupClose:
        closeGroup();
        break;
      case Token::Word:
        word(t.word, t.hasParam, t.param);
        break;
      case Token::Symbol:
        symbol(t.symbol);
        break;
      case Token::HexByte: {
        const char b = char(t.byte);
        textBytes(QByteArrayView(&b, 1));
        break;
      }
      case Token::Text:
        textBytes(t.word);
        break;
      case Token::End:
        break;
    }
  }
  ReadResult result;
  if (!error_.isEmpty()) {
    result.error = error_;
    return result;
  }
  // A truncated document ends where its bytes end.
  flushBytes();
  // When the last brace was read, closeGroup() has done this already. Otherwise the innermost
  // group still open gives the last paragraph its properties.
  if (!ended_) {
    startParagraphText();
    lastPara_ = g().para;
  }
  result.document = out_.finish(lastPara_);
  result.skippedDestinations = skipped_;
  return result;
}

void Reader::openGroup() {
  // The bytes gathered so far belong to the outer group, so they go out before the stack changes.
  flushBytes();
  // Bounds the stack for input that only opens braces. The error stops the loop in run(), which
  // then returns it without a document.
  if (int(stack_.size()) >= kMaxGroupDepth) {
    error_ = QStringLiteral("The document nests its groups more than %1 deep.").arg(kMaxGroupDepth);
    return;
  }
  Group inner = stack_.empty() ? Group{} : g();
  inner.ignorable = false;
  stack_.push_back(std::move(inner));
}

void Reader::closeGroup() {
  flushBytes();
  // A name without its closing semicolon still counts when its group ends.
  if (g().dest == Dest::FontTable && !fontBytes_.isEmpty()) finishFont();
  if (stack_.size() == 1) {
    // What follows the document's last brace is not part of it.
    startParagraphText();
    lastPara_ = g().para;
    ended_ = true;
    return;
  }
  const Group closed = std::move(stack_.back());
  stack_.pop_back();
  // A group's changes are lost with it, so list properties are handed up here. In
  // {\pn\pndec{\pntxta )}} the inner group collects ")" in pn.after, its end copies pn to the \pn
  // group, and the end of that one makes it the list of the paragraph outside. The flush at the
  // top must come first, or the ")" would still be undecoded.
  if (closed.dest == Dest::Pn) g().para.list = closed.pn;
  if (closed.dest == Dest::PnBefore || closed.dest == Dest::PnAfter) g().pn = closed.pn;
}

// The order of the tests matters. Destinations and \bin come first, then the words of the current
// table or list, and only then formatting: \f starts an entry inside the font table but selects a
// font elsewhere.
void Reader::word(QByteArrayView name, bool hasParam, int param) {
  flushBytes();
  const auto dest = destinations().constFind(name);
  if (dest != destinations().cend()) {
    // Skip holds to the end of the group and is copied into the groups inside it, so a \fonttbl
    // within a skipped destination cannot bring its text back.
    if (g().dest != Dest::Skip) g().dest = *dest;
    if (*dest == Dest::Pn) {
      // Starts afresh, as the group was copied with whatever list properties the outer one had.
      // Decimal stands until another word changes it.
      g().pn = ListProps{};
      g().pn.kind = ListKind::Decimal;
    }
    return;
  }
  // The bytes that follow \bin are raw and may contain braces or backslashes. They are passed over
  // even in a skipped group, which is why this stands before the switch.
  if (name == "bin") {
    tok_.skip(hasParam ? param : 0);
    return;
  }
  switch (g().dest) {
    case Dest::Skip:
      return;
    case Dest::FontTable:
    case Dest::ColourTable:
      tableWord(name, param);
      return;
    case Dest::Pn:
      listWord(name);
      return;
    default:
      break;
  }
  if (name == "u") {
    put(QString(QChar(char16_t(param < 0 ? param + 65536 : std::min(param, 0xFFFF)))));
    skipChars_ = g().uc;
    return;
  }
  if (charWord(name, hasParam, param) || paraWord(name, hasParam, param) || specialWord(name) ||
      documentWord(name, hasParam, param))
    return;
  // An optional destination this reader does not know goes with its text.
  if (g().ignorable) {
    g().dest = Dest::Skip;
    const QString skipped = QString::fromLatin1(name);
    if (!skipped_.contains(skipped)) skipped_ << skipped;
  }
}

bool Reader::charWord(QByteArrayView name, bool hasParam, int param) {
  CharProps& c = g().chr;
  // \b and \b1 switch on, \b0 switches off.
  const bool on = !hasParam || param != 0;
  if (name == "b") {
    c.bold = on;
  } else if (name == "i") {
    c.italic = on;
  } else if (name == "ul" || name == "uld" || name == "uldb" || name == "ulw" || name == "ulth" || name == "ulwave" ||
             name == "uldash") {
    c.underline = on;
  } else if (name == "ulnone") {
    c.underline = false;
  } else if (name == "strike") {
    c.strike = on;
  } else if (name == "fs") {
    // Without a positive number the size goes back to 24 half-points, which is 12 points.
    c.halfPoints = hasParam && param > 0 ? param : CharProps{}.halfPoints;
  } else if (name == "f") {
    // A negative number becomes font 0, because -1 is kept for the document's default font.
    c.font = std::max(0, param);
  } else if (name == "cf") {
    c.colour = std::max(0, param);
  } else if (name == "highlight" || name == "cb") {
    c.background = std::max(0, param);
  } else if (name == "super") {
    c.vertical = 1;
  } else if (name == "sub") {
    c.vertical = -1;
  } else if (name == "nosupersub") {
    c.vertical = 0;
  } else if (name == "plain") {
    // Also sets the font to -1, which leads back to the font named by \deff.
    c = CharProps{};
  } else {
    return false;
  }
  return true;
}

bool Reader::paraWord(QByteArrayView name, bool hasParam, int param) {
  ParaProps& p = g().para;
  if (!hasParam) param = 0;
  if (name == "pard") {
    // Drops the tab stops and the list as well, so the next paragraph is in a list only if another
    // \pn follows.
    p = ParaProps{};
  } else if (name == "ql") {
    p.alignment = Qt::AlignLeft;
  } else if (name == "qc") {
    p.alignment = Qt::AlignHCenter;
  } else if (name == "qr") {
    p.alignment = Qt::AlignRight;
  } else if (name == "qj") {
    p.alignment = Qt::AlignJustify;
  } else if (name == "li") {
    p.leftTwips = param;
  } else if (name == "ri") {
    p.rightTwips = param;
  } else if (name == "fi") {
    p.firstTwips = param;
  } else if (name == "sb") {
    p.beforeTwips = param;
  } else if (name == "sa") {
    p.afterTwips = param;
  } else if (name == "tqr") {
    p.nextTabType = QTextOption::RightTab;
  } else if (name == "tqc") {
    p.nextTabType = QTextOption::CenterTab;
  } else if (name == "tqdec") {
    p.nextTabType = QTextOption::DelimiterTab;
  } else if (name == "tx") {
    // Tab stops beyond a few pages wide are of no use; a hostile list of them is cut short.
    if (p.tabs.size() < 64)
      p.tabs.append(QTextOption::Tab(std::clamp(param, 0, 144000) / 15.0, p.nextTabType, QLatin1Char('.')));
    // A tab type counts for one stop: \tqr\tx2880\tx4320 gives a right tab at 2880 / 15 = 192
    // pixels and a left one at 288.
    p.nextTabType = QTextOption::LeftTab;
  } else {
    return false;
  }
  return true;
}

bool Reader::listWord(QByteArrayView name) {
  ListProps& l = g().pn;
  if (name == "pnlvlblt") {
    l.kind = ListKind::Bullet;
  } else if (name == "pnlvlcont") {
    l.continuation = true;
  } else if (name == "pndec" || name == "pnlvlbody") {
    // A bullet wins over these two words in either order: they leave it alone, and \pnlvlblt
    // replaces Decimal.
    if (l.kind != ListKind::Bullet) l.kind = ListKind::Decimal;
  } else if (name == "pnucltr") {
    l.kind = ListKind::UpperAlpha;
  } else if (name == "pnlcltr") {
    l.kind = ListKind::LowerAlpha;
  } else if (name == "pnucrm") {
    l.kind = ListKind::UpperRoman;
  } else if (name == "pnlcrm") {
    l.kind = ListKind::LowerRoman;
  } else {
    return false;
  }
  return true;
}

bool Reader::specialWord(QByteArrayView name) {
  static const QHash<QByteArrayView, char16_t> characters{{"line", QChar::LineSeparator},
                                                          {"tab", u'\t'},
                                                          {"cell", u'\t'},
                                                          {"emdash", 0x2014},
                                                          {"endash", 0x2013},
                                                          {"bullet", 0x2022},
                                                          {"lquote", 0x2018},
                                                          {"rquote", 0x2019},
                                                          {"ldblquote", 0x201C},
                                                          {"rdblquote", 0x201D},
                                                          {"emspace", 0x2003},
                                                          {"enspace", 0x2002},
                                                          {"qmspace", 0x2005},
                                                          {"zwj", 0x200D},
                                                          {"zwnj", 0x200C},
                                                          {"ltrmark", 0x200E},
                                                          {"rtlmark", 0x200F}};
  // Tables are laid flat: \cell puts a tab and \row ends the paragraph, so each row reads as one
  // line of tabbed text.
  if (name == "par" || name == "sect" || name == "page" || name == "row") {
    paragraph();
    return true;
  }
  const auto c = characters.constFind(name);
  if (c == characters.cend()) return false;
  put(QString(QChar(*c)));
  return true;
}

bool Reader::documentWord(QByteArrayView name, bool hasParam, int param) {
  if (name == "ansi") {
    docCodePage_ = kDefaultCodePage;
  } else if (name == "mac") {
    docCodePage_ = 10000;
  } else if (name == "pc") {
    docCodePage_ = 437;
  } else if (name == "pca") {
    docCodePage_ = 850;
  } else if (name == "ansicpg") {
    docCodePage_ = hasParam && param > 0 ? param : kDefaultCodePage;
  } else if (name == "deff") {
    out_.setDefaultFont(param);
  } else if (name == "uc") {
    // Kept in the group, unlike the code page and the default font, so the former count returns at
    // the closing brace.
    g().uc = std::clamp(param, 0, 16);
  } else {
    return name == "rtf";
  }
  return true;
}

void Reader::tableWord(QByteArrayView name, int param) {
  if (g().dest == Dest::FontTable) {
    if (name == "f") {
      // A new \f closes an entry whose name had no semicolon, before the index moves on to the
      // next one.
      if (!fontBytes_.isEmpty()) finishFont();
      fontIndex_ = param;
    } else if (name == "fcharset") {
      fontCodePage_ = codePageOfCharset(param);
    } else if (name == "cpg") {
      fontCodePage_ = std::max(0, param);
    }
    return;
  }
  // One component is enough: \red255 alone gives 255, 0, 0, as finishColour() sets all three back
  // to 0 after each entry.
  colourGiven_ = true;
  const int v = std::clamp(param, 0, 255);
  if (name == "red") red_ = v;
  if (name == "green") green_ = v;
  if (name == "blue") blue_ = v;
}

void Reader::symbol(char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}':
      // An escaped character joins the pending bytes without a flush. In Shift_JIS the second byte
      // of a character can be 0x5C, the backslash, and must stay with the first.
      textBytes(QByteArrayView(&c, 1));
      return;
    case '*':
      g().ignorable = true;
      return;
    default:
      break;
  }
  flushBytes();
  if (g().dest == Dest::Skip) return;
  switch (c) {
    case '~':
      put(QString(QChar(0x00A0)));
      break;
    case '-':
      put(QString(QChar(0x00AD)));
      break;
    case '_':
      put(QString(QChar(0x2011)));
      break;
    case '\r':
    case '\n':
      // A backslash at the end of a line means the same as \par.
      paragraph();
      break;
    default:
      break;  // \: \| and unknown symbols show nothing
  }
}

void Reader::textBytes(QByteArrayView bytes) {
  switch (g().dest) {
    case Dest::Skip:
    case Dest::Pn:
      return;
    case Dest::FontTable:
    case Dest::ColourTable:
      tableBytes(bytes);
      return;
    default:
      break;
  }
  const int cp = codePage();
  if (cp != pendingCodePage_) flushBytes();
  pendingCodePage_ = cp;
  // Line ends in the source only lay out the file; paragraphs come from control words. Other
  // control bytes are dropped too, except the tab.
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') pendingBytes_.append(c);
}

void Reader::tableBytes(QByteArrayView bytes) {
  for (char c : bytes) {
    if (c != ';') {
      if (g().dest == Dest::FontTable) fontBytes_.append(c);
    } else if (g().dest == Dest::FontTable) {
      finishFont();
    } else {
      // In the colour table only the semicolon matters as text, since the values come as words. A
      // leading one makes entry 0, the automatic colour, out of an invalid QColor.
      finishColour();
    }
  }
}

void Reader::finishFont() {
  Font f;
  f.codePage = fontCodePage_;
  // The name is decoded in the font's own page if it has one. f.codePage stays 0 otherwise, so
  // that codePage() takes the document's page as it is when text arrives.
  f.name = decode(fontBytes_, fontCodePage_ ? fontCodePage_ : docCodePage_).trimmed();
  out_.fonts().insert(fontIndex_, f);
  fontBytes_.clear();
  fontCodePage_ = 0;
}

void Reader::finishColour() {
  // A bounded table: a colour index is at most a few hundred in any real document.
  if (out_.colours().size() < 4096) out_.colours().append(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
  red_ = green_ = blue_ = 0;
  colourGiven_ = false;
}

int Reader::codePage() {
  // The group's font comes before the default one. If the font is not in the table, or has no page
  // of its own, the document's page is used.
  const int font = g().chr.font < 0 ? out_.defaultFont() : g().chr.font;
  const auto f = out_.fonts().constFind(font);
  return f != out_.fonts().cend() && f->codePage ? f->codePage : docCodePage_;
}

// The text gets the formatting and destination in force at this moment, so a flush has to come
// before any change to either.
void Reader::flushBytes() {
  if (pendingBytes_.isEmpty()) return;
  const QString text = decode(pendingBytes_, pendingCodePage_);
  pendingBytes_.clear();
  put(text);
}

void Reader::put(const QString& text) {
  Group& group = g();
  switch (group.dest) {
    case Dest::Text:
      startParagraphText();
      out_.text(text, group.chr);
      break;
    case Dest::NumberText:
      numberText_ += text;
      // The formatting of the last piece serves for the whole number text.
      numberProps_ = group.chr;
      break;
    case Dest::PnBefore:
      group.pn.before += text;
      break;
    case Dest::PnAfter:
      group.pn.after += text;
      break;
    default:
      break;
  }
}

// The number text of a paragraph shows only where the paragraph is not a list
// that numbers itself, so that documents with either form lose nothing.
void Reader::startParagraphText() {
  // Decided at the first text rather than when the number is read, because the \pn that makes the
  // paragraph a list item may come after \pntext.
  if (paraStarted_) return;
  paraStarted_ = true;
  if (!numberText_.isEmpty() && g().para.list.kind == ListKind::None) out_.text(numberText_, numberProps_);
  numberText_.clear();
}

void Reader::paragraph() {
  flushBytes();
  // A \par inside a number text or a table must not split the document's paragraph.
  if (g().dest != Dest::Text) return;
  // A paragraph without text of its own still has to show its number text.
  startParagraphText();
  out_.endParagraph(g().para);
  paraStarted_ = false;
}

}  // namespace

ReadResult ReadRtf(QByteArrayView rtf) {
  ReadResult result;
  if (rtf.size() > kMaxInputBytes) {
    result.error = QStringLiteral("The document is larger than %1 MiB.").arg(kMaxInputBytes / (1024 * 1024));
    return result;
  }
  qsizetype start = 0;
  while (start < rtf.size() && QChar::isSpace(static_cast<unsigned char>(rtf[start]))) ++start;
  // For empty or blank input start equals the size, the slice is empty, and the result is this
  // error.
  if (!rtf.sliced(start).startsWith("{\\rtf")) {
    result.error = QStringLiteral("The document is not in RTF: it does not begin with {\\rtf.");
    return result;
  }
  return Reader(rtf.sliced(start)).run();
}

}  // namespace vt::rtf
