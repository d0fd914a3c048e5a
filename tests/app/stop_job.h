// The ways a user stops a long job shown in its progress dialog.
#pragma once

#include <QTest>
#include <QWidget>

namespace qs_test {

// Escape goes to the dialog; EscapeOnWindow to the window's focus, where a
// window manager that does not move the focus to a new dialog leaves it.
enum class Stop { CancelButton, Escape, EscapeOnWindow, DialogCloseBox, WindowCloseBox };

inline void stopJob(Stop how, QWidget* dialog, QWidget* cancelButton, QWidget& window) {
    switch (how) {
        case Stop::CancelButton:
            QTest::mouseClick(cancelButton, Qt::LeftButton);
            break;
        case Stop::Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Stop::EscapeOnWindow:
            QTest::keyClick(window.focusWidget() != nullptr ? window.focusWidget() : &window,
                            Qt::Key_Escape);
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
