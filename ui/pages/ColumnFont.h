#pragma once
// The font of the lists whose rows are laid out in fixed columns (the preset
// table, the tour entries, the movement monitor). Of a few common monospaced
// families, the first that is installed and really gives every character
// the same width is taken; where none does, the system's fixed font. Font
// names alone decide nothing: a machine may map a family name to a font of
// another spacing.

#include <QFont>
#include <QStringList>

namespace vt::pages {

// The families tried, in order, before the system's fixed font.
QStringList columnFontCandidates();

// Whether every character the lists show (digits, signs, letters, blanks)
// has one width in this font.
bool keepsColumns(const QFont& font);

// The list font at the given size.
QFont columnFont(qreal pointSize = 8.25);

}  // namespace vt::pages
