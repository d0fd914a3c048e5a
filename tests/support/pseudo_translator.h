// A language for tests: every text, the program's and Qt's own, comes back
// 40 % longer and marked "[" ... "]", so a layout that holds it holds the
// longer words of a real language, and a text that stays unmarked was never
// translated.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <cstring>

namespace qs_test {

inline constexpr QChar kPseudoOpen = u'[';
inline constexpr QChar kPseudoClose = u']';

// Each line on its own, so a message's lines all grow.
inline QString pseudo(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.isEmpty()) continue;
        const qsizetype grow = (line.size() * 4 + 9) / 10;  // 40 %, rounded up
        // The marks count toward the growth; letters make up the rest.
        line = kPseudoOpen + line + QString(std::max<qsizetype>(grow - 2, 0), u'x') + kPseudoClose;
    }
    return lines.join(QLatin1Char('\n'));
}

inline bool isPseudo(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t.startsWith(kPseudoOpen) && t.contains(kPseudoClose);
}

class PseudoTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        (void)disambiguation;
        (void)n;
        // Qt asks its catalogue which way text runs; that answer is not a text.
        if (std::strcmp(source, "QT_LAYOUT_DIRECTION") == 0) return {};
        (void)context;
        return pseudo(QString::fromUtf8(source));
    }
};

}  // namespace qs_test
