// Faces in the directory list of the real window: each skin's face as its
// icon (its colour at the centre), a mark where OK would refuse or ask, the
// folder icon elsewhere, the face and the check line as the tooltip, and a
// face replaced within the same second shown new. Runs at scale 1 and 2.
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QTest>
#include <QToolTip>
#include <chrono>
#include <map>

#include "app/face_icons.h"
#include "controls/dir_list.h"
#include "platform/base/faults.h"
#include "resources/pictures.h"
#include "tests/app/window_fixture.h"
#include "tests/support/bmp_builder.h"

namespace qs_test {
namespace {

constexpr QSize kIcon(16, 16);

class Faces : public ::testing::Test {
  protected:
    Faces() : skins_(run_.host("d:/Calc/quvex/skins")), bmps_(run_.host("d:/Calc/quvex/bmps")) {
        TempPrefix::writeBmp(bmps_ / "ti59-6.bmp", 40, 80, 0x000000);
        TempPrefix::writeBmp(bmps_ / "keys.bmp", 8, 8, 0x000000);
        face("red", 0xFF0000);
        face("green", 0x00FF00);
        face("blue", 0x0000FF);
        face("broken", 0xFFFFFF);
        TempPrefix::writeFile(skins_ / "broken/keys.bmp", std::string_view("BM"));
        face("differs", 0xFFFF00);
        TempPrefix::writeBmp(skins_ / "differs/keys.bmp", 9, 9, 0);
        TempPrefix::writeBmp(skins_ / "faceless/keys.bmp", 8, 8, 0);
        TempPrefix::makeFolder(skins_ / "empty");
        // A face that is no bitmap shows no face.
        TempPrefix::writeFile(skins_ / "notapicture/ti59-6.bmp", std::string_view("face"));
    }

    void face(const char* skin, std::uint32_t rgb) {
        TempPrefix::writeBmp(skins_ / skin / "ti59-6.bmp", 40, 80, rgb);
        TempPrefix::writeBmp(skins_ / skin / "keys.bmp", 8, 8, 0);
    }

    void start() {
        run_.start(skins_, TempPrefix::makeFolder(run_.host("c:/work")));
        ASSERT_EQ(dir()->path(), "D:\\Calc\\quvex\\skins");
        run_.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
    }

    controls::DirList* dir() { return run_.control<controls::DirList>("Dir1"); }
    QModelIndex row(const std::string& skin) {
        for (int i = 0; i < dir()->subfolderCount(); ++i) {
            const std::string path = dir()->entryPath(i);
            if (path.substr(path.rfind('\\') + 1) == skin) {
                const int depth = dir()->model()->rowCount() - dir()->subfolderCount() - 1;
                return dir()->model()->index(depth + 1 + i, 0);
            }
        }
        return {};
    }
    // An icon as the list draws it: at its icon size, in the screen's pixels.
    QImage icon(const QModelIndex& at) { return drawn(at.data(Qt::DecorationRole).value<QIcon>()); }
    QImage folderIcon(bool open) { return drawn(resources::folderIcon(open)); }
    QImage drawn(const QIcon& i) {
        return i.pixmap(dir()->iconSize(), dir()->devicePixelRatioF())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }
    bool hasFace(const std::string& skin) { return icon(row(skin)) != folderIcon(false); }
    bool waitForFaces(std::initializer_list<const char*> skins) {
        return QTest::qWaitFor([&] {
            for (const char* s : skins)
                if (!hasFace(s)) return false;
            return true;
        });
    }

    WindowRun run_;
    fs::path skins_, bmps_;
};

// The pixel at logical (x, y) of an icon drawn at any scale.
QRgb at(const QImage& i, int x, int y) {
    const qreal r = i.devicePixelRatio();
    return i.pixel(static_cast<int>(x * r), static_cast<int>(y * r));
}

TEST_F(Faces, EachSkinShowsItsFaceAndEveryOtherEntryItsIcon) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForFaces({"red", "green", "blue", "broken", "differs"}));
    const std::map<std::string, QRgb> colours = {
        {"red", 0xFFFF0000}, {"green", 0xFF00FF00}, {"blue", 0xFF0000FF}};
    for (const auto& [skin, rgb] : colours) {
        const QImage i = icon(row(skin));
        EXPECT_EQ(at(i, 8, 4), rgb) << skin;
        // Fitted into the box, its sides left clear.
        EXPECT_EQ(qAlpha(at(i, 0, 8)), 0) << skin;
        EXPECT_EQ(qAlpha(at(i, 12, 12)), 0) << skin << ": a mark on a skin OK applies";
    }
    // The mark at the foot: red where OK refuses, amber where it asks.
    const QRgb broken = at(icon(row("broken")), 12, 12);
    const QRgb differs = at(icon(row("differs")), 12, 12);
    EXPECT_GT(qRed(broken), 150);
    EXPECT_LT(qGreen(broken), 80);
    EXPECT_GT(qRed(differs), 150);
    EXPECT_GT(qGreen(differs), 100);
    EXPECT_LT(qBlue(differs), 80);

    // No face, no readable face, no bitmaps: the folder icon; the open
    // folder and its ancestors keep theirs.
    QTest::qWait(100);
    for (const char* skin : {"faceless", "empty", "notapicture"}) {
        EXPECT_EQ(icon(row(skin)), folderIcon(false)) << skin;
    }
    for (int r = 0; r <= dir()->model()->rowCount() - dir()->subfolderCount() - 1; ++r) {
        EXPECT_EQ(icon(dir()->model()->index(r, 0)), folderIcon(true)) << r;
    }
}

// The tooltip: the face as a picture and the check line; the same line is
// part of what a screen reader says of the entry.
TEST_F(Faces, TheTooltipShowsTheFaceAndTheCheck) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForFaces({"differs"}));
    const QModelIndex at = row("differs");
    dir()->scrollTo(at);
    const QRect rect = dir()->visualRect(at);
    QWidget* viewport = dir()->viewport();
    QHelpEvent help(QEvent::ToolTip, rect.center(), viewport->mapToGlobal(rect.center()));
    QApplication::sendEvent(viewport, &help);
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<img src=\"data:image/png;base64,")))
        << tip.left(80).toStdString();
    // 40 x 80 fitted into about 120 x 230.
    EXPECT_TRUE(tip.contains(QStringLiteral("width=\"115\" height=\"230\"")))
        << tip.left(80).toStdString();
    const QString line = QStringLiteral("Replaces 2 bitmaps; keys.bmp differs in size.");
    EXPECT_TRUE(tip.endsWith(line)) << tip.right(80).toStdString();
    EXPECT_TRUE(at.data(Qt::AccessibleDescriptionRole).toString().contains(line));
    QToolTip::hideText();
}

// The same size, the same second: only the nanoseconds of its time stamp
// tell the new face from the old one.
TEST_F(Faces, AFaceReplacedWithinTheSameSecondShowsNew) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForFaces({"red"}));
    const fs::path file = skins_ / "red/ti59-6.bmp";
    const auto before = fs::last_write_time(file);
    TempPrefix::writeBmp(file, 40, 80, 0x0000FF);
    // One tick of the finest stamp both systems keep (Windows: 100 ns),
    // within the same second.
    const auto second = std::chrono::floor<std::chrono::seconds>(before);
    auto stamp = before + std::chrono::nanoseconds(100);
    if (std::chrono::floor<std::chrono::seconds>(stamp) != second) stamp = second;
    fs::last_write_time(file, stamp);

    dir()->refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return at(icon(row("red")), 8, 4) == 0xFF0000FF; }))
        << std::hex << at(icon(row("red")), 8, 4);
}

// Nothing is decoded while the window is not yet painted: its first paint
// has the machine to itself. Once shown, the faces come.
TEST_F(Faces, NoFaceComesBeforeTheFirstPaint) {
    run_.start(skins_, TempPrefix::makeFolder(run_.host("c:/work")));
    QTest::qWait(300);
    EXPECT_FALSE(hasFace("red"));
    EXPECT_FALSE(hasFace("blue"));
    run_.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run_.window()));
    EXPECT_TRUE(waitForFaces({"red", "blue"}));
}

// A folder that cannot be listed keeps its folder icon, and shows its face
// once it can be. It sorts first, so it is queued before the others in view
// and done once blue, the next, has its face.
TEST_F(Faces, AFolderThatCannotBeReadKeepsItsFolderIcon) {
    face("aaa locked", 0xFF00FF);
    platform::faults::failAlwaysFor(platform::faults::Operation::List,
                                    "D:\\Calc\\quvex\\skins\\aaa locked", EACCES);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForFaces({"blue"}));
    EXPECT_EQ(icon(row("aaa locked")), folderIcon(false));
    platform::faults::reset();
    dir()->refresh();
    EXPECT_TRUE(waitForFaces({"aaa locked"}));
}

// The rows in view are decoded first: with the list scrolled to its end,
// the faces of a refreshed listing come in (the model telling each row
// changed) first for the rows in view, then for the others.
TEST_F(Faces, TheRowsInViewComeFirst) {
    char name[16];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "s%02d", i);
        face(name, 0x808080);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForFaces({"s00", "s20", "s39"}));
    dir()->scrollToBottom();
    QApplication::processEvents();
    const std::vector<int> inView = dir()->subfoldersInView();
    ASSERT_GE(inView.size(), 4u);
    const int depth = dir()->model()->rowCount() - dir()->subfolderCount() - 1;
    ASSERT_EQ(inView.back(), dir()->subfolderCount() - 1);

    std::vector<int> done;
    QObject::connect(dir()->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& at) { done.push_back(at.row() - depth - 1); });
    dir()->refresh();
    ASSERT_EQ(dir()->subfoldersInView(), inView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() >= 45; })) << done.size();
    std::vector<int> first(done.begin(), done.begin() + static_cast<std::ptrdiff_t>(inView.size()));
    EXPECT_EQ(first, inView);
}

// A row with a face is as high as one with a folder icon, and its icon is
// drawn at the screen's own pixels: a face of 16 stripes fitted 16 pixels
// wide at scale 2 keeps every stripe, where one drawn at scale 1 and
// enlarged would blur them into pairs.
TEST_F(Faces, AFaceRowIsAsHighAsTheOthersAndItsIconSharp) {
    BmpLayout stripes;
    stripes.width = 32, stripes.height = 64;
    stripes.pixels =
        bmpRows(32, 64, 24, [](int x, int) { return x / 2 % 2 == 0 ? 0xFF0000u : 0x0000FFu; });
    TempPrefix::writeFile(skins_ / "stripes/ti59-6.bmp", buildBmp(stripes));
    TempPrefix::writeBmp(skins_ / "stripes/keys.bmp", 8, 8, 0);
    ASSERT_NO_FATAL_FAILURE(start());
    const int folderRow = dir()->sizeHintForRow(row("faceless").row());
    ASSERT_TRUE(waitForFaces({"stripes", "red"}));
    QApplication::processEvents();
    EXPECT_EQ(dir()->sizeHintForRow(row("stripes").row()), folderRow);
    EXPECT_EQ(dir()->visualRect(row("red")).height(), dir()->visualRect(row("faceless")).height());
    EXPECT_EQ(dir()->visualRect(row("red")).height(), folderRow);

    const qreal scale = dir()->devicePixelRatioF();
    const QImage i = icon(row("stripes"));
    ASSERT_EQ(i.size(), dir()->iconSize() * scale);
    // The face is 8 logical pixels wide from x 4: one stripe per two of its
    // pixels, so at scale 2 one per pixel of the icon.
    const int y = static_cast<int>(8 * scale);
    int changes = 0;
    for (int x = static_cast<int>(4 * scale) + 1; x < static_cast<int>(12 * scale); ++x) {
        if (i.pixel(x, y) != i.pixel(x - 1, y)) ++changes;
    }
    if (scale >= 2) {
        EXPECT_EQ(changes, static_cast<int>(8 * scale) - 1);
        EXPECT_EQ(i.pixel(static_cast<int>(4 * scale), y), 0xFFFF0000u);
        EXPECT_EQ(i.pixel(static_cast<int>(4 * scale) + 1, y), 0xFF0000FFu);
    }
}

// Drawn at the screen's own pixels: at scale 2 the icon has four times as
// many, the face fitted into them, the mark too.
TEST(FaceIcon, IsDrawnAtTheScaleItIsShownAt) {
    QImage face(40, 80, QImage::Format_RGB32);
    face.fill(QColor(0x20, 0x40, 0x60));
    for (const qreal scale : {1.0, 2.0}) {
        const QImage i = app::faceIcon(face, app::FaceMark::Broken, kIcon, scale);
        EXPECT_EQ(i.size(), kIcon * scale) << scale;
        EXPECT_EQ(i.devicePixelRatio(), scale);
        EXPECT_EQ(i.pixel(static_cast<int>(8 * scale), static_cast<int>(4 * scale)), 0xFF204060u);
        EXPECT_EQ(qAlpha(i.pixel(0, static_cast<int>(8 * scale))), 0) << scale;
        EXPECT_GT(qRed(i.pixel(static_cast<int>(12 * scale), static_cast<int>(12 * scale))), 150);
        // 40 x 80 into 16 x 16 is 8 x 16: the face's edge lies at x 4.
        const int edge = static_cast<int>(4 * scale);
        EXPECT_EQ(qAlpha(i.pixel(edge - 1, static_cast<int>(8 * scale))), 0) << scale;
        EXPECT_EQ(qAlpha(i.pixel(edge, static_cast<int>(8 * scale))), 255) << scale;
    }
}

}  // namespace
}  // namespace qs_test
