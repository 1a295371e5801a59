// The RTF reader on a table of small documents: text, characters in code
// pages and Unicode, what it skips, formats, lists, broken and hostile input.

#include "RtfReader.h"
#include "TestSupport.h"

#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

using namespace vt::rtf;

namespace {

// The blocks' texts joined by line ends; line separators and other special characters stay as they are.
QString text(const QTextDocument& doc) {
  // The separator stands only between blocks, so a surplus empty block at the end would show as a
  // trailing line end. This is how the rows tell that a last \par adds no paragraph.
  QStringList blocks;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) blocks << b.text();
  return blocks.join(QLatin1Char('\n'));
}

// Takes the first match in the document, even inside a longer word and whatever its case, so a
// probe must not occur earlier in the text than the place meant. Gives a null cursor if there is
// no match.
QTextCursor at(const QTextDocument& doc, const QString& probe) {
  QTextCursor c = doc.find(probe);
  if (c.isNull()) return c;
  // A cursor reports the format of the character before it, hence one step past the start. Moving
  // it also drops the selection that find() made.
  c.setPosition(c.selectionStart() + 1);  // the format of the probe's first character
  return c;
}

// Puts a # where the number goes, between the list's own prefix and suffix: a list numbered (1),
// (2), (3) reads "decimal (#) item 1 of 3" at its first item. itemNumber() counts from 0, hence
// the + 1.
QString listDescription(const QTextCursor& c) {
  const QTextList* list = c.currentList();
  if (!list) return QStringLiteral("none");
  switch (list->format().style()) {
    case QTextListFormat::ListDisc:
      return QStringLiteral("bullet");
    case QTextListFormat::ListDecimal:
      return QStringLiteral("decimal ") + list->format().numberPrefix() + QLatin1Char('#') +
             list->format().numberSuffix() +
             QStringLiteral(" item %1 of %2").arg(list->itemNumber(c.block()) + 1).arg(list->count());
    case QTextListFormat::ListUpperRoman:
      return QStringLiteral("upper roman");
    default:
      return QStringLiteral("other");
  }
}

// One aspect of the text at the probe, as a text to compare.
QString describe(const QTextDocument& doc, const QString& probe, const QString& aspect) {
  const QTextCursor c = at(doc, probe);
  // No row expects a text in angle brackets, so a missing probe fails the comparison and the
  // failure names it.
  if (c.isNull()) return QStringLiteral("<no %1>").arg(probe);
  const QTextCharFormat f = c.charFormat();
  const QTextBlockFormat b = c.blockFormat();
  if (aspect == QLatin1String("bold")) return f.fontWeight() == QFont::Bold ? "bold" : "normal";
  if (aspect == QLatin1String("italic")) return f.fontItalic() ? "italic" : "upright";
  if (aspect == QLatin1String("underline")) return f.fontUnderline() ? "underlined" : "plain";
  if (aspect == QLatin1String("strike")) return f.fontStrikeOut() ? "struck" : "plain";
  if (aspect == QLatin1String("size")) return QString::number(f.fontPointSize());
  // Without a family in the format the list is empty, and value() falls back to "default".
  if (aspect == QLatin1String("family")) return f.fontFamilies().toStringList().value(0, QStringLiteral("default"));
  // The property is asked for first because a format without a colour still returns a brush, and
  // its colour is black: automatic and black would look alike.
  if (aspect == QLatin1String("colour"))
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : "auto";
  // Left is what remains when none of the other flags is set, so a paragraph with no alignment of
  // its own also reads as left.
  if (aspect == QLatin1String("align")) {
    if (b.alignment() & Qt::AlignHCenter) return "centre";
    if (b.alignment() & Qt::AlignRight) return "right";
    if (b.alignment() & Qt::AlignJustify) return "justify";
    return "left";
  }
  if (aspect == QLatin1String("indent")) return QStringLiteral("%1 %2").arg(b.leftMargin()).arg(b.textIndent());
  // Each stop is its position in pixels, with an R after a right-aligned one; other kinds carry no
  // mark. No stops give an empty text.
  if (aspect == QLatin1String("tabs")) {
    QStringList tabs;
    for (const QTextOption::Tab& t : b.tabPositions())
      tabs << QStringLiteral("%1%2").arg(t.position).arg(t.type == QTextOption::RightTab ? "R" : "");
    return tabs.join(QLatin1Char(' '));
  }
  if (aspect == QLatin1String("list")) return listDescription(c);
  // Catches a misspelt aspect in a row: the text matches nothing that is expected.
  return QStringLiteral("<aspect %1>").arg(aspect);
}

}  // namespace

// Qt Test runs each slot once for every row that the slot of the same name with _data adds. The
// tables hold RTF sources as C++ strings, so each RTF backslash is written twice.
class RtfReaderTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { vt::test::failOnAnyWarning(); }

  // The third column lists the destinations the reader reports as skipped, not everything it
  // leaves out: font tables, pictures and the like are dropped without being reported.
  void text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("skipped");
    const QStringList none;

    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 One\\par Two\\par}") << "One\nTwo" << none;
    // The same result as the row above: a last \par ends its paragraph and doesn't open an empty
    // one.
    QTest::newRow("no final par") << QByteArray("{\\rtf1 One\\par Two}") << "One\nTwo" << none;
    QTest::newRow("empty paragraphs stay") << QByteArray("{\\rtf1 a\\par\\par b\\par}") << "a\n\nb" << none;
    // A cell ends in a tab and only the row ends the paragraph, so c and d share a line.
    QTest::newRow("sections, pages and table rows end paragraphs")
        << QByteArray("{\\rtf1 a\\sect b\\page c\\cell d\\row e}") << "a\nb\nc\td\ne" << none;
    // U+2028 stays within one block, so a line break can be told from a paragraph end in the
    // joined text.
    QTest::newRow("line break") << QByteArray("{\\rtf1 a\\line b}") << QString("a\u2028b") << none;
    // The CR and LF after the backslash count as one end; taking each by itself would add an empty
    // paragraph.
    QTest::newRow("backslash and line end is a paragraph") << QByteArray("{\\rtf1 a\\\r\nb}") << "a\nb" << none;
    QTest::newRow("line ends in text carry nothing") << QByteArray("{\\rtf1 a\r\nb\nc\rd}") << "abcd" << none;
    QTest::newRow("tab word and tab byte") << QByteArray("{\\rtf1 a\\tab b\tc}") << "a\tb\tc" << none;
    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{x\\}\\\\}") << "{x}\\" << none;
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\lquote a\\rquote  \\ldblquote b\\rdblquote  c\\emdash d\\endash e\\bullet}")
        << QString("\u2018a\u2019 \u201Cb\u201D c\u2014d\u2013e\u2022") << none;
    QTest::newRow("control symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\:e\\|f}")
                                     << QString("a\u00A0b\u00ADc\u2011def") << none;
    // Of the two spaces after \b0 the first ends the control word and the second is text.
    QTest::newRow("delimiting space belongs to the word") << QByteArray("{\\rtf1\\b bold\\b0  x}") << "bold x" << none;
    QTest::newRow("control characters in text are dropped") << QByteArray("{\\rtf1 a\x01\x1f b}") << "a b" << none;

    // Code pages.
    QTest::newRow("1252 hex escapes") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80 \\'93q\\'94}")
                                      << QString("caf\u00E9 \u20AC \u201Cq\u201D") << none;
    // The document names no code page here, and the byte is read as code page 1252.
    QTest::newRow("raw high bytes in the code page")
        << QByteArray("{\\rtf1\\ansi caf\xe9}") << QString("caf\u00E9") << none;
    // \'41 is A. \'4 has only one hex digit and gives nothing, but the g after it isn't lost.
    QTest::newRow("one hex digit") << QByteArray("{\\rtf1 \\'41\\'4g}") << "Ag" << none;
    // With no hex digit at all only the \' goes, and both letters stay.
    QTest::newRow("no hex digit") << QByteArray("{\\rtf1 a\\'zz}") << "azz" << none;

    // Unicode.
    QTest::newRow("\\u with one fallback") << QByteArray("{\\rtf1 a\\u8364?b}") << QString("a\u20ACb") << none;
    // The space ends the control word, and with a count of 0 the b after it is text and not a
    // fallback.
    QTest::newRow("\\uc0: no fallback") << QByteArray("{\\rtf1\\uc0 \\u8364 b}") << QString("\u20ACb") << none;
    QTest::newRow("\\uc2 skips two") << QByteArray("{\\rtf1\\uc2\\u8364 EUb}") << QString("\u20ACb") << none;
    // The whole escape \'e9 counts as one fallback character, so x stays.
    QTest::newRow("fallback as a hex escape") << QByteArray("{\\rtf1\\u233\\'e9x}") << QString("\u00E9x") << none;
    // RTF writes the number as a signed 16-bit value: -3913 + 65536 is 61623, or 0xF0B7.
    QTest::newRow("negative \\u") << QByteArray("{\\rtf1\\u-3913?}") << QString(QChar(0xF0B7)) << none;
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}")
                                    << QString::fromUtf8("\xF0\x9F\x98\x80") << none;
    QTest::newRow("\\uc is scoped to its group") << QByteArray("{\\rtf1{\\uc0\\u65 }\\u66 xy}") << "ABy" << none;
    // Three characters are announced, but the brace ends the skipping before the first, so b and c
    // are both text.
    QTest::newRow("fallback ends at a group") << QByteArray("{\\rtf1\\uc3\\u65 {b}c}") << "Abc" << none;

    // What is skipped and what is kept.
    QTest::newRow("unknown word keeps the text around it") << QByteArray("{\\rtf1 a\\foo b\\bar12 c}") << "abc" << none;
    // \* marks a group that a reader may drop if it doesn't know the word. The nested group goes
    // with it, and the word is reported once, without its backslash.
    QTest::newRow("unknown optional destination goes with its text")
        << QByteArray("{\\rtf1 a{\\*\\foo hidden {nested}}b}") << "ab" << QStringList{"foo"};
    QTest::newRow("unknown group without \\* keeps its text")
        << QByteArray("{\\rtf1 a{\\foo kept}b}") << "akeptb" << none;
    // These are known destinations, so none is reported as skipped, not even \generator with its
    // \*.
    QTest::newRow("tables, style sheet and info are not text")
        << QByteArray(
               "{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Times;}{\\colortbl;\\red255\\green0\\blue0;}"
               "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator G;}Body}")
        << "Body" << none;
    QTest::newRow("field result kept, instruction skipped")
        << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt here}}.}") << "see here." << none;
    QTest::newRow("picture skipped") << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0123abcd}b}") << "ab" << none;
    // The three bytes after \bin3 and its space are a pair of braces and a backslash. Read as RTF
    // they would upset the nesting; the brace after them is the one that closes the group.
    QTest::newRow("binary data skipped whatever it holds")
        << QByteArray("{\\rtf1 a{\\*\\blipuid\\bin3 {}\\}b}") << "ab" << none;
    // Here the three bytes are a closing brace, an opening brace and a backslash; taken as RTF,
    // the first would end the document after a.
    QTest::newRow("binary data in the text") << QByteArray("{\\rtf1 a\\bin3 }{\\ b}") << "a b" << none;
    QTest::newRow("number text shown where no list numbers itself")
        << QByteArray("{\\rtf1{\\listtext\\f0 1.\\tab}First\\par{\\listtext 2.\\tab}Second\\par}")
        << "1.\tFirst\n2.\tSecond" << none;
    // The first \pntext comes before the \pn that makes the paragraph a list item, so whether to
    // drop its text can't be decided at the moment it is read.
    QTest::newRow("number text dropped where the list numbers itself")
        << QByteArray(
               "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}One\\par{\\pntext 2.\\tab}Two\\par}")
        << "One\nTwo" << none;

    // Broken documents give what they hold.
    QTest::newRow("truncated in a group") << QByteArray("{\\rtf1 a\\par b{\\b c") << "a\nbc" << none;
    // A cut \par is just an unknown word and ends no paragraph.
    QTest::newRow("truncated in a word") << QByteArray("{\\rtf1 a\\pa") << "a" << none;
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 a\\") << "a" << none;
    QTest::newRow("truncated in a hex escape") << QByteArray("{\\rtf1 a\\'") << "a" << none;
    // The unfinished font name must not turn up as text; the document is valid and empty.
    QTest::newRow("truncated in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << "" << none;
    QTest::newRow("text after the last brace ignored") << QByteArray("{\\rtf1 a}b}c") << "a" << none;
    QTest::newRow("leading white space") << QByteArray(" \r\n{\\rtf1 a}") << "a" << none;
    QTest::newRow("huge numbers are clamped")
        << QByteArray(
               "{\\rtf1\\fs99999999999999999999 a\\li-99999999999\\fi99999999999\\tx999999999999 b"
               "\\uc99999999999\\u99999999999 c\\f99999999999 d\\cf-99999999999 e}")
        << QString("ab\uFFFFde") << none;
    // With the document's own brace this makes exactly kMaxGroupDepth open groups. The row "too
    // deep" in errors_data has one more.
    QTest::newRow("deep but within the bound") << QByteArray("{\\rtf1 ") + QByteArray(kMaxGroupDepth - 1, '{') + "x"
                                               << "x" << none;
  }
  void text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QFETCH(QStringList, skipped);
    const ReadResult r = ReadRtf(rtf);
    // On failure the document is null and the error says why. The check leaves the test at once,
    // so the lines below may dereference it.
    QVERIFY2(r.document, qPrintable(r.error));
    // The :: is needed because inside this class the plain name means the test slot.
    QCOMPARE(::text(*r.document), expected);
    QCOMPARE(r.skippedDestinations, skipped);
  }

  void codePages_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("expected");
    QTest::newRow("document code page 1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}")
                                             << QByteArray("windows-1251") << QString("\u041F\u0440\u0438");
    // Byte B9 is a superscript one in code page 1252 and an a with ogonek in 1250, so the same
    // escape must change its meaning with the font.
    QTest::newRow("font charset 238 over the document's 1252")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f0\\'b9\\f1\\'b9}")
        << QByteArray("windows-1250") << QString("\u00B9\u0105");
    // Four escapes make two characters. A lead byte means nothing by itself, so neighbouring
    // escapes have to be gathered before they are decoded.
    QTest::newRow("double-byte code page") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}")
                                           << QByteArray("Shift_JIS") << QString("\u65E5\u672C");
  }
  void codePages() {
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, codec);
    QFETCH(QString, expected);
    const ReadResult r = ReadRtf(rtf);
    QVERIFY2(r.document, qPrintable(r.error));
    // Without a decoder for the code page the bytes read as code page 1252: none is lost.
    if (!QStringDecoder(codec.constData()).isValid()) {
      // Page 1252 gives one character for each byte, so the length must equal the number of hex
      // escapes: four in the double-byte row, where a real decoder gives two characters.
      QCOMPARE(::text(*r.document).size(), rtf.count("\\'"));
      QSKIP("this Qt has no decoder for the code page");
    }
    QCOMPARE(::text(*r.document), expected);
  }

  // Each row asks for one aspect at one probe, and several rows share a document. In a new
  // document, check that the probe's first match is the intended one.
  void formats_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("expected");
    // Reads "aboldbothitunder plains". The formats change in the middle of words, so a change that
    // comes a character early or late shows up.
    const QByteArray groups("{\\rtf1 a{\\b bold{\\i both}}\\i it\\i0 \\ul under\\ulnone  plain\\strike s}");
    QTest::newRow("bold in its group") << groups << "bold"
                                       << "bold"
                                       << "bold";
    QTest::newRow("nested group adds italic") << groups << "both"
                                              << "italic"
                                              << "italic";
    // The inner group sets only italic; bold has to come from the group around it.
    QTest::newRow("nested group keeps bold") << groups << "both"
                                             << "bold"
                                             << "bold";
    // Bold was set inside the group that has just closed, and no \b0 follows it.
    QTest::newRow("group end restores") << groups << "it"
                                        << "bold"
                                        << "normal";
    QTest::newRow("italic") << groups << "it"
                            << "italic"
                            << "italic";
    QTest::newRow("\\i0") << groups << "under"
                          << "italic"
                          << "upright";
    QTest::newRow("underline") << groups << "under"
                               << "underline"
                               << "underlined";
    QTest::newRow("\\ulnone") << groups << "plain"
                              << "underline"
                              << "plain";
    QTest::newRow("strike") << groups << "s"
                            << "strike"
                            << "struck";
    // Nothing in this document sets a size, so this is the reader's own default.
    QTest::newRow("default size 12") << groups << "a"
                                     << "size"
                                     << "12";
    // \fs counts half points, so 40 is 20 points and 17 is 8.5; rounding to whole points would
    // lose the half.
    QTest::newRow("\\fs in half points") << QByteArray("{\\rtf1\\fs40 big\\fs17 small}") << "big"
                                         << "size"
                                         << "20";
    QTest::newRow("odd half points") << QByteArray("{\\rtf1\\fs40 big\\fs17 small}") << "small"
                                     << "size"
                                     << "8.5";
    QTest::newRow("\\plain resets") << QByteArray("{\\rtf1\\b\\fs40 x\\plain y}") << "y"
                                    << "size"
                                    << "12";
    // \deff0 names the font for text without any \f, and \f5 isn't in the table: such text gets no
    // family and does not keep Courier New from before.
    const QByteArray fonts(
        "{\\rtf1\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern\\fcharset0 Courier New;}}"
        "plain \\f1 code\\f5  unknown}");
    QTest::newRow("default font") << fonts << "plain"
                                  << "family"
                                  << "Times New Roman";
    QTest::newRow("font from the table") << fonts << "code"
                                         << "family"
                                         << "Courier New";
    QTest::newRow("font not in the table") << fonts << "unknown"
                                           << "family"
                                           << "default";
    // The colour table begins with a bare semicolon, an empty entry at index 0 that stands for the
    // automatic colour. Hence \cf1 is red and \cf2 blue, and \cf9 lies beyond the end.
    const QByteArray colours(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf2 blue\\cf0  auto\\cf9  none}");
    QTest::newRow("colour from the table") << colours << "blue"
                                           << "colour"
                                           << "#0000ff";
    QTest::newRow("automatic colour") << colours << "auto"
                                      << "colour"
                                      << "auto";
    QTest::newRow("colour not in the table") << colours << "none"
                                             << "colour"
                                             << "auto";
    // Lengths are in twips, 1440 to the inch, and come out as pixels at 96 to the inch: 720
    // becomes 48, -360 becomes -24, 1440 becomes 96 and 4320 becomes 288. \tqr applies to the next
    // \tx only, so just the second stop is right-aligned.
    const QByteArray paras(
        "{\\rtf1\\pard\\qc centred\\par\\pard\\li720\\fi-360 indented\\par still\\par\\pard\\tx1440\\tqr\\tx4320 "
        "tabs\\par"
        "\\pard\\qr right\\par\\pard\\qj just}");
    QTest::newRow("centred") << paras << "centred"
                             << "align"
                             << "centre";
    QTest::newRow("right") << paras << "right"
                           << "align"
                           << "right";
    QTest::newRow("justified") << paras << "just"
                               << "align"
                               << "justify";
    // The paragraph before was centred; \pard alone has to bring it back to the left.
    QTest::newRow("\\pard resets alignment") << paras << "indented"
                                             << "align"
                                             << "left";
    QTest::newRow("indents in pixels") << paras << "indented"
                                       << "indent"
                                       << "48 -24";
    // "still" has no properties of its own: \par starts a new paragraph with those of the last
    // one.
    QTest::newRow("paragraph properties last until \\pard") << paras << "still"
                                                            << "indent"
                                                            << "48 -24";
    QTest::newRow("tab stops") << paras << "tabs"
                               << "tabs"
                               << "96 288R";
    QTest::newRow("\\pard clears tab stops") << paras << "right"
                                             << "tabs"
                                             << "";
    // The indents come after the \pn group, and the second item has only its \pntext: list
    // membership passes on at \par, as the indents do, until \pard ends it.
    const QByteArray bullets(
        "{\\rtf1{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 first\\par"
        "{\\pntext\\'B7\\tab}second\\par\\pard after\\par}");
    QTest::newRow("bullet") << bullets << "first"
                            << "list"
                            << "bullet";
    QTest::newRow("bullet continues") << bullets << "second"
                                      << "list"
                                      << "bullet";
    QTest::newRow("\\pard ends the list") << bullets << "after"
                                          << "list"
                                          << "none";
    // \pntxtb and \pntxta give the text before and after the number. \pard closes the first list
    // after three items, so the Roman one below must be a new list and not add to its count.
    const QByteArray numbers(
        "{\\rtf1{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb (}{\\pntxta )}}one\\par two\\par three\\par\\pard x\\par"
        "{\\*\\pn\\pnlvlbody\\pnucrm}again\\par}");
    QTest::newRow("numbered") << numbers << "one"
                              << "list"
                              << "decimal (#) item 1 of 3";
    QTest::newRow("numbered third") << numbers << "three"
                                    << "list"
                                    << "decimal (#) item 3 of 3";
    QTest::newRow("roman") << numbers << "again"
                           << "list"
                           << "upper roman";
  }
  void formats() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, probe);
    QFETCH(QString, aspect);
    QFETCH(QString, expected);
    const ReadResult r = ReadRtf(rtf);
    QVERIFY2(r.document, qPrintable(r.error));
    QCOMPARE(describe(*r.document, probe, aspect), expected);
  }

  // The second column is a part of the message that has to appear in it, not the whole message.
  void errors_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << "not in RTF";
    QTest::newRow("plain text") << QByteArray("Camera help") << "not in RTF";
    // A leading brace is not enough: the first word must be \rtf.
    QTest::newRow("brace but no \\rtf") << QByteArray("{\\ansi x}") << "not in RTF";
    // One group more than the bound. The message spells the bound out as 200, so a new
    // kMaxGroupDepth needs this text changed too.
    QTest::newRow("too deep") << QByteArray("{\\rtf1 ") + QByteArray(kMaxGroupDepth, '{') + "x"
                              << "more than 200 deep";
    // The text alone fills the bound, and the characters around it take the input over. The size
    // in the message is tied to kMaxInputBytes in the same way.
    QTest::newRow("too large") << QByteArray("{\\rtf1 ") + QByteArray(kMaxInputBytes, 'x') + "}"
                               << "larger than 1 MiB";
  }
  void errors() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, error);
    const ReadResult r = ReadRtf(rtf);
    // A refused input gives no document at all, not a partial one, unlike the truncated documents
    // in text_data.
    QVERIFY(!r.document);
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
  }

  // Cut anywhere, a document still reads, and keeps the text before the cut.
  void everyPrefixReads() {
    // Mixes tables, groups, a list, hex and Unicode escapes and an unknown destination, so that
    // the cuts fall inside each of these.
    const QByteArray doc(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
        "\\pard\\qc{\\b\\fs28 Title}\\par\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}\\li360 caf\\'e9\\u8364?\\tab"
        "{\\*\\foo x}\\cf1 end\\line\\par}");
    // Five bytes are {\rtf, the shortest start that passes as RTF, here still without its version
    // number.
    for (qsizetype n = 5; n <= doc.size(); ++n) {
      const ReadResult r = ReadRtf(doc.first(n));
      QVERIFY2(r.document, qPrintable(QStringLiteral("cut at %1: %2").arg(n).arg(r.error)));
      // From the cut just after the title on, the text must begin with it; that also shows that
      // nothing from the font or colour table before it gets into the text.
      if (n >= doc.indexOf("Title") + 5) QVERIFY(r.document->toPlainText().startsWith(QLatin1String("Title")));
    }
  }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RtfReaderTest)
#include "tst_rtf_reader.moc"
