#include "app/widgets/line_ends.h"

#include <QStringList>

namespace line_ends {

namespace {

constexpr char16_t kWordJoiner = u'\u2060';

// A character of a script written without spaces between words, or its punctuation.
bool unspaced(QChar c) {
    switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return true;
        default:
            break;
    }
    const char16_t code = c.unicode();
    // CJK punctuation ("。", "、", "「") and the full-width forms ("：", "！").
    return (code >= 0x3000 && code <= 0x303F) || (code >= 0xFF00 && code <= 0xFFEF);
}

QString joinedEnd(const QString& paragraph) {
    if (paragraph.isEmpty() || !unspaced(paragraph.back())) return paragraph;
    // A paragraph this short wraps, if at all, into lines as short as its last one.
    if (paragraph.size() <= kLeastOnLastLine) return paragraph;
    int from = int(paragraph.size()) - kLeastOnLastLine;
    // A pair of surrogates is one character: the joined run starts before it, not inside it.
    if (paragraph.at(from).isLowSurrogate()) --from;
    QString joined = paragraph.left(from);
    for (int i = from; i < paragraph.size(); ++i) {
        joined += paragraph.at(i);
        const bool last = i + 1 == paragraph.size();
        if (!last && !paragraph.at(i).isHighSurrogate()) joined += QChar(kWordJoiner);
    }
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
