// The ways a user stops a long job shown in its progress dialog.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace qs_test {

enum class Stop { CancelButton, Escape, EscapeOnWindow, DialogCloseBox, WindowCloseBox };

inline void stopJob(Stop how, QWidget* dialog, QWidget* cancelButton, QWidget& window) {
    switch (how) {
        case Stop::CancelButton:
            QTest::mouseClick(cancelButton, Qt::LeftButton);
            break;
        case Stop::Escape:
            // Active, as a window manager makes a new dialog: its shortcuts
            // then see the key before the dialog's own handler does.
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            break;
        case Stop::EscapeOnWindow:
            // The window behind made active again (a click on it): the key
            // goes to a window the dialog blocks.
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            break;
        case Stop::DialogCloseBox:
            dialog->close();
            break;
        case Stop::WindowCloseBox:
            window.close();
            break;
    }
}

}  // namespace qs_test
