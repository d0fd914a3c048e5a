// A drive list: a combo box of the machine's drives, each shown as
// "c: [<root>]" where <root> is the last name of the host folder the drive
// stands for ("/" for the host root); a drive that is not ready shows just
// "c:". At creation it selects the process's current drive.
//
// Selecting another drive, by setDrive() or by the user (mouse, keyboard,
// wheel), runs the change handler before the selection call returns.
// Selecting the drive already shown runs nothing.
#pragma once

#include <QComboBox>
#include <functional>

#include "platform/base/error.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace controls {

class DriveList : public QComboBox {
    Q_OBJECT
  public:
    using ChangeHandler = std::function<platform::Result<void>()>;
    using UserFailureHandler = std::function<void(const platform::Error&, char previousLetter)>;

    DriveList(const platform::System& system, QWidget* parent = nullptr);

    // Upper-case letter of the selected drive; 0 when there are no drives.
    char drive() const;

    // PathNotFound for a letter that is not a drive (nothing changes). For
    // another drive the selection moves, then the change handler runs and its
    // result is returned; the selection stays on the new drive even when the
    // handler fails, so the caller decides whether to go back.
    platform::Result<void> setDrive(char letter);

    // Puts the selection back on a drive after a change that failed, without
    // a change event: nothing else moved, so nothing needs to follow.
    void restoreDrive(char letter);
    void setChangeHandler(ChangeHandler handler);
    // Called when the handler fails on a selection made by the user, with the
    // letter shown before. It may call setDrive() to go back.
    void setUserFailureHandler(UserFailureHandler handler);

  private:
    void fill();
    int indexOf(char letter) const;
    void onIndexChanged(int index);

    const platform::System& system_;
    ChangeHandler changeHandler_;
    UserFailureHandler userFailureHandler_;
    int shown_ = -1;     // index whose drive the handlers last saw
    int assigning_ = 0;  // > 0 while setDrive() moves the selection
};

}  // namespace controls
