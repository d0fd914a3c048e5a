// The window shown and active on a small simulator folder, for tests of
// what a user sees and does with the mouse and the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/label.h"
#include "controls/panel.h"
#include "controls/picture.h"
#include "controls/push_button.h"
#include "tests/app/window_fixture.h"

namespace qs_test {

const std::string kBlue = "D:\\Calc\\quvex\\skins\\blue";

// 15 twips to a pixel, to the nearest pixel.
inline int px(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}
inline QRect pxRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

// Program in D:\Calc\quvex\skins without settings (bitmap folder D:\Calc\quvex\bmps),
// started from C:\work; skins\blue holds a skin.
class Shown : public ::testing::Test {
  protected:
    void SetUp() override {
        skins_ = run_.host("d:/Calc/quvex/skins");
        bmps_ = run_.host("d:/Calc/quvex/bmps");
        TempPrefix::writeBmp(skins_ / "blue" / "a.bmp", 2, 2, 0x0000FF);
        TempPrefix::writeBmp(skins_ / "blue" / "ti59-6.bmp", 4, 8, 0x00FF00);
        TempPrefix::writeBmp(bmps_ / "ti59-6.bmp", 4, 8, 0xFF0000);
        run_.start(skins_, TempPrefix::makeFolder(run_.host("c:/work")));
    }

    // Shows and activates the window, with OK enabled by opening blue or not.
    void show(bool openBlue = true) {
        if (openBlue) {
            ASSERT_TRUE(dir()->setPath(kBlue).ok());
        }
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    app::ChooserWindow& window() { return run_.window(); }
    QWidget* widget(const char* name) { return run_.control<QWidget>(name); }
    controls::DirList* dir() { return run_.control<controls::DirList>("Dir1"); }
    controls::Panel* panel() { return run_.control<controls::Panel>("Frame1"); }
    controls::PushButton* ok() { return run_.control<controls::PushButton>("Command1"); }

    std::string focused() const {
        QWidget* w = QApplication::focusWidget();
        return w == nullptr ? "(none)" : w->objectName().toStdString();
    }

    // Everything the panel must leave alone.
    std::map<std::string, std::string> state() {
        std::map<std::string, std::string> s;
        s["ok"] = ok()->isEnabled() ? "on" : "off";
        s["dir"] = dir()->path() + " @" + std::to_string(dir()->listIndex());
        s["files"] = run_.control<controls::FileList>("File1")->path();
        s["drive"] = std::string(1, run_.control<controls::DriveList>("Drive1")->drive());
        s["preview"] = run_.control<controls::ImageView>("Image1")->source();
        s["window"] = window().isVisible() ? "shown" : "closed";
        s["messages"] = run_.messages().join('\n').toStdString();
        // Our controls only (Qt's inner parts have no name or a "qt_" one);
        // the panel's children show and hide with it, so their own flag counts.
        for (QWidget* w : window().findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || w == panel()) continue;
            const QRect g = w->geometry();
            QString size = QStringLiteral("%1x%2").arg(g.width()).arg(g.height());
            // An auto-size label's size is its text's, fitted when first seen.
            if (auto* l = qobject_cast<controls::Label*>(w); l != nullptr && l->autoSize()) {
                size = QStringLiteral("(its text)");
            }
            s[w->objectName().toStdString()] = QStringLiteral("%1,%2 %3 %4")
                                                   .arg(g.x())
                                                   .arg(g.y())
                                                   .arg(size)
                                                   .arg(w->isHidden() ? "hidden" : "shown")
                                                   .toStdString();
        }
        return s;
    }

    WindowRun run_;
    fs::path skins_, bmps_;
};

}  // namespace qs_test
