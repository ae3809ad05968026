// Paragraph ends that wrap together. Chinese and Japanese are written without spaces, so a
// wrapped paragraph may break before any character and leave one or two ("す。") alone on its
// last line, where they read as a stray fragment.
#pragma once

#include <QString>

namespace line_ends {

// How many characters, trailing punctuation included, a paragraph's last line keeps at least.
inline constexpr int kLeastOnLastLine = 5;

// `text` with the last kLeastOnLastLine characters of each of its paragraphs (the lines between
// its '\n's) that ends in Chinese or Japanese joined by invisible word joiners, so that they can
// only wrap as one piece. Punctuation shared with other scripts ("…") counts with the words before
// it; spaces and a '\r' after them take no room and are not counted. Other paragraphs, which wrap
// between words, stay as they are.
QString keptTogether(const QString& text);

// `text` without the joiners keptTogether() put in.
QString withoutJoiners(const QString& text);

}  // namespace line_ends
