#include "app/widgets/line_ends.h"

#include <QStringList>

namespace line_ends {

namespace {

constexpr char16_t kWordJoiner = u'\u2060';

// A character of a script written without spaces between words, or its punctuation.
bool unspaced(char32_t c) {
    switch (QChar::script(c)) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return true;
        default:
            break;
    }
    // CJK punctuation ("。", "、", "「") and the full-width forms ("：", "！").
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation shared by every script ("…", "!", ")"): it takes the script of the words before it.
bool sharedPunctuation(char32_t c) {
    return QChar::script(c) == QChar::Script_Common && (QChar::isPunct(c) || QChar::isSymbol(c)) &&
           !unspaced(c);
}

QString joinedEnd(const QString& paragraph) {
    const QList<uint> characters = paragraph.toUcs4();
    // Spaces and a carriage return after the last word take no room on the line.
    qsizetype end = characters.size();
    while (end > 0 && QChar::isSpace(characters[end - 1])) --end;
    // The paragraph wraps as the words it ends in do, whatever punctuation follows them.
    qsizetype word = end;
    while (word > 0 && sharedPunctuation(characters[word - 1])) --word;
    if (word == 0 || !unspaced(characters[word - 1])) return paragraph;
    // A paragraph this short wraps, if at all, into lines as short as its last one.
    if (end <= kLeastOnLastLine) return paragraph;
    const auto text = [&characters](qsizetype at, qsizetype count) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData() + at),
                                 count);
    };
    const qsizetype from = end - kLeastOnLastLine;
    QString joined = text(0, from);
    for (qsizetype i = from; i < end; ++i) {
        if (i > from) joined += QChar(kWordJoiner);
        joined += text(i, 1);
    }
    joined += text(end, characters.size() - end);
    return joined;
}

}  // namespace

QString keptTogether(const QString& text) {
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString& paragraph : paragraphs) paragraph = joinedEnd(paragraph);
    return paragraphs.join(QLatin1Char('\n'));
}

QString withoutJoiners(const QString& text) {
    QString plain = text;
    plain.remove(QChar(kWordJoiner));
    return plain;
}

}  // namespace line_ends
