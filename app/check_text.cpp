/*
 * Turns the result of a skin check into translated text for the status line and for the messages
 * shown before an apply. The short line comes first in the full text, followed by details for the
 * files; the refusal and the question are built on their own. Nothing is kept between calls, so
 * each text reflects just the check passed in.
 */
#include "app/check_text.h"

#include <QStringList>

namespace app {
namespace {

// Names a line still reads well with; the rest are counted.
constexpr std::size_t kNamesInLine = 2;

// Serves both the broken and the differing entries: an item only needs a string member called
// name.
template <typename T>
std::vector<QString> namesOf(const std::vector<T>& items) {
    std::vector<QString> out;
    for (const T& i : items) out.push_back(QString::fromStdString(i.name));
    return out;
}

// A reason of the platform's own, in the user's language.
QString reasonText(const std::string& reason) {
    // The reason itself is the lookup key; one without a translation comes back unchanged and is
    // still shown.
    return QCoreApplication::translate("platform::Reason", reason.c_str());
}

QString joined(const std::vector<std::string>& items) {
    QStringList all;
    for (const std::string& i : items) all << QString::fromStdString(i);
    return all.join(QStringLiteral(", "));
}

}  // namespace

// Needs at least one name, which callers ensure by testing their list first. Five names a to e
// give "a, b and 3 more".
QString CheckText::names(const std::vector<QString>& all) {
    if (all.size() == 1) return all[0];
    if (all.size() <= kNamesInLine) return tr("%1 and %2").arg(all[0], all[1]);
    // tr fills in %n first, and arg with two strings replaces both markers in one pass, so a
    // percent sign in a file name is not taken for a marker.
    return tr("%1, %2 and %n more", nullptr, static_cast<int>(all.size() - kNamesInLine))
        .arg(all[0], all[1]);
}

QString CheckText::shape(const setup::BitmapShape& s) {
    return s.paletted ? tr("%1 × %2, %3-bit with a palette").arg(s.width).arg(s.height).arg(s.bits)
                      : tr("%1 × %2, %3-bit").arg(s.width).arg(s.height).arg(s.bits);
}

QString CheckText::whatDiffers(const setup::SkinCheck& check) {
    bool size = false, kind = false;
    for (const auto& d : check.differs) {
        // Each entry sets one flag: another width or height counts as size, even if the bit depth
        // changed too, and equal dimensions count as colours. So 40 × 20 over 40 × 22 sets size,
        // while 40 × 20 over 40 × 20 sets kind.
        const bool sameSize = d.skin.width == d.current.width && d.skin.height == d.current.height;
        size = size || !sameSize;
        kind = kind || sameSize;
    }
    const int n = static_cast<int>(check.differs.size());
    const QString who = names(namesOf(check.differs));
    // English needs the count for the verb alone.
    if (size && kind) {
        return (n == 1 ? tr("%1 differs in size or colours") : tr("%1 differ in size or colours"))
            .arg(who);
    }
    if (size) return (n == 1 ? tr("%1 differs in size") : tr("%1 differ in size")).arg(who);
    return (n == 1 ? tr("%1 differs in colours") : tr("%1 differ in colours")).arg(who);
}

QString CheckText::line(const setup::SkinCheck& check) {
    // Broken files end the line here, without counts, because OK then copies nothing.
    if (!check.broken.empty()) {
        const QString who = names(namesOf(check.broken));
        return (check.broken.size() == 1 ? tr("OK is refused: %1 does not decode as a bitmap")
                                         : tr("OK is refused: %1 do not decode as bitmaps"))
            .arg(who);
    }
    const int replaces = static_cast<int>(check.replaces);
    const int adds = static_cast<int>(check.adds.size());
    QString text;
    // Without a comparison the two counts are added up: 5 and 2 read "Copies 7 bitmaps". The
    // singular has its own string because %n alone puts in the number without changing the noun.
    if (!check.compared) {
        const int n = replaces + adds;
        text = n == 1 ? tr("Copies 1 bitmap") : tr("Copies %n bitmaps", nullptr, n);
    } else if (replaces == 0) {
        text = adds == 1 ? tr("Adds 1 bitmap") : tr("Adds %n bitmaps", nullptr, adds);
    } else {
        text =
            replaces == 1 ? tr("Replaces 1 bitmap") : tr("Replaces %n bitmaps", nullptr, replaces);
        if (adds > 0) text = tr("%1, adds %n", nullptr, adds).arg(text);
    }
    if (!check.differs.empty()) text = tr("%1; %2").arg(text, whatDiffers(check));
    // Closes the first sentence after any differences; the sentence on kept bitmaps brings its own
    // full stop.
    text += QStringLiteral(".");
    if (!check.keeps.empty()) {
        const int n = static_cast<int>(check.keeps.size());
        text = (n == 1 ? tr("%1 Keeps 1 bitmap of the current look.")
                       : tr("%1 Keeps %n bitmaps of the current look.", nullptr, n))
                   .arg(text);
    }
    return text;
}

QString CheckText::full(const setup::SkinCheck& check) {
    QStringList lines{line(check)};
    for (const auto& b : check.broken) {
        lines << tr("%1: %2").arg(QString::fromStdString(b.name), reasonText(b.reason));
    }
    // Listed even when some files are broken, although line() then leaves the differences out.
    for (const auto& d : check.differs) {
        lines << tr("%1: %2, replacing %3")
                     .arg(QString::fromStdString(d.name), shape(d.skin), shape(d.current));
    }
    // Added and kept files are named only if nothing is broken, since a refused OK neither adds
    // nor keeps any.
    if (!check.adds.empty() && check.broken.empty()) {
        lines << tr("Added: %1").arg(joined(check.adds));
    }
    if (!check.keeps.empty() && check.broken.empty()) {
        lines << tr("Kept from the current look: %1").arg(joined(check.keeps));
    }
    return lines.join(QLatin1Char('\n'));
}

// Names each broken file, where line() shortens the list. The claim that nothing was written holds
// because checkBeforeApply shows this before runApply starts.
QString CheckText::refusal(const setup::SkinCheck& check) {
    QStringList lines{
        tr("The skin was not applied; nothing has been written.\n"
           "These bitmaps do not decode as Windows bitmaps, and the simulator "
           "would show a hole where each goes:")};
    for (const auto& b : check.broken) {
        lines << tr("%1: %2").arg(QString::fromStdString(b.name), reasonText(b.reason));
    }
    return lines.join(QLatin1Char('\n'));
}

// Asked only once no refusal was due, and before runApply, which makes the closing line true. The
// skin's shape comes first and the current one second, as in full().
QString CheckText::question(const setup::SkinCheck& check) {
    QStringList lines{
        tr("These bitmaps differ from the ones they replace, so the simulator may "
           "show cut or misplaced keys:")};
    for (const auto& d : check.differs) {
        lines << tr("%1: %2 in this skin, %3 now")
                     .arg(QString::fromStdString(d.name), shape(d.skin), shape(d.current));
    }
    lines << tr("Nothing has been changed yet.");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace app
