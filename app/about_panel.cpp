/*
 * Builds the about panel of the chooser window and connects the two pictures that open and close
 * it. Each control goes through a helper that places it by name and geometry and then sets its
 * look. The panel starts hidden and is shown later by showAbout, which then calls fitProductTitle;
 * that step needs the labels stored by createAboutPanel.
 */
#include <QCoreApplication>
#include <QPixmap>

#include "app/chooser_window.h"
#include "app/placement.h"
#include "controls/bitmap_decode.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "controls/picture.h"
#include "controls/twips.h"
#include "resources/pictures.h"

namespace app {
namespace {

const QColor kPanelBack(0xE0, 0xE0, 0xE0);
const QColor kRed(0xFF, 0x00, 0x00);
const char* const kSansSerif = "MS Sans Serif";  // untranslated: a font's name

// When the resource does not decode, the control gets an empty pixmap, so callers can connect its
// clicked signal either way.
controls::Picture* picture(QWidget* parent, const char* name, const char* resource, int left,
                           int top, int size) {
    auto* p = place(new controls::Picture(parent), name, left, top, size, size);
    p->setAutoSize(true);
    auto image = controls::decodeBitmapFile(QString::fromLatin1(resource));
    p->setPicture(image ? QPixmap::fromImage(std::move(*image)) : QPixmap());
    return p;
}

// Filled by position in the calls below, so a moved field must be moved in each brace list too.
// Geometry is in twips, 15 to a pixel at 96 dpi: 795 by 240 is 53 by 16 pixels.
struct LabelSpec {
    const char* name;
    int left, top, width, height;
    const char* text;
    const char* family;
    double points;
    bool bold;
    QColor colour;
    Qt::Alignment align;
    bool autoSize;
};

controls::Label* label(QWidget* parent, const LabelSpec& s) {
    auto* l = place(new controls::Label(parent), s.name, s.left, s.top, s.width, s.height);
    l->setFontSpec(QString::fromLatin1(s.family), s.points, s.bold);
    l->setTextColour(s.colour);
    l->setAlignment(s.align);
    l->setAutoSize(s.autoSize);
    // The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup fails and the
    // English text is shown.
    l->setCaption(QCoreApplication::translate("AboutPanel", s.text));
    return l;
}

}  // namespace

void ChooserWindow::createAboutPanel() {
    // A child of the window, not of the panel, so it can be clicked while the panel is hidden.
    aboutPicture = picture(this, "Picture1", resources::kAboutQuestion, 3465, 2430, 300);
    connect(aboutPicture, &controls::Picture::clicked, this, &ChooserWindow::showAbout);

    // Laid out at 4000, below the client height start() leaves (3855 - 435 = 3420); showAbout
    // moves it to 0.
    aboutPanel = place(new controls::Panel(this), "Frame1", 30, 4000, 6980, 3300);
    aboutPanel->setBackground(kPanelBack);

    closeAboutPicture = picture(aboutPanel, "Picture5", resources::kAboutClose, 6660, 180, 195);
    connect(closeAboutPicture, &controls::Picture::clicked, this, &ChooserWindow::hideAbout);
    portraitPicture = picture(aboutPanel, "Picture22", resources::kAboutPortrait, 1500, 1590, 720);

    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    controls::Label* aboutTitle =
        label(aboutPanel, {"Lang", 105, 180, 795, 240, QT_TRANSLATE_NOOP("AboutPanel", "About..."),
                           kSansSerif, 9.75, true, Qt::black, left, true});
    // The only element of a control array, kept at its index.
    aboutTitle->setProperty("Index", 12);
    productLabel = label(aboutPanel, {"Label2", 1400, 795, 2715, 435,
                                      QT_TRANSLATE_NOOP("AboutPanel", "Skins for QUVEX"), "Arial",
                                      18, true, kRed, centre, true});
    versionLabel = label(
        aboutPanel, {"Label18", 4110, 885, 1920, 330, QT_TRANSLATE_NOOP("AboutPanel", "Version 2"),
                     kSansSerif, 12, false, Qt::black, centre, false});
    label(aboutPanel, {"Label17", 2200, 1860, 3495, 300,
                       QT_TRANSLATE_NOOP("AboutPanel", "By the quvex-skins developers"), kSansSerif,
                       8.25, true, Qt::black, centre, false});
    controls::Label* simulatorLabel =
        label(aboutPanel, {"Label1", 1170, 2625, 4440, 255,
                           QT_TRANSLATE_NOOP("AboutPanel", "QUVEX simulator by its authors"),
                           kSansSerif, 8.25, true, kRed, centre, false});
    simulatorLabel->setFill(palette().color(QPalette::Button));

    aboutPanel->hide();
    aboutPanel->raise();
}

// The product's name, sized to its text, stands on the version's line: a
// longer translation of either is drawn smaller rather than run into the
// other. Measured once the panel shows, when its fonts are loaded anyway.
void ChooserWindow::fitProductTitle() {
    constexpr int kGap = 4;
    // Measured to the version's text, not its label's edge, because that text is centred in a
    // wider box. With the text starting at 300 and the product label at 93, the room is 300 - 4 -
    // 93 = 203 pixels.
    productLabel->setRoom(versionLabel->textRect().left() - kGap - productLabel->x());
}

}  // namespace app
